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
