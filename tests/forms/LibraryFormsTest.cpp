// The library's dialog forms as compiled in: the archives unflattened at load,
// and each base class building its window and binding its members.
#include "forms/DialogTables.h"

#include <ViewFlagsBase.h>
#include <ViewResizeBase.h>
#include <WindowFlagsBase.h>

#include <Message.h>

#include "support/RunningApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <vector>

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
	const std::type_info* declared;
};


template<typename View>
Member
Bound(View* member)
{
	return {member, &typeid(View)};
}


struct CompiledForm {
	BMessage* archive;
	status_t status;
	// Builds the base class's window, never shown, and lists its members in order.
	std::function<BWindow*(std::vector<Member>*)> build;
};


std::vector<CompiledForm>
CompiledForms()
{
	return {
		{&WindowFlagsArch, WindowFlagsStatus, [](std::vector<Member>* members) {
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
			ViewResizeBase* base = new ViewResizeBase();
			*members = {Bound(base->BStringView1), Bound(base->cbLeft), Bound(base->cbRight),
				Bound(base->cbHCenter), Bound(base->cbTop), Bound(base->cbBottom),
				Bound(base->cbVCenter), Bound(base->bCancel), Bound(base->bOK),
				Bound(base->cbAllSides)};
			return base;
		}},
	};
}


class LibraryForms : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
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
	ASSERT_EQ(forms.size(), LibraryDialogs().size());
	for (size_t index = 0; index < forms.size(); index++) {
		const DialogTable& dialog = LibraryDialogs()[index];
		SCOPED_TRACE(dialog.form);
		EXPECT_EQ(forms[index].status, B_OK);
		const char* className = NULL;
		ASSERT_EQ(forms[index].archive->FindString("class", 0, &className), B_OK);
		EXPECT_STREQ(className, dialog.form);
		ASSERT_EQ(forms[index].archive->FindString("class", 1, &className), B_OK);
		EXPECT_EQ(std::string(className), std::string(dialog.form) + "Base");
	}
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
			ASSERT_NE(members[row].view, nullptr);
			EXPECT_EQ(members[row].view, window->FindView(dialog.views[row].name));
			EXPECT_TRUE(*members[row].declared == typeid(*members[row].view))
				<< "declared " << members[row].declared->name() << ", bound to "
				<< typeid(*members[row].view).name();
		}
		window->Quit();
	}
}
