/*
 * Keeps a tree of views and draws through it: each BView holds its frame, scroll origin, drawing
 * state and child list, and places in the window are worked out on demand by walking up the
 * parents. Changes to geometry follow one pattern: invalidate the old visible area, change the
 * field, tell the window through GeometryChanged, then invalidate the new area. Drawing calls ask
 * DrawingContext for a cairo context and pass it on with the view's state, and do no cairo work
 * when it returns NULL. Joining a window first sets up the whole subtree and then runs the hooks,
 * while leaving runs the hooks first and then takes the subtree apart.
 */
#include <View.h>

#include <AppDefs.h>
#include <Bitmap.h>
#include <Message.h>
#include <ScrollBar.h>
#include <Window.h>

#include "interface/ViewData.h"
#include "interface/WindowData.h"
#include "server/DisplayServer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using vorlane::PixelRect;
using vorlane::ViewAccess;
using vorlane::WindowAccess;

namespace {

// B_FOLLOW_LEFT | B_FOLLOW_TOP, what an archive without "_resize_mode" means.
constexpr uint32 kDefaultResizingMode = 0x1212;

// Red ends up in the top byte and alpha in the lowest, so (255, 0, 0, 255) becomes 0xFF0000FF,
// which is negative as an int32. Archives store colors in this layout, so UnpackColor has to stay
// its exact inverse.
int32 PackColor(rgb_color color)
{
	return static_cast<int32>((uint32(color.red) << 24) | (uint32(color.green) << 16)
		| (uint32(color.blue) << 8) | uint32(color.alpha));
}

rgb_color UnpackColor(int32 packed)
{
	// The cast back to unsigned makes the shift by 24 bring in zeros. With a signed value, a red
	// of 128 or more would drag the sign bit along.
	const uint32 value = static_cast<uint32>(packed);
	return make_color(value >> 24, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

// Where a view's drawing goes: the update's context while the window draws this
// view, a context clipped to the view's visible part (its children cut out)
// otherwise. NULL when nothing of the view can be seen.
cairo_t* DrawingContext(BView* view)
{
	auto& data = ViewAccess::Of(view);
	BWindow* window = data.window;
	if (window == nullptr)
		return nullptr;
	auto& windowData = WindowAccess::Of(window);
	// During the window's own pass over this view, its context is used as it is. It belongs to the
	// window, so it is neither cached in the view nor destroyed by DropContexts.
	if (windowData.passView == view && windowData.passContext != nullptr)
		return windowData.passContext;
	const PixelRect visible = ViewAccess::VisibleRect(view);
	if (visible.IsEmpty())
		return nullptr;
	// The clip and translation depend on the frames of the view, its ancestors and its children,
	// so a cached context is good only while the window's geometry serial is the one it was built
	// under. A change of visible area that leaves the serial alone would keep drawing through the
	// old clip.
	if (data.context == nullptr || data.contextSerial != windowData.geometrySerial) {
		ViewAccess::DropContexts(view);
		cairo_t* cr = WindowAccess::CreateBackingContext(window);
		const cairo_rectangle_int_t bounds = visible.ToCairo();
		vorlane::RegionPtr region(cairo_region_create_rectangle(&bounds));
		for (BView* child : data.children) {
			const PixelRect childVisible = ViewAccess::VisibleRect(child);
			if (!childVisible.IsEmpty()) {
				const cairo_rectangle_int_t cut = childVisible.ToCairo();
				cairo_region_subtract_rectangle(region.get(), &cut);
			}
		}
		const int count = cairo_region_num_rectangles(region.get());
		for (int i = 0; i < count; i++) {
			cairo_rectangle_int_t rect;
			cairo_region_get_rectangle(region.get(), i, &rect);
			cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
		}
		// If the children cover the whole view, no rectangle was added to the path. Clipping to an
		// empty path shuts out all drawing, which is the result wanted here.
		cairo_clip(cr);
		// The clip rectangles are in window pixels, so they must be set before this translation.
		// From here on the context takes coordinates of the view itself, scroll origin included.
		const BPoint offset = ViewAccess::OffsetInWindow(view);
		cairo_translate(cr, vorlane::SnapToPixel(offset.x), vorlane::SnapToPixel(offset.y));
		data.context = cr;
		data.contextSerial = windowData.geometrySerial;
	}
	// Runs on each draw outside the pass, also when the context came from the cache, because the
	// window has to hear of the drawing and not of the context.
	WindowAccess::DrewOutside(window, visible);
	return data.context;
}

// Runs the hook on the parent before its children. The flag is cleared before the call, so a view
// that was attached on its own by AddChild inside a hook is not called a second time when this
// walk reaches it.
void CallAttached(BView* view)
{
	auto& data = ViewAccess::Of(view);
	if (!data.attachPending)
		return;
	data.attachPending = false;
	view->AttachedToWindow();
	// The hook may add or remove children; those added were attached by AddChild.
	const std::vector<BView*> children = data.children;
	// The walk uses the copied list, so it may still name a child that now has another parent or
	// none. The parent test passes over it.
	for (BView* child : children) {
		if (ViewAccess::Of(child).parent == view)
			CallAttached(child);
	}
}

// Goes children first, the reverse of CallAttached, so a view's AllAttached runs when the hooks
// below it have run. It descends even where the view's own flag is already clear, as views further
// down may still be waiting.
void CallAllAttached(BView* view)
{
	const std::vector<BView*> children = ViewAccess::Of(view).children;
	for (BView* child : children) {
		if (ViewAccess::Of(child).parent == view)
			CallAllAttached(child);
	}
	auto& data = ViewAccess::Of(view);
	if (data.allAttachPending) {
		data.allAttachPending = false;
		view->AllAttached();
	}
}

// Sets the window and both pending flags for the whole subtree before any hook runs. A parent's
// AttachedToWindow can therefore already use its children as attached views.
void AttachTree(BView* view, BWindow* window)
{
	auto& data = ViewAccess::Of(view);
	data.window = window;
	data.attachPending = true;
	data.allAttachPending = true;
	window->AddHandler(view);
	WindowAccess::ViewAttached(window, view);
	for (BView* child : data.children)
		AttachTree(child, window);
}

// Renumbers the places of children from index on, after a change there.
void Renumber(std::vector<BView*>& children, size_t index)
{
	// Keeps the rule that a view's place is its index in the parent's list. RemoveChild,
	// NextSibling, PreviousSibling and inserting before a view all index with it and never search.
	// After an insert at 1 into a list of three, places 1, 2 and 3 are written anew.
	for (; index < children.size(); index++)
		ViewAccess::Of(children[index]).place = index;
}

// Parent first, like CallAttached, and with the window still set, so the hook can reach it. The
// list is copied after the hook has run, so changes the hook made to the children are taken into
// account.
void CallDetached(BView* view)
{
	view->DetachedFromWindow();
	const std::vector<BView*> children = ViewAccess::Of(view).children;
	for (BView* child : children)
		CallDetached(child);
}

void CallAllDetached(BView* view)
{
	const std::vector<BView*> children = ViewAccess::Of(view).children;
	for (BView* child : children)
		CallAllDetached(child);
	view->AllDetached();
}

// Works from the leaves up and clears each window pointer only after the window has been told
// about the view. It must come after both detach hooks, which would otherwise find no window.
void DetachTree(BView* view)
{
	auto& data = ViewAccess::Of(view);
	for (BView* child : data.children)
		DetachTree(child);
	if (data.window == nullptr)
		return;
	BWindow* window = data.window;
	vorlane::ViewHandle::EmptyAll(view);
	WindowAccess::ViewDetached(window, view);
	window->RemoveHandler(view);
	data.window = nullptr;
	ViewAccess::DropContexts(view);
}

}

namespace vorlane {

// The edges are inclusive, so 0..9 and 5..20 meet in 5..9. Rectangles that do not touch give a
// right edge left of the left one, as 0..9 and 20..29 give 20..9, and this reversed form stands
// for an empty result.
PixelRect PixelRect::operator&(const PixelRect& other) const
{
	PixelRect result;
	result.left = std::max(left, other.left);
	result.top = std::max(top, other.top);
	result.right = std::min(right, other.right);
	result.bottom = std::min(bottom, other.bottom);
	return result;
}

// Adds one because the right and bottom edges belong to the rectangle: 0..9 is 10 pixels wide. The
// clamp turns a reversed rectangle into size zero, where cairo would otherwise get a negative
// width.
cairo_rectangle_int_t PixelRect::ToCairo() const
{
	return {left, top, std::max(0, right - left + 1), std::max(0, bottom - top + 1)};
}

// An invalid BRect gives the default PixelRect. Each edge is snapped by itself and not derived
// from the width, so two views that share an edge coordinate get the same pixel for it.
PixelRect PixelRect::Of(BRect rect)
{
	PixelRect result;
	if (!rect.IsValid())
		return result;
	result.left = SnapToPixel(rect.left);
	result.top = SnapToPixel(rect.top);
	result.right = SnapToPixel(rect.right);
	result.bottom = SnapToPixel(rect.bottom);
	return result;
}

// Sums position minus scroll origin from the view up to, but not including, the top view. A child
// at (10, 10) inside a parent at (20, 5) that is scrolled to (0, 30) gets (10, 10) + (20, -25) =
// (30, -15). Without a top view above it, the sum ends at the root of the tree.
BPoint ViewAccess::OffsetInWindow(const BView* view)
{
	BPoint offset;
	for (const BView* current = view; current != nullptr && !Of(current).isTopView;
			current = Of(current).parent) {
		offset += Of(current).position - Of(current).origin;
	}
	return offset;
}

// Starts from the parent's offset and not the view's own, because a view's scroll origin moves its
// contents and children but not its frame.
BRect ViewAccess::FrameInWindow(const BView* view)
{
	const BView::Data& data = Of(view);
	BRect frame(data.position, data.position + BPoint(data.width, data.height));
	if (data.parent != nullptr)
		frame.OffsetBy(OffsetInWindow(data.parent));
	return frame;
}

// Cuts the frame down by each ancestor's visible area in turn, and gives an empty rectangle for a
// hidden view. Siblings lying over the view are not taken off. The result depends on the present
// parent, hide level and frame, so callers that want the old area must ask before they change
// those.
PixelRect ViewAccess::VisibleRect(const BView* view)
{
	const BView::Data& data = Of(view);
	if (data.hideLevel > 0)
		return PixelRect();
	const PixelRect own = PixelRect::Of(FrameInWindow(view));
	if (data.isTopView || data.parent == nullptr)
		return own;
	return own & VisibleRect(data.parent);
}

// Takes the point in the coordinates of the view passed in. Children are tried from last to first,
// so where two overlap the later one wins, and the search never returns to the siblings of a
// match. A point at (15, 15) over a child at (10, 10) scrolled to (0, 40) goes on as (5, 45). With
// no child hit, the view itself is the answer, even for a point outside it.
BView* ViewAccess::ViewAt(BView* view, BPoint where)
{
	const std::vector<BView*>& children = Of(view).children;
	for (auto child = children.rbegin(); child != children.rend(); ++child) {
		if (Of(*child).hideLevel > 0 || !(*child)->Frame().Contains(where))
			continue;
		return ViewAt(*child, (*child)->ConvertFromParent(where));
	}
	return view;
}

// A view counts as part of its own subtree. AddChild asks this with itself as the view and the new
// child as the root, which catches a child that is really an ancestor.
bool ViewAccess::IsInSubtree(const BView* view, const BView* root)
{
	for (const BView* current = view; current != nullptr; current = Of(current).parent) {
		if (current == root)
			return true;
	}
	return false;
}

// The flag marks the root that stands for the window's own coordinates: offset sums stop at it,
// Parent() hides it and AddChild refuses it as a child.
BView* ViewAccess::MakeTopView(BRect bounds)
{
	BView* top = new BView(bounds, "_top_view", B_FOLLOW_ALL_SIDES, 0);
	Of(top).isTopView = true;
	return top;
}

// The order matters: the subtree must know its window before the first hook, and AllAttached
// belongs after the AttachedToWindow calls.
void ViewAccess::Attach(BView* view, BWindow* window)
{
	AttachTree(view, window);
	CallAttached(view);
	CallAllAttached(view);
}

// Does nothing for a view without a window, so the destructor can call it whether or not the view
// was attached. The hooks come first because DetachTree removes the window they may need.
void ViewAccess::Detach(BView* view)
{
	if (Of(view).window == nullptr)
		return;
	CallDetached(view);
	CallAllDetached(view);
	DetachTree(view);
}

void ViewAccess::DropContexts(BView* view)
{
	BView::Data& data = Of(view);
	if (data.context != nullptr) {
		cairo_destroy(data.context);
		// Cleared so that the next DrawingContext builds a new context and a repeated call, such
		// as the one in the destructor, does not destroy it twice.
		data.context = nullptr;
	}
}

// Children whose name starts with an underscore are left out together with everything below them.
// The first failure ends the loop, and children added before it stay in the archive.
status_t ViewAccess::ArchiveChildren(const BView* view, BMessage* archive)
{
	for (const BView* child : Of(view).children) {
		const char* name = child->Name();
		if (name != NULL && name[0] == '_')
			continue;
		BMessage childArchive;
		status_t status = child->Archive(&childArchive, true);
		if (status == B_OK)
			status = archive->AddMessage("_views", &childArchive);
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

// Each four-bit field of the mode names the parent edge that one edge of the view follows: from
// the top bits down, top, left, bottom, right. An edge tied to the far side moves by the full
// change, a centered one by half, others stay. If the parent grows 10 wider, left 0 and right 10
// widen the view by 10, while 10 and 10 only move it.
void ViewAccess::ResizeByParent(BView* view, float dw, float dh)
{
	const uint32 mode = Of(view).resizingMode;
	auto shift = [](uint32 rule, float delta, uint32 farEdge) {
		if (rule == farEdge)
			return delta;
		return rule == _VIEW_CENTER_ ? delta / 2 : 0.0F;
	};
	const float left = shift((mode >> 8) & 0xf, dw, _VIEW_RIGHT_);
	const float right = shift(mode & 0xf, dw, _VIEW_RIGHT_);
	const float top = shift((mode >> 12) & 0xf, dh, _VIEW_BOTTOM_);
	const float bottom = shift((mode >> 4) & 0xf, dh, _VIEW_BOTTOM_);
	if (left != 0 || top != 0)
		view->MoveBy(left, top);
	// Moving has already carried both edges along by the left and top shift, so only the
	// difference is left to add to the size.
	if (right != left || bottom != top)
		view->ResizeBy(right - left, bottom - top);
}

}

// Copies be_plain_font, which must therefore be set up before any view is built. Width is right
// minus left, so a frame from 0 to 99 is stored as 99 although it spans 100 pixels.
BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	:
	BHandler(name),
	fData(std::make_unique<Data>())
{
	fData->position = frame.LeftTop();
	fData->width = frame.Width();
	fData->height = frame.Height();
	fData->resizingMode = resizingMode;
	fData->flags = flags;
	fData->state.font = *be_plain_font;
}

// Reads what Archive writes. Fields that are missing keep their defaults, and a NULL archive gives
// a view with defaults alone. Repeated fields are told apart by index, so the order must match:
// size, shear and rotation in "_fflt", then high, low and view color in "_color".
BView::BView(BMessage* archive)
	:
	BHandler(archive),
	fData(std::make_unique<Data>())
{
	fData->state.font = *be_plain_font;
	fData->resizingMode = kDefaultResizingMode;
	if (archive == NULL)
		return;
	const BRect frame = archive->GetRect("_frame", BRect(0, 0, 0, 0));
	fData->position = frame.LeftTop();
	fData->width = frame.Width();
	fData->height = frame.Height();
	int32 value;
	if (archive->FindInt32("_resize_mode", &value) == B_OK)
		fData->resizingMode = static_cast<uint32>(value);
	if (archive->FindInt32("_flags", &value) == B_OK)
		fData->flags = static_cast<uint32>(value);

	const char* family;
	const char* style;
	// Family and style are only useful as a pair, so the default font stays unless both are
	// present.
	if (archive->FindString("_fname", 0, &family) == B_OK
		&& archive->FindString("_fname", 1, &style) == B_OK) {
		fData->state.font.SetFamilyAndStyle(family, style);
	}
	float number;
	if (archive->FindFloat("_fflt", 0, &number) == B_OK)
		fData->state.font.SetSize(number);
	if (archive->FindFloat("_fflt", 1, &number) == B_OK)
		fData->state.font.SetShear(number);
	if (archive->FindFloat("_fflt", 2, &number) == B_OK)
		fData->state.font.SetRotation(number);

	if (archive->FindInt32("_color", 0, &value) == B_OK)
		fData->state.highColor = UnpackColor(value);
	if (archive->FindInt32("_color", 1, &value) == B_OK)
		fData->state.lowColor = UnpackColor(value);
	if (archive->FindInt32("_color", 2, &value) == B_OK)
		fData->viewColor = UnpackColor(value);

	if (archive->FindInt32("_evmask", 0, &value) == B_OK)
		fData->eventMask = static_cast<uint32>(value);
	if (archive->FindInt32("_evmask", 1, &value) == B_OK)
		fData->eventOptions = static_cast<uint32>(value);
	// The range test comes before the cast, so a number outside the known drawing modes leaves the
	// default mode in place.
	if (archive->FindInt32("_dmod", &value) == B_OK && value >= B_OP_COPY && value <= B_OP_ALPHA)
		fData->state.mode = static_cast<drawing_mode>(value);
	archive->FindPoint("_origin", &fData->origin);

	BMessage child;
	// The view has no window yet, so AddChild only links the children and runs no attach hooks. An
	// object that is not a BView is deleted here, as nothing else would own it.
	for (int32 i = 0; archive->FindMessage("_views", i, &child) == B_OK; i++) {
		BArchivable* object = instantiate_object(&child);
		if (BView* view = dynamic_cast<BView*>(object))
			AddChild(view);
		else
			delete object;
	}
}

BView::~BView()
{
	// A scroll bar that outlives its target must not reach it.
	for (BScrollBar* bar : fData->scrollBars) {
		if (bar != nullptr)
			bar->SetTarget(NULL);
	}
	// Leaves the parent, or the window for a view without one. Derived parts are already gone at
	// this point, so the detach hooks of this view resolve to BView's empty ones, while its
	// children still get their own overrides.
	if (fData->parent != nullptr)
		fData->parent->RemoveChild(this);
	else
		ViewAccess::Detach(this);
	// A view owns its children and deletes them with itself. Each is taken off the list and loses
	// its parent first, because its destructor would otherwise call RemoveChild on this
	// half-destroyed view.
	while (!fData->children.empty()) {
		BView* child = fData->children.back();
		fData->children.pop_back();
		ViewAccess::Of(child).parent = nullptr;
		delete child;
	}
	vorlane::ViewHandle::EmptyAll(this);
	ViewAccess::DropContexts(this);
}

BArchivable* BView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BView"))
		return NULL;
	return new BView(archive);
}

// Each step runs only while the status is still B_OK, so the first error is the one returned and
// the archive may then be partly filled. The event mask, drawing mode and origin are written only
// when they differ from zero, B_OP_COPY and B_ORIGIN. The order of repeated fields is part of the
// format.
status_t BView::Archive(BMessage* archive, bool deep) const
{
	status_t status = BHandler::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddRect("_frame", Frame());
	if (status == B_OK)
		status = archive->AddInt32("_resize_mode", static_cast<int32>(fData->resizingMode));
	if (status == B_OK)
		status = archive->AddInt32("_flags", static_cast<int32>(fData->flags));
	if (status == B_OK) {
		font_family family;
		font_style style;
		fData->state.font.GetFamilyAndStyle(&family, &style);
		status = archive->AddString("_fname", family);
		if (status == B_OK)
			status = archive->AddString("_fname", style);
	}
	if (status == B_OK) {
		const BFont& font = fData->state.font;
		for (float value : {font.Size(), font.Shear(), font.Rotation()}) {
			if (status == B_OK)
				status = archive->AddFloat("_fflt", value);
		}
	}
	for (rgb_color color : {fData->state.highColor, fData->state.lowColor, fData->viewColor}) {
		if (status == B_OK)
			status = archive->AddInt32("_color", PackColor(color));
	}
	if (status == B_OK && (fData->eventMask != 0 || fData->eventOptions != 0)) {
		status = archive->AddInt32("_evmask", static_cast<int32>(fData->eventMask));
		if (status == B_OK)
			status = archive->AddInt32("_evmask", static_cast<int32>(fData->eventOptions));
	}
	if (status == B_OK && fData->state.mode != B_OP_COPY)
		status = archive->AddInt32("_dmod", fData->state.mode);
	if (status == B_OK && fData->origin != B_ORIGIN)
		status = archive->AddPoint("_origin", fData->origin);
	if (status != B_OK || !deep)
		return status;
	return ViewAccess::ArchiveChildren(this, archive);
}

void BView::AttachedToWindow()
{
}

void BView::AllAttached()
{
}

void BView::DetachedFromWindow()
{
}

void BView::AllDetached()
{
}

// A wheel message with a vertical delta goes to the vertical scroll bar, and one with zero or no
// vertical delta to the horizontal bar. If the view has no bar for that direction, BHandler gets
// the message like any other.
void BView::MessageReceived(BMessage* message)
{
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		float deltaY = 0;
		message->FindFloat("be:wheel_delta_y", &deltaY);
		BView* bar = fData->scrollBarViews[deltaY != 0 ? B_VERTICAL : B_HORIZONTAL];
		if (bar != nullptr) {
			bar->MessageReceived(message);
			return;
		}
	}
	BHandler::MessageReceived(message);
}

void BView::Draw(BRect)
{
}

void BView::DrawAfterChildren(BRect)
{
}

void BView::MouseDown(BPoint)
{
}

void BView::MouseUp(BPoint)
{
}

void BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}

// Only a lone Tab byte does anything here. With Command or Control held it is left alone, and
// Shift is handed to FocusNext as its second argument. When the window has no current message the
// modifiers count as none.
void BView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || bytes[0] != B_TAB || fData->window == nullptr)
		return;
	int32 modifiers = 0;
	if (BMessage* message = fData->window->CurrentMessage())
		message->FindInt32("modifiers", &modifiers);
	if ((modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0)
		WindowAccess::FocusNext(fData->window, (modifiers & B_SHIFT_KEY) != 0);
}

