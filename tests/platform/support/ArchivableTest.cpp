/*
 * Checks how archived objects find their way back to a class: Archive writes class names,
 * instantiate_object looks for an Instantiate function by those names, and validate_instantiation
 * lets that function refuse a foreign archive. The classes come from two places, the test
 * executable itself and an add-on module that the later tests load and unload. Those tests also
 * cover the image calls underneath, load_add_on, get_image_symbol and unload_add_on. Failures are
 * reported through errno or a status, so the tests clear errno before calls whose errno they
 * check.
 */
#include <Archivable.h>
#include <ClassInfo.h>
#include <Message.h>
#include <image.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Classes of the test executable itself, found through its exported symbols.
class ExeWidget : public BArchivable {
public:
	ExeWidget() = default;
	ExeWidget(BMessage* from) : BArchivable(from) {}
	static BArchivable* Instantiate(BMessage* from);
};


BArchivable*
ExeWidget::Instantiate(BMessage* from)
{
	// The name is checked before anything is built, so an archive of another class gives NULL and
	// no object. A failed check also sets errno to B_BAD_VALUE.
	if (!validate_instantiation(from, "ExeWidget"))
		return NULL;
	return new ExeWidget(from);
}


// Adds nothing of its own, so just the dynamic type can make Archive write a name other than
// ExeWidget.
class DerivedWidget : public ExeWidget {
};


namespace controls {

class Knob : public BArchivable {
};

// A template, to see how the argument is spelled in a class name: Gauge<int> must come out as
// "controls::Gauge<int>".
template<typename Value>
class Gauge : public BArchivable {
};

}


namespace {

// Builds an archive by hand with the given names in order. The order matters, because
// instantiation tries the first name before the next.
BMessage
ArchiveOf(std::initializer_list<const char*> classNames)
{
	BMessage archive;
	for (const char* name : classNames)
		archive.AddString("class", name);
	return archive;
}


std::vector<std::string>
ClassNames(const BMessage& archive)
{
	std::vector<std::string> names;
	const char* name;
	// FindString fails at the first index past the last name, which ends the loop; an archive
	// without names gives an empty vector.
	for (int32 i = 0; archive.FindString("class", i, &name) == B_OK; i++)
		names.push_back(name);
	return names;
}

}


TEST(ArchivableTest, ArchiveNamesTheMostDerivedClassOnly)
{
	BMessage archive;
	DerivedWidget widget;
	ASSERT_EQ(widget.Archive(&archive), B_OK);
	EXPECT_EQ(ClassNames(archive), std::vector<std::string>{"DerivedWidget"});
	EXPECT_EQ(widget.Archive(NULL), B_BAD_VALUE);
}


// One spelling for code and archives: the qualified name as C++ writes it.
TEST(ArchivableTest, ClassNamesAreQualifiedAsArchivesWriteThem)
{
	DerivedWidget widget;
	controls::Knob knob;
	controls::Gauge<int> gauge;
	const BArchivable* asBase = &knob;
	EXPECT_STREQ(class_name(&widget), "DerivedWidget");
	EXPECT_STREQ(class_name(asBase), "controls::Knob");
	EXPECT_STREQ(class_name(&gauge), "controls::Gauge<int>");
	// EXPECT_EQ on two char pointers compares the addresses and not the text, so this holds only
	// if both calls return the same stored string.
	EXPECT_EQ(class_name(&knob), class_name(asBase)) << "made once, kept";

	BMessage archive;
	ASSERT_EQ(knob.Archive(&archive), B_OK);
	EXPECT_EQ(ClassNames(archive), std::vector<std::string>{"controls::Knob"});
}


TEST(ArchivableTest, InstantiatesAClassOfTheExecutable)
{
	BMessage archive;
	ASSERT_EQ(ExeWidget().Archive(&archive), B_OK);
	// Starts at 0, so the B_BAD_IMAGE_ID below must have been written by the call. A class of the
	// executable belongs to no add-on and therefore has no image id to report.
	int32 id = 0;
	std::unique_ptr<BArchivable> object(instantiate_object(&archive, &id));
	EXPECT_NE(dynamic_cast<ExeWidget*>(object.get()), nullptr);
	EXPECT_EQ(id, B_BAD_IMAGE_ID);
	EXPECT_EQ(find_instantiation_func("ExeWidget"), &ExeWidget::Instantiate);
	EXPECT_EQ(find_instantiation_func(&archive), &ExeWidget::Instantiate);
}


TEST(ArchivableTest, FallsBackToTheNextClassName)
{
	BMessage archive = ArchiveOf({"FormThatWasNeverCompiled", "ExeWidget"});
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	EXPECT_NE(dynamic_cast<ExeWidget*>(object.get()), nullptr);
	EXPECT_EQ(find_instantiation_func(&archive), &ExeWidget::Instantiate);
}


