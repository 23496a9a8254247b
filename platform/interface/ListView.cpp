/*
 * Shows a column of items, tracks which are selected, and reports selection and invocation by
 * message. Mouse and key input is turned into row indices and passed to the selection methods,
 * which change the items' flags, invalidate the affected rows and then call one common
 * notification. Row positions are not stored: they are summed from the item heights on demand, so
 * items must be measured through _UpdateItem() before drawing or hit testing. The anchor, last and
 * tracked indices are shared by input handling and have to follow when rows are inserted or
 * removed. The list refers to its items without deleting them on removal.
 */
#include <ListView.h>

#include <Font.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

namespace {

int32 CurrentInt32(const BView* view, const char* name, int32 fallback)
{
	// A method can also be called outside message handling, where there is no current message; the
	// fallback then stands in.
	const BWindow* window = view->Window();
	const BMessage* message = window != NULL ? window->CurrentMessage() : NULL;
	return message != NULL ? message->GetInt32(name, fallback) : fallback;
}

}

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fListType(type)
{
	_InitObject();
	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
	SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
}

BListView::BListView(BMessage* archive)
	:
	BView(archive),
	fListType(B_SINGLE_SELECTION_LIST)
{
	_InitObject();
	if (archive == NULL)
		return;
	// The type is read before the items are added, because AddItem() applies the single selection
	// rule by it. Any other stored value leaves the list at single selection.
	if (archive->GetInt32("_lv_type", B_SINGLE_SELECTION_LIST) == B_MULTIPLE_SELECTION_LIST)
		fListType = B_MULTIPLE_SELECTION_LIST;
	BMessage message;
	// The setters take over the message they are given, so they get a heap copy and not the local
	// one.
	if (archive->FindMessage("_msg", &message) == B_OK)
		SetInvocationMessage(new BMessage(message));
	if (archive->FindMessage("_2nd_msg", &message) == B_OK)
		SetSelectionMessage(new BMessage(message));
	BMessage itemArchive;
	for (int32 i = 0; archive->FindMessage("_l_items", i, &itemArchive) == B_OK; i++) {
		BArchivable* object = instantiate_object(&itemArchive);
		// An archived object of another class is deleted here, as nobody else holds it.
		if (BListItem* item = dynamic_cast<BListItem*>(object))
			AddItem(item);
		else
			delete object;
	}
}

BListView::~BListView() = default;

void BListView::_InitObject()
{
	// In these three, -1 stands for no row.
	fAnchor = -1;
	fLastIndex = -1;
	fTrackIndex = -1;
}

BArchivable* BListView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BListView"))
		return NULL;
	return new BListView(archive);
}

status_t BListView::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddInt32("_lv_type", fListType);
	if (status == B_OK && Message() != NULL)
		status = archive->AddMessage("_msg", Message());
	if (status == B_OK && fSelectionMessage != nullptr)
		status = archive->AddMessage("_2nd_msg", fSelectionMessage.get());
	// A shallow archive leaves the items out; the first item that fails to archive ends the loop
	// with its status.
	for (int32 i = 0; deep && status == B_OK && i < CountItems(); i++) {
		BMessage itemArchive;
		status = ItemAt(i)->Archive(&itemArchive, true);
		if (status == B_OK)
			status = archive->AddMessage("_l_items", &itemArchive);
	}
	return status;
}

void BListView::AttachedToWindow()
{
	BView::AttachedToWindow();
	// A target set before attaching is kept; otherwise messages go to the window.
	if (!Messenger().IsValid())
		SetTarget(Window());
	// Items added before this point are measured again, since the font and bounds may differ once
	// attached.
	for (int32 i = 0; i < CountItems(); i++)
		_UpdateItem(ItemAt(i));
	_FixupScrollBars();
}

void BListView::Draw(BRect updateRect)
{
	const BRect bounds = Bounds();
	float top = 0;
	for (int32 i = 0; i < CountItems() && top <= updateRect.bottom; i++) {
		BListItem* item = ItemAt(i);
		// A rectangle includes both its edges, hence the -1: with rows 15 high the first covers 0
		// to 14 and the next starts at 15.
		const BRect frame(bounds.left, top, bounds.right, top + item->Height() - 1);
		top = frame.bottom + 1;
		if (!frame.Intersects(updateRect))
			continue;
		// Colours, pen position and other state that one item sets must not carry over to the
		// next.
		PushState();
		item->DrawItem(this, frame, false);
		PopState();
	}
}

