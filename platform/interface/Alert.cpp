/*
 * Shows a modal alert with up to three buttons and reports which one was picked. The constructor
 * builds the views and derives the window's size from the button labels and the text; a Go() call
 * then shows it. Clicks arrive as messages and shortcut keys are caught at dispatch, and both end
 * in _Choose(), which accepts one answer, delivers it and quits the window. The blocking Go()
 * waits on a Choice it shares with the alert, because the window deletes itself; the other Go()
 * passes the answer to an invoker. Shortcuts belong before Go(), since afterwards the alert may be
 * gone.
 */
#include <Alert.h>

#include <AppDefs.h>
#include <Button.h>
#include <Invoker.h>
#include <Message.h>
#include <Screen.h>
#include <TextView.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

// A button of the alert, with "index".
constexpr uint32 kButtonMessage = '_aBT';

constexpr float kWidth = 310;
constexpr float kMargin = 10;
// The darker stripe down the left edge, and the icon that overlaps it.
constexpr float kStripeWidth = 30;
constexpr BRect kIconFrame(18, 6, 49, 37);
// Leaves 6 units after the icon's right edge at 49; an alert without an icon starts its text at
// kMargin instead.
constexpr float kTextLeft = 55;
constexpr float kUsualButtonWidth = 75;
constexpr float kLabelPadding = 20;
constexpr float kButtonSpacing = 10;
constexpr float kOffsetSpacing = 26;
// While Go() waits in a window's thread, that window draws this often.
constexpr bigtime_t kUpdateInterval = 50000;

// The space between button index - 1 and button index.
float ButtonGap(button_spacing spacing, int32 index)
{
	// Index 1 is the gap between the first and second button, so offset spacing sets the first
	// button apart: three buttons get gaps of 26 and 10.
	return spacing == B_OFFSET_SPACING && index == 1 ? kOffsetSpacing : kButtonSpacing;
}

// The answer that Go() waits for; it outlives the alert, which deletes itself.
class Choice {
public:
	void Set(int32 index)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fIndex = index;
		fDone = true;
		fChanged.notify_all();
	}

	// False when the time ran out first.
	bool Wait(bigtime_t timeout, int32* index)
	{
		// The condition is tested before sleeping and after each wake-up, so an answer set before
		// the wait began returns at once and a spurious wake-up does not end it. On a timeout
		// *index keeps its old value.
		std::unique_lock<std::mutex> guard(fMutex);
		if (timeout == B_INFINITE_TIMEOUT)
			fChanged.wait(guard, [this] { return fDone; });
		else if (!fChanged.wait_for(guard, std::chrono::microseconds(timeout),
				[this] { return fDone; }))
			return false;
		*index = fIndex;
		return true;
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fDone = false;
	int32 fIndex = -1;
};

// The alert's background: the stripe and the icon of the alert's type.
class AlertBackground : public BView {
public:
	AlertBackground(BRect frame, alert_type type)
		:
		BView(frame, "_background_", B_FOLLOW_ALL, B_WILL_DRAW),
		fType(type)
	{
		SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	}