TEST(ArchivableTest, UnknownOrMissingClassesGiveNoObject)
{
	BMessage unknown = ArchiveOf({"NoSuchWidget", "NorThisOne"});
	errno = 0;
	EXPECT_EQ(instantiate_object(&unknown), nullptr);
	EXPECT_EQ(errno, B_NAME_NOT_FOUND);
	EXPECT_EQ(find_instantiation_func(&unknown), nullptr);

	BMessage classless;
	// The class name sits in the wrong field, so the archive counts as having no class. That gives
	// B_BAD_VALUE, while names that were present but unknown gave B_NAME_NOT_FOUND.
	classless.AddString("_name", "ExeWidget");
	errno = 0;
	EXPECT_EQ(instantiate_object(&classless), nullptr);
	EXPECT_EQ(errno, B_BAD_VALUE);

	BMessage wrongType;
	wrongType.AddInt32("class", 7);
	EXPECT_EQ(instantiate_object(&wrongType), nullptr);

	errno = 0;
	int32 id = 0;
	EXPECT_EQ(instantiate_object(NULL, &id), nullptr);
	EXPECT_EQ(errno, B_BAD_VALUE);
	EXPECT_EQ(id, B_BAD_IMAGE_ID);
	EXPECT_EQ(find_instantiation_func((BMessage*)NULL), nullptr);
}


TEST(ArchivableTest, RefusesClassNamesThatAreNotIdentifiers)
{
	const std::string tooLong(300, 'W');
	// Near misses of a name that does exist: stray spaces, punctuation, a leading qualifier, a
	// leading digit, a line break and bytes outside ASCII. An empty name and one of 300 characters
	// mark the ends of the length range.
	const char* names[] = {"", " ExeWidget", "ExeWidget ", "Exe-Widget", "ExeWidget()",
		"::ExeWidget", "ExeWidget::Instantiate", "9ExeWidget", "ExeWidget\n", "Exe\xC3\xA9Widget",
		tooLong.c_str()};
	for (const char* name : names) {
		EXPECT_EQ(find_instantiation_func(name), nullptr) << name;
		// The same name is tried through an archive too, as that is the way in for names read from
		// stored data.
		BMessage archive = ArchiveOf({name});
		EXPECT_EQ(instantiate_object(&archive), nullptr) << name;
	}
	EXPECT_EQ(find_instantiation_func((const char*)NULL), nullptr);

	// The same bytes as a plain identifier are found, so the refusals above are the
	// name check's doing.
	EXPECT_NE(find_instantiation_func("ExeWidget"), nullptr);
}


TEST(ArchivableTest, ValidateInstantiationLooksAtEveryClassName)
{
	BMessage archive = ArchiveOf({"MyForm", "MyFormBase", "BWindow"});
	EXPECT_TRUE(validate_instantiation(&archive, "MyForm"));
	EXPECT_TRUE(validate_instantiation(&archive, "BWindow"));

	// "MyFormBas" is the start of a name in the archive, so a comparison by prefix would wrongly
	// accept it.
	const struct {
		BMessage* archive;
		const char* className;
	} mismatches[] = {
		{&archive, "BView"},
		{&archive, "MyFormBas"},
		{&archive, NULL},
		{NULL, "MyForm"},
	};
	for (const auto& mismatch : mismatches) {
		// A successful call need not reset errno, so without this a value from the round before
		// could satisfy the check.
		errno = 0;
		EXPECT_FALSE(validate_instantiation(mismatch.archive, mismatch.className));
		EXPECT_EQ(errno, B_BAD_VALUE);
	}

	// An Instantiate that validates refuses an archive of another class.
	BMessage other = ArchiveOf({"BView"});
	EXPECT_EQ(ExeWidget::Instantiate(&other), nullptr);
}


class AddOnTest : public testing::Test {
protected:
	void SetUp() override
	{
		// Loads the module anew for each test. If that fails, the assertion keeps the body from
		// running, but TearDown still runs, which is why it tests fImage first.
		fImage = load_add_on(TEST_ADDON_PATH);
		ASSERT_GT(fImage, 0) << TEST_ADDON_PATH;
	}

	void TearDown() override
	{
		if (fImage > 0) {
			EXPECT_EQ(unload_add_on(fImage), B_OK);
		}
	}

	// Holds an error until a load succeeds, so TearDown has nothing to unload before that.
	image_id fImage = B_ERROR;
};


TEST_F(AddOnTest, InstantiatesAClassOfTheModule)
{
	BMessage archive = ArchiveOf({"UnknownHere", "AddOnWidget"});
	int32 id = 0;
	// The object's code lives in the module. It is destroyed when the body ends, before TearDown
	// unloads that module.
	std::unique_ptr<BArchivable> object(instantiate_object(&archive, &id));
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(id, fImage);

	BMessage rearchived;
	ASSERT_EQ(object->Archive(&rearchived), B_OK);
	EXPECT_EQ(ClassNames(rearchived), std::vector<std::string>{"AddOnWidget"});
}


