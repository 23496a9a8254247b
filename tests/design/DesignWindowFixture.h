// A design window that is never shown: its views and selection are worked on
// directly from the test's thread, which holds the window's lock from its
// construction on.
#ifndef VORLANE_TESTS_DESIGN_WINDOW_FIXTURE_H
#define VORLANE_TESTS_DESIGN_WINDOW_FIXTURE_H

#include <Handle.h>
#include <MoveWindow.h>

#include <Box.h>
#include <Button.h>
#include <Rect.h>
#include <View.h>

#include "support/PrintGeometry.h"

#include <gtest/gtest.h>

class DesignWindowTest : public testing::Test {
protected:
	void SetUp() override { window = new MoveWindow(BRect(420, 140, 640, 320)); }

	// A window that was never run is deleted at once.
	void TearDown() override { window->Quit(); }

	BButton* AddButton(BView* parent, BRect frame, const char* name)
	{
		BButton* button = new BButton(frame, name, name, NULL);
		if (parent != NULL)
			parent->AddChild(button);
		else
			window->AddChild(button);
		return button;
	}

	BBox* AddBox(BRect frame, const char* name)
	{
		BBox* box = new BBox(frame, name);
		window->AddChild(box);
		return box;
	}

	MoveWindow* window = nullptr;
};

#endif
