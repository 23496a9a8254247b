/*
 * Shows one line of text in a view, aligned left, right or centred. The text is optional: NULL
 * removes it and Text() then returns NULL, while an empty string is kept as text; neither draws
 * anything. The setters store their value and invalidate, so Draw() works from the current state.
 */
#include <StringView.h>

#include <Message.h>

#include "interface/ControlLook.h"

#include <cmath>

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fAlignment(B_ALIGN_LEFT)
{
	if (text != NULL)
		fText = text;
}

BStringView::BStringView(BMessage* archive)
	:
	BView(archive),
	fAlignment(B_ALIGN_LEFT)
{
	const char* text;
	if (archive->FindString("_text", &text) == B_OK)
		fText = text;
	int32 align;
	// A number outside the range from B_ALIGN_LEFT to B_ALIGN_CENTER is ignored, and the view
	// stays left-aligned.
	if (archive->FindInt32("_align", &align) == B_OK && align >= B_ALIGN_LEFT
		&& align <= B_ALIGN_CENTER)
		fAlignment = (alignment)align;
}

BStringView::~BStringView() = default;

BArchivable* BStringView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BStringView"))
		return NULL;
	return new BStringView(archive);
}

status_t BStringView::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	// With no text, "_text" is left out, so the restored view returns NULL again and not an empty
	// string.
	if (status == B_OK && fText)
		status = archive->AddString("_text", fText->c_str());
	if (status == B_OK)
		status = archive->AddInt32("_align", fAlignment);
	return status;
}

void BStringView::SetText(const char* text)
{
	if (text == NULL)
		fText.reset();
	else
		fText = text;
	Invalidate();
}

const char* BStringView::Text() const
{
	return fText ? fText->c_str() : NULL;
}

void BStringView::SetAlignment(alignment flag)
{
	fAlignment = flag;
	Invalidate();
}

alignment BStringView::Alignment() const
{
	return fAlignment;
}

void BStringView::AttachedToWindow()
{
	if (Parent() != NULL) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
	BView::AttachedToWindow();
}

void BStringView::Draw(BRect)
{
	vorlane::ScopedDrawingState state(this);
	if (!fText || fText->empty())
		return;
	const BRect bounds = Bounds();
	const float width = StringWidth(fText->c_str());
	// BRect edges are inclusive, hence the + 1: in bounds from 0 to 99, text 40 wide starts at 60
	// when right-aligned and at 30 when centred.
	float x = bounds.left;
	if (fAlignment == B_ALIGN_RIGHT)
		x = bounds.right + 1 - width;
	else if (fAlignment == B_ALIGN_CENTER)
		x = floorf(bounds.left + (bounds.Width() + 1 - width) / 2);
	DrawString(fText->c_str(), BPoint(x, vorlane::CenteredBaseline(this, bounds)));
}

void BStringView::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = fText ? ceilf(StringWidth(fText->c_str())) : 0;
	if (height != NULL)
		*height = vorlane::FontLineHeight(this);
}
