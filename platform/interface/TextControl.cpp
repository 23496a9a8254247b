/*
 * Joins a label and a one-line child text view into one control. Edits in the child reach the
 * control through its InsertText and DeleteText overrides, which set fChangedSinceInvoke and send
 * the modification message. Enter invokes the control's own message, and so does losing the focus
 * while that flag is set. Text set by the control itself takes a quiet path that reports nothing.
 * Focus asked of the control is handed to the child, with fMovingFocus keeping the two MakeFocus
 * methods from calling each other in circles. The divider splits the bounds into label and field,
 * and _LayoutInput fits the child to the field's part.
 */
#include <TextControl.h>

#include <TextView.h>
#include <Window.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorlane {

// The field of a text control: a one-line text view that tells its control of
// the user's changes, of Enter and of losing the focus, and passes Tab on to
// the keyboard navigation.
class TextInput : public BTextView {
public:
	TextInput(BRect frame, BTextControl* owner)
		:
		BTextView(frame, "_input_", BRect(), B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS),
		fOwner(owner),
		fQuiet(false),
		fHasFocus(false)
	{
		// Without wrapping, a long text stays on one line and scrolls sideways; the text rectangle
		// has no room for a second line.
		SetWordWrap(false);
		FitTextRect();
	}

	// Changes that are not the user's.
	void SetTextQuietly(const char* text)
	{
		// SetText works through the virtual InsertText and DeleteText below, so the flag must be
		// up for the whole call or the owner would take the text for typing.
		fQuiet = true;
		SetText(text);
		fQuiet = false;
	}

	// One line, vertically centred, two pixels in from the sides.
	void FitTextRect()
	{
		const BRect bounds = Bounds();
		const float lineHeight = LineHeight();
		// With a bounds height of 19 (20 pixel rows) and a line height of 15, top is 2 and the
		// rectangle spans 2 to 16. A line taller than the field starts at 0.
		const float top = std::max(0.0F, floorf((bounds.Height() + 1 - lineHeight) / 2));
		SetTextRect(BRect(2, top, std::max(2.0F, bounds.Width() - 2), top + lineHeight - 1));
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		if (numBytes == 1 && bytes[0] == B_ENTER) {
			// Cleared before invoking, so that a focus change caused by the message does not
			// invoke a second time.
			fOwner->fChangedSinceInvoke = false;
			if (fOwner->IsEnabled())
				fOwner->Invoke();
			return;
		}
		if (numBytes == 1 && bytes[0] == B_TAB) {
			// The keyboard navigation moves on from the control, which holds the
			// navigable flag: lend it the focus and navigate from there.
			fOwner->BView::MakeFocus(true);
			// Both calls name BView because the control's own MakeFocus would hand the focus
			// straight back to this field.
			fOwner->BView::KeyDown(bytes, numBytes);
			return;
		}
		BTextView::KeyDown(bytes, numBytes);
	}

	// The window takes the focus away by calling MakeFocus(false) after giving
	// it to another view, so whether it was here is remembered.
	void MakeFocus(bool focus) override
	{
		const bool hadFocus = fHasFocus;
		BTextView::MakeFocus(focus);
		// The state is read back rather than taken from the argument, so the owner hears only of a
		// real change from focused to unfocused.
		fHasFocus = IsFocus();
		fOwner->Invalidate();
		if (hadFocus && !fHasFocus)
			fOwner->_InputLostFocus();
	}

	void FrameResized(float width, float height) override
	{
		BTextView::FrameResized(width, height);
		FitTextRect();
	}

protected:
	// The base class runs first, so Text() already holds the new content when the owner sends its
	// message. Typing over a selection reports twice, once for the deletion and once for the
	// insertion.
	void InsertText(const char* text, int32 length, int32 offset) override
	{
		BTextView::InsertText(text, length, offset);
		if (!fQuiet)
			fOwner->_UserChangedText();
	}

	void DeleteText(int32 fromOffset, int32 toOffset) override
	{
		BTextView::DeleteText(fromOffset, toOffset);
		if (!fQuiet)
			fOwner->_UserChangedText();
	}

private:
	BTextControl* fOwner;
	bool fQuiet;
	bool fHasFocus;
};

}