void BView::KeyUp(const char*, int32)
{
}

void BView::Pulse()
{
}

void BView::FrameMoved(BPoint)
{
}

void BView::FrameResized(float, float)
{
}

void BView::WindowActivated(bool)
{
}

void BView::TargetedByScrollView(BScrollView*)
{
}

// Takes ownership of the child. It returns without a word for NULL, for itself, for a child that
// already has a parent, for a top view and for an ancestor, which would close the tree into a
// loop. If the given sibling is not a child of this view, the new one goes to the end.
void BView::AddChild(BView* child, BView* before)
{
	if (child == NULL || child == this || ViewAccess::Of(child).parent != nullptr
		|| ViewAccess::Of(child).isTopView || ViewAccess::IsInSubtree(this, child))
		return;
	std::vector<BView*>& children = fData->children;
	if (before != NULL && ViewAccess::Of(before).parent == this) {
		const size_t place = ViewAccess::Of(before).place;
		children.insert(children.begin() + place, child);
		Renumber(children, place);
	} else {
		ViewAccess::Of(child).place = children.size();
		children.push_back(child);
	}
	ViewAccess::Of(child).parent = this;
	if (fData->window != nullptr) {
		WindowAccess::GeometryChanged(fData->window);
		ViewAccess::Attach(child, fData->window);
		// The area is worked out after Attach because the hooks may have moved, resized or hidden
		// the child.
		WindowAccess::Invalidate(fData->window, ViewAccess::VisibleRect(child));
	}
}