TEST_F(AddOnTest, ImageSymbolsAreTheModulesOwnOfTheRightType)
{
	void* value = NULL;
	ASSERT_EQ(get_image_symbol(fImage, "support_test_addon_value", B_SYMBOL_TYPE_DATA, &value), B_OK);
	// Its static initialiser ran when it was loaded.
	EXPECT_EQ(*static_cast<int*>(value), 42);

	void* function = NULL;
	// The symbol arrives as a plain pointer and has to be cast to its real signature before the
	// call.
	ASSERT_EQ(get_image_symbol(fImage, "support_test_addon_function", B_SYMBOL_TYPE_TEXT, &function),
		B_OK);
	EXPECT_EQ(reinterpret_cast<int (*)()>(function)(), 7);
	EXPECT_EQ(get_image_symbol(fImage, "support_test_addon_function", B_SYMBOL_TYPE_ANY, &function),
		B_OK);

	// Shared by the failing lookups below. It is checked once after them, so a failure that stored
	// an address would show there.
	void* location = NULL;
	EXPECT_EQ(get_image_symbol(fImage, "support_test_addon_value", B_SYMBOL_TYPE_TEXT, &location),
		B_MISSING_SYMBOL);
	EXPECT_EQ(get_image_symbol(fImage, "support_test_addon_function", B_SYMBOL_TYPE_DATA, &location),
		B_MISSING_SYMBOL);
	EXPECT_EQ(get_image_symbol(fImage, "no_such_symbol", B_SYMBOL_TYPE_ANY, &location),
		B_MISSING_SYMBOL);
	// Found through the module's dependencies, but not in the module itself.
	EXPECT_EQ(get_image_symbol(fImage, "malloc", B_SYMBOL_TYPE_ANY, &location), B_MISSING_SYMBOL);
	EXPECT_EQ(location, nullptr);
	EXPECT_EQ(get_image_symbol(fImage, NULL, B_SYMBOL_TYPE_ANY, &location), B_BAD_VALUE);
}


TEST_F(AddOnTest, UnloadedImagesAreForgotten)
{
	// Loading the same file again gives an id of its own, and each id is unloaded separately. Once
	// given back, an id is unknown both to unload_add_on and to get_image_symbol.
	const image_id second = load_add_on(TEST_ADDON_PATH);
	ASSERT_GT(second, 0);
	EXPECT_NE(second, fImage);
	EXPECT_EQ(unload_add_on(second), B_OK);
	EXPECT_EQ(unload_add_on(second), B_BAD_IMAGE_ID);
	void* location = NULL;
	EXPECT_EQ(get_image_symbol(second, "support_test_addon_value", B_SYMBOL_TYPE_ANY, &location),
		B_BAD_IMAGE_ID);
	// The first load still holds the module.
	EXPECT_EQ(get_image_symbol(fImage, "support_test_addon_value", B_SYMBOL_TYPE_ANY, &location), B_OK);
}


TEST(LoadAddOnTest, ReportsWhyAModuleDidNotLoad)
{
	EXPECT_EQ(load_add_on(NULL), B_BAD_VALUE);
	EXPECT_EQ(load_add_on(""), B_BAD_VALUE);
	EXPECT_EQ(load_add_on("/nonexistent/addon.so"), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(load_add_on("no-such-addon-in-this-directory.so"), B_ENTRY_NOT_FOUND);

	const std::string text = testing::TempDir() + "/support_test_not_a_module.so";
	// The temporary stream is closed at the end of this statement, so the text is in the file
	// before load_add_on opens it.
	std::ofstream(text) << "not a module\n";
	EXPECT_EQ(load_add_on(text.c_str()), B_NOT_AN_EXECUTABLE);
	std::remove(text.c_str());

	EXPECT_EQ(unload_add_on(12345678), B_BAD_IMAGE_ID);
}


// What a class name gave is kept, but a name that was not found is found once its
// add-on is loaded, and no longer names that add-on's image once it is unloaded.
TEST(AddOnLookupTest, ClassesFollowTheAddOnsLoaded)
{
	BMessage archive = ArchiveOf({"AddOnWidget"});
	errno = 0;
	// This failed lookup must not be remembered, or the class would stay unknown after the load
	// below.
	EXPECT_EQ(instantiate_object(&archive), nullptr);
	EXPECT_EQ(errno, B_NAME_NOT_FOUND);
	EXPECT_EQ(find_instantiation_func("AddOnWidget"), nullptr);

	const image_id image = load_add_on(TEST_ADDON_PATH);
	ASSERT_GT(image, 0) << TEST_ADDON_PATH;
	// The second round asks for a name that has already been found once and must report the same
	// image.
	for (int again = 0; again < 2; again++) {
		int32 id = 0;
		// Destroyed at the end of each round, so no object of the module is left when it is
		// unloaded.
		std::unique_ptr<BArchivable> object(instantiate_object(&archive, &id));
		EXPECT_NE(object, nullptr);
		EXPECT_EQ(id, image);
	}
	EXPECT_NE(find_instantiation_func("AddOnWidget"), nullptr);

	ASSERT_EQ(unload_add_on(image), B_OK);
	// The dynamic linker may keep the module mapped; it is no add-on image then.
	int32 id = 0;
	// Whether an object comes back depends on the module still being mapped, so only the id is
	// checked; the pointer frees the object if there is one.
	std::unique_ptr<BArchivable> object(instantiate_object(&archive, &id));
	EXPECT_EQ(id, B_BAD_IMAGE_ID);
}
