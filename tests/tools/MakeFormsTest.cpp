// make-forms, the pipeline of the system's own dialog forms: the checked-in
// sources are exactly what it writes, the About picture it reads is what
// make-about-picture draws, and it describes views of classes it does not have.
#include <FormFile.h>
#include <InfoTree.h>

#include "FormPipeline.h"

#include "codegen/CodegenTestSupport.h"
#include "support/PrintGeometry.h"
#include "support/RunningApplication.h"

#include <Bitmap.h>
#include <Box.h>
#include <Message.h>
#include <TranslationUtils.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace fs = std::filesystem;

using codegentest::ReadWhole;
using codegentest::TempDirectory;

// A view class of an add-on that this program does not have. Outside any
// namespace, as the add-ons' classes are.
class Dial : public ForeignView {
public:
	using ForeignView::ForeignView;
};

namespace {

// The files the pipeline writes: form files and base classes, no skeleton.
bool
IsFormSource(const fs::path& path)
{
	const std::string leaf = path.filename().string();
	auto endsWith = [&leaf](const char* suffix) {
		const size_t length = strlen(suffix);
		// The name must be longer than the suffix, which also keeps the subtraction from wrapping.
		// For GaugeBase.h, 11 characters against 6, the comparison starts at 5; a file called just
		// Base.h is refused.
		return leaf.size() > length && leaf.compare(leaf.size() - length, length, suffix) == 0;
	};
	return endsWith(".frm") || endsWith("Base.h") || endsWith("Base.cpp");
}


// The form sources under root's forms/ and addons/*/forms/, relative to root.
std::set<std::string>
FormSources(const fs::path& root)
{
	std::set<std::string> found;
	std::vector<fs::path> folders = {root / "forms"};
	// Iterating a folder that does not exist throws, so a root without add-ons is checked for
	// first.
	if (fs::is_directory(root / "addons")) {
		for (const fs::directory_entry& addOn : fs::directory_iterator(root / "addons"))
			folders.push_back(addOn.path() / "forms");
	}
	for (const fs::path& folder : folders) {
		// Not every candidate has to exist: the add-on folders are listed without looking whether
		// they hold a forms folder.
		if (!fs::is_directory(folder))
			continue;
		for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
			// Relative paths let a source tree and a temporary output folder be compared as sets.
			if (IsFormSource(entry.path()))
				found.insert(fs::relative(entry.path(), root).string());
		}
	}
	return found;
}


// Fills the window of the Gauge form with a box holding a Dial. The extra fields, a nested message
// and a name with two values, are what the test later looks for in the written archive.
status_t
AddGaugeViews(BWindow* window, std::string*)
{
	BBox* box = new BBox(BRect(4, 4, 200, 100), "box");
	window->AddChild(box);
	BMessage picture;
	// The length is passed explicitly because this is raw data, not a string with an end mark.
	picture.AddData("data", B_RAW_TYPE, "\x89PNG\r\n\x1a\n", 8);
	BMessage fields;
	fields.AddMessage("bitmap", &picture);
	fields.AddString("marks", "low");
	fields.AddString("marks", "high");
	box->AddChild(new Dial(BRect(4, 3, 100, 90), "dial", B_FOLLOW_ALL, B_WILL_DRAW, fields));
	return B_OK;
}

}


TEST(MakeForms, CheckedInFormsAreWhatThePipelineWrites)
{
	const char* source = getenv("VORLANE_SOURCE_DIR");
	ASSERT_NE(source, nullptr) << "VORLANE_SOURCE_DIR is not set";
	TempDirectory root;
	// The quotes keep a path with spaces one word for the shell.
	const std::string command = std::string("'") + MAKE_FORMS + "' '" + root.Path() + "'";
	const int status = std::system(command.c_str());
	// std::system() returns a wait status, so the exit code counts only if the command ended by
	// exiting.
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

	std::set<std::string> written;
	// The walk covers the whole output, since FormSources() would overlook a file written outside
	// the form folders.
	for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root.Path())) {
		if (!entry.is_regular_file())
			continue;
		const std::string relative = fs::relative(entry.path(), root.Path()).string();
		EXPECT_TRUE(IsFormSource(entry.path())) << relative << " is no form source";
		written.insert(relative);
	}
	// Two empty sets would compare equal below.
	EXPECT_FALSE(written.empty());
	EXPECT_EQ(written, FormSources(source))
		<< "every form of the source tree is written, and no other";
	for (const std::string& relative : written) {
		// Comparing inside EXPECT_TRUE keeps the whole text of both files out of the failure
		// message.
		EXPECT_TRUE(ReadWhole(root.File(relative)) == ReadWhole(std::string(source) + "/"
			+ relative)) << relative << " differs from what make-forms writes: run make forms";
	}
}