void BListView::MouseDown(BPoint where)
{
	if (!IsFocus())
		MakeFocus(true);
	const int32 clicks = CurrentInt32(this, "clicks", 1);
	const uint32 modifiers = uint32(CurrentInt32(this, "modifiers", 0));
	const int32 index = IndexOf(where);
	if (index < 0) {
		// A click below the rows clears the selection, unless a modifier shows that the user is
		// still building one.
		if ((modifiers & (B_SHIFT_KEY | B_COMMAND_KEY)) == 0)
			DeselectAll();
		return;
	}
	BListItem* item = ItemAt(index);
	if (!item->IsEnabled())
		return;
	// The first click of the pair selected the row and stored it in fLastIndex, so two quick
	// clicks on different rows do not invoke.
	if (clicks >= 2 && index == fLastIndex && item->IsSelected()) {
		Invoke();
		return;
	}
	// Shift is tested before Command, so both together extend from the anchor while keeping the
	// rows selected elsewhere.
	if (fListType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_SHIFT_KEY) != 0
		&& fAnchor >= 0) {
		_SelectFromAnchor(index, (modifiers & B_COMMAND_KEY) != 0);
	} else if (fListType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_COMMAND_KEY) != 0) {
		if (item->IsSelected())
			Deselect(index);
		else
			Select(index, true);
	} else {
		Select(index);
	}
	// Needed for the branches that do not go through Select(): toggling a row off and extending
	// from the anchor leave fLastIndex alone.
	fLastIndex = index;
	fTrackIndex = index;
	// Asks for pointer events outside the view too, until the button is released, so that
	// MouseUp() can end the tracking.
	SetMouseEventMask(B_POINTER_EVENTS);
}

void BListView::MouseUp(BPoint)
{
	fTrackIndex = -1;
}

void BListView::MouseMoved(BPoint where, uint32, const BMessage*)
{
	// A single selection follows the pointer while the button is held.
	if (fTrackIndex < 0 || fListType != B_SINGLE_SELECTION_LIST)
		return;
	// Over a disabled row or no row at all, the selection stays at the last row it reached.
	const int32 index = IndexOf(where);
	if (index < 0 || index == fTrackIndex || !ItemAt(index)->IsEnabled())
		return;
	fTrackIndex = index;
	Select(index);
	_ScrollToItem(index);
}

void BListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes < 1) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	const bool extend = fListType == B_MULTIPLE_SELECTION_LIST
		&& (uint32(CurrentInt32(this, "modifiers", 0)) & B_SHIFT_KEY) != 0;
	// A page is the number of rows that fit, less one so that a row stays in sight, judged by the
	// first row's height. A view 150 pixels high with rows of 15 moves by 9. The lower limits
	// prevent a division by zero and a step of 0.
	const int32 page = std::max<int32>(1, CountItems() > 0
		? int32((Bounds().Height() + 1) / std::max(1.0F, ItemAt(0)->Height())) - 1 : 1);
	switch (bytes[0]) {
		case B_UP_ARROW:
			_MoveSelection(-1, extend);
			break;
		case B_DOWN_ARROW:
			_MoveSelection(1, extend);
			break;
		case B_PAGE_UP:
			_MoveSelection(-page, extend);
			break;
		case B_PAGE_DOWN:
			_MoveSelection(page, extend);
			break;
		case B_HOME:
			// A step of the whole count reaches the end from any row, because _MoveSelection()
			// clamps the target.
			_MoveSelection(-CountItems(), extend);
			break;
		case B_END:
			_MoveSelection(CountItems(), extend);
			break;
		case B_ENTER:
		case B_SPACE:
			if (CurrentSelection() >= 0)
				Invoke();
			break;
		default:
			BView::KeyDown(bytes, numBytes);
	}
}

void BListView::MakeFocus(bool focus)
{
	// The window calls this with false after the focus has gone elsewhere.
	BView::MakeFocus(focus);
	if (BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent()))
		scrollView->SetBorderHighlighted(focus);
}

void BListView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	_FixupScrollBars();
	Invalidate();
}

void BListView::TargetedByScrollView(BScrollView* scrollView)
{
	BView::TargetedByScrollView(scrollView);
	_FixupScrollBars();
}

void BListView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	// Heights and widths depend on the font, so items are measured before the scroll bars are
	// fitted to them.
	for (int32 i = 0; i < CountItems(); i++)
		_UpdateItem(ItemAt(i));
	_FixupScrollBars();
	Invalidate();
}

void BListView::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = _DataWidth();
	// A size is the distance between the first and last pixel: rows totalling 150 pixels give 149.
	if (height != NULL)
		*height = std::max(0.0F, _DataHeight() - 1);
}

