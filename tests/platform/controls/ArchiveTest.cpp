// Archives of the controls: each is rebuilt equal by instantiate_object, writes
// the platform's fields, keeps its private inner views out of "_views", and
// takes malformed fields to its defaults.
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <RadioButton.h>
#include <Slider.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

using controltest::kInvoked;
using controltest::kModified;

namespace {

// Turns a message into its flat bytes, so that two archives can be compared whole, field types and
// contents together.
std::string Flattened(const BMessage& message)
{
	std::string bytes((size_t)message.FlattenedSize(), '\0');
	EXPECT_EQ(B_OK, message.Flatten(bytes.data(), (ssize_t)bytes.size()));
	return bytes;
}

// Makes a deep archive, with children included, in a fresh message each time, so a test can change
// one result without touching another.
BMessage ArchiveOf(const BView* view)
{
	BMessage archive;
	EXPECT_EQ(B_OK, view->Archive(&archive, true));
	return archive;
}

// Builds the object through the "class" field, as a loader would that doesn't know the type. An
// object of another type is deleted and NULL returned, so the caller owns either a T or nothing.
template<typename T>
std::unique_ptr<T> Rebuild(const BMessage& archive)
{
	// Works on a copy, which keeps the caller's archive unchanged for later comparisons.
	BMessage copy(archive);
	BArchivable* object = instantiate_object(&copy);
	T* typed = dynamic_cast<T*>(object);
	if (typed == NULL)
		delete object;
	return std::unique_ptr<T>(typed);
}

// The caller owns the result; the controls below take it over as their invocation message.
BMessage* InvokedMessage()
{
	BMessage* message = new BMessage(kInvoked);
	message->AddString("what_for", "testing");
	return message;
}

// Every archived property away from its default, so that a field lost on the
// way shows.
void Decorate(BView* view)
{
	BFont font(be_bold_font);
	font.SetSize(13);
	view->SetFont(&font);
	view->SetHighColor(10, 20, 30);
	view->SetLowColor(40, 50, 60, 128);
	view->SetViewColor(70, 80, 90);
}

// Counts direct children only. A count, unlike FindView, also shows an inner view that was built
// twice.
int CountChildrenNamed(const BView* view, const char* name)
{
	int count = 0;
	for (int32 i = 0; i < view->CountChildren(); i++) {
		// Views may have no name, and strcmp must not be given NULL.
		if (view->ChildAt(i)->Name() != NULL && strcmp(view->ChildAt(i)->Name(), name) == 0)
			count++;
	}
	return count;
}

// One control to archive and rebuild. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct RoundTrip {
	const char* name;
	// Returns a new view that the test then owns.
	std::function<BView*()> make;
	// Compares what the archive alone cannot show.
	std::function<void(BView* original, BView* rebuilt)> check;
};

// GoogleTest finds this by its name and uses it to print the parameter, instead of dumping the
// bytes of the struct.
void PrintTo(const RoundTrip& trip, std::ostream* out)
{
	*out << trip.name;
}

// Adapts a check on a concrete control to the BView signature of the table, so that each entry
// needs no casts of its own.
template<typename T>
std::function<void(BView*, BView*)> Typed(std::function<void(T*, T*)> check)
{
	return [check](BView* original, BView* rebuilt) {
		T* typedOriginal = dynamic_cast<T*>(original);
		T* typedRebuilt = dynamic_cast<T*>(rebuilt);
		// A failed ASSERT leaves only this lambda: the failure is recorded and the check is
		// skipped, so it never sees NULL.
		ASSERT_NE(nullptr, typedOriginal);
		ASSERT_NE(nullptr, typedRebuilt);
		check(typedOriginal, typedRebuilt);
	};
}

