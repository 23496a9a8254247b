// The component records: what a component file gives, the list searched by class
// name, and the default catalogue's files.
#include <Catalogue.h>
#include <Component.h>
#include <Globals.h>
#include <INIFile.h>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Button.h>
#include <CheckBox.h>
#include <ClassInfo.h>
#include <ColorControl.h>
#include <Message.h>
#include <View.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace ns {

// The class sits outside the unnamed namespace below so that its run-time name is plainly
// "ns::Knob". The view's own name, "knob", plays no part in the search by class.
class Knob : public BView {
public:
	Knob() : BView(BRect(0, 0, 10, 10), "knob", B_FOLLOW_NONE, 0) {}
};

}

namespace {

// Falls back to the current directory when the variable is unset. That "." still names the same
// folder after the catalogue test has changed into SourceDir().
fs::path
SourceDir()
{
	const char* source = getenv("VORLANE_SOURCE_DIR");
	return source != nullptr ? fs::path(source) : fs::path(".");
}


// Gives a test its own scratch folder, made before the body and removed with its contents
// afterwards. The process id and the test's name form the folder's name, so parallel runs don't
// write over one another's files.
class ComponentFiles : public ::testing::Test {
protected:
	void SetUp() override
	{
		fDirectory = fs::temp_directory_path()
			/ ("vorlane-component-" + std::to_string(getpid()) + "-"
				+ ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::create_directories(fDirectory);
	}

	void TearDown() override { fs::remove_all(fDirectory); }

	// The stream is a temporary, so the text is flushed and the file closed before the path is
	// returned and a Component opens it. Writing the same name again replaces the earlier text.
	std::string Write(const std::string& name, const std::string& text)
	{
		fs::path path = fDirectory / name;
		std::ofstream(path) << text;
		return path.string();
	}

	fs::path fDirectory;
};


// A printf format whose single %s takes the glyph's path. A literal percent sign added here would
// have to be doubled.
const char kButtonFile[] =
	"[Image]\n"
	"toolbar=\"%s\"\n"
	"[Class]\n"
	"class=\"BButton\"\n"
	"_frame=(0,0)-(74,23)\n"
	"_label=\"Go\"\n"
	"[Include]\n"
	"header=\"<Button.h>\"\n";


std::string
ButtonFile(const std::string& image)
{
	// Text beyond 1023 bytes is cut from the end, so a very long image path would cost the
	// [Include] section first.
	char text[1024];
	snprintf(text, sizeof(text), kButtonFile, image.c_str());
	return text;
}

}


TEST_F(ComponentFiles, ReadsImageClassAndInclude)
{
	const std::string image = (SourceDir() / "components/images/button.png").string();
	Component component(Write("Button.ini", ButtonFile(image)).c_str());

	ASSERT_NE(component.GetImage(), nullptr);
	// BRect edges are inclusive: 0 to 21 is 22 pixels each way.
	EXPECT_EQ(component.GetImage()->Bounds(), BRect(0, 0, 21, 21));
	ASSERT_NE(component.GetMessage(), nullptr);
	EXPECT_STREQ(component.GetMessage()->GetString("class"), "BButton");
	EXPECT_STREQ(component.GetIncludeFile(), "<Button.h>");
	EXPECT_FALSE(component.IsWritten());

	// The new object belongs to the caller. The button never joins a window, so the unique_ptr may
	// delete it.
	std::unique_ptr<BArchivable> object(component.NewInstance());
	BButton* button = dynamic_cast<BButton*>(object.get());
	ASSERT_NE(button, nullptr);
	EXPECT_STREQ(button->Label(), "Go");
	EXPECT_EQ(button->Frame(), BRect(0, 0, 74, 23));

	// What a code generator reads: all but the picture.
	Component unpictured(Write("Button.ini", ButtonFile(image)).c_str(), kNoPicture);
	EXPECT_EQ(unpictured.GetImage(), nullptr);
	EXPECT_STREQ(unpictured.GetMessage()->GetString("class"), "BButton");
	EXPECT_STREQ(unpictured.GetIncludeFile(), "<Button.h>");
}


TEST_F(ComponentFiles, MissingPartsGiveNothing)
{
	// The parts are read independently: in the second case the picture can't be loaded, yet the
	// class is still there. The third has an [Include] section, but its key is "file" and not
	// "header", so no include file is found.
	struct Case {
		const char* text;
		bool hasClass;
	} cases[] = {
		{"", false},
		{"[Image]\ntoolbar=\"no/such/picture.png\"\n[Class]\nclass=\"BButton\"\n", true},
		{"[Include]\nfile=\"<Button.h>\"\n", false},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.text);
		Component component(Write("Part.ini", test.text).c_str());
		EXPECT_EQ(component.GetImage(), nullptr);
		EXPECT_EQ(component.GetMessage() != nullptr, test.hasClass);
		EXPECT_EQ(component.GetIncludeFile(), nullptr);
	}

