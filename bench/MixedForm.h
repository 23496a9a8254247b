// A form of many kinds of view, as the save and the history benchmarks measure
// it: rows of a box holding a check box and a text control, and a button beside
// each box, count views in all. The design window is never shown: the calling
// thread holds its lock from its construction on.
#ifndef VORLANE_BENCH_MIXED_FORM_H
#define VORLANE_BENCH_MIXED_FORM_H

#include <MoveWindow.h>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <TextControl.h>

#include <string>

inline MoveWindow*
MixedForm(int64_t count)
{
	MoveWindow* window = new MoveWindow(BRect(100, 100, 900, 700));
	for (int64_t made = 0, row = 0; made < count; row++) {
		const float top = (row % 500) * 40;
		BBox* box = new BBox(BRect(10, top, 300, top + 36), ("box" + std::to_string(row)).c_str());
		window->AddChild(box);
		made++;
		if (made < count) {
			box->AddChild(new BCheckBox(BRect(4, 4, 90, 20),
				("check" + std::to_string(row)).c_str(), "Check", NULL));
			made++;
		}
		if (made < count) {
			box->AddChild(new BTextControl(BRect(100, 4, 280, 24),
				("field" + std::to_string(row)).c_str(), "Name", "", NULL));
			made++;
		}
		if (made < count) {
			window->AddChild(new BButton(BRect(310, top, 380, top + 24),
				("button" + std::to_string(row)).c_str(), "OK", NULL));
			made++;
		}
	}
	return window;
}

#endif