	virtual void Draw(BRect)
	{
		if (fType == B_EMPTY_ALERT)
			return;
		vorlane::ScopedDrawingState state(this);
		BRect stripe = Bounds();
		stripe.right = stripe.left + kStripeWidth;
		SetHighColor(tint_color(ViewColor(), B_DARKEN_1_TINT));
		FillRect(stripe);
		DrawIcon(kIconFrame);
	}

private:
	void DrawIcon(BRect frame)
	{
		const BPoint center((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		const rgb_color black = make_color(0, 0, 0);
		const rgb_color white = make_color(255, 255, 255);
		switch (fType) {
			case B_INFO_ALERT:
				SetHighColor(make_color(51, 102, 203));
				FillEllipse(frame.InsetByCopy(1, 1));
				SetHighColor(black);
				StrokeEllipse(frame.InsetByCopy(1, 1));
				SetHighColor(white);
				FillEllipse(BRect(center.x - 2, frame.top + 6, center.x + 2, frame.top + 10));
				FillRect(BRect(center.x - 2, frame.top + 13, center.x + 2, frame.bottom - 6));
				break;
			case B_IDEA_ALERT: {
				const BRect bulb(frame.left + 6, frame.top + 1, frame.right - 6, frame.bottom - 9);
				SetHighColor(make_color(255, 230, 60));
				FillEllipse(bulb);
				SetHighColor(black);
				StrokeEllipse(bulb);
				SetHighColor(make_color(152, 152, 152));
				// The base starts 2 units above the bulb's lower edge, so the two shapes overlap
				// without a gap.
				const BRect base(center.x - 5, bulb.bottom - 2, center.x + 5, frame.bottom - 2);
				FillRect(base);
				SetHighColor(black);
				StrokeRect(base);
				StrokeLine(BPoint(base.left, base.top + 3), BPoint(base.right, base.top + 3));
				break;
			}
			case B_WARNING_ALERT: {
				const BPoint corners[3] = {BPoint(center.x, frame.top + 1),
					BPoint(frame.right - 1, frame.bottom - 2),
					BPoint(frame.left + 1, frame.bottom - 2)};
				SetHighColor(make_color(255, 203, 0));
				FillPolygon(corners, 3);
				SetHighColor(black);
				StrokePolygon(corners, 3);
				FillRect(BRect(center.x - 1, frame.top + 10, center.x + 1, frame.bottom - 11));
				FillRect(BRect(center.x - 1, frame.bottom - 8, center.x + 1, frame.bottom - 6));
				break;
			}
			case B_STOP_ALERT: {
				const float cut = 9;
				const BRect box = frame.InsetByCopy(1, 1);
				// An octagon, listed clockwise from the left end of its top edge: each corner of
				// the box loses 9 units along both sides. For the icon frame the box is 19 to 48
				// wide, so the top edge runs from 28 to 39.
				const BPoint corners[8] = {BPoint(box.left + cut, box.top),
					BPoint(box.right - cut, box.top), BPoint(box.right, box.top + cut),
					BPoint(box.right, box.bottom - cut), BPoint(box.right - cut, box.bottom),
					BPoint(box.left + cut, box.bottom), BPoint(box.left, box.bottom - cut),
					BPoint(box.left, box.top + cut)};
				SetHighColor(make_color(203, 0, 0));
				FillPolygon(corners, 8);
				SetHighColor(black);
				StrokePolygon(corners, 8);
				SetHighColor(white);
				FillRect(BRect(box.left + 6, center.y - 2, box.right - 6, center.y + 2));
				break;
			}
			case B_EMPTY_ALERT:
				break;
		}
	}

	alert_type fType;
};

}

// The view pointers do not own anything: the window's view tree deletes the views. Entries of
// buttons and shortcuts are in use below count, and chosen turns true once and stays so.
struct BAlert::Data {
	AlertBackground* background = nullptr;
	BTextView* text = nullptr;
	BButton* buttons[3] = {nullptr, nullptr, nullptr};
	char shortcuts[3] = {0, 0, 0};
	int32 count = 0;
	bool chosen = false;
	std::shared_ptr<Choice> choice;
	std::unique_ptr<BInvoker> invoker;
};

BAlert::BAlert(const char* title, const char* text, const char* button1, const char* button2,
	const char* button3, button_width width, alert_type type)
	:
	BAlert(title, text, button1, button2, button3, width, B_EVEN_SPACING, type)
{
}

// The frame passed to BWindow is only a starting size; _Init() replaces both size and position.
BAlert::BAlert(const char* title, const char* text, const char* button1, const char* button2,
	const char* button3, button_width width, button_spacing spacing, alert_type type)
	:
	BWindow(BRect(0, 0, kWidth, 75), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_CLOSABLE | B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE
			| B_ASYNCHRONOUS_CONTROLS),
	fData(std::make_unique<Data>())
{
	const char* const labels[3] = {button1, button2, button3};
	_Init(text, labels, width, spacing, type);
}

// The chosen test keeps a real answer from being replaced by -1, and the answer itself is what
// releases a thread still waiting in Go().
BAlert::~BAlert()
{
	// An alert closed without a choice (the application quitting) answers -1.
	if (!fData->chosen && fData->choice != nullptr)
		fData->choice->Set(-1);
}

void BAlert::_Init(const char* text, const char* const labels[3], button_width width,
	button_spacing spacing, alert_type type)
{
	const float left = type == B_EMPTY_ALERT ? kMargin : kTextLeft;
	fData->background = new AlertBackground(Bounds(), type);
	AddChild(fData->background);

	// Buttons first: their widths decide how wide the alert is.
	float buttonHeight = 0;
	float labelWidths[3] = {0, 0, 0};
	float widest = 0;
	// The first NULL label ends the list, so a third label after a missing second one is ignored.
	for (int32 i = 0; i < 3 && labels[i] != NULL; i++) {
		BMessage* message = new BMessage(kButtonMessage);
		message->AddInt32("index", i);
		char name[8] = "_b0_";
		name[2] = char('0' + i);
		BButton* button = new BButton(BRect(0, 0, kUsualButtonWidth, 24), name, labels[i],
			message, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
		float preferredWidth = 0;
		button->GetPreferredSize(&preferredWidth, &buttonHeight);
		// The preferred width is discarded in favour of the label's own. A label measuring 41.3
		// gives 42 + 20 = 62, which B_WIDTH_AS_USUAL later raises to 75.
		labelWidths[i] = ceilf(button->StringWidth(labels[i])) + kLabelPadding;
		widest = std::max(widest, labelWidths[i]);
		fData->buttons[i] = button;
		fData->count = i + 1;
	}
	float widths[3] = {0, 0, 0};
	float total = 0;
	for (int32 i = 0; i < fData->count; i++) {
		switch (width) {
			case B_WIDTH_FROM_WIDEST:
				widths[i] = widest;
				break;
			case B_WIDTH_FROM_LABEL:
				widths[i] = labelWidths[i];
				break;
			case B_WIDTH_AS_USUAL:
				widths[i] = std::max(kUsualButtonWidth, labelWidths[i]);
				break;
		}
		total += widths[i];
		if (i > 0)
			total += ButtonGap(spacing, i);
	}
	// Three buttons of 75 with offset spacing take 225 + 26 + 10 = 261; with an icon that needs 55
	// + 261 + 10 = 326, more than the minimum of 310.
	const float alertWidth = std::max(kWidth, left + total + kMargin);
	const float textWidth = alertWidth - kMargin - left;

	fData->text = new BTextView(BRect(left, 6, alertWidth - kMargin, 20), "_tv_",
		BRect(0, 0, textWidth, 14), B_FOLLOW_ALL, B_WILL_DRAW);
	fData->text->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	fData->text->SetWordWrap(true);
	fData->text->MakeEditable(false);
	fData->text->MakeSelectable(false);
	fData->text->SetText(text != NULL ? text : "");
	fData->background->AddChild(fData->text);
	// The height can only be measured once the width is settled, because word wrapping decides the
	// number of lines.
	const float textHeight = ceilf(fData->text->TextHeight(0, fData->text->CountLines() - 1));
	fData->text->ResizeTo(textWidth, std::max(14.0F, textHeight));
	fData->text->SetTextRect(BRect(0, 0, textWidth, std::max(14.0F, textHeight)));

	const float contentBottom = std::max(6 + textHeight, type == B_EMPTY_ALERT ? 0
		: kIconFrame.bottom);
	// With one short line beside an icon the content ends at 37, so buttons 24 high give 37 + 10 +
	// 24 + 10 = 81.
	const float alertHeight = std::max(75.0F, contentBottom + kMargin + buttonHeight + kMargin);
	ResizeTo(alertWidth, alertHeight);

	float right = alertWidth - kMargin;
	// Placed from the right edge leftwards. In the 326 wide example the buttons start at 241, 156
	// and 55. They join the background after the window's resize because they follow its right and
	// bottom edges, and an earlier AddChild() would let that resize shift them.
	for (int32 i = fData->count - 1; i >= 0; i--) {
		BButton* button = fData->buttons[i];
		button->ResizeTo(widths[i], buttonHeight);
		button->MoveTo(right - widths[i], alertHeight - kMargin - buttonHeight);
		fData->background->AddChild(button);
		right -= widths[i] + ButtonGap(spacing, i);
	}
	if (fData->count > 0)
		fData->buttons[fData->count - 1]->MakeDefault(true);
	MoveTo(AlertPosition(alertWidth, alertHeight));
}

void BAlert::SetShortcut(int32 index, char key)
{
	if (index >= 0 && index < fData->count)
		fData->shortcuts[index] = key;
}

char BAlert::Shortcut(int32 index) const
{
	return index >= 0 && index < fData->count ? fData->shortcuts[index] : 0;
}

// Blocks until a button is chosen and returns its index, or -1 when the alert closes without a
// choice.
int32 BAlert::Go()
{
	// The local reference keeps the Choice alive after the alert is deleted. The alert gets its
	// own before Show(), since a button may be chosen as soon as the window runs.
	std::shared_ptr<Choice> choice = std::make_shared<Choice>();
	fData->choice = choice;
	BWindow* caller = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(NULL)));
	// The alert may be gone as soon as it shows: only the choice is touched after.
	Show();
	int32 index = -1;
	if (caller != NULL && caller->IsLocked()) {
		// The calling window cannot handle its messages meanwhile, but it draws.
		while (!choice->Wait(kUpdateInterval, &index))
			caller->UpdateIfNeeded();
	} else {
		choice->Wait(B_INFINITE_TIMEOUT, &index);
	}
	return index;
}

