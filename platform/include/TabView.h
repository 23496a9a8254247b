// Tabbed pages: a row of tabs, and under them a container that shows the view of
// the selected tab. Every tab's view lives in the container for as long as the
// tab is in the tab view; the views of the other tabs are hidden.
//
// The container is a private child ("_container"); a deep archive writes the
// tabs into "_l_items" and their views, in tab order, first into "_views", so
// that rebuilding from an archive makes each view once, under its tab.
#ifndef _TAB_VIEW_H
#define _TAB_VIEW_H

#include <Archivable.h>
#include <View.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BTabView;

enum tab_position {
	B_TAB_FIRST = 999,
	B_TAB_FRONT,
	B_TAB_ANY
};

class BTab : public BArchivable {
public:
	BTab(BView* contents = NULL);
	// Reads "_label" and "_disable"; the view comes from the tab view's archive.
	BTab(BMessage* archive);
	// Deletes the view.
	virtual ~BTab();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	// The label set, or else the view's name.
	virtual const char* Label() const;
	virtual void SetLabel(const char* label);

	bool IsSelected() const;
	// Shows the tab's view in owner, the tab view's container.
	virtual void Select(BView* owner);
	virtual void Deselect();

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	void MakeFocus(bool focus = true);
	bool IsFocus() const;

	// The tab takes the view and deletes the one it had.
	virtual void SetView(BView* contents);
	BView* View() const;

	virtual void DrawFocusMark(BView* owner, BRect frame);
	virtual void DrawLabel(BView* owner, BRect frame);
	virtual void DrawTab(BView* owner, BRect frame, tab_position position, bool full = true);

private:
	friend class BTabView;

	// Unset: the label is the view's name.
	std::optional<std::string> fLabel;
	BView* fView;
	bool fSelected;
	bool fEnabled;
	bool fFocus;
	BTabView* fTabView;
};

class BTabView : public BView {
public:
	BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
		uint32 resizingMode = B_FOLLOW_ALL,
		uint32 flags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP
			| B_FRAME_EVENTS | B_NAVIGABLE);
	// Reads "_high", "_but_width", "_sel", the tabs of "_l_items" and, for each,
	// its view from "_views".
	BTabView(BMessage* archive);
	virtual ~BTabView();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	// Left and right move the focus mark along the tabs; Enter and Space select
	// the tab that has it.
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void FrameResized(float newWidth, float newHeight);

	virtual void Select(int32 index);
	int32 Selection() const;
	virtual void SetFocusTab(int32 index, bool focused);
	int32 FocusTab() const;

	// Draws every tab, the selected one last; returns the selected tab's frame.
	virtual BRect DrawTabs();
	virtual void DrawBox(BRect selectedTabFrame);
	virtual BRect TabFrame(int32 index) const;

	// The tab view takes the tab (a new one for NULL) and puts view into the
	// container. The first tab added is selected.
	virtual void AddTab(BView* target, BTab* tab = NULL);
	// Hands the tab back with its view taken out of the container.
	virtual BTab* RemoveTab(int32 index);
	virtual BTab* TabAt(int32 index) const;
	int32 CountTabs() const;
	BView* ViewForTab(int32 index) const;

	virtual void SetTabWidth(button_width width);
	button_width TabWidth() const;
	virtual void SetTabHeight(float height);
	float TabHeight() const;

	BView* ContainerView() const;

private:
	void _InitObject(button_width width);
	void _MakeContainer();
	float _TabWidth(int32 index) const;
	void _InvalidateTabs();

	std::vector<std::unique_ptr<BTab>> fTabs;
	BView* fContainer;
	button_width fTabWidthSetting;
	float fTabHeight;
	int32 fSelection;
	int32 fFocus;
};

#endif