bool BListView::AddItem(BListItem* item)
{
	return AddItem(item, CountItems());
}

// Refuses null, an item already in the list and an index that BList rejects. The selection check
// runs after insertion and so counts the new item: CurrentSelection(1) finds a second selected row
// only if another item was selected before.
bool BListView::AddItem(BListItem* item, int32 atIndex)
{
	if (item == NULL || fItems.HasItem(item) || !fItems.AddItem(item, atIndex))
		return false;
	// A single selection list keeps one selected item: the one it had.
	if (item->IsSelected() && fListType == B_SINGLE_SELECTION_LIST
		&& CurrentSelection(1) >= 0)
		item->Deselect();
	// Indices at or behind the insertion point move down with their rows: inserting at 2 turns an
	// anchor of 3 into 4, while 1 stays.
	for (int32* index : {&fAnchor, &fLastIndex}) {
		if (*index >= atIndex)
			(*index)++;
	}
	_UpdateItem(item);
	_FixupScrollBars();
	Invalidate();
	return true;
}

bool BListView::AddList(BList* newItems)
{
	return AddList(newItems, CountItems());
}

bool BListView::AddList(BList* newItems, int32 atIndex)
{
	if (newItems == NULL || atIndex < 0 || atIndex > CountItems())
		return false;
	// Stops at the first item that is refused; those added before it remain in the list.
	for (int32 i = 0; i < newItems->CountItems(); i++) {
		if (!AddItem(static_cast<BListItem*>(newItems->ItemAt(i)), atIndex + i))
			return false;
	}
	return true;
}

bool BListView::RemoveItem(BListItem* item)
{
	return RemoveItem(IndexOf(item)) != NULL;
}

BListItem* BListView::RemoveItem(int32 index)
{
	// The pointer is fetched first, as the index means another row after the removal.
	BListItem* item = ItemAt(index);
	if (item == NULL || !RemoveItems(index, 1))
		return NULL;
	return item;
}

bool BListView::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	if (count == 0)
		return true;
	bool selectionChanged = false;
	// Items leave the list deselected. The notification waits until the end, so that the hook sees
	// the list and its indices in their final state.
	for (int32 i = index; i < index + count; i++) {
		BListItem* item = ItemAt(i);
		if (item->IsSelected()) {
			item->Deselect();
			selectionChanged = true;
		}
	}
	fItems.RemoveItems(index, count);
	// Removing 3 rows at index 2 turns 5 into 2, drops 3 to -1 and leaves 1 alone.
	for (int32* point : {&fAnchor, &fLastIndex, &fTrackIndex}) {
		if (*point >= index + count)
			*point -= count;
		else if (*point >= index)
			*point = -1;
	}
	_FixupScrollBars();
	Invalidate();
	if (selectionChanged)
		_SelectionDidChange();
	return true;
}

void BListView::MakeEmpty()
{
	// The items themselves are not deleted; the caller must hold on to them.
	RemoveItems(0, CountItems());
}

BListItem* BListView::ItemAt(int32 index) const
{
	return static_cast<BListItem*>(fItems.ItemAt(index));
}

BListItem* BListView::FirstItem() const
{
	return static_cast<BListItem*>(fItems.FirstItem());
}

BListItem* BListView::LastItem() const
{
	return static_cast<BListItem*>(fItems.LastItem());
}

int32 BListView::IndexOf(BListItem* item) const
{
	return fItems.IndexOf(item);
}

int32 BListView::IndexOf(BPoint point) const
{
	// Only the vertical position counts. A row of height 0 has its bottom above its top and can
	// never be hit.
	if (point.y < 0)
		return -1;
	float top = 0;
	for (int32 i = 0; i < CountItems(); i++) {
		const float bottom = top + ItemAt(i)->Height() - 1;
		if (point.y >= top && point.y <= bottom)
			return i;
		top = bottom + 1;
	}
	return -1;
}

bool BListView::HasItem(BListItem* item) const
{
	return fItems.HasItem(item);
}

int32 BListView::CountItems() const
{
	return fItems.CountItems();
}

bool BListView::IsEmpty() const
{
	return fItems.IsEmpty();
}

void BListView::InvalidateItem(int32 index)
{
	const BRect frame = ItemFrame(index);
	if (frame.IsValid())
		Invalidate(frame);
}