// Returns at once. The alert takes ownership of the invoker and deletes it along with its data; if
// the window closes without a choice, the invoker is not called.
status_t BAlert::Go(BInvoker* invoker)
{
	fData->invoker.reset(invoker);
	Show();
	return B_OK;
}

void BAlert::MessageReceived(BMessage* message)
{
	if (message->what == kButtonMessage) {
		// A message without an index yields -1, which _Choose() ignores.
		_Choose(message->GetInt32("index", -1));
		return;
	}
	BWindow::MessageReceived(message);
}

void BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Keys are examined here, before the focused view receives them, so a shortcut works whichever
	// view has the focus. Command combinations pass through to the window.
	if (message->what == B_KEY_DOWN
		&& (message->GetInt32("modifiers", 0) & B_COMMAND_KEY) == 0) {
		int8 byte = 0;
		message->FindInt8("byte", &byte);
		for (int32 i = 0; byte != 0 && i < fData->count; i++) {
			const char key = fData->shortcuts[i];
			// Case is ignored. The casts to uint8 matter because tolower() is undefined for
			// negative values, which bytes above 127 would become as signed chars.
			if (key != 0 && tolower(uint8(key)) == tolower(uint8(byte))) {
				_Choose(i);
				return;
			}
		}
	}
	BWindow::DispatchMessage(message, handler);
}

