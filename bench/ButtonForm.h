// The forms the benchmarks measure: a design window that is never shown, with
// count buttons named BButton1 to BButton<count>, as placing them one by one
// names them, spread over the window.
#ifndef VORLANE_BENCH_BUTTON_FORM_H
#define VORLANE_BENCH_BUTTON_FORM_H

#include <MoveWindow.h>

#include <Button.h>

#include <string>

inline MoveWindow*
ButtonForm(int64 count)
{
	MoveWindow* window = new MoveWindow(BRect(420, 140, 1020, 740));
	for (int64 index = 1; index <= count; index++) {
		const std::string name = "BButton" + std::to_string(index);
		const float x = static_cast<float>((index % 40) * 12);
		const float y = static_cast<float>((index / 40 % 40) * 12);
		window->AddChild(new BButton(BRect(x, y, x + 74, y + 23), name.c_str(), "Button", NULL));
	}
	return window;
}

#endif
