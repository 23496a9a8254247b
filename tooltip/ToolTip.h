// Tooltips for any view: a short text shown in a small floating window just below
// the pointer once it has rested over the view for 0.75 seconds.
//
//   #include "ToolTip.h"
//   Wisp::ToolTip().SetTip(button, "Sends the form");
//
// The manager attaches one message filter to each view with a tip; the view owns
// it and deletes it when it is destroyed, which also drops the tip.
#ifndef _VORLANE_TOOL_TIP_H
#define _VORLANE_TOOL_TIP_H

#include <Locker.h>
#include <Messenger.h>
#include <MessageFilter.h>
#include <Point.h>
#include <String.h>

#include <map>
#include <memory>

class BMessageRunner;
class BView;
class BWindow;

namespace Wisp {

class TTipFilter;

// The process-wide manager: the one tip window and the filter of each view.
class TToolTip {
public:
	// Needs the application object: the tip window is created here.
	TToolTip();
	// Neither the tip window nor the filters are deleted: they belong to the
	// application and to their views.
	virtual ~TToolTip();

	// Gives the view the tip text (copied). A second call only replaces the text.
	// Called from the thread that owns the view.
	void SetTip(BView* view, const char* text);
	// Forgets the view; its filter stays attached and keeps working.
	void RemoveTip(const BView* view);
	// The enabled states are recorded; showing and hiding do not consult them.
	void Enable(BView* view, bool enable);
	void EnableAll(bool enable);

	// Shows text in the tip window near where, in screen coordinates: 20 pixels
	// below it, or above it near the bottom of the screen, and moved left near
	// its right edge.
	void ShowTip(const BPoint& where, const BString& text);
	void HideTip();

	bool HasTip(const BView* view) const;
	BWindow* TipWindow() const;

private:
	TToolTip(const TToolTip&) = delete;
	TToolTip& operator=(const TToolTip&) = delete;

	// Both are taken manager first, tip window second, always in that order.
	void LockTipWindow();
	void UnlockTipWindow();
	// The tip window ends with its application; a later application in the same
	// process gets a new one.
	void CreateTipWindow();

	bool fDefaultEnabled;
	std::map<const BView*, TTipFilter*> fTips;
	BWindow* fTipWindow;
	BMessenger fTipMessenger;
	mutable BLocker fLock;
};

// Watches one view's mouse messages. Each move to a new position arms a one-shot
// timer that sends 'cftt' to the view; when it arrives with the pointer still
// there, the tip is shown.
class TTipFilter : public BMessageFilter {
public:
	TTipFilter(TToolTip& owner, BView* view, const char* text);
	virtual ~TTipFilter();

	virtual filter_result Filter(BMessage* message, BHandler** target);

	void OnMouseMoved(BMessage* message, BView* view);
	void ShowTip(const BPoint& where);
	void HideTip();
	void SetTip(const char* text);
	void Enabled(bool enable);

private:
	std::unique_ptr<BMessageRunner> fRunner;
	std::unique_ptr<BMessenger> fMessenger;
	BString fText;
	BPoint fLastPosition;
	bool fEnabled;
	TToolTip& fOwner;
	BView* fView;
};

// Deletes the manager when the library is unloaded.
class TToolTipCleanup {
public:
	~TToolTipCleanup();
};

// The manager, created on the first call; callable from any thread.
TToolTip& ToolTip();

}

#endif