BTextControl::BTextControl(BRect frame, const char* name, const char* label,
	const char* initialText, BMessage* message, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fText(NULL),
	fLabelAlignment(B_ALIGN_LEFT),
	fTextAlignment(B_ALIGN_LEFT),
	fDivider(0),
	fChangedSinceInvoke(false),
	fMovingFocus(false)
{
	// A label 41.3 wide gives a divider of 42 + 6 = 48. Without a label the divider stays 0 and
	// the field fills the control.
	if (label != NULL && label[0] != '\0')
		fDivider = ceilf(StringWidth(label)) + 6;
	_Init(initialText);
}

BTextControl::BTextControl(BMessage* archive)
	:
	BControl(archive),
	fText(NULL),
	fLabelAlignment(B_ALIGN_LEFT),
	fTextAlignment(B_ALIGN_LEFT),
	fDivider(0),
	fChangedSinceInvoke(false),
	fMovingFocus(false)
{
	int32 value;
	if (archive->FindInt32("_a_label", &value) == B_OK && value >= B_ALIGN_LEFT
		&& value <= B_ALIGN_CENTER)
		fLabelAlignment = (alignment)value;
	if (archive->FindInt32("_a_text", &value) == B_OK && value >= B_ALIGN_LEFT
		&& value <= B_ALIGN_CENTER)
		fTextAlignment = (alignment)value;
	float divider;
	// NaN and infinity are refused because the divider goes straight into the field's coordinates.
	if (archive->FindFloat("_divide", &divider) == B_OK && std::isfinite(divider))
		fDivider = divider;
	BMessage modification;
	if (archive->FindMessage("_mod_msg", &modification) == B_OK)
		fModificationMessage = std::make_unique<BMessage>(modification);
	const char* text;
	if (archive->FindString("_text", &text) != B_OK)
		text = NULL;
	// An archive written elsewhere may hold a field of its own; the control
	// builds its own, so that there is exactly one.
	for (int32 i = CountChildren() - 1; i >= 0; i--) {
		// Counting down keeps the indexes still to be visited valid while children are removed.
		BView* child = ChildAt(i);
		if (child->Name() != NULL && strcmp(child->Name(), "_input_") == 0) {
			child->RemoveSelf();
			delete child;
		}
	}
	_Init(text);
}

BTextControl::~BTextControl() = default;

void BTextControl::_Init(const char* text)
{
	// The inset leaves the outer two pixels to the frame and the focus ring that Draw paints.
	fText = new vorlane::TextInput(_FieldFrame().InsetByCopy(2, 2), this);
	BFont font;
	GetFont(&font);
	fText->SetFont(&font);
	// Must follow SetFont, since the vertical centring depends on the line height.
	fText->FitTextRect();
	fText->SetAlignment(fTextAlignment);
	fText->SetTextQuietly(text);
	AddChild(fText);
	// The new field starts out editable, so a control that is already disabled has to pass its
	// state on.
	if (!IsEnabled())
		SetEnabled(false);
}

BArchivable* BTextControl::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BTextControl"))
		return NULL;
	return new BTextControl(archive);
}

status_t BTextControl::Archive(BMessage* archive, bool deep) const
{
	status_t status = BControl::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddInt32("_a_label", fLabelAlignment);
	if (status == B_OK)
		status = archive->AddInt32("_a_text", fTextAlignment);
	if (status == B_OK)
		status = archive->AddFloat("_divide", fDivider);
	if (status == B_OK && fModificationMessage)
		status = archive->AddMessage("_mod_msg", fModificationMessage.get());
	if (status == B_OK)
		status = archive->AddString("_text", Text());
	return status;
}

void BTextControl::SetText(const char* text)
{
	fText->SetTextQuietly(text);
	// Text set by the program is not a pending edit, so losing the focus afterwards does not
	// invoke.
	fChangedSinceInvoke = false;
	fText->ScrollToOffset(0);
}

const char* BTextControl::Text() const
{
	return fText->Text();
}

// Edits made directly through the returned view count as the user's, because only SetTextQuietly
// raises the quiet flag.
BTextView* BTextControl::TextView() const
{
	return fText;
}

// Takes ownership of the message. The comparison keeps reset() from deleting the message that is
// being set again; NULL turns the notices off.
void BTextControl::SetModificationMessage(BMessage* message)
{
	if (message != fModificationMessage.get())
		fModificationMessage.reset(message);
}

BMessage* BTextControl::ModificationMessage() const
{
	return fModificationMessage.get();
}

void BTextControl::SetAlignment(alignment label, alignment text)
{
	fLabelAlignment = label;
	fTextAlignment = text;
	fText->SetAlignment(text);
	Invalidate();
}

void BTextControl::GetAlignment(alignment* label, alignment* text) const
{
	if (label != NULL)
		*label = fLabelAlignment;
	if (text != NULL)
		*text = fTextAlignment;
}

void BTextControl::SetDivider(float position)
{
	if (!std::isfinite(position))
		return;
	fDivider = position;
	_LayoutInput();
	Invalidate();
}

float BTextControl::Divider() const
{
	return fDivider;
}

