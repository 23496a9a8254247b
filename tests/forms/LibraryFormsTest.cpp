// The library's dialog forms as compiled in: the archives unflattened at load,
// and each base class building its window and binding its members.
#include "forms/DialogTables.h"

#include <AboutBase.h>
#include <ViewFlagsBase.h>
#include <ViewResizeBase.h>
#include <WindowFlagsBase.h>

#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <DataIO.h>
#include <Message.h>
#include <StringView.h>
#include <TranslationUtils.h>

#include "support/RunningApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// Declared outside the anonymous namespace below, so that these name the global objects of the
// compiled-in forms. Inside it they would be separate entities, and the test would not link.
extern BMessage AboutArch;
extern status_t AboutStatus;
extern BMessage WindowFlagsArch;
extern BMessage ViewFlagsArch;
extern BMessage ViewResizeArch;
extern status_t WindowFlagsStatus;
extern status_t ViewFlagsStatus;
extern status_t ViewResizeStatus;

using dialogtables::DialogTable;
using dialogtables::LibraryDialogs;

namespace {

// A member as bound: the view, and the class the member is declared with.
struct Member {
	BView* view;
	// A pointer, because a type_info cannot be copied; the object it points to lasts for the whole
	// program.
	const std::type_info* declared;
};


template<typename View>
Member
Bound(View* member)
{
	// Here typeid takes the type deduced from the pointer, not the object, so the declared class
	// is recorded even when the member is null.
	return {member, &typeid(View)};
}


struct CompiledForm {
	BMessage* archive;
	status_t status;
	// Builds the base class's window, never shown, and lists its members in order.
	std::function<BWindow*(std::vector<Member>*)> build;
};


// The forms must stand in the order of LibraryDialogs(), as the tests pair the two by index. No
// window exists until a build function is called.
std::vector<CompiledForm>
CompiledForms()
{
	return {
		{&WindowFlagsArch, WindowFlagsStatus, [](std::vector<Member>* members) {
			// A plain pointer, since the window is destroyed by its own Quit, which the test
			// calls. The list below must follow the rows of the dialog's table.
			WindowFlagsBase* base = new WindowFlagsBase();
			*members = {Bound(base->cbMovable), Bound(base->cbClosable),
				Bound(base->cbZoomable), Bound(base->cbMinimizable), Bound(base->cbHResizable),
				Bound(base->cbVResiable), Bound(base->cbOutlineResize),
				Bound(base->cbAcceptFirstClick), Bound(base->cbAvoidFront),
				Bound(base->cbAvoidFocus), Bound(base->cbNoWorkspaceActivation),
				Bound(base->cbNotAnchored), Bound(base->cbAsynchronousControls),
				Bound(base->cbQuitOnClose), Bound(base->bOK), Bound(base->bCancel)};
			return base;
		}},
		{&ViewFlagsArch, ViewFlagsStatus, [](std::vector<Member>* members) {
			ViewFlagsBase* base = new ViewFlagsBase();
			*members = {Bound(base->cbWillDraw), Bound(base->cbPulseNeeded),
				Bound(base->cbFrameEvents), Bound(base->cbFullFrame), Bound(base->cbNavigable),
				Bound(base->cbNavigableJump), Bound(base->cbSubpixel), Bound(base->bOK),
				Bound(base->bCancel)};
			return base;
		}},
		{&ViewResizeArch, ViewResizeStatus, [](std::vector<Member>* members) {
			// In this form bCancel comes before bOK and cbAllSides is last, as in its table.
			// Swapping the buttons would compare bOK with the view found as "bCancel" and fail.
			ViewResizeBase* base = new ViewResizeBase();
			*members = {Bound(base->BStringView1), Bound(base->cbLeft), Bound(base->cbRight),
				Bound(base->cbHCenter), Bound(base->cbTop), Bound(base->cbBottom),
				Bound(base->cbVCenter), Bound(base->bCancel), Bound(base->bOK),
				Bound(base->cbAllSides)};
			return base;
		}},
	};
}


// Fields of an archive, or zero when missing.
int32
Int32(const BMessage& archive, const char* name, int32 index = 0)
{
	// A stored 0 and a missing field read the same here. The index picks one of several values
	// under one name, as with the three "_color" entries of the About views.
	int32 value = 0;
	archive.FindInt32(name, index, &value);
	return value;
}


BRect
Frame(const BMessage& archive)
{
	BRect frame;
	archive.FindRect("_frame", &frame);
	return frame;
}


class LibraryForms : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		// A BWindow needs a running application, so one is made before the first test and shared
		// by the suite until TearDownTestSuite.
		sApplication = std::make_unique<testsupport::RunningApplication<>>(
			"application/x-vnd.KZRT-IDE");
	}

	static void TearDownTestSuite() { sApplication.reset(); }

	static inline std::unique_ptr<testsupport::RunningApplication<>> sApplication;
};

}