	// A path that can't be opened still makes a usable record: its getters give null, and so does
	// NewInstance, having no class to build from.
	Component unreadable((fDirectory / "missing.ini").c_str());
	EXPECT_EQ(unreadable.GetImage(), nullptr);
	EXPECT_EQ(unreadable.GetMessage(), nullptr);
	EXPECT_EQ(unreadable.GetIncludeFile(), nullptr);
	EXPECT_EQ(unreadable.NewInstance(), nullptr);
}


TEST_F(ComponentFiles, FindComponentTakesTheNewestOfTheObjectsClass)
{
	// Components are never freed: the list keeps them for the process.
	Component* older = new Component(Write("Old.ini", "[Class]\nclass=\"BButton\"\n").c_str());
	Component* other = new Component(Write("Box.ini", "[Class]\nclass=\"BCheckBox\"\n").c_str());
	Component* newer = new Component(Write("New.ini", "[Class]\nclass=\"BButton\"\n").c_str());
	Component* classless = new Component(Write("None.ini", "[Image]\n").c_str());
	// New components go in at the head, so the list runs backwards from the last one made. What
	// follows the oldest is left unchecked, because earlier tests in the same process may have
	// added records.
	EXPECT_EQ(Component::GetHead(), classless);
	EXPECT_EQ(classless->GetNext(), newer);
	EXPECT_EQ(newer->GetNext(), other);
	EXPECT_EQ(other->GetNext(), older);

	BButton button(BRect(0, 0, 10, 10), "b", "b", NULL);
	BCheckBox checkBox(BRect(0, 0, 10, 10), "c", "c", NULL);
	BView view(BRect(0, 0, 10, 10), "v", B_FOLLOW_NONE, 0);
	// Both "Old.ini" and "New.ini" name BButton; the search starts at the head and meets the newer
	// one first.
	EXPECT_EQ(Component::FindComponent(&button), newer);
	EXPECT_EQ(Component::FindComponent(&checkBox), other);
	// The match is on the exact class, so components for classes derived from BView don't count.
	// This needs no component for "BView" itself to be made earlier in the process.
	EXPECT_EQ(Component::FindComponent(&view), nullptr);
	// The cast picks the overload that takes an object, as there is another that takes a class
	// name.
	EXPECT_EQ(Component::FindComponent(static_cast<BArchivable*>(nullptr)), nullptr);
}


// A class inside a namespace is found by its qualified name, as its archive and
// the catalogue spell it.
TEST_F(ComponentFiles, FindComponentKnowsClassesInNamespaces)
{
	Component* knobs = new Component(Write("Knob.ini", "[Class]\nclass=\"ns::Knob\"\n").c_str());
	ns::Knob knob;
	EXPECT_EQ(Component::FindComponent(&knob), knobs);
	EXPECT_EQ(Component::FindComponent("ns::Knob"), knobs);
	EXPECT_EQ(Component::FindComponent("Knob"), nullptr);
}


TEST_F(ComponentFiles, ClearWrittenFlagsClearsEveryComponent)
{
	// Even an empty file gives a record that is in the list, which is all the flag needs.
	Component* first = new Component(Write("A.ini", "").c_str());
	Component* second = new Component(Write("B.ini", "").c_str());
	first->SetWritten(true);
	second->SetWritten(true);
	EXPECT_TRUE(first->IsWritten());

	Component::ClearWrittenFlags();
	EXPECT_FALSE(first->IsWritten());
	EXPECT_FALSE(second->IsWritten());
}


