/*
 * Lets the user choose a colour from a field of cells or by typing its three components. The
 * control's value is the one source of truth: red, green and blue in the upper three bytes, the
 * lowest byte zero. A click goes through _PickCell to SetValue, which refreshes the text fields;
 * an entry in a field comes back as kComponentEntered, and _TakeFieldValues builds the value from
 * all three. fLayout and fCellSize fix the size of the cell field, so a change to either resizes
 * the view first and then places the text fields.
 */
#include <ColorControl.h>

#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// From the fields to the control: a component was entered.
const uint32 kComponentEntered = 'cCmp';

constexpr float kDefaultCellSize = 6;
constexpr float kLargestCellSize = 64;
constexpr int32 kCellCount = 256;
// Bands of the field, top to bottom.
enum { kGreyBand, kRedBand, kGreenBand, kBlueBand, kBandCount };
// Between the cells and the fields.
constexpr float kFieldGap = 4;

// These names are given to the new fields and also used to find archived ones. Their order is that
// of the labels and of the red, green, blue arrays below.
const char* const kFieldNames[] = {"_red", "_green", "_blue"};
const char* const kFieldLabels[] = {"Red:", "Green:", "Blue:"};

// A layout's number is its column count. Rows divides by it, so a number from outside must pass
// this test first.
bool IsLayout(int32 columns)
{
	return columns == B_CELLS_4x64 || columns == B_CELLS_8x32 || columns == B_CELLS_16x16
		|| columns == B_CELLS_32x8 || columns == B_CELLS_64x4;
}

int32 Rows(color_control_layout layout)
{
	return kCellCount / layout;
}

// The rows that make one band; the last band takes what is left over.
int32 BandOfRow(int32 row, int32 rows)
{
	// With 8 rows a band takes 2, so row 5 is in band 2, green. The minimum of 1 keeps the
	// division valid if there are fewer rows than bands.
	const int32 rowsPerBand = std::max((int32)1, rows / kBandCount);
	return std::min((int32)kBandCount - 1, row / rowsPerBand);
}

// Spreads 0 to 255 evenly so that the first column is 0 and the last is 255. With 32 columns,
// column 1 is 8 and column 3 is 25.
uint8 ColumnLevel(int32 column, int32 columns)
{
	if (columns <= 1)
		return 255;
	return (uint8)lround(column * 255.0 / (columns - 1));
}

// The inverse of ColumnLevel: a level picked from a column leads back to that column, and levels
// in between go to the nearest one, such as 128 to column 16 of 32.
int32 LevelColumn(uint8 level, int32 columns)
{
	return (int32)lround(level * (columns - 1) / 255.0);
}

rgb_color BandColor(int32 band, uint8 level)
{
	switch (band) {
		case kRedBand:
			return make_color(level, 0, 0);
		case kGreenBand:
			return make_color(0, level, 0);
		case kBlueBand:
			return make_color(0, 0, level);
	}
	return make_color(level, level, level);
}

// The widest label and a field for three digits.
void FieldSize(const BView* view, float* divider, float* width, float* height)
{
	float widest = 0;
	for (const char* label : kFieldLabels)
		widest = std::max(widest, ceilf(view->StringWidth(label)));
	*divider = widest + 6;
	*width = *divider + ceilf(view->StringWidth("888")) + 12;
	*height = vorlane::FontLineHeight(view) + 5;
}

}

// The frame starts as a single point and ResizeToPreferred computes the real size, so layout and
// cell size must be in range before the body runs. A cell size of 100 becomes 64; 0.5 or a NaN
// becomes 6.
BColorControl::BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
	const char* name, BMessage* message, bool useOffscreen)
	:
	BControl(BRect(leftTop, leftTop), name, NULL, message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE),
	fLayout(IsLayout(layout) ? layout : B_CELLS_32x8),
	fCellSize(std::isfinite(cellSize) && cellSize >= 1
		? std::min(cellSize, kLargestCellSize) : kDefaultCellSize),
	fUseOffscreen(useOffscreen),
	fRed(NULL),
	fGreen(NULL),
	fBlue(NULL)
{
	ResizeToPreferred();
	_Init();
}