BButton* BAlert::ButtonAt(int32 index) const
{
	return index >= 0 && index < fData->count ? fData->buttons[index] : NULL;
}

BTextView* BAlert::TextView() const
{
	return fData->text;
}

BPoint BAlert::AlertPosition(float width, float height)
{
	const BRect screen = BScreen().Frame();
	// Rounded down to whole coordinates: on a screen whose frame runs from 0 to 1023, a width of
	// 310 gives (1023 - 310) / 2 = 356.5, so 356.
	return BPoint(floorf(screen.left + (screen.Width() - width) / 2),
		floorf(screen.top + (screen.Height() - height) / 2));
}

void BAlert::_Choose(int32 index)
{
	// A second click or key press that was already queued is dropped here, so one alert gives one
	// answer.
	if (fData->chosen || index < 0 || index >= fData->count)
		return;
	fData->chosen = true;
	if (fData->invoker != nullptr && fData->invoker->Message() != NULL) {
		// Works on a copy, so that "which" is not added to the invoker's own message.
		BMessage message(*fData->invoker->Message());
		message.AddInt32("which", index);
		fData->invoker->Invoke(&message);
	}
	if (fData->choice != nullptr)
		fData->choice->Set(index);
	// Has to come last: quitting deletes the alert and fData with it.
	Quit();
}