BRect BListView::ItemFrame(int32 index) const
{
	// An empty BRect is invalid, which is how InvalidateItem() and _ScrollToItem() recognise a
	// missing row.
	if (index < 0 || index >= CountItems())
		return BRect();
	float top = 0;
	for (int32 i = 0; i < index; i++)
		top += ItemAt(i)->Height();
	const BRect bounds = Bounds();
	return BRect(bounds.left, top, bounds.right, top + ItemAt(index)->Height() - 1);
}

void BListView::ScrollToSelection()
{
	_ScrollToItem(CurrentSelection());
}

void BListView::Select(int32 index, bool extend)
{
	if (index < 0 || index >= CountItems())
		return;
	if (fListType == B_SINGLE_SELECTION_LIST)
		extend = false;
	const bool changed = _SelectRange(index, index, extend);
	// The indices are set before the notification, so a hook finds them up to date and may change
	// them itself.
	fAnchor = index;
	fLastIndex = index;
	if (changed)
		_SelectionDidChange();
}

void BListView::Select(int32 from, int32 to, bool extend)
{
	// Accepts the ends in either order and cuts them to the list: with 5 rows, 7 and 3 select rows
	// 3 and 4. A range wholly outside ends up with from above to and does nothing.
	if (from > to)
		std::swap(from, to);
	from = std::max<int32>(from, 0);
	to = std::min(to, CountItems() - 1);
	if (from > to)
		return;
	// Only the first row of the range can be selected here.
	if (fListType == B_SINGLE_SELECTION_LIST) {
		Select(from);
		return;
	}
	const bool changed = _SelectRange(from, to, extend);
	fAnchor = from;
	fLastIndex = to;
	if (changed)
		_SelectionDidChange();
}

bool BListView::IsItemSelected(int32 index) const
{
	BListItem* item = ItemAt(index);
	return item != NULL && item->IsSelected();
}

int32 BListView::CurrentSelection(int32 index) const
{
	if (index < 0)
		return -1;
	// Finds the selected row with the given rank. With rows 1, 4 and 6 selected, index 1 gives 4
	// and index 3 gives -1. The rank is counted down only at selected rows, because && skips the
	// decrement elsewhere.
	for (int32 i = 0; i < CountItems(); i++) {
		if (ItemAt(i)->IsSelected() && index-- == 0)
			return i;
	}
	return -1;
}

void BListView::DeselectAll()
{
	if (_DeselectRange(0, CountItems() - 1))
		_SelectionDidChange();
}

void BListView::Deselect(int32 index)
{
	if (index >= 0 && index < CountItems() && _DeselectRange(index, index))
		_SelectionDidChange();
}

void BListView::SelectionChanged()
{
}

void BListView::SetSelectionMessage(BMessage* message)
{
	// The list owns the message. Setting the same pointer again must do nothing, or reset() would
	// delete the object it is about to keep.
	if (message != fSelectionMessage.get())
		fSelectionMessage.reset(message);
}

void BListView::SetInvocationMessage(BMessage* message)
{
	SetMessage(message);
}

BMessage* BListView::SelectionMessage() const
{
	return fSelectionMessage.get();
}

uint32 BListView::SelectionCommand() const
{
	return fSelectionMessage != nullptr ? fSelectionMessage->what : 0;
}

BMessage* BListView::InvocationMessage() const
{
	return Message();
}

uint32 BListView::InvocationCommand() const
{
	return Command();
}

void BListView::SetListType(list_view_type type)
{
	if (type == fListType)
		return;
	fListType = type;
	// A single selection keeps the first of several selected items.
	if (type == B_SINGLE_SELECTION_LIST) {
		// _DeselectRange() starts behind the first selected row, and the hook runs only if it
		// really deselected something.
		const int32 first = CurrentSelection();
		if (first >= 0 && _DeselectRange(first + 1, CountItems() - 1))
			_SelectionDidChange();
	}
}

list_view_type BListView::ListType() const
{
	return fListType;
}

status_t BListView::Invoke(BMessage* message)
{
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;
	// Works on a copy, so that the fields added here do not pile up in the stored message. "index"
	// is repeated once for each selected row, in list order.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	for (int32 i = 0; i < CountItems(); i++) {
		if (ItemAt(i)->IsSelected())
			copy.AddInt32("index", i);
	}
	return BInvoker::Invoke(&copy);
}

bool BListView::_SelectRange(int32 from, int32 to, bool extend)
{
	// Returns whether a flag changed and leaves notifying to the caller. Rows already in the
	// wanted state are skipped, which avoids needless redrawing and notifications.
	bool changed = false;
	for (int32 i = 0; i < CountItems(); i++) {
		BListItem* item = ItemAt(i);
		const bool inside = i >= from && i <= to;
		if (inside && !item->IsSelected()) {
			item->Select();
		} else if (!inside && !extend && item->IsSelected()) {
			item->Deselect();
		} else {
			continue;
		}
		changed = true;
		InvalidateItem(i);
	}
	return changed;
}