// Every file of the shipped catalogue has its glyph, its header, and a class
// section that builds an object of its class; the add-ons' components only
// build once their add-on is loaded.
TEST(DefaultCatalogue, EveryComponentIsComplete)
{
	// The catalogue calls below are given no directory, so app_home is pointed at the source tree
	// before the first of them.
	snprintf(app_home, sizeof(app_home), "%s", SourceDir().c_str());
	const std::vector<CatalogueSection> sections = ReadCatalogue();
	ASSERT_FALSE(sections.empty());

	// Kept to go back to after the loop, since the next test may build its paths from a relative
	// SourceDir().
	const fs::path current = fs::current_path();
	// Glyph paths are relative to the data directory.
	fs::current_path(SourceDir());
	int count = 0;
	for (const CatalogueSection& section : sections) {
		for (const auto& [key, tip] : section.components) {
			SCOPED_TRACE(key);
			EXPECT_FALSE(tip.empty());
			Component* component = new Component(CatalogueFilePath(key.c_str()).c_str());
			// Counted before the add-on check below, so the add-ons' components are part of the
			// total.
			count++;

			ASSERT_NE(component->GetImage(), nullptr);
			EXPECT_EQ(component->GetImage()->Bounds(), BRect(0, 0, 21, 21));
			ASSERT_NE(component->GetIncludeFile(), nullptr);
			ASSERT_NE(component->GetMessage(), nullptr);
			const char* className = component->GetMessage()->GetString("class");
			ASSERT_NE(className, nullptr);

			std::unique_ptr<BArchivable> object(component->NewInstance());
			// Without its add-on the object may be null, so the checks for this component end
			// here, after its glyph, header and class name.
			if (section.name == "Add-ons")
				continue;
			ASSERT_NE(object, nullptr);
			EXPECT_STREQ(class_name(object.get()), className);
			// The header is the class name without its leading B: "BButton" + 1 gives "Button",
			// hence "<Button.h>".
			EXPECT_EQ(component->GetIncludeFile(), "<" + std::string(className + 1) + ".h>");
		}
	}
	fs::current_path(current);
	// The total over all sections; it changes whenever a component is added to the catalogue or
	// taken out.
	EXPECT_EQ(count, 11);
}


// The slider comes from a real archive written in hexadecimal, the colour control
// from key lines; both must carry the control's own fields.
TEST(DefaultCatalogue, SliderAndColorControlCarryTheirFields)
{
	const fs::path directory = SourceDir() / "components";
	std::ifstream sliderText(directory / "Slider.ini");
	std::string text((std::istreambuf_iterator<char>(sliderText)),
		std::istreambuf_iterator<char>());
	// Checks the raw text for the starred heading, on a line of its own. INIFile finds the same
	// section under plain "Class".
	EXPECT_NE(text.find("\n[Class*]\n"), std::string::npos);

	INIFile slider((directory / "Slider.ini").c_str());
	Section* sliderClass = slider.FindSection("Class");
	ASSERT_NE(sliderClass, nullptr);
	EXPECT_STREQ(sliderClass->GetString("class"), "BSlider");
	EXPECT_STREQ(sliderClass->GetString("_label"), "Slider");
	// The fallback differs from the expected value, here -1 against 0, so a missing field fails
	// instead of passing as its default. The checks below choose theirs the same way.
	EXPECT_EQ(sliderClass->GetInt32("_min", -1), 0);
	EXPECT_EQ(sliderClass->GetInt32("_max", -1), 100);
	EXPECT_GT(sliderClass->GetInt32("_hashcount", 0), 0);
	EXPECT_GT(sliderClass->GetInt32("_incrementvalue", 0), 1);

	INIFile color((directory / "ColorControl.ini").c_str());
	Section* colorClass = color.FindSection("Class");
	ASSERT_NE(colorClass, nullptr);
	EXPECT_STREQ(colorClass->GetString("class"), "BColorControl");
	EXPECT_EQ(colorClass->GetInt32("_layout", 0), int32(B_CELLS_32x8));
	EXPECT_EQ(colorClass->GetFloat("_csize", 0), 6.0f);
}