// Hands the child back to the caller without deleting it. The area is invalidated while the child
// is still linked, since its visible rectangle depends on its parents.
bool BView::RemoveChild(BView* child)
{
	if (child == NULL || ViewAccess::Of(child).parent != this)
		return false;
	if (BWindow* window = fData->window) {
		WindowAccess::Invalidate(window, ViewAccess::VisibleRect(child));
		ViewAccess::Detach(child);
		WindowAccess::GeometryChanged(window);
	}
	std::vector<BView*>& children = fData->children;
	// Read only after Detach, as the detach hooks may have added or removed siblings and so
	// shifted the place.
	const size_t place = ViewAccess::Of(child).place;
	children.erase(children.begin() + place);
	Renumber(children, place);
	ViewAccess::Of(child).parent = nullptr;
	return true;
}

bool BView::RemoveSelf()
{
	return fData->parent != nullptr && fData->parent->RemoveChild(this);
}

int32 BView::CountChildren() const
{
	return static_cast<int32>(fData->children.size());
}

BView* BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return NULL;
	return fData->children[index];
}

BView* BView::NextSibling() const
{
	if (fData->parent == nullptr)
		return NULL;
	const std::vector<BView*>& siblings = ViewAccess::Of(fData->parent).children;
	if (fData->place + 1 >= siblings.size())
		return NULL;
	return siblings[fData->place + 1];
}

