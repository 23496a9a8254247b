#include "ToolTip.h"

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <OS.h>
#include <Screen.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

namespace Wisp {

namespace {

// Sent by a filter's timer to its view; "veil:tt:where" is the pointer position,
// in the view's coordinates, when the timer was armed.
const uint32 kTipMessage = 'cftt';
const char kTipWhere[] = "veil:tt:where";
// How long the pointer must rest before the tip shows.
const bigtime_t kTipDelay = 750000;

// Guards the manager's creation. Constructed before the cleanup object below, so
// it is destroyed after it at unload.
BLocker sManagerLock("tooltip manager");
TToolTip* sManager = nullptr;
TToolTipCleanup sCleanup;

}


TToolTip&
ToolTip()
{
	if (!sManagerLock.Lock())
		debugger("\n\n\tCould not lock Tip, something is very wrong.\n\n");
	if (sManager == nullptr)
		sManager = new TToolTip;
	sManagerLock.Unlock();
	return *sManager;
}


TToolTipCleanup::~TToolTipCleanup()
{
	delete sManager;
	sManager = nullptr;
}


TToolTip::TToolTip()
	:
	fDefaultEnabled(true),
	fTipWindow(nullptr),
	fLock("tooltip")
{
	if (!be_app_messenger.IsValid()) {
		debugger("\n\n\tYou will need to create a BApplication object before using the "
			"TToolTip silly!\n\n");
	}

	CreateTipWindow();
}


void
TToolTip::CreateTipWindow()
{
	fTipWindow = new BWindow(BRect(-100, -100, -50, -50), "", B_BORDERED_WINDOW_LOOK,
		B_FLOATING_ALL_WINDOW_FEEL, B_NOT_MOVABLE | B_AVOID_FOCUS | B_ASYNCHRONOUS_CONTROLS,
		B_CURRENT_WORKSPACE);
	BRect textFrame(0, 0, 50, 50);
	BTextView* textView = new BTextView(textFrame, "", textFrame, B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW);
	textView->MakeEditable(false);
	textView->MakeSelectable(false);
	textView->SetWordWrap(false);
	// A text view stands on its view colour: the tip is pale yellow up to its
	// border, and its glyphs are smoothed against the same colour.
	textView->SetViewColor(255, 255, 225, 255);
	textView->SetLowColor(255, 255, 225, 255);
	textView->SetHighColor(0, 0, 0, 255);
	fTipWindow->AddChild(textView);

	// Starts the window's thread while the window stays hidden.
	fTipWindow->Hide();
	fTipWindow->Show();
	fTipWindow->Lock();
	fTipWindow->Activate(false);
	fTipWindow->Unlock();
	fTipMessenger = BMessenger(fTipWindow);
}


TToolTip::~TToolTip()
{
}


void
TToolTip::SetTip(BView* view, const char* text)
{
	auto found = fTips.find(view);
	if (found != fTips.end()) {
		found->second->SetTip(text);
		return;
	}
	TTipFilter* filter = new TTipFilter(*this, view, text);
	view->AddFilter(filter);
	filter->Enabled(fDefaultEnabled);
	fTips[view] = filter;
}


void
TToolTip::RemoveTip(const BView* view)
{
	fLock.Lock();
	fTips.erase(view);
	fLock.Unlock();
}


void
TToolTip::Enable(BView* view, bool enable)
{
	auto found = fTips.find(view);
	if (found != fTips.end())
		found->second->Enabled(enable);
}


void
TToolTip::EnableAll(bool enable)
{
	fDefaultEnabled = enable;
	for (auto& [view, filter] : fTips)
		filter->Enabled(enable);
}


void
TToolTip::LockTipWindow()
{
	if (!fLock.Lock())
		debugger("\n\n\tCould not acquire lock.\n\n");
	if (!fTipMessenger.IsValid() && be_app_messenger.IsValid())
		CreateTipWindow();
	if (!fTipMessenger.LockTarget()) {
		fLock.Unlock();
		debugger("\n\n\tCould not acquire lock.\n\n");
	}
}


void
TToolTip::UnlockTipWindow()
{
	fTipWindow->Unlock();
	fLock.Unlock();
}


void
TToolTip::ShowTip(const BPoint& where, const BString& text)
{
	LockTipWindow();
	BTextView* textView = dynamic_cast<BTextView*>(fTipWindow->ChildAt(0));
	if (textView == nullptr) {
		UnlockTipWindow();
		debugger("\n\n\tWe have serous problems.\n\n");
	}

	textView->SetText(text.String());
	float height = textView->TextHeight(0, 2000000);
	int32 width = 0;
	for (int32 line = 0; line < textView->CountLines(); line++) {
		int32 lineWidth = static_cast<int32>(textView->LineWidth(line));
		if (lineWidth > width)
			width = lineWidth;
	}
	// The whole of every line, descenders included: the window is exactly as
	// high as the lines.
	fTipWindow->ResizeTo(width + 2, height - 1);
	textView->SetTextRect(BRect(1, 0, width, height - 1));

	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	float x = where.x;
	float y = where.y + 20;
	if (y + height > screen.bottom - 3)
		y -= height + 16 + 8;
	if (x + width + 4 > screen.right)
		x = screen.right - width - 4;
	fTipWindow->MoveTo(x, y);

	if (fTipWindow->IsHidden()) {
		fTipWindow->SetWorkspaces(B_CURRENT_WORKSPACE);
		fTipWindow->Show();
	}
	UnlockTipWindow();
}


void
TToolTip::HideTip()
{
	LockTipWindow();
	if (!fTipWindow->IsHidden())
		fTipWindow->Hide();
	UnlockTipWindow();
}


bool
TToolTip::HasTip(const BView* view) const
{
	fLock.Lock();
	bool found = fTips.find(view) != fTips.end();
	fLock.Unlock();
	return found;
}


BWindow*
TToolTip::TipWindow() const
{
	return fTipWindow;
}


TTipFilter::TTipFilter(TToolTip& owner, BView* view, const char* text)
	:
	BMessageFilter(B_ANY_DELIVERY, B_LOCAL_SOURCE),
	fText(text),
	fLastPosition(-1, -1),
	fEnabled(true),
	fOwner(owner),
	fView(view)
{
}


TTipFilter::~TTipFilter()
{
	fRunner.reset();
	fMessenger.reset();
	// A view destroyed after the library's cleanup finds no manager left.
	if (sManager == &fOwner)
		fOwner.RemoveTip(fView);
}


filter_result
TTipFilter::Filter(BMessage* message, BHandler** target)
{
	switch (message->what) {
		case B_MOUSE_MOVED: {
			BView* view = dynamic_cast<BView*>(*target);
			OnMouseMoved(message, view != nullptr ? view : fView);
			return B_DISPATCH_MESSAGE;
		}
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
			// A pending timer keeps running: if the pointer stays, the tip can
			// still show.
			HideTip();
			return B_DISPATCH_MESSAGE;
		case kTipMessage: {
			BPoint armedAt;
			if (message->FindPoint(kTipWhere, &armedAt) == B_OK && armedAt == fLastPosition) {
				fRunner.reset();
				ShowTip(fView->ConvertToScreen(fLastPosition));
			}
			return B_SKIP_MESSAGE;
		}
		default:
			return B_DISPATCH_MESSAGE;
	}
}


void
TTipFilter::OnMouseMoved(BMessage* message, BView* view)
{
	int32 transit;
	if (message->FindInt32("be:transit", &transit) == B_OK && transit == B_EXITED_VIEW) {
		fRunner.reset();
		HideTip();
		return;
	}

	BPoint where;
	if (message->FindPoint("be:view_where", &where) != B_OK || where == fLastPosition)
		return;
	fLastPosition = where;

	BMessage tip(kTipMessage);
	tip.AddPoint(kTipWhere, where);
	fRunner.reset();
	if (fMessenger == nullptr)
		fMessenger = std::make_unique<BMessenger>(view, view->Window());
	fRunner = std::make_unique<BMessageRunner>(*fMessenger, &tip, kTipDelay, 1);
	HideTip();
}


void
TTipFilter::ShowTip(const BPoint& where)
{
	fOwner.ShowTip(where, fText);
}


void
TTipFilter::HideTip()
{
	fOwner.HideTip();
}


void
TTipFilter::SetTip(const char* text)
{
	fText = text;
}


void
TTipFilter::Enabled(bool enable)
{
	fEnabled = enable;
}

}