BColorControl::BColorControl(BMessage* archive)
	:
	BControl(archive),
	fLayout(B_CELLS_32x8),
	fCellSize(kDefaultCellSize),
	fUseOffscreen(false),
	fRed(NULL),
	fGreen(NULL),
	fBlue(NULL)
{
	int32 layout;
	// Archived numbers meet the same conditions as constructor arguments; one that fails leaves
	// the default in place.
	if (archive->FindInt32("_layout", &layout) == B_OK && IsLayout(layout))
		fLayout = (color_control_layout)layout;
	float cellSize;
	if (archive->FindFloat("_csize", &cellSize) == B_OK && std::isfinite(cellSize)
		&& cellSize >= 1)
		fCellSize = std::min(cellSize, kLargestCellSize);
	bool useOffscreen;
	if (archive->FindBool("_use_off", &useOffscreen) == B_OK)
		fUseOffscreen = useOffscreen;
	// The fields are the control's own; fields that an archive brings are
	// replaced, so that there is exactly one of each.
	for (int32 i = CountChildren() - 1; i >= 0; i--) {
		// Counting down keeps the remaining indices right when a child is removed.
		BView* child = ChildAt(i);
		for (const char* name : kFieldNames) {
			if (child->Name() != NULL && strcmp(child->Name(), name) == 0) {
				child->RemoveSelf();
				delete child;
				// The child is gone, so its name must not be compared again.
				break;
			}
		}
	}
	// The base class read this value straight from the archive, past SetValue, so the low byte is
	// cleared here.
	SetValueNoUpdate(Value() & ~0xff);
	_Init();
}

BColorControl::~BColorControl() = default;

// Both constructors end here, after fLayout and fCellSize are set, because placing the fields
// depends on them. The fields become children of this view, which is why the destructor has
// nothing to delete.
void BColorControl::_Init()
{
	BTextControl** fields[] = {&fRed, &fGreen, &fBlue};
	for (int32 i = 0; i < 3; i++) {
		BTextControl* field = new BTextControl(BRect(0, 0, 10, 10), kFieldNames[i], kFieldLabels[i],
			NULL, new BMessage(kComponentEntered), B_FOLLOW_LEFT | B_FOLLOW_TOP,
			B_WILL_DRAW | B_NAVIGABLE);
		BTextView* input = field->TextView();
		input->SetMaxBytes(3);
		// Blocks the printable ASCII characters that are not digits; control characters such as
		// Backspace are left alone. Three digits still allow 999, which _TakeFieldValues limits.
		for (uint32 c = 0x20; c < 0x7f; c++) {
			if (c < '0' || c > '9')
				input->DisallowChar(c);
		}
		AddChild(field);
		*fields[i] = field;
	}
	_LayoutFields();
	_UpdateFields();
	// An archive can disable the control before the fields exist. The base class sees no change in
	// this call, but the loop in SetEnabled passes the state on to the fields.
	if (!IsEnabled())
		SetEnabled(false);
}

BArchivable* BColorControl::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BColorControl"))
		return NULL;
	return new BColorControl(archive);
}

status_t BColorControl::Archive(BMessage* archive, bool deep) const
{
	status_t status = BControl::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddInt32("_layout", fLayout);
	if (status == B_OK)
		status = archive->AddFloat("_csize", fCellSize);
	if (status == B_OK)
		status = archive->AddBool("_use_off", fUseOffscreen);
	return status;
}

// Value

void BColorControl::SetValue(int32 value)
{
	BControl::SetValue(value & ~0xff);
	_UpdateFields();
}

void BColorControl::SetValue(rgb_color color)
{
	// Red 0x12, green 0x34 and blue 0x56 give 0x12345600; the colour's alpha is dropped.
	SetValue((int32)(((uint32)color.red << 24) | ((uint32)color.green << 16)
		| ((uint32)color.blue << 8)));
}

rgb_color BColorControl::ValueAsColor()
{
	rgb_color color = vorlane::UnpackColor(Value());
	// The stored low byte is zero and would unpack as fully transparent.
	color.alpha = 255;
	return color;
}

