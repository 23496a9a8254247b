/*
 * Draws a row of tabs above a box and shows the contents of the selected one. The tab view owns
 * its tabs, and each tab owns its contents view, which is a child of one shared container. Mouse,
 * keyboard and archive all end in BTabView::Select(), which deselects the old tab, selects the new
 * one and moves the focus mark there. Hide() and Show() calls must stay paired: the view of an
 * unselected tab carries one Hide(), which selecting or removing the tab undoes. Tab positions are
 * not stored but worked out from the widths whenever they are needed.
 */
#include <TabView.h>

#include <Message.h>
#include <Window.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

// The classic tab: a trapezoid whose sides lean in by kSlant, the tabs in a row
// from kFirstTabOffset on, each overlapping the next by one slant.
constexpr float kSlant = 7;
constexpr float kFirstTabOffset = 6;
constexpr float kUsualTabWidth = 100;
constexpr float kLabelPadding = 6;
// Tabs behind the selected one are this much lower.
constexpr float kBehindDrop = 2;

rgb_color Panel()
{
	return ui_color(B_PANEL_BACKGROUND_COLOR);
}

float DefaultTabHeight(const BView* view)
{
	return vorlane::FontLineHeight(view) + 8;
}

}

BTab::BTab(BView* contents)
	:
	fView(contents),
	fSelected(false),
	fEnabled(true),
	fFocus(false),
	fTabView(NULL)
{
}

// The contents view is not part of a tab's archive. fView stays NULL until BTabView's archive
// constructor passes the matching view to AddTab().
BTab::BTab(BMessage* archive)
	:
	BArchivable(archive),
	fView(NULL),
	fSelected(false),
	fEnabled(true),
	fFocus(false),
	fTabView(NULL)
{
	if (archive == NULL)
		return;
	if (const char* label = archive->GetString("_label"); label != NULL)
		fLabel = label;
	fEnabled = !archive->GetBool("_disable", false);
}

BTab::~BTab()
{
	// Deleting a view takes it out of its parent first.
	delete fView;
}

BArchivable* BTab::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BTab"))
		return NULL;
	return new BTab(archive);
}

status_t BTab::Archive(BMessage* archive, bool deep) const
{
	status_t status = BArchivable::Archive(archive, deep);
	// Only a label set on the tab itself is written. A tab that shows its view's name goes on
	// following that name after it is restored.
	if (status == B_OK && fLabel.has_value())
		status = archive->AddString("_label", fLabel->c_str());
	if (status == B_OK && !fEnabled)
		status = archive->AddBool("_disable", true);
	return status;
}

// The tab's own label wins, even an empty one; without it the name of the contents view serves.
// The result is NULL when there is neither, so callers have to check it.
const char* BTab::Label() const
{
	if (fLabel.has_value())
		return fLabel->c_str();
	return fView != NULL ? fView->Name() : NULL;
}

void BTab::SetLabel(const char* label)
{
	if (label != NULL)
		fLabel = label;
	else
		fLabel.reset();
	// A new label can change this tab's width and so shift the tabs after it, which is why the
	// whole strip is redrawn.
	if (fTabView != NULL)
		fTabView->Invalidate(BRect(0, 0, fTabView->Bounds().right, fTabView->TabHeight()));
}

bool BTab::IsSelected() const
{
	return fSelected;
}

// Brings the contents into owner if they are elsewhere, then shows them. The Hide() after
// AddChild() gives the new arrival the same hidden state as other unselected views, so that the
// one Show() below balances it.
void BTab::Select(BView* owner)
{
	if (fView != NULL && owner != NULL && fView->Parent() != owner) {
		// A view that arrives in the container starts hidden, as unselected.
		fView->RemoveSelf();
		owner->AddChild(fView);
		fView->Hide();
	}
	if (fSelected)
		return;
	fSelected = true;
	if (fView != NULL)
		fView->Show();
}

// The early return keeps a second call from adding another Hide(), which a single Show() could not
// undo.
void BTab::Deselect()
{
	if (!fSelected)
		return;
	fSelected = false;
	if (fView != NULL)
		fView->Hide();
}