const RoundTrip kRoundTrips[] = {
	{"DefaultButton",
		[] {
			BButton* button = new BButton(BRect(5, 6, 80, 30), "ok", "OK", InvokedMessage(),
				B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS);
			Decorate(button);
			button->MakeDefault(true);
			return button;
		},
		Typed<BButton>([](BButton* original, BButton* rebuilt) {
			EXPECT_TRUE(rebuilt->IsDefault());
			EXPECT_STREQ("OK", rebuilt->Label());
			ASSERT_NE(nullptr, rebuilt->Message());
			EXPECT_EQ(kInvoked, rebuilt->Message()->what);
			EXPECT_STREQ("testing", rebuilt->Message()->GetString("what_for", ""));
			// Compared with the original and not with the constructor's numbers, so the check
			// holds even if the button adjusts its own frame.
			EXPECT_EQ(original->Frame(), rebuilt->Frame());
		})},
	{"DisabledPressedButton",
		[] {
			// Has no message, so the rebuilt button must have none either, rather than an empty
			// one.
			BButton* button = new BButton(BRect(0, 0, 74, 23), "cancel", "Cancel", NULL);
			button->SetEnabled(false);
			button->SetValue(B_CONTROL_ON);
			return button;
		},
		Typed<BButton>([](BButton*, BButton* rebuilt) {
			EXPECT_FALSE(rebuilt->IsEnabled());
			EXPECT_FALSE(rebuilt->IsDefault());
			EXPECT_EQ(B_CONTROL_ON, rebuilt->Value());
			EXPECT_EQ(nullptr, rebuilt->Message());
		})},
	{"CheckBox",
		[] {
			BCheckBox* box = new BCheckBox(BRect(2, 3, 62, 17), "cbMovable", "Movable",
				InvokedMessage());
			Decorate(box);
			box->SetValue(B_CONTROL_ON);
			return box;
		},
		Typed<BCheckBox>([](BCheckBox*, BCheckBox* rebuilt) {
			EXPECT_EQ(B_CONTROL_ON, rebuilt->Value());
			EXPECT_STREQ("Movable", rebuilt->Label());
		})},
	{"RadioButton",
		[] {
			BRadioButton* radio = new BRadioButton(BRect(0, 0, 60, 14), "first", "First", NULL);
			radio->SetValue(B_CONTROL_ON);
			return radio;
		},
		Typed<BRadioButton>([](BRadioButton*, BRadioButton* rebuilt) {
			EXPECT_EQ(B_CONTROL_ON, rebuilt->Value());
		})},
	{"TextControl",
		[] {
			BTextControl* control = new BTextControl(BRect(10, 10, 210, 28), "name", "Name:",
				"Jürgen", InvokedMessage(), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
			Decorate(control);
			control->SetDivider(60);
			control->SetAlignment(B_ALIGN_RIGHT, B_ALIGN_CENTER);
			control->SetModificationMessage(new BMessage(kModified));
			return control;
		},
		Typed<BTextControl>([](BTextControl*, BTextControl* rebuilt) {
			EXPECT_STREQ("Jürgen", rebuilt->Text());
			EXPECT_EQ(60, rebuilt->Divider());
			alignment label;
			alignment text;
			rebuilt->GetAlignment(&label, &text);
			EXPECT_EQ(B_ALIGN_RIGHT, label);
			EXPECT_EQ(B_ALIGN_CENTER, text);
			ASSERT_NE(nullptr, rebuilt->ModificationMessage());
			EXPECT_EQ(kModified, rebuilt->ModificationMessage()->what);
			// The alignment must reach the inner text view too, not just the value that the
			// control reports.
			ASSERT_NE(nullptr, rebuilt->TextView());
			EXPECT_EQ(B_ALIGN_CENTER, rebuilt->TextView()->Alignment());
		})},
	{"StringView",
		[] {
			BStringView* view = new BStringView(BRect(4, 2, 37, 14), "BStringView1", "Follow");
			Decorate(view);
			view->SetAlignment(B_ALIGN_RIGHT);
			return view;
		},
		Typed<BStringView>([](BStringView*, BStringView* rebuilt) {
			EXPECT_STREQ("Follow", rebuilt->Text());
			EXPECT_EQ(B_ALIGN_RIGHT, rebuilt->Alignment());
		})},
	{"BoxWithChildren",
		[] {
			BBox* box = new BBox(BRect(10, 10, 200, 120), "group", B_FOLLOW_ALL, B_WILL_DRAW,
				B_PLAIN_BORDER);
			box->SetLabel("Options");
			box->AddChild(new BCheckBox(BRect(10, 20, 100, 34), "inside", "Inside", NULL));
			box->AddChild(new BTextControl(BRect(10, 40, 180, 58), "field", "Field:", "x", NULL));
			return box;
		},
		Typed<BBox>([](BBox*, BBox* rebuilt) {
			EXPECT_STREQ("Options", rebuilt->Label());
			EXPECT_EQ(B_PLAIN_BORDER, rebuilt->Border());
			// Exactly the two added views: the text label must not come back as a child.
			ASSERT_EQ(2, rebuilt->CountChildren());
			EXPECT_NE(nullptr, dynamic_cast<BCheckBox*>(rebuilt->FindView("inside")));
			BTextControl* field = dynamic_cast<BTextControl*>(rebuilt->FindView("field"));
			ASSERT_NE(nullptr, field);
			// The nested text control builds its input view itself, so a second one would mean
			// that the archive had brought its own.
			EXPECT_EQ(1, CountChildrenNamed(field, "_input_"));
		})},
	{"BoxWithLabelView",
		[] {
			BBox* box = new BBox(BRect(0, 0, 150, 100), "box", B_FOLLOW_LEFT | B_FOLLOW_TOP,
				B_WILL_DRAW, B_NO_BORDER);
			// Here the label is a view, not a string, so Label() is NULL and LabelView() finds the
			// check box after rebuilding.
			box->SetLabel(new BCheckBox(BRect(0, 0, 80, 14), "enable", "Enable", NULL));
			return box;
		},
		Typed<BBox>([](BBox*, BBox* rebuilt) {
			EXPECT_EQ(nullptr, rebuilt->Label());
			ASSERT_NE(nullptr, rebuilt->LabelView());
			EXPECT_STREQ("enable", rebuilt->LabelView()->Name());
			EXPECT_EQ(B_NO_BORDER, rebuilt->Border());
		})},
	{"Slider",
		[] {
			BSlider* slider = new BSlider(BRect(3, 61, 273, 111), "alphaSlider", "Alpha",
				InvokedMessage(), 0, 255);
			Decorate(slider);
			slider->SetLimitLabels("0", "255");
			slider->SetKeyIncrementValue(5);
			slider->SetHashMarkCount(4);
			slider->SetHashMarks(B_HASH_MARKS_BOTH);
			slider->SetBarColor(make_color(0x50, 0x50, 0x50));
			// The alpha of 255 matches what make_color supplies when given three values, which the
			// comparison below relies on.
			const rgb_color fill = {200, 10, 10, 255};
			slider->UseFillColor(true, &fill);
			slider->SetModificationMessage(new BMessage(kModified));
			slider->SetSnoozeAmount(5000);
			slider->SetValue(204);
			return slider;
		},
		Typed<BSlider>([](BSlider*, BSlider* rebuilt) {
			EXPECT_EQ(204, rebuilt->Value());
			int32 minimum;
			int32 maximum;
			rebuilt->GetLimits(&minimum, &maximum);
			EXPECT_EQ(0, minimum);
			EXPECT_EQ(255, maximum);
			EXPECT_STREQ("0", rebuilt->MinLimitLabel());
			EXPECT_STREQ("255", rebuilt->MaxLimitLabel());
			EXPECT_EQ(5, rebuilt->KeyIncrementValue());
			EXPECT_EQ(4, rebuilt->HashMarkCount());
			EXPECT_EQ(B_HASH_MARKS_BOTH, rebuilt->HashMarks());
			EXPECT_EQ(make_color(0x50, 0x50, 0x50), rebuilt->BarColor());
			rgb_color fill;
			EXPECT_TRUE(rebuilt->FillColor(&fill));
			EXPECT_EQ(make_color(200, 10, 10), fill);
			EXPECT_EQ(5000, rebuilt->SnoozeAmount());
		})},
	{"VerticalTriangleSlider",
		[] {
			return new BSlider(BRect(0, 0, 40, 150), "level", NULL, NULL, -10, 10, B_VERTICAL,
				B_TRIANGLE_THUMB);
		},
		Typed<BSlider>([](BSlider*, BSlider* rebuilt) {
			EXPECT_EQ(B_VERTICAL, rebuilt->Orientation());
			EXPECT_EQ(B_TRIANGLE_THUMB, rebuilt->Style());
			// No value was set, so the slider stands at its minimum, -10, and not at 0.
			EXPECT_EQ(-10, rebuilt->Value());
			// The colour pointer may be NULL when only the question whether a fill colour is used
			// matters.
			EXPECT_FALSE(rebuilt->FillColor(NULL));
		})},
	{"ColorControl",
		[] {
			BColorControl* control = new BColorControl(BPoint(4, 4), B_CELLS_16x16, 5,
				"colorControl", InvokedMessage(), true);
			control->SetValue(make_color(0x33, 0x66, 0x99));
			return control;
		},
		Typed<BColorControl>([](BColorControl* original, BColorControl* rebuilt) {
			// Red, green and blue fill the upper three bytes and the lowest stays 0: 0x33, 0x66
			// and 0x99 give 0x33669900.
			EXPECT_EQ(0x33669900, rebuilt->Value());
			EXPECT_EQ(B_CELLS_16x16, rebuilt->Layout());
			EXPECT_EQ(5, rebuilt->CellSize());
			EXPECT_TRUE(rebuilt->UsesOffscreen());
			EXPECT_EQ(original->Frame(), rebuilt->Frame());
			BTextControl* green = dynamic_cast<BTextControl*>(rebuilt->FindView("_green"));
			ASSERT_NE(nullptr, green);
			// The green part, 0x66, is 102 in decimal, so the inner fields must follow the
			// restored value.
			EXPECT_STREQ("102", green->Text());
		})},
	{"TextView",
		[] {
			BTextView* view = new BTextView(BRect(0, 0, 200, 100), "notes", BRect(3, 3, 150, 97),
				B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE);
			Decorate(view);
			view->SetText("First line\nsecond\tline");
			view->SetAlignment(B_ALIGN_CENTER);
			view->SetTabWidth(40);
			view->SetMaxBytes(500);
			// Needs the text in place first. Offsets 6 to 10 cover "line" in "First line", with
			// the end not included.
			view->Select(6, 10);
			view->SetStylable(true);
			view->SetAutoindent(true);
			view->SetWordWrap(false);
			// Comes after Select(). The rebuilt view must still report the selection from 6 to 10
			// although selecting is switched off.
			view->MakeSelectable(false);
			view->MakeEditable(false);
			return view;
		},
		Typed<BTextView>([](BTextView*, BTextView* rebuilt) {
			EXPECT_STREQ("First line\nsecond\tline", rebuilt->Text());
			EXPECT_EQ(B_ALIGN_CENTER, rebuilt->Alignment());
			EXPECT_EQ(40, rebuilt->TabWidth());
			EXPECT_EQ(500, rebuilt->MaxBytes());
			int32 start;
			int32 end;
			rebuilt->GetSelection(&start, &end);
			EXPECT_EQ(6, start);
			EXPECT_EQ(10, end);
			EXPECT_TRUE(rebuilt->IsStylable());
			EXPECT_TRUE(rebuilt->DoesAutoindent());
			EXPECT_FALSE(rebuilt->DoesWordWrap());
			EXPECT_FALSE(rebuilt->IsSelectable());
			EXPECT_FALSE(rebuilt->IsEditable());
			EXPECT_EQ(BRect(3, 3, 150, 97), rebuilt->TextRect());
		})},
};

// Adds only the table entry as a parameter; each entry runs as a test of its own.
class ArchiveRoundTrip : public testing::TestWithParam<RoundTrip> {};

}

