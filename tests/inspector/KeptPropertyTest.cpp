// A dialog's copy of a row's property: it outlives the row and its field name,
// and reaches the inspected object only while that very object is still in its
// window, never a view made since at its address.
#include <CProperty.h>
#include <KeptProperty.h>

#include <Autolock.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <VirtualInput.h>

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

namespace input = vorlane::testing;

namespace {

class KeptPropertyTest : public testing::Test {
protected:
	void SetUp() override
	{
		window = new BWindow(BRect(100, 100, 299, 199), "Form", B_TITLED_WINDOW, 0);
		window->Show();
		ASSERT_TRUE(input::WaitIdle());
	}

	void TearDown() override
	{
		if (window != nullptr && window->Lock())
			window->Quit();
		input::WaitIdle();
	}

	BView* AddView(BView* view)
	{
		BAutolock lock(window);
		window->AddChild(view);
		return view;
	}

	// A copy of a row's property of the view, made while the row's name exists.
	std::unique_ptr<KeptProperty> Keep(BArchivable* target)
	{
		std::string rowName = "_color";
		CProperty row(window, target, rowName.data(), 2, B_INT32_TYPE);
		auto kept = std::make_unique<KeptProperty>(&row);
		// The inspector's archive copy, which the name pointed into, goes.
		memset(rowName.data(), 'x', rowName.size());
		return kept;
	}

	BWindow* window = nullptr;
};

}


TEST_F(KeptPropertyTest, KeepsTheRowsPropertyAndLocksTheObjectsWindow)
{
	BView* view = AddView(new BView(BRect(0, 0, 20, 20), "view", B_FOLLOW_NONE, B_WILL_DRAW));
	std::unique_ptr<KeptProperty> kept = Keep(view);
	CProperty* property = kept->Property();
	EXPECT_STREQ(property->Name(), "_color");
	EXPECT_EQ(property->Index(), 2);
	EXPECT_EQ(property->Type(), B_INT32_TYPE);
	EXPECT_EQ(property->Looper(), window);
	EXPECT_EQ(property->Handler(), view);

	ASSERT_TRUE(kept->LockTarget());
	EXPECT_TRUE(window->IsLocked());
	EXPECT_EQ(kept->Target(), view);
	kept->UnlockTarget();
	EXPECT_FALSE(window->IsLocked());

	// The window itself, as when the design window is inspected.
	std::unique_ptr<KeptProperty> ofWindow = Keep(window);
	ASSERT_TRUE(ofWindow->LockTarget());
	ofWindow->UnlockTarget();
}


TEST_F(KeptPropertyTest, AnObjectDeletedSinceIsNeverReached)
{
	BView* view = AddView(new BView(BRect(0, 0, 20, 20), "view", B_FOLLOW_NONE, B_WILL_DRAW));
	std::unique_ptr<KeptProperty> kept = Keep(view);
	{
		BAutolock lock(window);
		view->RemoveSelf();
		delete view;
	}
	EXPECT_FALSE(kept->LockTarget());
	EXPECT_FALSE(window->IsLocked());

	// Already gone when the dialog copied the row.
	EXPECT_FALSE(Keep(view)->LockTarget());
}


TEST_F(KeptPropertyTest, ANewViewAtTheSameAddressIsAnotherObject)
{
	alignas(BView) unsigned char storage[sizeof(BView)];
	BView* first = AddView(new (storage) BView(BRect(0, 0, 20, 20), "view", B_FOLLOW_NONE,
		B_WILL_DRAW));
	std::unique_ptr<KeptProperty> kept = Keep(first);
	BView* second;
	{
		BAutolock lock(window);
		first->RemoveSelf();
		first->~BView();
		second = new (storage) BView(BRect(0, 0, 20, 20), "view", B_FOLLOW_NONE, B_WILL_DRAW);
		window->AddChild(second);
	}
	ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
	EXPECT_FALSE(kept->LockTarget());
	EXPECT_FALSE(window->IsLocked());

	BAutolock lock(window);
	second->RemoveSelf();
	second->~BView();
}


TEST_F(KeptPropertyTest, AWindowThatHasClosedIsNeverLocked)
{
	BView* view = AddView(new BView(BRect(0, 0, 20, 20), "view", B_FOLLOW_NONE, B_WILL_DRAW));
	std::unique_ptr<KeptProperty> kept = Keep(view);
	std::unique_ptr<KeptProperty> ofWindow = Keep(window);
	BMessage reply;
	BMessenger(window).SendMessage(B_QUIT_REQUESTED, &reply);
	window = nullptr;
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_FALSE(kept->LockTarget());
	EXPECT_FALSE(ofWindow->LockTarget());
}
