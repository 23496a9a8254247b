// A vertical list of BListItems, one or more of them selected.
//
// The list sends its selection message (SetSelectionMessage) whenever the
// selection changes and its invocation message (the invoker's message) on a
// double click and on Enter, both to the invoker's target, which is the window
// unless set otherwise. Both carry "when", "source" (the list) and one "index"
// per selected item. A BScrollBar that targets the list has its range and
// proportion kept in step with the items and the list's size.
//
// The list does not own its items: RemoveItem and MakeEmpty hand them back, and
// the destructor leaves them alone, as the platform's list always did.
#ifndef _LIST_VIEW_H
#define _LIST_VIEW_H

#include <Invoker.h>
#include <List.h>
#include <ListItem.h>
#include <View.h>

#include <memory>

enum list_view_type {
	B_SINGLE_SELECTION_LIST,
	B_MULTIPLE_SELECTION_LIST
};

class BListView : public BView, public BInvoker {
public:
	BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	// Reads "_lv_type", "_msg" (invocation), "_2nd_msg" (selection) and the items
	// of "_l_items".
	BListView(BMessage* archive);
	virtual ~BListView();

	static BArchivable* Instantiate(BMessage* archive);
	// Deep archives write every item into "_l_items".
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	// Arrows (with Shift extending a multiple selection), Home, End, Page Up,
	// Page Down; Enter and Space invoke.
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void TargetedByScrollView(BScrollView* scrollView);
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	virtual void GetPreferredSize(float* width, float* height);

	// Items. The Add and Remove calls fail (false, NULL) for indexes outside the
	// list and for items that are not in it.
	virtual bool AddItem(BListItem* item);
	virtual bool AddItem(BListItem* item, int32 atIndex);
	virtual bool AddList(BList* newItems);
	virtual bool AddList(BList* newItems, int32 atIndex);
	virtual bool RemoveItem(BListItem* item);
	virtual BListItem* RemoveItem(int32 index);
	virtual bool RemoveItems(int32 index, int32 count);
	virtual void MakeEmpty();

	BListItem* ItemAt(int32 index) const;
	BListItem* FirstItem() const;
	BListItem* LastItem() const;
	int32 IndexOf(BListItem* item) const;
	// The item under a point of the view, or -1.
	int32 IndexOf(BPoint point) const;
	bool HasItem(BListItem* item) const;
	int32 CountItems() const;
	bool IsEmpty() const;
	void InvalidateItem(int32 index);

	// The item's rectangle in the view's coordinates; invalid for a bad index.
	BRect ItemFrame(int32 index) const;
	void ScrollToSelection();

	// Selection. extend keeps what is selected already (multiple lists only).
	void Select(int32 index, bool extend = false);
	void Select(int32 from, int32 to, bool extend = false);
	bool IsItemSelected(int32 index) const;
	// The index-th selected item's index, in list order, or -1.
	int32 CurrentSelection(int32 index = 0) const;
	void DeselectAll();
	void Deselect(int32 index);
	// Called after every change of the selection, before the selection message
	// goes out.
	virtual void SelectionChanged();

	virtual void SetSelectionMessage(BMessage* message);
	virtual void SetInvocationMessage(BMessage* message);
	BMessage* SelectionMessage() const;
	uint32 SelectionCommand() const;
	BMessage* InvocationMessage() const;
	uint32 InvocationCommand() const;

	virtual void SetListType(list_view_type type);
	list_view_type ListType() const;

	// Sends message (the invocation message when NULL) with "when", "source" and
	// the "index" of each selected item.
	virtual status_t Invoke(BMessage* message = NULL);

private:
	friend class BScrollBar;

	void _InitObject();
	// Selects exactly the items from..to, or adds them with extend; true when
	// anything changed.
	bool _SelectRange(int32 from, int32 to, bool extend);
	bool _DeselectRange(int32 from, int32 to);
	// Selects the items between the anchor and index, the anchor staying.
	void _SelectFromAnchor(int32 index, bool extend);
	void _SelectionDidChange();
	void _FixupScrollBars();
	void _UpdateItem(BListItem* item);
	float _DataHeight() const;
	// The widest item's width.
	float _DataWidth() const;
	// Moves the keyboard's point of the selection by delta rows.
	void _MoveSelection(int32 delta, bool extend);
	void _ScrollToItem(int32 index);

	BList fItems;
	std::unique_ptr<BMessage> fSelectionMessage;
	list_view_type fListType;
	// The end of a selection that Shift+click and Shift+arrow extend from.
	int32 fAnchor;
	// The item that the last key or click moved to.
	int32 fLastIndex;
	// The row pressed by the click that is being tracked, -1 when none.
	int32 fTrackIndex;
};

#endif
