// The dialogs as a developer lays them out in the designer: the window's
// settings, then the views in the order their members are listed. Every control
// is placed with the catalogue's flags and resizing mode and set in the plain
// dialog font.
#include "SystemForms.h"

#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <DataIO.h>
#include <Font.h>
#include <Slider.h>
#include <StringView.h>
#include <TranslationUtils.h>

#include <fstream>
#include <iterator>
#include <memory>

// The picture view of the PicturePane add-on, which the pipeline never loads.
class PicturePane : public ForeignView {
public:
	using ForeignView::ForeignView;
};

namespace {

const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
const uint32 kFollowLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;


template<typename Control>
Control*
InDialogFont(Control* control)
{
	BFont font;
	control->GetFont(&font);
	font.SetFamilyAndStyle("Swis721 BT", "Roman");
	control->SetFont(&font, B_FONT_FAMILY_AND_STYLE);
	return control;
}


BCheckBox*
CheckBox(BRect frame, const char* name, const char* label)
{
	return InDialogFont(new BCheckBox(frame, name, label, NULL, kFollowLeftTop,
		kControlFlags));
}


// The buttons carry no message in the form: the dialog classes give them theirs.
BButton*
Button(BRect frame, const char* name, const char* label,
	uint32 resizingMode = kFollowLeftTop)
{
	return InDialogFont(new BButton(frame, name, label, NULL, resizingMode, kControlFlags));
}


status_t
AddWindowFlagsViews(BWindow* window, std::string*)
{
	window->AddChild(CheckBox(BRect(2, 3, 62, 17), "cbMovable", "Movable"));
	window->AddChild(CheckBox(BRect(2, 18, 63, 32), "cbClosable", "Closable"));
	window->AddChild(CheckBox(BRect(2, 33, 68, 47), "cbZoomable", "Zoomable"));
	window->AddChild(CheckBox(BRect(2, 48, 77, 62), "cbMinimizable", "Minimizable"));
	window->AddChild(CheckBox(BRect(2, 63, 77, 77), "cbHResizable", "H Resizable"));
	window->AddChild(CheckBox(BRect(2, 78, 77, 92), "cbVResiable", "V Resizable"));
	window->AddChild(CheckBox(BRect(2, 93, 87, 107), "cbOutlineResize", "Outline Resize"));
	window->AddChild(CheckBox(BRect(2, 108, 104, 122), "cbAcceptFirstClick",
		"Accept First Click"));
	window->AddChild(CheckBox(BRect(2, 123, 77, 137), "cbAvoidFront", "Avoid Front"));
	window->AddChild(CheckBox(BRect(2, 139, 78, 153), "cbAvoidFocus", "Avoid Focus"));
	window->AddChild(CheckBox(BRect(2, 154, 142, 168), "cbNoWorkspaceActivation",
		"No Workspace Activation"));
	window->AddChild(CheckBox(BRect(2, 169, 146, 183), "cbNotAnchored",
		"Not Anchored On Activate"));
	window->AddChild(CheckBox(BRect(2, 184, 127, 198), "cbAsynchronousControls",
		"Asynchronous Controls"));
	window->AddChild(CheckBox(BRect(2, 199, 124, 213), "cbQuitOnClose",
		"Quit On Window Close"));
	window->AddChild(Button(BRect(112, 217, 187, 241), "bOK", "OK"));
	window->AddChild(Button(BRect(33, 217, 108, 241), "bCancel", "Cancel"));
	return B_OK;
}


status_t
AddViewFlagsViews(BWindow* window, std::string*)
{
	window->AddChild(CheckBox(BRect(6, 4, 69, 18), "cbWillDraw", "Will draw"));
	window->AddChild(CheckBox(BRect(6, 22, 88, 36), "cbPulseNeeded", "Pulse needed"));
	window->AddChild(CheckBox(BRect(6, 40, 91, 54), "cbFrameEvents", "Frame events"));
	window->AddChild(CheckBox(BRect(6, 58, 121, 72), "cbFullFrame", "Full update on resize"));
	window->AddChild(CheckBox(BRect(6, 76, 72, 90), "cbNavigable", "Navigable"));
	window->AddChild(CheckBox(BRect(6, 93, 96, 107), "cbNavigableJump", "Navigable jump"));
	window->AddChild(CheckBox(BRect(6, 110, 103, 124), "cbSubpixel", "Subpixel precise"));
	window->AddChild(Button(BRect(95, 127, 170, 151), "bOK", "OK"));
	window->AddChild(Button(BRect(15, 127, 90, 151), "bCancel", "Cancel"));
	return B_OK;
}


status_t
AddViewResizeViews(BWindow* window, std::string*)
{
	// A caption, placed from the catalogue like any string view.
	window->AddChild(new BStringView(BRect(4, 2, 37, 14), "BStringView1", "Follow"));
	window->AddChild(CheckBox(BRect(9, 14, 49, 28), "cbLeft", "Left"));
	window->AddChild(CheckBox(BRect(9, 32, 52, 46), "cbRight", "Right"));
	window->AddChild(CheckBox(BRect(9, 49, 68, 63), "cbHCenter", "H center"));
	window->AddChild(CheckBox(BRect(9, 66, 47, 80), "cbTop", "Top"));
	window->AddChild(CheckBox(BRect(9, 83, 62, 97), "cbBottom", "Bottom"));
	window->AddChild(CheckBox(BRect(9, 101, 70, 115), "cbVCenter", "V center"));
	// The window can be resized; its buttons stay in the bottom right corner.
	const uint32 bottomRight = B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM;
	window->AddChild(Button(BRect(15, 143, 90, 167), "bCancel", "Cancel", bottomRight));
	window->AddChild(Button(BRect(98, 143, 173, 167), "bOK", "OK", bottomRight));
	window->AddChild(CheckBox(BRect(9, 120, 67, 134), "cbAllSides", "All sides"));
	return B_OK;
}


// A picture view as the add-on archives it: the picture's PNG stream, if any, as
// "data" in its "bitmap" message.
PicturePane*
PictureView(BRect frame, const char* name, const std::string& png)
{
	BMessage bitmap;
	if (!png.empty())
		bitmap.AddData("data", B_RAW_TYPE, png.data(), png.size());
	BMessage fields;
	fields.AddMessage("bitmap", &bitmap);
	return new PicturePane(frame, name, kFollowLeftTop, kControlFlags, fields);
}


status_t
AddBitmapWindowViews(BWindow* window, std::string*)
{
	window->AddChild(Button(BRect(325, 2, 400, 26), "bLoad", "Load"));
	window->AddChild(Button(BRect(325, 26, 400, 50), "bClear", "Clear"));
	window->AddChild(Button(BRect(325, 58, 400, 82), "bOK", "OK"));
	window->AddChild(Button(BRect(325, 89, 400, 113), "bCancel", "Cancel"));
	// The preview, empty in the form.
	window->AddChild(PictureView(BRect(2, 2, 320, 354), "bitmap", ""));
	return B_OK;
}


status_t
AddColorPickerViews(BWindow* window, std::string*)
{
	BSlider* alpha = InDialogFont(new BSlider(BRect(3, 61, 273, 111), "alphaSlider", "Alpha",
		NULL, 0, 255, B_HORIZONTAL, B_BLOCK_THUMB, kFollowLeftTop, kControlFlags));
	alpha->SetLimitLabels("0", "255");
	alpha->SetKeyIncrementValue(1);
	alpha->SetHashMarkCount(4);
	alpha->SetHashMarks(B_HASH_MARKS_BOTTOM);
	alpha->SetBarColor(make_color(0x50, 0x50, 0x50, 0xFF));
	window->AddChild(alpha);
	// The control sizes itself to its cells and fields; the form's frame is a
	// pixel wider and taller.
	BColorControl* color = InDialogFont(new BColorControl(BPoint(4, 4), B_CELLS_32x8, 6,
		"colorControl"));
	color->ResizeTo(266, 52);
	window->AddChild(color);
	window->AddChild(Button(BRect(126, 118, 201, 142), "bCancel", "Cancel"));
	window->AddChild(Button(BRect(204, 118, 279, 142), "bOK", "OK"));
	return B_OK;
}


// The PNG stream that make-about-picture drew, as it is: the form carries the
// file's own bytes.
status_t
ReadAboutPicture(std::string* png, std::string* reason)
{
	std::ifstream file(VORLANE_ABOUT_PICTURE, std::ios::binary);
	png->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	BMemoryIO source(png->data(), png->size());
	std::unique_ptr<BBitmap> picture(BTranslationUtils::GetBitmap(&source));
	if (picture == nullptr || picture->Bounds() != BRect(0, 0, 319, 239)) {
		*reason = std::string("the About picture ") + VORLANE_ABOUT_PICTURE
			+ " is no readable 320 x 240 picture";
		return B_BAD_DATA;
	}
	return B_OK;
}


// Black on white, the colours a view starts with. Set once the views are in the
// window, since controls take the window's colours when they are attached.
void
BlackOnWhite(BView* view)
{
	view->SetHighColor(0, 0, 0);
	view->SetLowColor(255, 255, 255);
	view->SetViewColor(255, 255, 255);
	for (int32 index = 0; index < view->CountChildren(); index++)
		BlackOnWhite(view->ChildAt(index));
}


status_t
AddAboutViews(BWindow* window, std::string* reason)
{
	std::string picture;
	const status_t status = ReadAboutPicture(&picture, reason);
	if (status != B_OK)
		return status;

	window->AddChild(Button(BRect(255, 256, 330, 280), "bOK", "OK"));
	BBox* box = new BBox(BRect(4, 4, 333, 252), "box", kFollowLeftTop, kControlFlags);
	box->SetFont(be_bold_font);
	window->AddChild(box);
	box->AddChild(PictureView(BRect(4, 3, 325, 243), "picture", picture));
	// A format for the version.
	window->AddChild(new BStringView(BRect(6, 257, 247, 269), "messageText",
		"Vorlane %s, a visual window designer", kFollowLeftTop, kControlFlags));
	for (int32 index = 0; index < window->CountChildren(); index++)
		BlackOnWhite(window->ChildAt(index));
	return B_OK;
}

}


const std::vector<FormDescription>&
SystemForms()
{
	static const std::vector<FormDescription> forms = {
		{"WindowFlags", "forms", "Window Flags", BRect(427, 138, 619, 383),
			B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
			B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_RESIZABLE, AddWindowFlagsViews},
		{"ViewFlags", "forms", "View Flags", BRect(420, 140, 593, 294),
			B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE, AddViewFlagsViews},
		{"ViewResize", "forms", "View Resize Mode", BRect(420, 140, 597, 311),
			B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0, AddViewResizeViews},
		{"About", "forms", "About Vorlane", BRect(420, 140, 757, 425),
			B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE,
			AddAboutViews},
		{"BitmapWindow", "addons/picturepane/forms", "Picture Pane Editor",
			BRect(420, 140, 827, 497), B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
			B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_RESIZABLE, AddBitmapWindowViews},
		{"ColorPicker", "addons/tintwork/forms", "Color Picker", BRect(420, 140, 703, 287),
			B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
			B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_RESIZABLE, AddColorPickerViews},
	};
	return forms;
}