void BColorControl::_UpdateFields()
{
	// The fields do not exist until _Init has made them.
	if (fRed == NULL)
		return;
	const rgb_color color = ValueAsColor();
	const uint8 components[] = {color.red, color.green, color.blue};
	BTextControl* fields[] = {fRed, fGreen, fBlue};
	for (int32 i = 0; i < 3; i++) {
		char text[4];
		snprintf(text, sizeof(text), "%u", components[i]);
		// Rewrites a field only if its text differs from the plain number, so an entered "007"
		// becomes "7" and "7" is left alone.
		if (strcmp(fields[i]->Text(), text) != 0)
			fields[i]->SetText(text);
	}
}

void BColorControl::_TakeFieldValues()
{
	BTextControl* fields[] = {fRed, fGreen, fBlue};
	uint32 components[3];
	// An empty field counts as 0 and 999 as 255. SetValue then writes the corrected numbers back
	// to the fields.
	for (int32 i = 0; i < 3; i++)
		components[i] = (uint32)std::clamp(atoi(fields[i]->Text()), 0, 255);
	SetValue((int32)((components[0] << 24) | (components[1] << 16) | (components[2] << 8)));
}

// Layout

void BColorControl::SetLayout(color_control_layout layout)
{
	if (!IsLayout(layout))
		return;
	fLayout = layout;
	// The resize comes first, since _LayoutFields spreads the fields over the view's new height.
	ResizeToPreferred();
	_LayoutFields();
	Invalidate();
}

color_control_layout BColorControl::Layout() const
{
	return fLayout;
}

void BColorControl::SetCellSize(float size)
{
	if (!std::isfinite(size) || size < 1)
		return;
	fCellSize = std::min(size, kLargestCellSize);
	ResizeToPreferred();
	_LayoutFields();
	Invalidate();
}

float BColorControl::CellSize() const
{
	return fCellSize;
}

bool BColorControl::UsesOffscreen() const
{
	return fUseOffscreen;
}

BRect BColorControl::_CellField() const
{
	// Two frame pixels on both sides make 4, less 1 because a BRect includes its last pixel. 32 by
	// 8 cells of size 6 give a right edge of 195 and a bottom of 51.
	return BRect(0, 0, (int32)fLayout * fCellSize + 3, Rows(fLayout) * fCellSize + 3);
}

void BColorControl::_LayoutFields()
{
	if (fRed == NULL)
		return;
	float divider;
	float width;
	float height;
	FieldSize(this, &divider, &width, &height);
	const float left = _CellField().right + 1 + kFieldGap;
	// The first field sits at the top and the last ends at the bottom of the room. With 100 pixels
	// and fields 18 high they start at 0, 41 and 82; the minimum of three heights prevents
	// overlap.
	const float room = std::max(Bounds().Height() + 1, 3 * height);
	BTextControl* fields[] = {fRed, fGreen, fBlue};
	for (int32 i = 0; i < 3; i++) {
		fields[i]->MoveTo(left, floorf(i * (room - height) / 2));
		fields[i]->ResizeTo(width - 1, height - 1);
		fields[i]->SetDivider(divider);
	}
}

void BColorControl::GetPreferredSize(float* width, float* height)
{
	float divider;
	float fieldWidth;
	float fieldHeight;
	FieldSize(this, &divider, &fieldWidth, &fieldHeight);
	const BRect cells = _CellField();
	if (width != NULL)
		*width = cells.right + 1 + kFieldGap + fieldWidth - 1;
	if (height != NULL)
		*height = std::max(cells.bottom, 3 * fieldHeight - 1);
}

// Drawing and input