TEST_F(LibraryForms, ArchivesAreUnflattenedAtLoadUnderTheFormAndBaseNames)
{
	const std::vector<CompiledForm> forms = CompiledForms();
	// Checked before the loop, which uses one index for both lists. A wrong order shows up later,
	// as a mismatch of class names.
	ASSERT_EQ(forms.size(), LibraryDialogs().size());
	for (size_t index = 0; index < forms.size(); index++) {
		dialogtables::ExpectFormArchive(*forms[index].archive, forms[index].status,
			LibraryDialogs()[index].form);
	}
	dialogtables::ExpectFormArchive(AboutArch, AboutStatus, "About");
}


TEST_F(LibraryForms, BaseClassesBuildTheirWindowsAndBindEveryMember)
{
	const std::vector<CompiledForm> forms = CompiledForms();
	ASSERT_EQ(forms.size(), LibraryDialogs().size());
	for (size_t index = 0; index < forms.size(); index++) {
		const DialogTable& dialog = LibraryDialogs()[index];
		SCOPED_TRACE(dialog.form);
		std::vector<Member> members;
		// This thread built the window and holds its lock until Quit deletes it.
		BWindow* window = forms[index].build(&members);
		dialogtables::ExpectDialog(window, dialog);
		ASSERT_EQ(members.size(), dialog.views.size());
		for (size_t row = 0; row < members.size(); row++) {
			SCOPED_TRACE(dialog.views[row].name);
			// Needed before the typeid below, which throws when given a dereferenced null pointer.
			ASSERT_NE(members[row].view, nullptr);
			EXPECT_EQ(members[row].view, window->FindView(dialog.views[row].name));
			// The right side is the object's run-time class, and the match is exact: a member
			// declared as BControl but bound to a BButton fails, although the pointer itself would
			// be valid.
			EXPECT_TRUE(*members[row].declared == typeid(*members[row].view))
				<< "declared " << members[row].declared->name() << ", bound to "
				<< typeid(*members[row].view).name();
		}
		// The views go with the window, so the pointers in members must not be used after this.
		window->Quit();
	}
}