void BTab::SetEnabled(bool enabled)
{
	fEnabled = enabled;
	if (fTabView != NULL)
		fTabView->Invalidate();
}

bool BTab::IsEnabled() const
{
	return fEnabled;
}

void BTab::MakeFocus(bool focus)
{
	fFocus = focus;
}

bool BTab::IsFocus() const
{
	return fFocus;
}

// Takes ownership of contents and deletes the previous view. Passing the current view returns
// early, since it would otherwise be deleted and then used. While the tab belongs to no tab view
// there is no container, and the view is just stored.
void BTab::SetView(BView* contents)
{
	if (contents == fView)
		return;
	BView* container = fTabView != NULL ? fTabView->ContainerView() : NULL;
	if (fView != NULL) {
		if (!fSelected && container != NULL)
			fView->Show();
		delete fView;
	}
	fView = contents;
	if (fView == NULL || container == NULL)
		return;
	fView->RemoveSelf();
	container->AddChild(fView);
	if (!fSelected)
		fView->Hide();
}

BView* BTab::View() const
{
	return fView;
}

void BTab::DrawFocusMark(BView* owner, BRect frame)
{
	const char* label = Label();
	if (label == NULL)
		return;
	const float width = owner->StringWidth(label);
	// Centres the mark under the label: in a frame from 6 to 106, a label 40 wide gives floor((112
	// - 40) / 2) = 36, the same x as in DrawLabel().
	const float x = floorf((frame.left + frame.right - width) / 2);
	owner->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
	owner->StrokeLine(BPoint(x, frame.bottom - 3), BPoint(x + width, frame.bottom - 3));
}

void BTab::DrawLabel(BView* owner, BRect frame)
{
	const char* label = Label();
	if (label == NULL)
		return;
	font_height height;
	owner->GetFontHeight(&height);
	const float width = owner->StringWidth(label);
	const float x = floorf((frame.left + frame.right - width) / 2);
	// Puts the middle of the ascent and descent at the middle of the frame. With top 0, bottom 20,
	// ascent 9 and descent 3 the baseline is floor(27 / 2) = 13; for a tab behind, whose top is 2,
	// it is 14.
	const float y = floorf((frame.top + frame.bottom + 1 + height.ascent - height.descent) / 2);
	owner->SetHighColor(vorlane::LabelColor(Panel(), IsEnabled()));
	owner->SetLowColor(Panel());
	owner->DrawString(label, BPoint(x, y));
}

// The fill comes first, then the light and dark inner lines, then the outline over them. No line
// is drawn along the bottom: DrawBox() adds it later and leaves it open under the selected tab.
void BTab::DrawTab(BView* owner, BRect frame, tab_position position, bool)
{
	if (position != B_TAB_FRONT)
		frame.top += kBehindDrop;
	const rgb_color panel = Panel();
	const BPoint corners[4] = {
		frame.LeftBottom(),
		BPoint(frame.left + kSlant, frame.top),
		BPoint(frame.right - kSlant, frame.top),
		frame.RightBottom()
	};
	owner->SetHighColor(panel);
	owner->FillPolygon(corners, 4);
	owner->SetHighColor(ui_color(B_SHINE_COLOR));
	owner->StrokeLine(corners[0] + BPoint(1, 0), corners[1] + BPoint(1, 1));
	owner->StrokeLine(corners[1] + BPoint(1, 1), corners[2] + BPoint(-1, 1));
	owner->SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
	owner->StrokeLine(corners[2] + BPoint(-1, 1), corners[3] + BPoint(-1, 0));
	owner->SetHighColor(tint_color(panel, B_DARKEN_4_TINT));
	owner->StrokeLine(corners[0], corners[1]);
	owner->StrokeLine(corners[1], corners[2]);
	owner->StrokeLine(corners[2], corners[3]);
	DrawLabel(owner, frame);
}

