/*
 * Keeps the state of one row in a list, and draws a row that shows a line of text. The base item
 * holds size, selection, enabling and outline level; the string item adds the text and the
 * baseline to draw it on. Update() measures an item with its owner's font and has to run before
 * DrawItem(), which relies on the stored baseline. Selecting or enabling an item only changes its
 * flags, so redrawing is up to the caller.
 */
#include <ListItem.h>

#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <View.h>

#include <algorithm>
#include <cmath>

namespace {

// Space left of a string item's text, as the classic list draws it.
constexpr float kTextInset = 4;

float LineHeight(const BFont* font)
{
	// The sum is rounded up so that rows have whole-pixel heights: 9.3 + 2.4 + 0.5 = 12.2 becomes
	// 13.
	font_height height;
	font->GetHeight(&height);
	return ceilf(height.ascent + height.descent + height.leading);
}

}

BListItem::BListItem(uint32 outlineLevel, bool expanded)
	:
	fWidth(0),
	fHeight(0),
	fOutlineLevel(outlineLevel),
	fExpanded(expanded),
	fSelected(false),
	fEnabled(true)
{
}

BListItem::BListItem(BMessage* archive)
	:
	BArchivable(archive),
	fWidth(0),
	fHeight(0),
	fOutlineLevel(0),
	fExpanded(true),
	fSelected(false),
	fEnabled(true)
{
	if (archive == NULL)
		return;
	fSelected = archive->GetBool("_sel", false);
	fEnabled = !archive->GetBool("_disable", false);
	fExpanded = archive->GetBool("_li_expanded", true);
	// A negative level is raised to 0 before the cast; -1 would otherwise turn into 4294967295.
	fOutlineLevel = uint32(std::max<int32>(0, archive->GetInt32("_li_outline_level", 0)));
}

BListItem::~BListItem() = default;

status_t BListItem::Archive(BMessage* archive, bool deep) const
{
	// Only values that differ from the defaults are written. The archive constructor falls back to
	// the same defaults for fields it does not find.
	status_t status = BArchivable::Archive(archive, deep);
	if (status == B_OK && fSelected)
		status = archive->AddBool("_sel", true);
	if (status == B_OK && !fEnabled)
		status = archive->AddBool("_disable", true);
	if (status == B_OK && !fExpanded)
		status = archive->AddBool("_li_expanded", false);
	if (status == B_OK && fOutlineLevel != 0)
		status = archive->AddInt32("_li_outline_level", int32(fOutlineLevel));
	return status;
}

float BListItem::Height() const
{
	return fHeight;
}

float BListItem::Width() const
{
	return fWidth;
}

void BListItem::SetHeight(float height)
{
	fHeight = height;
}

void BListItem::SetWidth(float width)
{
	fWidth = width;
}

bool BListItem::IsSelected() const
{
	return fSelected;
}

void BListItem::Select()
{
	fSelected = true;
}

void BListItem::Deselect()
{
	fSelected = false;
}

void BListItem::SetEnabled(bool enabled)
{
	fEnabled = enabled;
}

bool BListItem::IsEnabled() const
{
	return fEnabled;
}

bool BListItem::IsExpanded() const
{
	return fExpanded;
}

void BListItem::SetExpanded(bool expanded)
{
	fExpanded = expanded;
}

uint32 BListItem::OutlineLevel() const
{
	return fOutlineLevel;
}

void BListItem::Update(BView* owner, const BFont* font)
{
	// Width comes from the owner and height from the font; a null argument leaves its side as it
	// was.
	if (owner != NULL)
		SetWidth(owner->Bounds().Width());
	if (font != NULL)
		SetHeight(LineHeight(font));
}

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
	:
	BListItem(outlineLevel, expanded),
	fText(text != NULL ? text : ""),
	fBaselineOffset(0)
{
}

BStringItem::BStringItem(BMessage* archive)
	:
	BListItem(archive),
	fBaselineOffset(0)
{
	if (archive != NULL)
		fText = archive->GetString("_label", "");
}

BStringItem::~BStringItem() = default;

BArchivable* BStringItem::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BStringItem"))
		return NULL;
	return new BStringItem(archive);
}

status_t BStringItem::Archive(BMessage* archive, bool deep) const
{
	status_t status = BListItem::Archive(archive, deep);
	if (status == B_OK && !fText.empty())
		status = archive->AddString("_label", fText.c_str());
	return status;
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	// Without selection or a complete redraw, the row is not filled, so the background must
	// already be in place. The low colour still follows whatever lies under the text.
	const rgb_color background = owner->ViewColor();
	if (IsSelected() || complete) {
		const rgb_color fill = IsSelected()
			? tint_color(background, B_HIGHLIGHT_BACKGROUND_TINT) : background;
		owner->SetHighColor(fill);
		owner->FillRect(frame);
		owner->SetLowColor(fill);
	} else {
		owner->SetLowColor(background);
	}
	const rgb_color text = ui_color(B_DOCUMENT_TEXT_COLOR);
	owner->SetHighColor(IsEnabled() ? text : tint_color(background, B_DISABLED_LABEL_TINT));
	owner->MovePenTo(frame.left + kTextInset, frame.top + fBaselineOffset);
	owner->DrawString(fText.c_str());
}

// Replaces the string only; the width stays as measured by the last Update().
void BStringItem::SetText(const char* text)
{
	fText = text != NULL ? text : "";
}

const char* BStringItem::Text() const
{
	return fText.c_str();
}

void BStringItem::Update(BView*, const BFont* font)
{
	if (font == NULL)
		return;
	font_height height;
	font->GetHeight(&height);
	// One pixel of air above and below the line.
	SetHeight(LineHeight(font) + 2);
	// The first pixel is the air above the line. With an ascent of 9.3 the baseline lies 1 + 10 =
	// 11 below the top of the row.
	fBaselineOffset = 1 + ceilf(height.ascent);
	SetWidth(kTextInset + font->StringWidth(fText.c_str()));
}