BView* BView::PreviousSibling() const
{
	if (fData->parent == nullptr)
		return NULL;
	if (fData->place == 0)
		return NULL;
	return ViewAccess::Of(fData->parent).children[fData->place - 1];
}

// A view directly below the window's top view reports no parent, so callers never get to see the
// top view this way.
BView* BView::Parent() const
{
	if (fData->parent == nullptr || ViewAccess::Of(fData->parent).isTopView)
		return NULL;
	return fData->parent;
}

BWindow* BView::Window() const
{
	return fData->window;
}

// Searches depth first and tests each child before what lies below it, so a match deep under the
// first child comes before the second child itself. The view it is called on is not tested.
BView* BView::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	for (BView* child : fData->children) {
		if (child->Name() != NULL && strcmp(child->Name(), name) == 0)
			return child;
		if (BView* found = child->FindView(name))
			return found;
	}
	return NULL;
}

BRect BView::Frame() const
{
	return BRect(fData->position, fData->position + BPoint(fData->width, fData->height));
}

// Same size as Frame but starting at the scroll origin: a view scrolled to (0, 40) has bounds with
// their top at 40, wherever it sits in its parent.
BRect BView::Bounds() const
{
	return BRect(fData->origin, fData->origin + BPoint(fData->width, fData->height));
}

