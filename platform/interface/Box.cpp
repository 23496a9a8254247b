/*
 * Draws a border around a group of views, with an optional label set into its top edge. The label
 * is either text or a view, and setting one removes the other. _LabelHeight() serves both kinds
 * and drives the layout: Draw() lowers the border by half of it, and GetPreferredSize() builds on
 * it. The box owns its label view and deletes it when the label is replaced.
 */
#include <Box.h>

#include <Message.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

// Where a label starts, from the box's left edge.
constexpr float kLabelInset = 10;

}

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
	:
	BView(frame, name, resizingMode, flags),
	fLabelView(NULL),
	fStyle(border)
{
	SetFont(be_bold_font);
}

BBox::BBox(BMessage* archive)
	:
	BView(archive),
	fLabelView(NULL),
	fStyle(B_FANCY_BORDER)
{
	const char* label;
	if (archive->FindString("_label", &label) == B_OK)
		fLabel = label;
	int32 style;
	// A style outside the enum's range is ignored and the fancy border stays.
	if (archive->FindInt32("_style", &style) == B_OK && style >= B_PLAIN_BORDER
		&& style <= B_NO_BORDER)
		fStyle = (border_style)style;
	bool hasLabelView;
	// Relies on SetLabel() inserting a label view before the other children, so the restored one
	// is child 0. A text label takes precedence.
	if (archive->FindBool("_lblview", &hasLabelView) == B_OK && hasLabelView && !fLabel
		&& CountChildren() > 0)
		fLabelView = ChildAt(0);
}

BBox::~BBox() = default;

BArchivable* BBox::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BBox"))
		return NULL;
	return new BBox(archive);
}

status_t BBox::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	if (status == B_OK && fLabel)
		status = archive->AddString("_label", fLabel->c_str());
	if (status == B_OK)
		status = archive->AddInt32("_style", fStyle);
	// Written only for a deep archive, as the flag refers to a child that a shallow one does not
	// contain.
	if (status == B_OK && fLabelView != NULL && deep)
		status = archive->AddBool("_lblview", true);
	return status;
}

void BBox::SetBorder(border_style border)
{
	fStyle = border;
	Invalidate();
}

border_style BBox::Border() const
{
	return fStyle;
}

void BBox::SetLabel(const char* label)
{
	if (fLabelView != NULL) {
		fLabelView->RemoveSelf();
		delete fLabelView;
		fLabelView = NULL;
	}
	if (label == NULL)
		fLabel.reset();
	else
		fLabel = label;
	Invalidate();
}

status_t BBox::SetLabel(BView* viewLabel)
{
	// Setting the current view again must stop here, because the call below would delete it.
	if (viewLabel == fLabelView)
		return B_OK;
	SetLabel((const char*)NULL);
	if (viewLabel != NULL) {
		fLabelView = viewLabel;
		// Becomes the first child, which the archive constructor depends on. In an empty box
		// ChildAt(0) is NULL and the view is simply appended.
		AddChild(viewLabel, ChildAt(0));
		viewLabel->MoveTo(kLabelInset, 0);
	}
	return B_OK;
}

const char* BBox::Label() const
{
	return fLabel ? fLabel->c_str() : NULL;
}

BView* BBox::LabelView() const
{
	return fLabelView;
}

void BBox::AttachedToWindow()
{
	if (Parent() != NULL) {
		// Draw() uses the low colour to blank the border behind the label, so it has to match the
		// parent's background.
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
	BView::AttachedToWindow();
}

float BBox::_LabelHeight() const
{
	if (fLabelView != NULL)
		return fLabelView->Bounds().Height() + 1;
	if (!fLabel)
		return 0;
	font_height height;
	GetFontHeight(&height);
	// An ascent of 11.2 and a descent of 2.9 give 15.
	return ceilf(height.ascent + height.descent);
}

void BBox::Draw(BRect)
{
	vorlane::ScopedDrawingState state(this);
	const rgb_color background = LowColor();
	BRect frame = Bounds();
	// Puts the border's top line at the middle of the label: a height of 15 moves it down by 7.
	frame.top += floorf(_LabelHeight() / 2);

	switch (fStyle) {
		case B_FANCY_BORDER:
			// An etched groove: a dark line with a light one beside it.
			SetHighColor(tint_color(background, B_DARKEN_2_TINT));
			StrokeRect(BRect(frame.left, frame.top, frame.right - 1, frame.bottom - 1));
			SetHighColor(255, 255, 255);
			StrokeRect(BRect(frame.left + 1, frame.top + 1, frame.right, frame.bottom));
			break;
		case B_PLAIN_BORDER:
			vorlane::DrawBevel(this, frame, make_color(255, 255, 255),
				tint_color(background, B_DARKEN_2_TINT));
			break;
		case B_NO_BORDER:
			break;
	}

	// An empty string draws no text, but it still lowers the border, since _LabelHeight() tests
	// only whether a label is set.
	if (!fLabel || fLabel->empty())
		return;
	font_height height;
	GetFontHeight(&height);
	const float width = ceilf(StringWidth(fLabel->c_str()));
	SetHighColor(background);
	// Opens a gap in the border with about 2 units to spare on each side: a label 40 wide clears 8
	// to 51.
	FillRect(BRect(kLabelInset - 2, 0, kLabelInset + width + 1, _LabelHeight()));
	SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
	DrawString(fLabel->c_str(), BPoint(kLabelInset, ceilf(height.ascent)));
}

void BBox::FrameResized(float width, float height)
{
	BView::FrameResized(width, height);
	// The border follows the edges, so a new size needs a full redraw.
	Invalidate();
}

void BBox::GetPreferredSize(float* width, float* height)
{
	float labelWidth = 0;
	if (fLabelView != NULL)
		labelWidth = fLabelView->Bounds().Width() + 1;
	else if (fLabel)
		labelWidth = ceilf(StringWidth(fLabel->c_str()));
	// Counts the label only, not other children: a text 40 wide and 15 high gives 60 by 25. Either
	// pointer may be NULL.
	if (width != NULL)
		*width = labelWidth + 2 * kLabelInset;
	if (height != NULL)
		*height = std::max(_LabelHeight(), 0.0F) + 10;
}
