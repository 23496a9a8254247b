// The classic look shared by the controls: bevels, label colours, the focus
// mark and the packing of colours into archive integers.
#ifndef VORLANE_INTERFACE_CONTROL_LOOK_H
#define VORLANE_INTERFACE_CONTROL_LOOK_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BView;

namespace vorlane {

// Lines along the top and left edges of rect in one colour, along the bottom
// and right edges in the other.
void DrawBevel(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight);

// The sunken two-pixel frame of check boxes, radio buttons and text fields,
// drawn on the pixels just inside rect, on a background.
void DrawSunkenFrame(BView* view, BRect rect, rgb_color background, bool enabled);

// The baseline that centres a line of the view's font vertically in rect.
float CenteredBaseline(const BView* view, BRect rect);
// The height of a line of the view's font, rounded up.
float FontLineHeight(const BView* view);

// Label text in a panel of the given colour, greyed when disabled.
rgb_color LabelColor(rgb_color background, bool enabled);

// The keyboard focus mark: a line in the navigation colour under the text
// between left and right, with a white line below it.
void DrawFocusUnderline(BView* view, float left, float right, float baseline);

// Check boxes and radio buttons: a square mark, the font's ascent plus 3 on a
// side (12 for the plain font), at the left of the view and centred in its
// height, with the label 6 pixels to its right.
BRect MarkFrame(const BView* view);
// The inside of the mark: darker while pressed, white when enabled.
rgb_color MarkFillColor(rgb_color background, bool pressed, bool enabled);
// The label beside mark, and the focus mark under it when showsFocus.
void DrawMarkLabel(BView* view, const char* label, BRect mark, rgb_color background,
	bool enabled, bool showsFocus);
void GetMarkPreferredSize(const BView* view, const char* label, float* width, float* height);
// While a press is tracked the mark shows pressed as long as the pointer is
// inside the view; redraws when that changes.
void FollowMarkPress(BView* view, bool* pressed, BPoint where);

// Keeps a view's drawing state (colours, pen, font) across a Draw, so that
// drawing never changes what the view archives.
class ScopedDrawingState {
public:
	explicit ScopedDrawingState(BView* view);
	~ScopedDrawingState();

	ScopedDrawingState(const ScopedDrawingState&) = delete;
	ScopedDrawingState& operator=(const ScopedDrawingState&) = delete;

private:
	BView* fView;
};

// Archive integers: 0xRRGGBBAA.
int32 PackColor(rgb_color color);
rgb_color UnpackColor(int32 packed);

}

#endif