BTabView::BTabView(BRect frame, const char* name, button_width width, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	// The order matters: _InitObject() zeroes the tab height, and _MakeContainer() places the
	// container by it, so the real height has to be set between the two.
	_InitObject(width);
	SetViewColor(Panel());
	SetLowColor(Panel());
	fTabHeight = DefaultTabHeight(this);
	_MakeContainer();
}

BTabView::BTabView(BMessage* archive)
	:
	BView(archive)
{
	int16 width = B_WIDTH_AS_USUAL;
	if (archive != NULL)
		archive->FindInt16("_but_width", &width);
	// Any other archived number falls back to the usual width, so the cast yields only values that
	// _TabWidth() handles.
	_InitObject(width == B_WIDTH_FROM_WIDEST || width == B_WIDTH_FROM_LABEL
		? static_cast<button_width>(width) : B_WIDTH_AS_USUAL);
	fTabHeight = DefaultTabHeight(this);
	if (archive != NULL) {
		const float height = archive->GetFloat("_high", fTabHeight);
		if (std::isfinite(height) && height >= 0)
			fTabHeight = height;
	}
	// The archive's "_views" made children of this view, the tabs' views first;
	// each goes into the container under its tab.
	std::vector<BView*> views;
	// The children are collected before _MakeContainer() puts the container in front of them, and
	// before AddTab() starts moving them out of this view.
	for (int32 i = 0; i < CountChildren(); i++)
		views.push_back(ChildAt(i));
	_MakeContainer();
	size_t nextView = 0;
	BMessage tabArchive;
	for (int32 i = 0; archive != NULL && archive->FindMessage("_l_items", i, &tabArchive) == B_OK;
			i++) {
		// If the message yields no object, or one that is not a BTab, a plain BTab is built from
		// it, so the tab count and the pairing with the views hold.
		BArchivable* object = instantiate_object(&tabArchive);
		BTab* tab = dynamic_cast<BTab*>(object);
		if (tab == NULL) {
			delete object;
			tab = new BTab(&tabArchive);
		}
		BView* view = NULL;
		// "_no_view" marks a tab that must not use up a view. With three tabs of which the second
		// has none, the two views go to the first and the third. Views left over stay direct
		// children.
		if (!tabArchive.GetBool("_no_view", false) && nextView < views.size())
			view = views[nextView++];
		AddTab(view, tab);
	}
	// AddTab() has already selected the first enabled tab. An index that is out of range or names
	// a disabled tab is ignored by Select(), and that choice stands.
	if (archive != NULL)
		Select(archive->GetInt32("_sel", 0));
}

// The tabs are destroyed before the BView base, so each one deletes its contents view while the
// container still exists. The base then deletes the remaining children, the container among them.
BTabView::~BTabView() = default;

void BTabView::_InitObject(button_width width)
{
	fContainer = NULL;
	fTabWidthSetting = width;
	fTabHeight = 0;
	fSelection = -1;
	fFocus = -1;
}

void BTabView::_MakeContainer()
{
	const BRect bounds = Bounds();
	fContainer = new BView(BRect(bounds.left, bounds.top + fTabHeight, bounds.right,
		std::max(bounds.top + fTabHeight, bounds.bottom)), "_container", B_FOLLOW_ALL, 0);
	// The box under the tabs shows through the container.
	fContainer->SetViewColor(B_TRANSPARENT_COLOR);
	// Inserted before the first child, so the container comes ahead of any views restored from an
	// archive.
	AddChild(fContainer, ChildAt(0));
}

BArchivable* BTabView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BTabView"))
		return NULL;
	return new BTabView(archive);
}