BRect BTextControl::_FieldFrame() const
{
	BRect field = Bounds();
	// The stored divider may lie outside the bounds. With bounds from 0 to 200, a divider of 250
	// gives a field of no width at 200, and -5 gives the full width.
	field.left = std::min(std::max(field.left, fDivider), field.right);
	return field;
}

void BTextControl::_LayoutInput()
{
	const BRect frame = _FieldFrame().InsetByCopy(2, 2);
	fText->MoveTo(frame.LeftTop());
	// The inset can make a small field negative: a width of 3 becomes -1, which is raised to 0.
	fText->ResizeTo(std::max(0.0F, frame.Width()), std::max(0.0F, frame.Height()));
	fText->FitTextRect();
}

void BTextControl::Draw(BRect)
{
	vorlane::ScopedDrawingState state(this);
	const rgb_color background = LowColor();
	const BRect field = _FieldFrame();
	vorlane::DrawSunkenFrame(this, field, background, IsEnabled());
	// The ring depends on the window being active, which is why WindowActivated invalidates the
	// control.
	if (fText->IsFocus() && Window() != NULL && Window()->IsActive()) {
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		StrokeRect(field.InsetByCopy(1, 1));
	}

	const char* label = Label();
	if (label == NULL || label[0] == '\0')
		return;
	const float width = StringWidth(label);
	// With a divider of 60 and a label 30 wide, room is 56, so x is 26 for right alignment and 13
	// for centred. A label too wide for the room starts at 0.
	const float room = std::max(0.0F, fDivider - 4);
	float x = 0;
	if (fLabelAlignment == B_ALIGN_RIGHT)
		x = room - width;
	else if (fLabelAlignment == B_ALIGN_CENTER)
		x = floorf((room - width) / 2);
	font_height height;
	GetFontHeight(&height);
	// Rounds the ascent up as the text view does, so that label and text share a baseline when
	// their fonts match.
	const float baseline = fText->Frame().top + fText->TextRect().top + ceilf(height.ascent);
	SetHighColor(vorlane::LabelColor(background, IsEnabled()));
	DrawString(label, BPoint(std::max(0.0F, x), baseline));
}

void BTextControl::MouseDown(BPoint)
{
	if (IsEnabled())
		MakeFocus(true);
}

void BTextControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	_LayoutInput();
}

void BTextControl::WindowActivated(bool active)
{
	Invalidate();
	BControl::WindowActivated(active);
}

void BTextControl::MakeFocus(bool focus)
{
	// The window takes back a focus lent to the control itself while the field
	// gets it.
	if (fMovingFocus)
		return;
	if (focus) {
		if (!fText->IsFocus()) {
			fMovingFocus = true;
			fText->MakeFocus(true);
			fMovingFocus = false;
			// Selects only when the field gains the focus; a repeated request leaves the user's
			// selection alone.
			fText->SelectAll();
		}
		return;
	}
	if (fText->IsFocus()) {
		fMovingFocus = true;
		fText->MakeFocus(false);
		fMovingFocus = false;
	}
}

void BTextControl::_InputLostFocus()
{
	if (fChangedSinceInvoke) {
		fChangedSinceInvoke = false;
		Invoke();
	}
	// The focus went elsewhere: a subclass hears of it through MakeFocus, as
	// if it had been asked.
	if (!fMovingFocus)
		MakeFocus(false);
}

void BTextControl::_UserChangedText()
{
	fChangedSinceInvoke = true;
	// The check is needed because Invoke(NULL) would send the control's own message instead.
	if (fModificationMessage)
		Invoke(fModificationMessage.get());
}

void BTextControl::SetEnabled(bool enabled)
{
	BControl::SetEnabled(enabled);
	// Giving up the focus passes through _InputLostFocus, so an edit still pending is sent at this
	// point.
	if (!enabled && fText->IsFocus())
		fText->MakeFocus(false);
	fText->MakeEditable(enabled);
	fText->MakeSelectable(enabled);
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	fText->SetViewColor(enabled ? make_color(255, 255, 255) : tint_color(panel, B_LIGHTEN_1_TINT));
	fText->SetLowColor(fText->ViewColor());
	const rgb_color textColor = vorlane::LabelColor(panel, enabled);
	fText->SetFontAndColor(NULL, 0, &textColor);
	fText->Invalidate();
}

void BTextControl::FrameResized(float width, float height)
{
	BControl::FrameResized(width, height);
	_LayoutInput();
}

void BTextControl::GetPreferredSize(float* width, float* height)
{
	// Never asks for less than the present width; a divider of 48 in a control 70 wide gives 88.
	if (width != NULL)
		*width = std::max(Bounds().Width(), fDivider + 40);
	if (height != NULL)
		*height = vorlane::FontLineHeight(this) + 6;
}