void BColorControl::Draw(BRect)
{
	vorlane::ScopedDrawingState state(this);
	const BRect field = _CellField();
	vorlane::DrawSunkenFrame(this, field, LowColor(), IsEnabled());
	if (ShowsFocus()) {
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		StrokeRect(field.InsetByCopy(1, 1));
	}

	const int32 columns = fLayout;
	const int32 rows = Rows(fLayout);
	const rgb_color current = ValueAsColor();
	// Indexed by band. The grey entry can borrow red because its marker is drawn only when the
	// three components are equal.
	const uint8 levels[] = {current.red, current.red, current.green, current.blue};
	for (int32 row = 0; row < rows;) {
		const int32 band = BandOfRow(row, rows);
		// Rows of one band look alike, so they are drawn as a single tall cell per column; with 64
		// rows that is 16 rows at a time.
		int32 end = row;
		while (end < rows && BandOfRow(end, rows) == band)
			end++;
		const float top = field.top + 2 + row * fCellSize;
		const float bottom = field.top + 2 + end * fCellSize - 1;
		for (int32 column = 0; column < columns; column++) {
			rgb_color color = BandColor(band, ColumnLevel(column, columns));
			if (!IsEnabled())
				color = tint_color(color, B_LIGHTEN_1_TINT);
			SetHighColor(color);
			const float left = field.left + 2 + column * fCellSize;
			FillRect(BRect(left, top, left + fCellSize - 1, bottom));
		}
		// The current level of the band's component; grey only for greys.
		if (band != kGreyBand || (current.red == current.green && current.green == current.blue)) {
			const int32 column = LevelColumn(levels[band], columns);
			const float left = field.left + 2 + column * fCellSize;
			// The marker must stand out from its cell: black on the lighter greys, white
			// elsewhere.
			const bool light = band == kGreyBand && levels[band] > 127;
			SetHighColor(light ? make_color(0, 0, 0) : make_color(255, 255, 255));
			StrokeRect(BRect(left, top, left + fCellSize - 1, bottom));
		}
		row = end;
	}
}

bool BColorControl::_PickCell(BPoint where)
{
	const BRect field = _CellField();
	// Measured from inside the two-pixel frame. With 32 columns of size 6, an x of 20 is column 3,
	// level 25, and a y of 20 is row 3, the red band.
	const float x = where.x - field.left - 2;
	const float y = where.y - field.top - 2;
	const int32 columns = fLayout;
	const int32 rows = Rows(fLayout);
	// This keeps column and row in range, and during a drag it leaves the last colour in place
	// when the pointer strays off the cells.
	if (x < 0 || y < 0 || x >= columns * fCellSize || y >= rows * fCellSize)
		return false;
	const int32 column = (int32)(x / fCellSize);
	const int32 band = BandOfRow((int32)(y / fCellSize), rows);
	const uint8 level = ColumnLevel(column, columns);
	rgb_color color = ValueAsColor();
	switch (band) {
		case kGreyBand:
			color.red = color.green = color.blue = level;
			break;
		case kRedBand:
			color.red = level;
			break;
		case kGreenBand:
			color.green = level;
			break;
		case kBlueBand:
			color.blue = level;
			break;
	}
	SetValue(color);
	return true;
}

void BColorControl::MouseDown(BPoint where)
{
	// A press on the frame or beside the cells starts no tracking.
	if (!IsEnabled() || !_PickCell(where))
		return;
	SetTracking(true);
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

void BColorControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (IsTracking())
		_PickCell(where);
}

void BColorControl::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	// A drag changes the value as it goes but sends its message once, at the release, even if that
	// lies outside the cells.
	_PickCell(where);
	SetTracking(false);
	Invoke();
}

void BColorControl::KeyDown(const char* bytes, int32 numBytes)
{
	// Not BControl's: Space does not toggle a colour.
	BView::KeyDown(bytes, numBytes);
}

void BColorControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// The fields report to this control, so that MessageReceived gets their kComponentEntered
	// messages.
	for (BTextControl* field : {fRed, fGreen, fBlue})
		field->SetTarget(this);
}

void BColorControl::MessageReceived(BMessage* message)
{
	if (message->what != kComponentEntered) {
		BControl::MessageReceived(message);
		return;
	}
	_TakeFieldValues();
	Invoke();
}

void BColorControl::SetEnabled(bool enabled)
{
	BControl::SetEnabled(enabled);
	for (BTextControl* field : {fRed, fGreen, fBlue}) {
		if (field != NULL)
			field->SetEnabled(enabled);
	}
}
