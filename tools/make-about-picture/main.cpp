// make-about-picture: draws the picture of the About box, 320 x 240, with the
// platform's own drawing, and writes it as a PNG.
//
//   make-about-picture OUT.png
//
// The picture is the designer at work: the palette and a form under design, a
// button of it selected with its handles and the pointer on one of them, under
// the product's name. `make forms` draws it into tools/make-forms, where the
// pipeline of the dialog forms takes it into the About form.
#include <Font.h>
#include <Rect.h>
#include <View.h>
#include <Window.h>

#include "VirtualInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace input = vorlane::testing;

namespace {

// Paints one fixed scene in a view and saves that view's window as a PNG. main puts an
// AboutPicture into a borderless window, shows it, calls WaitIdle and then takes the snapshot,
// while Draw paints from back to front: sky, dots, title, then the two small windows. The drawing
// helpers share the view's font, colours, pen size and drawing mode, so a helper that changes the
// mode or the pen size puts it back before it returns. BRect edges are inclusive, so 100 to 419
// makes 320 pixels.
const BRect kPictureFrame(100, 100, 419, 339);

const rgb_color kSkyTop = {28, 56, 104, 255};
const rgb_color kSkyBottom = {92, 146, 200, 255};
const rgb_color kPanel = {216, 216, 216, 255};
const rgb_color kLight = {255, 255, 255, 255};
const rgb_color kShadow = {152, 152, 152, 255};
const rgb_color kDark = {96, 96, 96, 255};
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kTab = {255, 203, 0, 255};
const rgb_color kBlue = {51, 102, 204, 255};
const rgb_color kGreen = {80, 160, 70, 255};
const rgb_color kSubtitle = {214, 228, 248, 255};


// Share runs from 0 for the first colour to 1 for the second; outside that range a channel could
// leave 0 to 255. The cast truncates, so 0.5 is added to round: red from 28 to 92 at 0.25 gives
// 44.5, stored as 44. The result is opaque.
rgb_color
Between(rgb_color from, rgb_color to, float share)
{
	auto mix = [share](uint8 a, uint8 b) { return (uint8)(a + (b - a) * share + 0.5f); };
	return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), 255};
}