BPoint BView::LeftTop() const
{
	return fData->origin;
}

void BView::MoveBy(float dx, float dy)
{
	MoveTo(fData->position.x + dx, fData->position.y + dy);
}

void BView::MoveTo(BPoint where)
{
	MoveTo(where.x, where.y);
}

// Both areas are invalidated, the old one before the position changes and the new one after, so
// that what the view uncovers is repainted too. FrameMoved depends only on the B_FRAME_EVENTS flag
// and is also called without a window.
void BView::MoveTo(float x, float y)
{
	if (fData->position == BPoint(x, y))
		return;
	BWindow* window = fData->window;
	if (window != nullptr)
		WindowAccess::Invalidate(window, ViewAccess::VisibleRect(this));
	fData->position.Set(x, y);
	if (window != nullptr) {
		WindowAccess::GeometryChanged(window);
		WindowAccess::Invalidate(window, ViewAccess::VisibleRect(this));
	}
	if ((fData->flags & B_FRAME_EVENTS) != 0)
		FrameMoved(fData->position);
}

// Changes the size, then lets each child follow by its resizing mode, and calls FrameResized last,
// so that the hook sees the children already in their new places. The child list is copied because
// frame hooks of the children may change it.
void BView::ResizeBy(float dw, float dh)
{
	if (dw == 0 && dh == 0)
		return;
	BWindow* window = fData->window;
	if (window != nullptr)
		WindowAccess::Invalidate(window, ViewAccess::VisibleRect(this));
	fData->width += dw;
	fData->height += dh;
	const std::vector<BView*> children = fData->children;
	for (BView* child : children)
		ViewAccess::ResizeByParent(child, dw, dh);
	if (window != nullptr) {
		WindowAccess::GeometryChanged(window);
		WindowAccess::Invalidate(window, ViewAccess::VisibleRect(this));
	}
	if ((fData->flags & B_FRAME_EVENTS) != 0)
		FrameResized(fData->width, fData->height);
}

void BView::ResizeTo(float width, float height)
{
	ResizeBy(width - fData->width, height - fData->height);
}

void BView::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = fData->width;
	if (height != NULL)
		*height = fData->height;
}