status_t BTabView::Archive(BMessage* archive, bool deep) const
{
	// Archived shallowly even for a deep request, because the container must not be saved as a
	// child. The tabs' views are written below in tab order, which the archive constructor relies
	// on to pair them up again.
	status_t status = BView::Archive(archive, false);
	if (status == B_OK)
		status = archive->AddFloat("_high", fTabHeight);
	if (status == B_OK)
		status = archive->AddInt16("_but_width", int16(fTabWidthSetting));
	if (status == B_OK)
		status = archive->AddInt32("_sel", fSelection);
	if (!deep || status != B_OK)
		return status;
	for (const std::unique_ptr<BTab>& tab : fTabs) {
		BMessage tabArchive;
		status = tab->Archive(&tabArchive, true);
		if (status == B_OK && tab->View() == NULL)
			status = tabArchive.AddBool("_no_view", true);
		if (status == B_OK)
			status = archive->AddMessage("_l_items", &tabArchive);
		if (status != B_OK)
			return status;
	}
	std::vector<const BView*> views;
	for (const std::unique_ptr<BTab>& tab : fTabs) {
		if (tab->View() != NULL)
			views.push_back(tab->View());
	}
	// Views added straight to the tab view come after the tabs' views.
	for (int32 i = 0; i < CountChildren(); i++) {
		const BView* child = ChildAt(i);
		// Direct children with no name or with a name that starts with an underscore are left out
		// of the archive.
		if (child != fContainer && child->Name() != NULL && child->Name()[0] != '_')
			views.push_back(child);
	}
	for (const BView* view : views) {
		BMessage viewArchive;
		status = view->Archive(&viewArchive, true);
		if (status == B_OK)
			status = archive->AddMessage("_views", &viewArchive);
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

void BTabView::AttachedToWindow()
{
	BView::AttachedToWindow();
	if (fSelection < 0 && !fTabs.empty())
		Select(0);
}

void BTabView::Draw(BRect)
{
	// Drawing leaves the colours that the view archives as they were.
	vorlane::ScopedDrawingState state(this);
	DrawBox(DrawTabs());
}

void BTabView::MouseDown(BPoint where)
{
	if (where.y >= fTabHeight)
		return;
	// The selected tab lies above its neighbours where they overlap.
	if (fSelection >= 0 && TabFrame(fSelection).Contains(where))
		return;
	// Where two unselected tabs overlap, the lower index wins, which matches the drawing order. A
	// disabled tab is passed over, so a click on the overlap can still reach its enabled
	// neighbour.
	for (int32 i = 0; i < CountTabs(); i++) {
		if (TabFrame(i).Contains(where) && fTabs[i]->IsEnabled()) {
			Select(i);
			return;
		}
	}
}

void BTabView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes < 1 || CountTabs() == 0) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	// The arrows only move the focus mark and stop at either end; Enter or Space then selects the
	// marked tab.
	switch (bytes[0]) {
		case B_LEFT_ARROW:
			SetFocusTab(std::max<int32>(0, fFocus - 1), true);
			break;
		case B_RIGHT_ARROW:
			SetFocusTab(std::min(CountTabs() - 1, fFocus + 1), true);
			break;
		case B_ENTER:
		case B_SPACE:
			Select(fFocus);
			break;
		default:
			BView::KeyDown(bytes, numBytes);
	}
}

void BTabView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// With no focus tab yet, the mark starts at the selected one.
	if (fFocus < 0 && fSelection >= 0)
		fFocus = fSelection;
	_InvalidateTabs();
}

void BTabView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	Invalidate();
}

// Ignores indexes out of range and disabled tabs, leaving the selection as it is. The old tab is
// deselected first, so its view is hidden before the new one is shown.
void BTabView::Select(int32 index)
{
	if (index < 0 || index >= CountTabs() || !fTabs[index]->IsEnabled())
		return;
	if (index == fSelection && fTabs[index]->IsSelected())
		return;
	if (fSelection >= 0 && fSelection < CountTabs())
		fTabs[fSelection]->Deselect();
	fSelection = index;
	fTabs[index]->Select(fContainer);
	SetFocusTab(index, true);
	Invalidate();
}

int32 BTabView::Selection() const
{
	return fSelection;
}

// Moves the focus index and the tabs' own flags together. It does not change the selection.
void BTabView::SetFocusTab(int32 index, bool focused)
{
	if (index < 0 || index >= CountTabs())
		return;
	if (fFocus >= 0 && fFocus < CountTabs())
		fTabs[fFocus]->MakeFocus(false);
	fFocus = index;
	fTabs[index]->MakeFocus(focused);
	_InvalidateTabs();
}