TEST_P(ArchiveRoundTrip, RebuildsAnEqualControl)
{
	const RoundTrip& trip = GetParam();
	std::unique_ptr<BView> original(trip.make());
	const BMessage archive = ArchiveOf(original.get());

	const char* className = NULL;
	// The name itself isn't used; this stops the test early if the archive has no class to build
	// from.
	ASSERT_EQ(B_OK, archive.FindString("class", &className));
	// Asks for any BView, so that a wrong class gets as far as the typeid comparison and is named
	// there.
	std::unique_ptr<BView> rebuilt = Rebuild<BView>(archive);
	ASSERT_NE(nullptr, rebuilt);
	EXPECT_EQ(typeid(*original), typeid(*rebuilt));
	EXPECT_STREQ(original->Name(), rebuilt->Name());

	// Equal archives: every field, the font, colours, flags and frame included.
	EXPECT_EQ(Flattened(archive), Flattened(ArchiveOf(rebuilt.get())));
	// A property that the archive never writes is missing from both sides and still compares
	// equal, so the rebuilt control itself is examined as well.
	trip.check(original.get(), rebuilt.get());
}

// Names the tests after the entries, where GoogleTest would otherwise number them and shift the
// numbers with each insertion.
INSTANTIATE_TEST_SUITE_P(Controls, ArchiveRoundTrip, testing::ValuesIn(kRoundTrips),
	[](const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

TEST(ControlArchive, WritesThePlatformsFields)
{
	BCheckBox off(BRect(0, 0, 50, 14), "off", "Off", NULL);
	const BMessage offArchive = ArchiveOf(&off);
	EXPECT_STREQ("BCheckBox", offArchive.GetString("class", ""));
	EXPECT_STREQ("off", offArchive.GetString("_name", ""));
	EXPECT_STREQ("Off", offArchive.GetString("_label", ""));
	// Defaults are left out: a value of 0, the enabled state and a missing message write no field
	// at all.
	EXPECT_FALSE(offArchive.HasInt32("_val"));
	EXPECT_FALSE(offArchive.HasBool("_disable"));
	EXPECT_FALSE(offArchive.HasMessage("_msg"));

	BButton plain(BRect(0, 0, 74, 23), "plain", "Plain", new BMessage(kInvoked));
	const BMessage plainArchive = ArchiveOf(&plain);
	EXPECT_FALSE(plainArchive.HasBool("_default"));
	BMessage message;
	ASSERT_EQ(B_OK, plainArchive.FindMessage("_msg", &message));
	EXPECT_EQ(kInvoked, message.what);
	plain.MakeDefault(true);
	plain.SetEnabled(false);
	const BMessage defaultArchive = ArchiveOf(&plain);
	EXPECT_TRUE(defaultArchive.GetBool("_default", false));
	EXPECT_TRUE(defaultArchive.GetBool("_disable", false));

	BSlider slider(BRect(0, 0, 200, 50), "alpha", "Alpha", NULL, 0, 255);
	slider.SetBarColor(make_color(0x50, 0x50, 0x50));
	const BMessage sliderArchive = ArchiveOf(&slider);
	// A colour is packed as red, green, blue, alpha from the highest byte down, so grey 0x50 with
	// full alpha becomes 0x505050FF.
	EXPECT_EQ((int32)0x505050FF, sliderArchive.GetInt32("_bcolor", 0));
	EXPECT_FALSE(sliderArchive.HasInt32("_fcolor"));
	// The fallback of -1 tells a missing field from a stored 0.
	EXPECT_EQ(B_BLOCK_THUMB, sliderArchive.GetInt32("_sstyle", -1));
	EXPECT_EQ(B_HORIZONTAL, sliderArchive.GetInt32("_orient", -1));
	int16 location = -1;
	// The lookup is typed, so it also fails if the field is stored with another width; the value
	// is of no interest here.
	EXPECT_EQ(B_OK, sliderArchive.FindInt16("_hashloc", &location));

	BColorControl color(BPoint(0, 0), B_CELLS_32x8, 6, "color");
	// The alpha of 0x12 is dropped: the stored value ends in 00, and ValueAsColor() reports 255.
	color.SetValue(make_color(0x33, 0x66, 0x99, 0x12));
	const BMessage colorArchive = ArchiveOf(&color);
	EXPECT_EQ(0x33669900, colorArchive.GetInt32("_val", 0));
	EXPECT_EQ(B_CELLS_32x8, colorArchive.GetInt32("_layout", 0));
	EXPECT_EQ(6.0F, colorArchive.GetFloat("_csize", 0));
	EXPECT_EQ(make_color(0x33, 0x66, 0x99, 255), color.ValueAsColor());
}

TEST(ControlArchive, InnerViewsAreBuiltOnceAndNeverArchived)
{
	BTextControl control(BRect(0, 0, 150, 18), "field", "Label:", "text", NULL);
	EXPECT_EQ(1, CountChildrenNamed(&control, "_input_"));
	// Shows that the named child and the view the control hands out are the same object.
	EXPECT_EQ(control.TextView(), control.FindView("_input_"));
	const BMessage first = ArchiveOf(&control);
	EXPECT_FALSE(first.HasMessage("_views"));
	EXPECT_STREQ("text", first.GetString("_text", ""));

	std::unique_ptr<BTextControl> rebuilt = Rebuild<BTextControl>(first);
	ASSERT_NE(nullptr, rebuilt);
	EXPECT_EQ(1, CountChildrenNamed(rebuilt.get(), "_input_"));
	const BMessage second = ArchiveOf(rebuilt.get());
	EXPECT_FALSE(second.HasMessage("_views"));
	// Rebuilt a second time, because an inner view that was archived by mistake would add one more
	// copy on each trip.
	std::unique_ptr<BTextControl> again = Rebuild<BTextControl>(second);
	ASSERT_NE(nullptr, again);
	EXPECT_EQ(1, CountChildrenNamed(again.get(), "_input_"));
	// After two trips the archive is still byte for byte the first one, so nothing drifts along
	// the way.
	EXPECT_EQ(Flattened(first), Flattened(ArchiveOf(again.get())));

	BColorControl color(BPoint(0, 0), B_CELLS_32x8, 6, "color");
	std::unique_ptr<BColorControl> rebuiltColor = Rebuild<BColorControl>(ArchiveOf(&color));
	ASSERT_NE(nullptr, rebuiltColor);
	// The original and the rebuilt control go through the same checks, so both ways of
	// construction must give the same inner fields.
	for (BColorControl* control : {&color, rebuiltColor.get()}) {
		EXPECT_FALSE(ArchiveOf(control).HasMessage("_views"));
		EXPECT_EQ(3, control->CountChildren());
		const char* const names[] = {"_red", "_green", "_blue"};
		const char* const labels[] = {"Red:", "Green:", "Blue:"};
		for (int i = 0; i < 3; i++) {
			EXPECT_EQ(1, CountChildrenNamed(control, names[i]));
			BTextControl* field = dynamic_cast<BTextControl*>(control->FindView(names[i]));
			ASSERT_NE(nullptr, field) << names[i];
			EXPECT_STREQ(labels[i], field->Label());
			EXPECT_EQ(1, CountChildrenNamed(field, "_input_"));
		}
	}
}

TEST(ControlArchive, InnerViewsThatAnArchiveBringsAreReplaced)
{
	BTextControl control(BRect(0, 0, 150, 18), "field", "Label:", "kept", NULL);
	BMessage archive = ArchiveOf(&control);
	// Carries the name of the control's own input view, so a rebuild that kept archived children
	// would end up with two.
	BTextView stray(BRect(0, 0, 10, 10), "_input_", BRect(0, 0, 10, 10), B_FOLLOW_NONE, 0);
	stray.SetText("stray");
	BMessage strayArchive = ArchiveOf(&stray);
	// The control writes no "_views" itself, as the test above shows, so the field is added by
	// hand.
	archive.AddMessage("_views", &strayArchive);
	BColorControl color(BPoint(0, 0), B_CELLS_32x8, 6, "color");
	BMessage colorArchive = ArchiveOf(&color);
	BTextControl strayField(BRect(0, 0, 10, 10), "_red", "Red:", "7", NULL);
	BMessage strayFieldArchive = ArchiveOf(&strayField);
	colorArchive.AddMessage("_views", &strayFieldArchive);

	std::unique_ptr<BTextControl> rebuilt = Rebuild<BTextControl>(archive);
	ASSERT_NE(nullptr, rebuilt);
	EXPECT_EQ(1, CountChildrenNamed(rebuilt.get(), "_input_"));
	// The text must come from the control's "_text" field and not from the stray view.
	EXPECT_STREQ("kept", rebuilt->Text());
	std::unique_ptr<BColorControl> rebuiltColor = Rebuild<BColorControl>(colorArchive);
	ASSERT_NE(nullptr, rebuiltColor);
	EXPECT_EQ(1, CountChildrenNamed(rebuiltColor.get(), "_red"));
	// Three and not four: the stray red field is replaced by the control's own instead of being
	// kept beside it.
	EXPECT_EQ(3, rebuiltColor->CountChildren());
}

TEST(ControlArchive, MalformedFieldsGiveTheDefaults)
{
	// Every ordered comparison with NaN is false, so a range check that only looks for values too
	// small or too large would let it through.
	const float nan = std::numeric_limits<float>::quiet_NaN();

	BColorControl color(BPoint(0, 0), B_CELLS_32x8, 6, "color");
	BMessage colorArchive = ArchiveOf(&color);
	colorArchive.ReplaceInt32("_layout", 7);
	colorArchive.ReplaceFloat("_csize", nan);
	std::unique_ptr<BColorControl> rebuiltColor = Rebuild<BColorControl>(colorArchive);
	ASSERT_NE(nullptr, rebuiltColor);
	EXPECT_EQ(B_CELLS_32x8, rebuiltColor->Layout());
	EXPECT_EQ(6, rebuiltColor->CellSize());

	BSlider slider(BRect(0, 0, 100, 40), "slider", NULL, NULL, 0, 10);
	BMessage sliderArchive = ArchiveOf(&slider);
	sliderArchive.ReplaceInt16("_hashloc", 42);
	// The limits are given the wrong way round and must come back ordered, as 20 and 50.
	sliderArchive.ReplaceInt32("_min", 50);
	sliderArchive.ReplaceInt32("_max", 20);
	sliderArchive.ReplaceInt32("_orient", 9);
	// Added and not replaced, since a control at 0 leaves "_val" out, as the unchecked box above
	// does. The value of 1000 is then limited to the maximum, 50.
	sliderArchive.AddInt32("_val", 1000);
	std::unique_ptr<BSlider> rebuiltSlider = Rebuild<BSlider>(sliderArchive);
	ASSERT_NE(nullptr, rebuiltSlider);
	EXPECT_EQ(B_HASH_MARKS_NONE, rebuiltSlider->HashMarks());
	EXPECT_EQ(B_HORIZONTAL, rebuiltSlider->Orientation());
	int32 minimum;
	int32 maximum;
	rebuiltSlider->GetLimits(&minimum, &maximum);
	EXPECT_EQ(20, minimum);
	EXPECT_EQ(50, maximum);
	EXPECT_EQ(50, rebuiltSlider->Value());

	BTextView view(BRect(0, 0, 50, 50), "view", BRect(0, 0, 50, 50), B_FOLLOW_NONE, 0);
	view.SetText("abc");
	BMessage viewArchive = ArchiveOf(&view);
	viewArchive.ReplaceInt32("_align", 99);
	viewArchive.ReplaceInt32("_max", -5);
	viewArchive.ReplaceFloat("_tab", nan);
	// Start and end are two entries of one field. With three bytes of text, 700 is cut to 3 and -3
	// raised to 0, and the pair is put in order, giving 0 to 3.
	viewArchive.ReplaceInt32("_sel", 0, 700);
	viewArchive.ReplaceInt32("_sel", 1, -3);
	std::unique_ptr<BTextView> rebuiltView = Rebuild<BTextView>(viewArchive);
	ASSERT_NE(nullptr, rebuiltView);
	EXPECT_EQ(B_ALIGN_LEFT, rebuiltView->Alignment());
	// The limit has to leave room for more than the three bytes of "abc"; the exact default is
	// left open.
	EXPECT_GT(rebuiltView->MaxBytes(), 3);
	EXPECT_GT(rebuiltView->TabWidth(), 0);
	int32 start;
	int32 end;
	rebuiltView->GetSelection(&start, &end);
	EXPECT_EQ(0, start);
	EXPECT_EQ(3, end);

	BTextControl field(BRect(0, 0, 100, 18), "field", "Label", "x", NULL);
	BMessage fieldArchive = ArchiveOf(&field);
	fieldArchive.ReplaceFloat("_divide", std::numeric_limits<float>::infinity());
	fieldArchive.ReplaceInt32("_a_label", -1);
	// Tests a field that is missing, where the others hold bad values; the text must then be
	// empty, not NULL.
	fieldArchive.RemoveName("_text");
	std::unique_ptr<BTextControl> rebuiltField = Rebuild<BTextControl>(fieldArchive);
	ASSERT_NE(nullptr, rebuiltField);
	// Asks only for a finite divider, so the control is free to choose its default position.
	EXPECT_TRUE(std::isfinite(rebuiltField->Divider()));
	EXPECT_STREQ("", rebuiltField->Text());
	alignment label;
	rebuiltField->GetAlignment(&label, NULL);
	EXPECT_EQ(B_ALIGN_LEFT, label);

	BBox box(BRect(0, 0, 50, 50), "box");
	BMessage boxArchive = ArchiveOf(&box);
	boxArchive.ReplaceInt32("_style", 9);
	// Claims that a child serves as the label although the box has none, so LabelView() must be
	// NULL.
	boxArchive.AddBool("_lblview", true);
	std::unique_ptr<BBox> rebuiltBox = Rebuild<BBox>(boxArchive);
	ASSERT_NE(nullptr, rebuiltBox);
	EXPECT_EQ(B_FANCY_BORDER, rebuiltBox->Border());
	EXPECT_EQ(nullptr, rebuiltBox->LabelView());

	BMessage wrongClass = ArchiveOf(&box);
	wrongClass.ReplaceString("class", "BButton");
	// Instantiate() must check the class name before it builds: this archive names a BButton, so
	// BCheckBox gives NULL and there is nothing to delete.
	EXPECT_EQ(nullptr, BCheckBox::Instantiate(&wrongClass));
}