void BView::ResizeToPreferred()
{
	float width = fData->width;
	// Both values start at the current size, so an override of GetPreferredSize that fills in only
	// one leaves the other unchanged.
	float height = fData->height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void BView::ScrollBy(float dx, float dy)
{
	ScrollTo(fData->origin.x + dx, fData->origin.y + dy);
}

void BView::ScrollTo(float x, float y)
{
	ScrollTo(BPoint(x, y));
}

// Changing the origin moves the contents and the children, so the geometry counts as changed
// although the frame stays. The early return for an unchanged origin also ends the round trip if a
// scroll bar answers _TargetScrolled by scrolling to the same point.
void BView::ScrollTo(BPoint where)
{
	if (fData->origin == where)
		return;
	fData->origin = where;
	if (fData->window != nullptr) {
		WindowAccess::GeometryChanged(fData->window);
		Invalidate();
	}
	for (BView* bar : fData->scrollBarViews) {
		if (bar != nullptr)
			bar->_TargetScrolled(where);
	}
}

BScrollBar* BView::ScrollBar(orientation posture) const
{
	return posture == B_HORIZONTAL || posture == B_VERTICAL ? fData->scrollBars[posture] : NULL;
}

// The two arrays describe the same bar and must be set together: one is what ScrollBar() hands
// out, the other is used to pass on wheel messages and scroll changes. Both are indexed by
// orientation, so any other value is turned away first.
void BView::_SetScrollBar(orientation posture, BScrollBar* bar, BView* barView)
{
	if (posture != B_HORIZONTAL && posture != B_VERTICAL)
		return;
	fData->scrollBars[posture] = bar;
	fData->scrollBarViews[posture] = barView;
}

void BView::_TargetScrolled(BPoint)
{
}

// Adds the view's offset in the window and then the window's place on the screen. Without a window
// the result is relative to the root of the view's tree.
void BView::ConvertToScreen(BPoint* point) const
{
	*point += ViewAccess::OffsetInWindow(this);
	if (fData->window != nullptr)
		*point += fData->window->Frame().LeftTop();
}

BPoint BView::ConvertToScreen(BPoint point) const
{
	ConvertToScreen(&point);
	return point;
}

// Only the left top corner is converted and the rectangle moved there, so its size stays exactly
// the same.
void BView::ConvertToScreen(BRect* rect) const
{
	BPoint leftTop = rect->LeftTop();
	ConvertToScreen(&leftTop);
	rect->OffsetTo(leftTop);
}

BRect BView::ConvertToScreen(BRect rect) const
{
	ConvertToScreen(&rect);
	return rect;
}

void BView::ConvertFromScreen(BPoint* point) const
{
	*point -= ViewAccess::OffsetInWindow(this);
	if (fData->window != nullptr)
		*point -= fData->window->Frame().LeftTop();
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
	ConvertFromScreen(&point);
	return point;
}

void BView::ConvertFromScreen(BRect* rect) const
{
	BPoint leftTop = rect->LeftTop();
	ConvertFromScreen(&leftTop);
	rect->OffsetTo(leftTop);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
	ConvertFromScreen(&rect);
	return rect;
}

// Adds the position and takes off the scroll origin: in a view at (10, 10) scrolled to (0, 40),
// the point (5, 45) lies at (15, 15) in the parent. ConvertFromParent is the exact inverse.
void BView::ConvertToParent(BPoint* point) const
{
	*point += fData->position - fData->origin;
}

BPoint BView::ConvertToParent(BPoint point) const
{
	ConvertToParent(&point);
	return point;
}

void BView::ConvertToParent(BRect* rect) const
{
	rect->OffsetBy(fData->position - fData->origin);
}

BRect BView::ConvertToParent(BRect rect) const
{
	ConvertToParent(&rect);
	return rect;
}

void BView::ConvertFromParent(BPoint* point) const
{
	*point -= fData->position - fData->origin;
}

BPoint BView::ConvertFromParent(BPoint point) const
{
	ConvertFromParent(&point);
	return point;
}

void BView::ConvertFromParent(BRect* rect) const
{
	rect->OffsetBy(fData->origin - fData->position);
}

BRect BView::ConvertFromParent(BRect rect) const
{
	ConvertFromParent(&rect);
	return rect;
}

uint32 BView::ResizingMode() const
{
	return fData->resizingMode;
}

void BView::SetResizingMode(uint32 mode)
{
	fData->resizingMode = mode;
}

uint32 BView::Flags() const
{
	return fData->flags;
}

void BView::SetFlags(uint32 flags)
{
	const uint32 old = fData->flags;
	fData->flags = flags;
	if (fData->window != nullptr && old != flags) {
		WindowAccess::FlagsChanged(fData->window, old, flags);
		Invalidate();
	}
}

// Hide and Show are counted, so two calls to Hide need two to Show. Only the step down to zero
// reaches the window, and a Show too many is ignored, which keeps the level from going negative.
void BView::Show()
{
	if (fData->hideLevel == 0)
		return;
	fData->hideLevel--;
	if (fData->hideLevel == 0 && fData->window != nullptr) {
		WindowAccess::GeometryChanged(fData->window);
		WindowAccess::Invalidate(fData->window, ViewAccess::VisibleRect(this));
	}
}

void BView::Hide()
{
	if (fData->hideLevel == 0 && fData->window != nullptr) {
		// Must come before the level is raised, since the visible rectangle of a hidden view is
		// empty and nothing would be repainted.
		WindowAccess::Invalidate(fData->window, ViewAccess::VisibleRect(this));
		WindowAccess::GeometryChanged(fData->window);
	}
	fData->hideLevel++;
}

bool BView::IsHidden() const
{
	if (IsHidden(NULL))
		return true;
	return fData->window != nullptr && fData->window->IsHidden();
}

// Walks up and stops before lookingFrom or the top view, so the hide level of lookingFrom itself
// does not count and a view looked at from itself is never hidden. The version without an argument
// also asks the window.
bool BView::IsHidden(const BView* lookingFrom) const
{
	for (const BView* view = this; view != nullptr && view != lookingFrom
			&& !ViewAccess::Of(view).isTopView; view = ViewAccess::Of(view).parent) {
		if (ViewAccess::Of(view).hideLevel > 0)
			return true;
	}
	return false;
}

void BView::MakeFocus(bool focus)
{
	BWindow* window = fData->window;
	if (window == nullptr)
		return;
	auto& windowData = WindowAccess::Of(window);
	BView* old = windowData.focus.Get();
	if (focus) {
		if (old == this)
			return;
		windowData.focus = vorlane::ViewHandle(this);
		window->SetPreferredHandler(this);
		// The window already names the new focus at this point, so BView's own code does nothing
		// in this call. It is there to let an override in the old view notice that the focus is
		// gone.
		if (old != nullptr)
			old->MakeFocus(false);
	} else if (old == this) {
		windowData.focus = vorlane::ViewHandle();
		window->SetPreferredHandler(NULL);
	}
}

bool BView::IsFocus() const
{
	return fData->window != nullptr && WindowAccess::Of(fData->window).focus.Get() == this;
}

// The position and buttons come from the display server at the time of the call and not from a
// queued message. The queue is worked off first only when the caller asks for it on the window's
// own thread. Either result pointer may be NULL.
void BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
	BWindow* window = fData->window;
	if (checkMessageQueue && window != nullptr && WindowAccess::IsWindowThread(window)) {
		WindowAccess::DrainMouseMoves(window);
		window->UpdateIfNeeded();
	}
	BPoint where;
	uint32 held = 0;
	vorlane::server::DisplayServer::Default().GetPointer(&where, &held);
	ConvertFromScreen(&where);
	if (location != NULL)
		*location = where;
	if (buttons != NULL)
		*buttons = held;
}

status_t BView::SetEventMask(uint32 mask, uint32 options)
{
	fData->eventMask = mask;
	fData->eventOptions = options;
	if (fData->window != nullptr)
		WindowAccess::EventMaskChanged(fData->window, this);
	return B_OK;
}

uint32 BView::EventMask()
{
	return fData->eventMask;
}

// Captures the pointer for this view, but only if the mask asks for pointer events and a button is
// down right now. In other cases it returns B_OK and changes nothing. The second argument is not
// used.
status_t BView::SetMouseEventMask(uint32 mask, uint32)
{
	BWindow* window = fData->window;
	if (window == nullptr)
		return B_ERROR;
	uint32 buttons = 0;
	vorlane::server::DisplayServer::Default().GetPointer(NULL, &buttons);
	if ((mask & B_POINTER_EVENTS) == 0 || buttons == 0)
		return B_OK;
	auto& windowData = WindowAccess::Of(window);
	// A repeated call from the view that already holds the capture leaves captureInside as it is.
	if (windowData.CaptureView() != this) {
		windowData.SetCapture(this);
		windowData.captureInside = true;
	}
	return B_OK;
}