class AboutPicture : public BView {
public:
	explicit AboutPicture(BRect frame)
		:
		BView(frame, "picture", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		// No background is erased before Draw; DrawSky covers the whole view instead.
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	void Draw(BRect) override
	{
		// Later calls paint over earlier ones, so the sky must come first. The update rectangle is
		// ignored and the whole scene is drawn each time.
		DrawSky();
		DrawGrid(BRect(0, 92, 319, 239));
		DrawTitle();
		DrawPalette(BRect(16, 114, 83, 219));
		DrawForm(BRect(104, 124, 303, 221));
	}

private:
	void DrawSky()
	{
		const BRect bounds = Bounds();
		for (float y = bounds.top; y <= bounds.bottom; y++) {
			// Dividing by the bottom edge gives 0 on row 0 and exactly 1 on row 239; this relies
			// on bounds that start at zero.
			SetHighColor(Between(kSkyTop, kSkyBottom, y / bounds.bottom));
			StrokeLine(BPoint(bounds.left, y), BPoint(bounds.right, y));
		}
	}

	// The dots of a design surface, faintly.
	void DrawGrid(BRect area)
	{
		SetDrawingMode(B_OP_ALPHA);
		// The alpha of 44 out of 255, about 17 percent, counts only in B_OP_ALPHA; under B_OP_COPY
		// the dots would be solid white.
		SetHighColor(255, 255, 255, 44);
		for (float y = area.top; y <= area.bottom; y += 8) {
			for (float x = area.left + 4; x <= area.right; x += 8)
				FillRect(BRect(x, y, x, y));
		}
		SetDrawingMode(B_OP_COPY);
	}

	void DrawTitle()
	{
		BFont font(be_bold_font);
		font.SetSize(42);
		SetFont(&font);
		// Blending lets the smooth edges of the letters mix with the gradient, where B_OP_COPY
		// would mix them with one low colour. The dark copy goes first, 3 pixels right and down of
		// the white one.
		SetDrawingMode(B_OP_ALPHA);
		SetHighColor(0, 0, 0, 110);
		DrawString("Vorlane", BPoint(20, 58));
		SetHighColor(kLight);
		DrawString("Vorlane", BPoint(17, 55));

		font = *be_plain_font;
		font.SetSize(13);
		SetFont(&font);
		SetHighColor(kSubtitle);
		DrawString("a visual window designer", BPoint(20, 78));
		SetDrawingMode(B_OP_COPY);
		SetHighColor(kTab);
		FillRect(BRect(20, 84, 171, 85));
	}

	// Takes the rectangle by value, so the caller's stays put. Once the caller paints its own
	// shape on top, only a strip 4 pixels wide shows at the right and bottom. The high colour is
	// left translucent black, so the caller must set its own next.
	void Shadow(BRect rect)
	{
		SetDrawingMode(B_OP_ALPHA);
		SetHighColor(0, 0, 0, 70);
		rect.OffsetBy(4, 4);
		FillRect(rect);
		SetDrawingMode(B_OP_COPY);
	}

	// A window as the composed screen shows one: a yellow tab with its title
	// over a grey frame.
	void DrawWindow(BRect content, const char* title, float tabWidth)
	{
		// The tab's bottom row is the top row of the outer frame, so the two share one border
		// line: content from y 114 puts the tab at 97 to 113 and the frame's top at 113.
		const BRect tab(content.left - 1, content.top - 17, content.left - 1 + tabWidth,
			content.top - 1);
		BRect outer = content.InsetByCopy(-1, -1);
		// Both shadows come before either face; otherwise the tab's shadow would darken the
		// content below it.
		Shadow(outer);
		Shadow(tab);
		SetHighColor(kTab);
		FillRect(tab);
		SetHighColor(kDark);
		StrokeRect(tab);
		SetHighColor(255, 232, 120);
		StrokeLine(BPoint(tab.left + 1, tab.top + 1), BPoint(tab.right - 1, tab.top + 1));
		StrokeLine(BPoint(tab.left + 1, tab.top + 1), BPoint(tab.left + 1, tab.bottom - 1));

		BFont font(be_bold_font);
		font.SetSize(10);
		SetFont(&font);
		SetHighColor(kBlack);
		// In B_OP_COPY the smooth edges of text blend towards the low colour, so it has to match
		// the surface behind the title.
		SetLowColor(kTab);
		DrawString(title, BPoint(tab.left + 7, tab.bottom - 4));

		SetHighColor(kPanel);
		FillRect(content);
		SetHighColor(kDark);
		StrokeRect(outer);
		Bevel(content, kLight, kShadow);
	}

	// Light on the left and top looks raised; DrawForm swaps the two colours to make its field and
	// check box look sunken. The dark lines are drawn last and so own the top right and bottom
	// left corners.
	void Bevel(BRect rect, rgb_color light, rgb_color dark)
	{
		SetHighColor(light);
		StrokeLine(rect.LeftBottom(), rect.LeftTop());
		StrokeLine(rect.LeftTop(), rect.RightTop());
		SetHighColor(dark);
		StrokeLine(rect.RightTop(), rect.RightBottom());
		StrokeLine(rect.RightBottom(), rect.LeftBottom());
	}

	void DrawPalette(BRect content)
	{
		DrawWindow(content, "Palette", 52);
		for (int row = 0; row < 3; row++) {
			for (int column = 0; column < 2; column++) {
				// Buttons are 26 pixels square, repeated every 30 across and 32 down. With content
				// at (16, 114) the first spans (22, 122) to (47, 147).
				const BRect button(content.left + 6 + column * 30, content.top + 8 + row * 32,
					content.left + 31 + column * 30, content.top + 33 + row * 32);
				Bevel(button, kLight, kDark);
				// Row and column become kinds 0 to 5, and the inset leaves a 16 pixel square,
				// which the fixed offsets in DrawGlyph are made for.
				DrawGlyph(row * 2 + column, button.InsetByCopy(5, 5));
			}
		}
	}

	// The palette's glyphs, one per kind of component.
	void DrawGlyph(int kind, BRect area)
	{
		SetHighColor(kBlack);
		SetLowColor(kPanel);
		const BPoint centre((area.left + area.right) / 2, (area.top + area.bottom) / 2);
		switch (kind) {
			case 0:
				SetHighColor(kShadow);
				FillRoundRect(area.InsetByCopy(0, 4), 3, 3);
				SetHighColor(kBlack);
				StrokeRoundRect(area.InsetByCopy(0, 4), 3, 3);
				break;
			case 1:
				SetHighColor(kLight);
				FillRect(area.InsetByCopy(2, 2));
				SetHighColor(kBlack);
				StrokeRect(area.InsetByCopy(2, 2));
				SetPenSize(2);
				StrokeLine(BPoint(area.left + 5, centre.y), BPoint(centre.x - 1, area.bottom - 5));
				StrokeLine(BPoint(centre.x - 1, area.bottom - 5), BPoint(area.right - 4, area.top + 4));
				// The pen size belongs to the view, so without this the later outlines would be
				// two pixels thick as well.
				SetPenSize(1);
				break;
			case 2:
				SetHighColor(kLight);
				FillEllipse(centre, 6, 6);
				SetHighColor(kBlack);
				StrokeEllipse(centre, 6, 6);
				SetHighColor(kBlue);
				FillEllipse(centre, 3, 3);
				break;
			// The braces confine the font to this case; without them the jump to default would
			// cross its initialization, which C++ forbids.
			case 3: {
				BFont font(be_bold_font);
				font.SetSize(12);
				SetFont(&font);
				DrawString("Ab", BPoint(area.left + 1, area.bottom - 3));
				break;
			}
			case 4:
				SetHighColor(kDark);
				FillRect(BRect(area.left, centre.y, area.right, centre.y + 1));
				SetHighColor(kBlue);
				FillRect(BRect(area.left + 9, centre.y - 5, area.left + 13, centre.y + 6));
				SetHighColor(kBlack);
				StrokeRect(BRect(area.left + 9, centre.y - 5, area.left + 13, centre.y + 6));
				break;
			default:
				// A picture pane: a landscape under the sun.
				SetHighColor(150, 200, 240);
				FillRect(area);
				SetHighColor(kGreen);
				FillTriangle(BPoint(area.left, area.bottom), BPoint(area.left + 6, area.top + 6),
					BPoint(area.left + 13, area.bottom));
				FillTriangle(BPoint(area.left + 7, area.bottom),
					BPoint(area.right - 3, area.top + 9), BPoint(area.right, area.bottom));
				SetHighColor(kTab);
				FillEllipse(BPoint(area.right - 4, area.top + 4), 2.5f, 2.5f);
				// The outline comes last to cover the edges of the hills, which reach the border
				// of the area.
				SetHighColor(kBlack);
				StrokeRect(area);
				break;
		}
	}

	void DrawButton(BRect frame, const char* label, bool isDefault)
	{
		// The ring of a default button lies 3 pixels outside the frame, so the caller must leave
		// room for it.
		if (isDefault) {
			SetHighColor(kDark);
			StrokeRoundRect(frame.InsetByCopy(-3, -3), 4, 4);
		}
		SetHighColor(235, 235, 235);
		FillRoundRect(frame, 3, 3);
		SetHighColor(kDark);
		StrokeRoundRect(frame, 3, 3);
		Bevel(frame.InsetByCopy(2, 2), kLight, kShadow);
		BFont font(be_plain_font);
		font.SetSize(11);
		SetFont(&font);
		SetHighColor(kBlack);
		SetLowColor(235, 235, 235);
		// StringWidth measures in the view's current font, so SetFont has to come first. For a
		// frame from 154 to 217 and a width of 36, the text starts at 167.5.
		const float width = StringWidth(label);
		DrawString(label, BPoint((frame.left + frame.right - width) / 2, frame.bottom - 7));
	}

	// The eight handles of the selected view, black squares on its corners and
	// the middles of its sides.
	void DrawHandles(BRect frame)
	{
		SetHighColor(kBlack);
		const float xs[] = {frame.left, (frame.left + frame.right) / 2, frame.right};
		const float ys[] = {frame.top, (frame.top + frame.bottom) / 2, frame.bottom};
		for (float y : ys) {
			for (float x : xs) {
				// Skips the centre of the three by three grid. Comparing floats exactly works here
				// because x and y are copies of the array elements.
				if (x == xs[1] && y == ys[1])
					continue;
				FillRect(BRect(x - 2, y - 2, x + 2, y + 2));
			}
		}
	}

	// The tip is the point being aimed at, and the shape hangs down and right from it. A smaller
	// white polygon over the black one leaves a dark rim; each count passed must match its array.
	void DrawPointer(BPoint tip)
	{
		const BPoint outline[] = {tip, tip + BPoint(0, 16), tip + BPoint(4, 12),
			tip + BPoint(7, 19), tip + BPoint(10, 18), tip + BPoint(7, 11), tip + BPoint(12, 11)};
		SetHighColor(kBlack);
		FillPolygon(outline, 7);
		const BPoint inner[] = {tip + BPoint(1, 3), tip + BPoint(1, 13), tip + BPoint(4, 10),
			tip + BPoint(7, 17), tip + BPoint(8, 16.5f), tip + BPoint(5.5f, 10),
			tip + BPoint(9, 10)};
		SetHighColor(kLight);
		FillPolygon(inner, 7);
	}

	void DrawForm(BRect content)
	{
		DrawWindow(content, "Form", 46);
		BFont font(be_plain_font);
		font.SetSize(11);
		SetFont(&font);
		SetHighColor(kBlack);
		SetLowColor(kPanel);
		DrawString("Name:", BPoint(content.left + 10, content.top + 22));

		const BRect field(content.left + 48, content.top + 10, content.right - 10,
			content.top + 26);
		SetHighColor(kLight);
		FillRect(field);
		Bevel(field, kShadow, kLight);
		SetHighColor(kBlack);
		SetLowColor(kLight);
		DrawString("Untitled", BPoint(field.left + 4, field.bottom - 4));
		// The caret's offset of 44 is fixed, not measured, so it has to be adjusted if the text or
		// its font size changes.
		SetHighColor(kBlue);
		StrokeLine(BPoint(field.left + 44, field.top + 3), BPoint(field.left + 44,
			field.bottom - 3));

		const BRect check(content.left + 10, content.top + 36, content.left + 21,
			content.top + 47);
		SetHighColor(kLight);
		FillRect(check);
		Bevel(check, kShadow, kLight);
		SetHighColor(kBlack);
		SetPenSize(2);
		StrokeLine(BPoint(check.left + 3, check.top + 6), BPoint(check.left + 5, check.bottom - 3));
		StrokeLine(BPoint(check.left + 5, check.bottom - 3), BPoint(check.right - 2, check.top + 2));
		SetPenSize(1);
		SetLowColor(kPanel);
		DrawString("Remember me", BPoint(check.right + 6, check.bottom - 1));

		const BRect cancel(content.left + 50, content.bottom - 30, content.left + 113,
			content.bottom - 10);
		const BRect ok(content.left + 124, content.bottom - 30, content.right - 12,
			content.bottom - 10);
		DrawButton(cancel, "Cancel", false);
		DrawButton(ok, "OK", true);
		// The frame grows by 5 to clear the default ring at 3. Its bottom right corner is also the
		// pointer's tip, (296, 216) here, so the pointer is drawn last, over that handle.
		DrawHandles(ok.InsetByCopy(-5, -5));
		DrawPointer(ok.RightBottom() + BPoint(5, 5));
	}
};

}


// Never a window on the desktop, whatever the environment says: the library
// reads this as it loads.
extern "C" const char* const vorlane_display = "headless";

int
main(int argc, char** argv)
{
	if (argc != 2 || argv[1][0] == '-') {
		fprintf(stderr, "Usage: make-about-picture OUT.png\n");
		return 2;
	}

	BWindow* window = new BWindow(kPictureFrame, "About picture", B_NO_BORDER_WINDOW_LOOK,
		B_NORMAL_WINDOW_FEEL, 0);
	window->AddChild(new AboutPicture(window->Bounds()));
	window->Show();
	const bool drawn = input::WaitIdle();
	// The snapshot is tried only if WaitIdle succeeded, so a half-drawn picture is not written
	// after a timeout.
	const status_t status = drawn ? input::SnapshotWindow(window, argv[1]) : B_TIMED_OUT;
	// Quit needs the window locked and deletes it along with its view, so neither may be used
	// afterwards.
	window->Lock();
	window->Quit();
	if (status != B_OK) {
		fprintf(stderr, "make-about-picture: cannot write %s\n", argv[1]);
		return 1;
	}
	return 0;
}