// The About form: the window and its views black on white as the box is laid
// out, the picture a 320 x 240 PNG in the archive of the picture view inside the
// box, the text line a format for the version. Without the PicturePane add-on
// the base class binds every member but the picture.
TEST_F(LibraryForms, AboutFormHoldsTheFramedPictureAndTheTextLine)
{
	const char* text = NULL;
	ASSERT_EQ(AboutArch.FindString("_title", &text), B_OK);
	EXPECT_STREQ(text, "About Vorlane");
	EXPECT_EQ(Frame(AboutArch), BRect(420, 140, 757, 425));
	EXPECT_EQ(Int32(AboutArch, "_flags"), 0x4040);
	EXPECT_EQ(Int32(AboutArch, "_wlook"), B_TITLED_WINDOW_LOOK);
	EXPECT_EQ(Int32(AboutArch, "_wfeel"), B_NORMAL_WINDOW_FEEL);

	BMessage ok;
	BMessage box;
	BMessage picture;
	BMessage line;
	// The archives nest as the views do: the window's "_views" holds button, box and text line at
	// 0 to 2, and the picture is found in the box's own "_views".
	ASSERT_EQ(AboutArch.FindMessage("_views", 0, &ok), B_OK);
	ASSERT_EQ(AboutArch.FindMessage("_views", 1, &box), B_OK);
	ASSERT_EQ(box.FindMessage("_views", 0, &picture), B_OK);
	ASSERT_EQ(AboutArch.FindMessage("_views", 2, &line), B_OK);
	EXPECT_FALSE(AboutArch.HasMessage("_views", 3));
	const struct {
		BMessage* archive;
		const char* name;
		const char* className;
		BRect frame;
	} views[] = {
		{&ok, "bOK", "BButton", BRect(255, 256, 330, 280)},
		{&box, "box", "BBox", BRect(4, 4, 333, 252)},
		{&picture, "picture", "PicturePane", BRect(4, 3, 325, 243)},
		{&line, "messageText", "BStringView", BRect(6, 257, 247, 269)},
	};
	for (const auto& view : views) {
		SCOPED_TRACE(view.name);
		// The same pointer is reused for each string, so every lookup asserts success before its
		// text is compared.
		ASSERT_EQ(view.archive->FindString("_name", &text), B_OK);
		EXPECT_STREQ(text, view.name);
		ASSERT_EQ(view.archive->FindString("class", &text), B_OK);
		EXPECT_STREQ(text, view.className);
		EXPECT_EQ(Frame(*view.archive), view.frame);
		// The archive stores signed values. The cast keeps the bits, so a stored -1 compares equal
		// to 0xFFFFFFFF.
		EXPECT_EQ((uint32)Int32(*view.archive, "_flags"), 0x22000000u);
		EXPECT_EQ((uint32)Int32(*view.archive, "_color", 0), 0x000000FFu) << "high";
		EXPECT_EQ((uint32)Int32(*view.archive, "_color", 1), 0xFFFFFFFFu) << "low";
		EXPECT_EQ((uint32)Int32(*view.archive, "_color", 2), 0xFFFFFFFFu) << "view";
	}
	ASSERT_EQ(ok.FindString("_label", &text), B_OK);
	EXPECT_STREQ(text, "OK");
	ASSERT_EQ(box.FindString("_fname", 1, &text), B_OK);
	EXPECT_STREQ(text, "Bold");
	float size = 0;
	EXPECT_EQ(box.FindFloat("_fflt", 0, &size), B_OK);
	EXPECT_EQ(size, 12.0f);
	EXPECT_FALSE(box.HasString("_label"));
	ASSERT_EQ(line.FindString("_text", &text), B_OK);
	// Searching backwards from position 0 can match only at the start, so this tests the prefix
	// and leaves the rest of the text open.
	EXPECT_EQ(std::string(text).rfind("Vorlane %s", 0), 0u) << text;

	BMessage bitmap;
	ASSERT_EQ(picture.FindMessage("bitmap", &bitmap), B_OK);
	const void* data = NULL;
	ssize_t length = 0;
	ASSERT_EQ(bitmap.FindData("data", B_RAW_TYPE, &data, &length), B_OK);
	// Reads the archive's bytes in place, so the bitmap message must outlive this stream.
	BMemoryIO png(data, length);
	std::unique_ptr<BBitmap> shown(BTranslationUtils::GetBitmap(&png));
	ASSERT_NE(shown, nullptr);
	// Bounds include both edges: 0 to 319 is 320 columns, and 0 to 239 is 240 rows.
	EXPECT_EQ(shown->Bounds(), BRect(0, 0, 319, 239));

	// This thread built the window and holds its lock until Quit deletes it.
	AboutBase* base = new AboutBase();
	// These comparisons would also hold if member and lookup were both null, so the null checks
	// after them are needed to prove the binding.
	EXPECT_EQ(base->bOK, base->FindView("bOK"));
	EXPECT_EQ(base->box, base->FindView("box"));
	EXPECT_EQ(base->messageText, base->FindView("messageText"));
	EXPECT_NE(base->bOK, nullptr);
	EXPECT_NE(base->box, nullptr);
	EXPECT_NE(base->messageText, nullptr);
	EXPECT_EQ(base->picture, nullptr);
	base->Quit();
}