void BView::BeginRectTracking(BRect startRect, uint32 style)
{
	if (fData->window == nullptr)
		return;
	vorlane::server::DisplayServer::Default().BeginRectTracking(
		WindowAccess::Record(fData->window), ConvertToScreen(startRect), style);
}

void BView::EndRectTracking()
{
	if (fData->window != nullptr)
		vorlane::server::DisplayServer::Default().EndRectTracking(WindowAccess::Record(fData->window));
}

void BView::Invalidate()
{
	Invalidate(Bounds());
}

// Takes the rectangle in the view's own coordinates and cuts it to the visible part. For a view at
// (10, 10) scrolled to (0, 40), a top of 40 becomes 40 + (10 - 40) = 10 inside the top view, which
// is the top of the frame.
void BView::Invalidate(BRect rect)
{
	if (fData->window == nullptr || !rect.IsValid())
		return;
	rect.OffsetBy(ViewAccess::OffsetInWindow(this));
	WindowAccess::Invalidate(fData->window, PixelRect::Of(rect) & ViewAccess::VisibleRect(this));
}

void BView::Flush() const
{
	if (fData->window != nullptr)
		fData->window->Flush();
}

void BView::Sync() const
{
	if (fData->window != nullptr)
		fData->window->Sync();
}

void BView::SetHighColor(rgb_color color)
{
	fData->state.highColor = color;
}

void BView::SetHighColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetHighColor(make_color(red, green, blue, alpha));
}

rgb_color BView::HighColor() const
{
	return fData->state.highColor;
}

void BView::SetLowColor(rgb_color color)
{
	fData->state.lowColor = color;
}

void BView::SetLowColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetLowColor(make_color(red, green, blue, alpha));
}

rgb_color BView::LowColor() const
{
	return fData->state.lowColor;
}

// Unlike the high and low colors, which only affect later drawing calls, a new view color
// invalidates the whole view. Setting the same color again causes no repaint.
void BView::SetViewColor(rgb_color color)
{
	if (fData->viewColor == color)
		return;
	fData->viewColor = color;
	Invalidate();
}

void BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}

rgb_color BView::ViewColor() const
{
	return fData->viewColor;
}

void BView::SetDrawingMode(drawing_mode mode)
{
	fData->state.mode = mode;
}

drawing_mode BView::DrawingMode() const
{
	return fData->state.mode;
}

void BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc)
{
	fData->state.alphaSource = srcAlpha;
	fData->state.alphaFunction = alphaFunc;
}

void BView::GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const
{
	if (srcAlpha != NULL)
		*srcAlpha = fData->state.alphaSource;
	if (alphaFunc != NULL)
		*alphaFunc = fData->state.alphaFunction;
}

void BView::MovePenTo(BPoint point)
{
	fData->pen = point;
}

void BView::MovePenTo(float x, float y)
{
	fData->pen.Set(x, y);
}

void BView::MovePenBy(float dx, float dy)
{
	fData->pen += BPoint(dx, dy);
}

BPoint BView::PenLocation() const
{
	return fData->pen;
}

void BView::SetPenSize(float size)
{
	fData->state.penSize = size;
}

float BView::PenSize() const
{
	return fData->state.penSize;
}

void BView::SetLineMode(cap_mode lineCap, join_mode lineJoin, float miterLimit)
{
	fData->state.lineCap = lineCap;
	fData->state.lineJoin = lineJoin;
	fData->state.miterLimit = miterLimit;
}

join_mode BView::LineJoinMode() const
{
	return fData->state.lineJoin;
}

cap_mode BView::LineCapMode() const
{
	return fData->state.lineCap;
}

float BView::LineMiterLimit() const
{
	return fData->state.miterLimit;
}

// Saves the drawing state, font included, together with the pen position. The view color and
// scroll origin lie outside it and are not brought back by PopState.
void BView::PushState()
{
	fData->stateStack.push_back({fData->state, fData->pen});
}

void BView::PopState()
{
	if (fData->stateStack.empty())
		return;
	fData->state = fData->stateStack.back().state;
	fData->pen = fData->stateStack.back().pen;
	fData->stateStack.pop_back();
}

void BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == NULL)
		return;
	BFont& own = fData->state.font;
	// All bits must be set for the whole copy. With fewer, only the chosen properties are taken
	// over and the rest of the view's font stays.
	if ((mask & B_FONT_ALL) == B_FONT_ALL) {
		own = *font;
		return;
	}
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
		font_family family;
		font_style style;
		font->GetFamilyAndStyle(&family, &style);
		own.SetFamilyAndStyle(family, style);
	}
	if ((mask & B_FONT_SIZE) != 0)
		own.SetSize(font->Size());
	if ((mask & B_FONT_SHEAR) != 0)
		own.SetShear(font->Shear());
	if ((mask & B_FONT_ROTATION) != 0)
		own.SetRotation(font->Rotation());
	if ((mask & B_FONT_SPACING) != 0)
		own.SetSpacing(font->Spacing());
	if ((mask & B_FONT_ENCODING) != 0)
		own.SetEncoding(font->Encoding());
	if ((mask & B_FONT_FACE) != 0)
		own.SetFace(font->Face());
	if ((mask & B_FONT_FLAGS) != 0)
		own.SetFlags(font->Flags());
}

void BView::GetFont(BFont* font) const
{
	if (font != NULL)
		*font = fData->state.font;
}

void BView::SetFontSize(float size)
{
	fData->state.font.SetSize(size);
}

void BView::GetFontHeight(font_height* height) const
{
	if (height != NULL)
		fData->state.font.GetHeight(height);
}

float BView::StringWidth(const char* string) const
{
	return string != NULL ? fData->state.font.StringWidth(string) : 0;
}

float BView::StringWidth(const char* string, int32 length) const
{
	return string != NULL ? fData->state.font.StringWidth(string, length) : 0;
}

void BView::StrokeLine(BPoint toPoint, ::pattern p)
{
	StrokeLine(fData->pen, toPoint, p);
}

void BView::StrokeLine(BPoint start, BPoint end, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::StrokeLine(cr, fData->state, start, end, p);
	// The pen moves even when nothing could be drawn, so a chain of StrokeLine calls stays on
	// course while the view is out of sight.
	fData->pen = end;
}

