// The property enumerators: what the library's view enumerator adds, and in
// which order it and an add-on's enumerator see the archive.
#include <PropertyEnumerator.h>

#include <Message.h>
#include <View.h>
#include <Window.h>

#include "support/FieldNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The one view the add-on's enumerator answers for.
BView* const sHintedView = new BView(BRect(0, 0, 10, 10), "hinted", B_FOLLOW_NONE, 0);

// As an add-on's enumerator, constructed after the library's.
class HintEnumerator : public PropertyEnumerator {
public:
	// Matches by address alone, so the view that the second test makes gets no Hint and its field
	// names can be compared before and after.
	bool CanHandle(BArchivable* target) override { return target == sHintedView; }

	void EnumerateProperties(BArchivable*, BMessage* archive) override
	{
		archive->AddString("Hint", "");
	}
};

// Nothing calls this object by name: constructing it is enough for Scan to ask it.
[[maybe_unused]] PropertyEnumerator* const sHints = new HintEnumerator;

}


TEST(PropertyEnumerators, AViewGetsAResizeModeAfterTheAddOnsFields)
{
	EXPECT_NE(viewPropertyEnumerator, nullptr);
	// Built by hand without a resize mode, so the one found after Scan must have been added by it.
	BMessage archive;
	archive.AddString("class", "BView");
	archive.AddRect("_frame", BRect(0, 0, 10, 10));
	PropertyEnumerator::Scan(sHintedView, &archive);
	// Hint standing before _resize_mode shows that the enumerator constructed later ran first.
	EXPECT_EQ(testsupport::FieldNames(archive),
		(std::vector<std::string>{"class", "_frame", "Hint", "_resize_mode"}));
	// The fallback of -1 tells a missing field from a stored 0.
	EXPECT_EQ(archive.GetInt32("_resize_mode", -1), 0);
}


TEST(PropertyEnumerators, AResizeModeThereStaysAndWindowsAndNothingGetNone)
{
	BView view(BRect(0, 0, 10, 10), "view", B_FOLLOW_ALL_SIDES, 0);
	BMessage archive;
	ASSERT_EQ(view.Archive(&archive, false), B_OK);
	const std::vector<std::string> archived = testsupport::FieldNames(archive);
	PropertyEnumerator::Scan(&view, &archive);
	EXPECT_EQ(testsupport::FieldNames(archive), archived);
	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(archive.GetInfo("_resize_mode", &type, &count), B_OK);
	// Adding to a name already there would append a second item, which a list of names need not
	// reveal, so the items are counted too.
	EXPECT_EQ(count, 1);
	EXPECT_EQ(archive.GetInt32("_resize_mode", 0), static_cast<int32>(B_FOLLOW_ALL_SIDES));

	BWindow* window = new BWindow(BRect(10, 10, 100, 100), "Form", B_TITLED_WINDOW, 0);
	EXPECT_FALSE(viewPropertyEnumerator->CanHandle(window));
	EXPECT_FALSE(viewPropertyEnumerator->CanHandle(NULL));
	// Starts empty, so a single field added for a window would show.
	BMessage windowArchive;
	PropertyEnumerator::Scan(window, &windowArchive);
	EXPECT_TRUE(windowArchive.IsEmpty());
	window->Quit();
}