int32 BTabView::FocusTab() const
{
	return fFocus;
}

// Draws from the last tab to the first so that each covers the slant of the next, then the
// selected tab over its neighbours. Returns the selected frame for DrawBox(), or an invalid BRect
// when nothing is selected.
BRect BTabView::DrawTabs()
{
	for (int32 i = CountTabs() - 1; i >= 0; i--) {
		if (i != fSelection)
			fTabs[i]->DrawTab(this, TabFrame(i), i == 0 ? B_TAB_FIRST : B_TAB_ANY);
	}
	BRect selected;
	if (fSelection >= 0 && fSelection < CountTabs()) {
		selected = TabFrame(fSelection);
		fTabs[fSelection]->DrawTab(this, selected, B_TAB_FRONT);
	}
	if (IsFocus() && fFocus >= 0 && fFocus < CountTabs() && Window() != NULL
		&& Window()->IsActive()) {
		BRect frame = TabFrame(fFocus);
		if (fFocus != fSelection)
			frame.top += kBehindDrop;
		fTabs[fFocus]->DrawFocusMark(this, frame);
	}
	return selected;
}

void BTabView::DrawBox(BRect selectedTabFrame)
{
	const BRect bounds = Bounds();
	const float top = fTabHeight - 1;
	if (bounds.bottom <= top)
		return;
	const rgb_color panel = Panel();
	const rgb_color shine = ui_color(B_SHINE_COLOR);
	const rgb_color edge = tint_color(panel, B_DARKEN_4_TINT);
	// Eight is the most lines added below: four along the top when it is split around the selected
	// tab, then four for the sides and bottom.
	BeginLineArray(8);
	if (selectedTabFrame.IsValid()) {
		AddLine(BPoint(bounds.left, top), BPoint(selectedTabFrame.left, top), edge);
		AddLine(BPoint(selectedTabFrame.right, top), BPoint(bounds.right, top), edge);
		AddLine(BPoint(bounds.left + 1, top + 1), BPoint(selectedTabFrame.left + 1, top + 1),
			shine);
		AddLine(BPoint(selectedTabFrame.right - 1, top + 1), BPoint(bounds.right - 1, top + 1),
			shine);
	} else {
		AddLine(BPoint(bounds.left, top), BPoint(bounds.right, top), edge);
		AddLine(BPoint(bounds.left + 1, top + 1), BPoint(bounds.right - 1, top + 1), shine);
	}
	AddLine(BPoint(bounds.left, top), BPoint(bounds.left, bounds.bottom), edge);
	AddLine(BPoint(bounds.left + 1, top + 1), BPoint(bounds.left + 1, bounds.bottom - 1), shine);
	AddLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.right, bounds.bottom), edge);
	AddLine(BPoint(bounds.right, top), BPoint(bounds.right, bounds.bottom), edge);
	EndLineArray();
	SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
	StrokeLine(BPoint(bounds.left + 1, bounds.bottom - 1),
		BPoint(bounds.right - 1, bounds.bottom - 1));
	// Starts at the pen position, which the previous StrokeLine() left at the lower right corner,
	// and runs up the right side.
	StrokeLine(BPoint(bounds.right - 1, top + 1));
}

BRect BTabView::TabFrame(int32 index) const
{
	if (index < 0 || index >= CountTabs())
		return BRect();
	// Each tab begins one slant before the previous one ends. At the usual width of 100 the tabs
	// start at 6, 99 and 192.
	float left = Bounds().left + kFirstTabOffset;
	for (int32 i = 0; i < index; i++)
		left += _TabWidth(i) - kSlant;
	return BRect(left, Bounds().top, left + _TabWidth(index), Bounds().top + fTabHeight - 1);
}