void BView::BeginLineArray(int32 count)
{
	fData->lines.clear();
	// The count is only a hint for the reservation, held between 0 and 1024. AddLine accepts more
	// lines than that, and a negative count reserves nothing.
	fData->lines.reserve(static_cast<size_t>(std::clamp<int32>(count, 0, 1024)));
	fData->inLineArray = true;
}

void BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	if (fData->inLineArray)
		fData->lines.push_back({start, end, color});
}

// Draws the collected lines in the order they were added, with a single context. Only the high
// color changes from line to line, and it does so in a copy, so the view's own color stays. The
// pen is not moved, unlike with StrokeLine.
void BView::EndLineArray()
{
	fData->inLineArray = false;
	if (cairo_t* cr = DrawingContext(this)) {
		vorlane::DrawState state = fData->state;
		for (const Data::Line& line : fData->lines) {
			state.highColor = line.color;
			vorlane::StrokeLine(cr, state, line.start, line.end);
		}
	}
	fData->lines.clear();
}

void BView::StrokeRect(BRect rect, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::StrokeRect(cr, fData->state, rect, p);
}

void BView::FillRect(BRect rect, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::FillRect(cr, fData->state, rect, p);
}

void BView::InvertRect(BRect rect)
{
	if (cairo_t* cr = DrawingContext(this)) {
		// Works on a copy so that the inverting mode lasts for this one call only.
		vorlane::DrawState state = fData->state;
		state.mode = B_OP_INVERT;
		vorlane::FillRect(cr, state, rect, B_SOLID_HIGH);
	}
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::StrokeRoundRect(cr, fData->state, rect, xRadius, yRadius, p);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::FillRoundRect(cr, fData->state, rect, xRadius, yRadius, p);
}

// Turns the center and radii into the enclosing rectangle: center (50, 50) with radii 20 and 10
// becomes (30, 40) to (70, 60). The other forms that take a center do the same.
void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, ::pattern p)
{
	StrokeEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), p);
}

void BView::StrokeEllipse(BRect rect, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::StrokeEllipse(cr, fData->state, rect, p);
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, ::pattern p)
{
	FillEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), p);
}

void BView::FillEllipse(BRect rect, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::FillEllipse(cr, fData->state, rect, p);
}

void BView::StrokeArc(BPoint center, float xRadius, float yRadius, float startAngle,
	float arcAngle, ::pattern p)
{
	StrokeArc(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), startAngle, arcAngle, p);
}

void BView::StrokeArc(BRect rect, float startAngle, float arcAngle, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::StrokeArc(cr, fData->state, rect, startAngle, arcAngle, p);
}

void BView::FillArc(BPoint center, float xRadius, float yRadius, float startAngle,
	float arcAngle, ::pattern p)
{
	FillArc(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), startAngle, arcAngle, p);
}

void BView::FillArc(BRect rect, float startAngle, float arcAngle, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::FillArc(cr, fData->state, rect, startAngle, arcAngle, p);
}

void BView::StrokeTriangle(BPoint point1, BPoint point2, BPoint point3, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::StrokeTriangle(cr, fData->state, point1, point2, point3, p);
}

// The rectangle argument is ignored, and the triangle is drawn from its three points alone.
void BView::StrokeTriangle(BPoint point1, BPoint point2, BPoint point3, BRect, ::pattern p)
{
	StrokeTriangle(point1, point2, point3, p);
}

void BView::FillTriangle(BPoint point1, BPoint point2, BPoint point3, ::pattern p)
{
	if (cairo_t* cr = DrawingContext(this))
		vorlane::FillTriangle(cr, fData->state, point1, point2, point3, p);
}

void BView::FillTriangle(BPoint point1, BPoint point2, BPoint point3, BRect, ::pattern p)
{
	FillTriangle(point1, point2, point3, p);
}

void BView::StrokePolygon(const BPoint* points, int32 count, bool closed, ::pattern p)
{
	if (points == NULL || count <= 0)
		return;
	if (cairo_t* cr = DrawingContext(this))
		vorlane::StrokePolygon(cr, fData->state, points, count, closed, p);
}

void BView::FillPolygon(const BPoint* points, int32 count, ::pattern p)
{
	if (points == NULL || count <= 0)
		return;
	if (cairo_t* cr = DrawingContext(this))
		vorlane::FillPolygon(cr, fData->state, points, count, p);
}

void BView::DrawString(const char* string)
{
	if (string != NULL)
		DrawString(string, static_cast<int32>(strlen(string)));
}

// The pen goes to the location even if the string turns out to be NULL or empty.
void BView::DrawString(const char* string, BPoint location)
{
	MovePenTo(location);
	DrawString(string);
}

void BView::DrawString(const char* string, int32 length)
{
	if (string == NULL || length <= 0)
		return;
	cairo_t* cr = DrawingContext(this);
	// Without a context the width is measured instead of drawn, so the pen advances either way.
	// With the pen at x 10 and a string 30 wide, the next string starts at 40.
	const float width = cr != nullptr
		? vorlane::DrawString(cr, fData->state, fData->pen, string, length)
		: fData->state.font.StringWidth(string, length);
	fData->pen.x += width;
}

void BView::DrawString(const char* string, int32 length, BPoint location)
{
	MovePenTo(location);
	DrawString(string, length);
}

void BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fData->pen);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	// Tested here as well as in the last overload because the bounds are read before the call is
	// passed on.
	if (bitmap == NULL)
		return;
	const BRect bounds = bitmap->Bounds();
	// Source and destination have the same size, so nothing is scaled: bounds of (0, 0) to (15,
	// 15) drawn at (100, 50) fill (100, 50) to (115, 65).
	DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destRect)
{
	if (bitmap != NULL)
		DrawBitmap(bitmap, bitmap->Bounds(), destRect);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect sourceRect, BRect destRect)
{
	if (bitmap == NULL || !bitmap->IsValid())
		return;
	if (cairo_t* cr = DrawingContext(this))
		vorlane::DrawBitmap(cr, fData->state, bitmap, sourceRect, destRect);
}

// The Async forms draw at once through the matching DrawBitmap, with nothing queued here for
// later.
void BView::DrawBitmapAsync(const BBitmap* bitmap)
{
	DrawBitmap(bitmap);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	DrawBitmap(bitmap, where);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect destRect)
{
	DrawBitmap(bitmap, destRect);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect sourceRect, BRect destRect)
{
	DrawBitmap(bitmap, sourceRect, destRect);
}