bool BListView::_DeselectRange(int32 from, int32 to)
{
	bool changed = false;
	// Limits both ends, so an empty list, called with 0 and -1, yields false.
	for (int32 i = std::max<int32>(from, 0); i <= to && i < CountItems(); i++) {
		BListItem* item = ItemAt(i);
		if (!item->IsSelected())
			continue;
		item->Deselect();
		changed = true;
		InvalidateItem(i);
	}
	return changed;
}

void BListView::_SelectFromAnchor(int32 index, bool extend)
{
	// The hooks that the change calls may move the anchor: it stays.
	const int32 anchor = fAnchor;
	// The clicked row may lie on either side of the anchor: anchor 5 and index 2 select 2 to 5.
	if (_SelectRange(std::min(anchor, index), std::max(anchor, index), extend))
		_SelectionDidChange();
	fAnchor = anchor;
}

void BListView::_SelectionDidChange()
{
	// The hook runs before the message is sent, so it can still adjust what Invoke() reports.
	SelectionChanged();
	if (fSelectionMessage != nullptr)
		Invoke(fSelectionMessage.get());
}

void BListView::_FixupScrollBars()
{
	const BRect bounds = Bounds();
	if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
		// With 300 pixels of rows and 200 visible, the range is 0 to 100 and the proportion 2/3.
		// If it all fits, the range collapses to 0 and the proportion is 1.
		const float dataHeight = _DataHeight();
		const float visible = bounds.Height() + 1;
		bar->SetRange(0, std::max(0.0F, dataHeight - visible));
		bar->SetProportion(dataHeight > 0 ? std::min(1.0F, visible / dataHeight) : 1);
		const float line = CountItems() > 0 ? ItemAt(0)->Height() : 1;
		// A page step leaves one row in view: 200 visible pixels and rows of 15 give 185.
		bar->SetSteps(std::max(1.0F, line), std::max(1.0F, visible - line));
	}
	if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
		const float widest = _DataWidth();
		const float visible = bounds.Width() + 1;
		bar->SetRange(0, std::max(0.0F, ceilf(widest) - visible));
		bar->SetProportion(widest > 0 ? std::min(1.0F, visible / widest) : 1);
		bar->SetSteps(1, std::max(1.0F, visible));
	}
}

void BListView::_UpdateItem(BListItem* item)
{
	BFont font;
	GetFont(&font);
	item->Update(this, &font);
}

float BListView::_DataHeight() const
{
	float height = 0;
	for (int32 i = 0; i < CountItems(); i++)
		height += ItemAt(i)->Height();
	return height;
}

float BListView::_DataWidth() const
{
	float widest = 0;
	for (int32 i = 0; i < CountItems(); i++)
		widest = std::max(widest, ItemAt(i)->Width());
	return widest;
}

void BListView::_MoveSelection(int32 delta, bool extend)
{
	// An empty list has to return here, since std::clamp() is undefined with an upper limit below
	// the lower one.
	const int32 count = CountItems();
	if (count == 0)
		return;
	int32 from = fLastIndex >= 0 && fLastIndex < count ? fLastIndex : CurrentSelection();
	// With nothing to start from, counting begins just outside the list: of 10 rows, Down goes
	// from -1 to 0 and Up from 10 to 9.
	if (from < 0)
		from = delta > 0 ? -1 : count;
	const int32 target = std::clamp(from + delta, int32(0), count - 1);
	if (extend && fAnchor >= 0) {
		_SelectFromAnchor(target, false);
		// _SelectFromAnchor() keeps the anchor and leaves this index alone, so the moving end is
		// stored here for the next key press to continue from.
		fLastIndex = target;
	} else {
		Select(target);
	}
	_ScrollToItem(target);
}

void BListView::_ScrollToItem(int32 index)
{
	const BRect frame = ItemFrame(index);
	if (!frame.IsValid())
		return;
	// Scrolls no further than needed. With 0 to 199 visible, a row at 210 to 224 moves the top to
	// 224 - 199 = 25, which puts the row at the lower edge.
	const BRect bounds = Bounds();
	if (frame.top < bounds.top)
		ScrollTo(bounds.left, frame.top);
	else if (frame.bottom > bounds.bottom)
		ScrollTo(bounds.left, std::max(0.0F, frame.bottom - bounds.Height()));
}
