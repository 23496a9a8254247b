// Picture views all the way round: one placed from the palette and given a
// picture is saved, the form opened again holds the same pixels, and the class
// generated from it, compiled into a program with the add-on, shows them.
#include "scenarios/CodegenScenario.h"
#include "scenarios/GeneratedProgram.h"
#include "support/TestPictures.h"

#include <PicturePane.h>

#include <Bitmap.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

using codegentest::ReadWhole;
using codegentest::TempDirectory;
using codegentest::WriteWhole;

namespace {

const int32 kWidth = 24;
const int32 kHeight = 16;


// One line per row of the picture, each pixel as RRGGBB, as the program prints
// what its window shows.
std::string
PixelLines(const BBitmap* picture)
{
	std::string lines;
	const uint8* bits = static_cast<const uint8*>(picture->Bits());
	for (int32 y = 0; y < kHeight; y++) {
		for (int32 x = 0; x < kWidth; x++) {
			const uint8* pixel = bits + y * picture->BytesPerRow() + x * 4;
			char text[8];
			snprintf(text, sizeof(text), "%02x%02x%02x", pixel[2], pixel[1], pixel[0]);
			lines += text;
		}
		lines += "\n";
	}
	return lines;
}


// Builds the developer's window, shows it and prints the pixels it shows where
// its picture view is.
std::string
MainSource()
{
	std::ostringstream text;
	text << "#include <Application.h>\n"
		"#include <cstdio>\n"
		"#include \"VirtualInput.h\"\n"
		"#include \"Gallery.h\"\n"
		"\n"
		"int main()\n"
		"{\n"
		"\tBApplication application(\"application/x-vnd.vorlane-picture-test\");\n"
		"\tGallery* window = new Gallery();\n"
		"\tif (window->PicturePane1 == NULL) {\n"
		"\t\tprintf(\"no picture view\\n\");\n"
		"\t\treturn 1;\n"
		"\t}\n"
		"\twindow->Show();\n"
		"\tvorlane::testing::WaitIdle();\n"
		"\twindow->Lock();\n"
		"\tconst BRect frame = window->PicturePane1->Frame();\n"
		"\twindow->Unlock();\n"
		"\tconst vorlane::testing::Capture shown = vorlane::testing::Capture::OfWindow(window);\n"
		// A placed view's frame may lie between pixels; it is drawn from the
		// nearest one.
		"\tconst int left = (int)floorf(frame.left + 0.5f);\n"
		"\tconst int top = (int)floorf(frame.top + 0.5f);\n"
		"\tfor (int y = 0; y < " << kHeight << "; y++) {\n"
		"\t\tfor (int x = 0; x < " << kWidth << "; x++) {\n"
		"\t\t\tconst rgb_color color = shown.At(left + x, top + y);\n"
		"\t\t\tprintf(\"%02x%02x%02x\", color.red, color.green, color.blue);\n"
		"\t\t}\n"
		"\t\tprintf(\"\\n\");\n"
		"\t}\n"
		"\twindow->Lock();\n"
		"\twindow->Quit();\n"
		"\treturn 0;\n"
		"}\n";
	return text.str();
}


class PictureSave : public codegenscenario::SaveTest {
protected:
	PicturePane* PlacedPane()
	{
		return dynamic_cast<PicturePane*>(Named("PicturePane1"));
	}
};

}


TEST_F(PictureSave, APictureSurvivesSaveOpenAndTheGeneratedProgram)
{
	PlaceFromPalette("PicturePane.ini", BPoint(70, 60));
	PicturePane* placed = PlacedPane();
	ASSERT_NE(placed, nullptr) << "the palette's PicturePane places a picture view";
	{
		BAutolock lock(form);
		EXPECT_EQ(placed->GetBitmap(), nullptr);
	}
	// Opaque, as the program reads it back off the screen.
	std::unique_ptr<BBitmap> original = testsupport::Patterned(kWidth, kHeight, true);
	placed->SetBitmap(new BBitmap(original.get()));

	TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Gallery.frm");
	ASSERT_FALSE(ReadWhole(directory.File("GalleryBase.h")).empty()) << "the save wrote";
	EXPECT_NE(ReadWhole(directory.File("GalleryBase.h")).find("\tPicturePane* PicturePane1;\n"),
		std::string::npos);

	CloseForm();
	AnswerOpenPanel(directory.File("Gallery.frm"));
	ASSERT_NE(OpenedForm("Form", BPoint(200, 170)), nullptr);
	PicturePane* opened = PlacedPane();
	ASSERT_NE(opened, nullptr);
	{
		BAutolock lock(form);
		const BBitmap* picture = opened->GetBitmap();
		ASSERT_NE(picture, nullptr) << "the form file carries the picture";
		EXPECT_EQ(picture->Bounds(), original->Bounds());
		EXPECT_EQ(PixelLines(picture), PixelLines(original.get()));
	}

	WriteWhole(directory.File("main.cpp"), MainSource());
	const std::string compile = generatedprogram::CompileCommand(directory.Path(),
		{"main.cpp", "GalleryBase.cpp", "Gallery.cpp"}, {VORLANE_PICTURE_PANE},
		{VORLANE_TESTING_INCLUDE_DIR});
	ASSERT_EQ(std::system(compile.c_str()), 0) << compile << "\n"
		<< ReadWhole(directory.File("compile.log"));
	ASSERT_EQ(generatedprogram::RunProgram(directory.Path()), 0)
		<< ReadWhole(directory.File("output"));
	EXPECT_EQ(ReadWhole(directory.File("output")), PixelLines(original.get()));
}