// Pixels, not bytes: another build of the PNG writer may pack them otherwise.
TEST(MakeForms, CheckedInAboutPictureIsWhatTheToolDraws)
{
	const char* source = getenv("VORLANE_SOURCE_DIR");
	ASSERT_NE(source, nullptr) << "VORLANE_SOURCE_DIR is not set";
	TempDirectory folder;
	const std::string drawn = folder.File("About.png");
	const std::string command = std::string("'") + MAKE_ABOUT_PICTURE + "' '" + drawn + "'";
	const int status = std::system(command.c_str());
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

	std::unique_ptr<BBitmap> fresh(BTranslationUtils::GetBitmapFile(drawn.c_str()));
	const std::string checkedIn = std::string(source) + "/tools/make-forms/AboutPicture.png";
	std::unique_ptr<BBitmap> kept(BTranslationUtils::GetBitmapFile(checkedIn.c_str()));
	// A picture that could not be loaded is null, and everything below dereferences both.
	ASSERT_NE(fresh, nullptr);
	ASSERT_NE(kept, nullptr);
	// A BRect includes its right and bottom edges, so this is 320 by 240 pixels.
	EXPECT_EQ(fresh->Bounds(), BRect(0, 0, 319, 239));
	// Fatal if they differ, as memcmp() reads the length of the fresh picture from both.
	ASSERT_EQ(fresh->Bounds(), kept->Bounds());
	EXPECT_EQ(memcmp(fresh->Bits(), kept->Bits(), fresh->BitsLength()), 0)
		<< checkedIn << " differs from what make-about-picture draws: run make forms";
}


TEST(MakeForms, DescribesAViewWhoseClassItDoesNotHave)
{
	// Declared first, so its message loop is running before WriteForm() is called and ends only
	// after the test's other locals are gone.
	testsupport::RunningApplication<> application("application/x-vnd.KZRT-IDE-forms");
	TempDirectory root;
	const FormDescription gauge = {"Gauge", "addons/gauge/forms", "Gauge",
		BRect(100, 100, 309, 209), B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0,
		AddGaugeViews};
	std::string path;
	std::string reason;
	ASSERT_EQ(WriteForm(gauge, root.Path(), &path, &reason), B_OK) << path << ": " << reason;

	const std::string folder = root.File("addons/gauge/forms");
	// The whole set is compared, so a skeleton header or source ending in neither Base.h nor
	// Base.cpp is not looked for here.
	EXPECT_EQ(FormSources(root.Path()), (std::set<std::string>{"addons/gauge/forms/Gauge.frm",
		"addons/gauge/forms/GaugeBase.cpp", "addons/gauge/forms/GaugeBase.h"}));
	// Both members are searched for as one string, which also checks that the box comes directly
	// before the view inside it.
	EXPECT_NE(ReadWhole(folder + "/GaugeBase.h").find("\tBBox* box;\n\tDial* dial;\n"),
		std::string::npos);
	EXPECT_NE(ReadWhole(folder + "/GaugeBase.cpp").find("\tdial = (Dial*)FindView(\"dial\");\n"),
		std::string::npos);

	// The view's archive: the platform's view fields under its class, then its own.
	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	ASSERT_EQ(LoadFormFile((folder + "/Gauge.frm").c_str(), &archive, &info), B_OK);
	BMessage box;
	BMessage dial;
	// Each level keeps its children under "_views", so the path runs from the window to the box to
	// the dial. A missing level ends the test, as the later lookups need it.
	ASSERT_EQ(archive.FindMessage("_views", 0, &box), B_OK);
	ASSERT_EQ(box.FindMessage("_views", 0, &dial), B_OK);
	// FindString() hands out a pointer into the message, which stays the owner of the text.
	const char* text = NULL;
	EXPECT_EQ(dial.FindString("class", &text), B_OK);
	EXPECT_STREQ(text, "Dial");
	EXPECT_EQ(dial.FindString("_name", &text), B_OK);
	EXPECT_STREQ(text, "dial");
	BRect frame;
	EXPECT_EQ(dial.FindRect("_frame", &frame), B_OK);
	EXPECT_EQ(frame, BRect(4, 3, 100, 90));
	int32 mode = 0;
	EXPECT_EQ(dial.FindInt32("_resize_mode", &mode), B_OK);
	// The field is read as a signed int32; casting both sides compares the same bits without
	// mixing signedness.
	EXPECT_EQ((uint32)mode, (uint32)B_FOLLOW_ALL);
	BMessage picture;
	ASSERT_EQ(dial.FindMessage("bitmap", &picture), B_OK);
	const void* data = NULL;
	ssize_t size = 0;
	// The data pointer refers to memory of the picture message, which has to outlive its use.
	ASSERT_EQ(picture.FindData("data", B_RAW_TYPE, &data, &size), B_OK);
	// Building both strings with a length makes a shortened or extended stream fail too.
	EXPECT_EQ(std::string((const char*)data, size), std::string("\x89PNG\r\n\x1a\n", 8));
	// Values under one name keep the order they were added in, so index 0 is "low" and index 1 is
	// "high".
	EXPECT_EQ(dial.FindString("marks", 0, &text), B_OK);
	EXPECT_STREQ(text, "low");
	EXPECT_EQ(dial.FindString("marks", 1, &text), B_OK);
	EXPECT_STREQ(text, "high");
}