// Takes ownership of tab and, through it, of target. With no tab given, one is made around target;
// otherwise target replaces the tab's own view, which is deleted. The contents enter the container
// hidden, and if nothing is selected yet the new tab is selected, provided it is enabled.
void BTabView::AddTab(BView* target, BTab* tab)
{
	if (tab == NULL)
		tab = new BTab(target);
	else if (target != NULL)
		tab->SetView(target);
	tab->fTabView = this;
	tab->fSelected = false;
	if (BView* view = tab->View()) {
		view->RemoveSelf();
		fContainer->AddChild(view);
		view->Hide();
	}
	fTabs.emplace_back(tab);
	if (fSelection < 0)
		Select(CountTabs() - 1);
	_InvalidateTabs();
}

// Hands the tab and its contents view back to the caller, who then owns both. The view leaves the
// container with its Hide() undone.
BTab* BTabView::RemoveTab(int32 index)
{
	if (index < 0 || index >= CountTabs())
		return NULL;
	BTab* tab = fTabs[index].release();
	fTabs.erase(fTabs.begin() + index);
	if (BView* view = tab->View()) {
		if (!tab->IsSelected())
			view->Show();
		view->RemoveSelf();
	}
	tab->fSelected = false;
	tab->fFocus = false;
	tab->fTabView = NULL;
	// CountTabs() is already one less here. Removing tab 0 of three moves a focus index of 2 to 1,
	// as does removing tab 2 while it has the focus.
	if (fFocus >= CountTabs() || fFocus > index)
		fFocus--;
	if (index == fSelection) {
		// The tab that moved into the gap is tried, or the new last one if the end was removed.
		// Clearing the index first leaves no selection when that tab is disabled or no tabs
		// remain.
		fSelection = -1;
		Select(std::min(index, CountTabs() - 1));
	} else if (index < fSelection) {
		fSelection--;
	}
	Invalidate();
	return tab;
}

BTab* BTabView::TabAt(int32 index) const
{
	return index >= 0 && index < CountTabs() ? fTabs[index].get() : NULL;
}

int32 BTabView::CountTabs() const
{
	return int32(fTabs.size());
}

BView* BTabView::ViewForTab(int32 index) const
{
	BTab* tab = TabAt(index);
	return tab != NULL ? tab->View() : NULL;
}

void BTabView::SetTabWidth(button_width width)
{
	fTabWidthSetting = width;
	Invalidate();
}

button_width BTabView::TabWidth() const
{
	return fTabWidthSetting;
}

void BTabView::SetTabHeight(float height)
{
	// The isfinite() test keeps out NaN, which would pass both of the comparisons after it.
	if (!std::isfinite(height) || height < 0 || height == fTabHeight)
		return;
	fTabHeight = height;
	const BRect bounds = Bounds();
	fContainer->MoveTo(bounds.left, bounds.top + height);
	// A view 200 high with tabs of 25 leaves the container 175. The limit of 0 covers tabs taller
	// than the view.
	fContainer->ResizeTo(bounds.Width(), std::max(0.0F, bounds.Height() - height));
	Invalidate();
}

float BTabView::TabHeight() const
{
	return fTabHeight;
}

BView* BTabView::ContainerView() const
{
	return fContainer;
}

void BTabView::_InvalidateTabs()
{
	Invalidate(BRect(0, 0, Bounds().right, fTabHeight));
}

float BTabView::_TabWidth(int32 index) const
{
	// Room for the slant and the padding goes on both sides: a label 40 wide makes a tab of 40 + 2
	// * (7 + 6) = 66, and a tab without a label is 26.
	auto labelWidth = [this](int32 i) {
		const char* label = fTabs[i]->Label();
		return (label != NULL ? ceilf(StringWidth(label)) : 0) + 2 * (kSlant + kLabelPadding);
	};
	switch (fTabWidthSetting) {
		case B_WIDTH_FROM_LABEL:
			return labelWidth(index);
		// Every label is measured again on each call, so a changed label takes effect without any
		// cached width to update.
		case B_WIDTH_FROM_WIDEST: {
			float widest = 0;
			for (int32 i = 0; i < CountTabs(); i++)
				widest = std::max(widest, labelWidth(i));
			return widest;
		}
		case B_WIDTH_AS_USUAL:
			break;
	}
	return kUsualTabWidth;
}
