// BMessage: items of every type, field order, errors, copies and flattening.
#include <DataIO.h>
#include <Entry.h>
#include <Message.h>
#include <Messenger.h>
#include <String.h>

#include "app/MessageDelivery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<char> Flattened(const BMessage& message)
{
	std::vector<char> bytes(message.FlattenedSize());
	EXPECT_EQ(message.Flatten(bytes.data(), bytes.size()), B_OK);
	return bytes;
}

// After a failed read the caller still gets the message, so the test goes on and may report
// follow-up failures; the first one is the cause.
BMessage Unflattened(const std::vector<char>& bytes)
{
	BMessage message;
	EXPECT_EQ(message.Unflatten(bytes.data(), bytes.size()), B_OK);
	return message;
}

// Equal messages flatten to equal bytes, and only they do.
void ExpectEqualMessages(const BMessage& a, const BMessage& b)
{
	EXPECT_EQ(Flattened(a), Flattened(b));
}

// Asks for index 0, 1, 2 and so on until GetInfo refuses, which gives the names in field order.
// They are copied into strings, so the list does not depend on the message staying alive or
// unchanged.
std::vector<std::string> FieldNames(const BMessage& message)
{
	std::vector<std::string> names;
	const char* name;
	for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, NULL) == B_OK; i++)
		names.push_back(name);
	return names;
}

// Only its address matters. Being global, it has the same address each time a message is built,
// which the comparison of two separately built messages needs.
int32 gPointee;

// One field of every type the message has calls for, several of them with more
// than one item.
BMessage MakeEveryType()
{
	// ExpectEveryType() checks these values one by one and the printing test looks for some of
	// them as text, so a change here must be made there too. Values sit near the ends of their
	// ranges, so a wrong width or sign would change them.
	BMessage message('EVRY');
	// The fractions used here are exact in binary, so the checks can compare with == and need no
	// tolerance.
	message.AddRect("rect", BRect(1.5f, 2, 30, 40.25f));
	message.AddPoint("point", BPoint(-3, 7.5f));
	message.AddString("string", "first");
	// An empty string between two others: a slip in the item offsets would show in the item after
	// it.
	message.AddString("string", "");
	message.AddString("string", BString("third, a longer string"));
	message.AddInt8("int8", -8);
	message.AddUInt8("uint8", 200);
	message.AddInt16("int16", -16000);
	message.AddUInt16("uint16", 60000);
	message.AddInt32("int32", -2000000000);
	message.AddInt32("int32", 7);
	message.AddUInt32("uint32", 4000000000u);
	message.AddInt64("int64", -9000000000000000000ll);
	message.AddUInt64("uint64", 18000000000000000000ull);
	message.AddBool("bool", true);
	message.AddBool("bool", false);
	message.AddFloat("float", 3.25f);
	message.AddDouble("double", -1e300);
	message.AddPointer("pointer", &gPointee);
	// The directory number needs more than 32 bits, so a reader that cuts it short is noticed.
	entry_ref ref(3, 1234567890123ll, "form.frm");
	message.AddRef("ref", &ref);
	// A ref without a name must come back with a null name, not with an empty string.
	entry_ref unnamed(4, 5, NULL);
	message.AddRef("ref", &unnamed);
	BMessage inner('INNR');
	inner.AddString("label", "OK");
	BMessage innermost('DEEP');
	innermost.AddInt32("level", 3);
	inner.AddMessage("child", &innermost);
	// The innermost message is stored twice, inside this one and directly as the next item, so one
	// field holds messages of different depth.
	message.AddMessage("message", &inner);
	message.AddMessage("message", &innermost);
	BMessenger messenger;
	messenger._SetTo(12, 34, 56, false);
	message.AddMessenger("messenger", messenger);
	const char fixed[4] = {1, 2, 3, 4};
	// The first item fixes the size for the field at 2 bytes. The next call does not repeat the
	// flag, and GetInfo must still report the field as fixed.
	message.AddData("fixed", 'FIXD', fixed, 2, true, 4);
	message.AddData("fixed", 'FIXD', fixed + 2, 2);
	message.AddData("variable", B_RAW_TYPE, fixed, 3, false);
	// Zero bytes from a valid pointer make a real item: it counts, and the 4-byte item after it
	// keeps index 2.
	message.AddData("variable", B_RAW_TYPE, fixed, 0, false);
	message.AddData("variable", B_RAW_TYPE, fixed, 4, false);
	return message;
}

// ASSERT leaves just this function, not the test that called it, so a caller continues after a
// failure here.
void ExpectEveryType(const BMessage& message)
{
	EXPECT_EQ(message.what, uint32('EVRY'));
	BRect rect;
	ASSERT_EQ(message.FindRect("rect", &rect), B_OK);
	EXPECT_EQ(rect, BRect(1.5f, 2, 30, 40.25f));
	BPoint point;
	ASSERT_EQ(message.FindPoint("point", &point), B_OK);
	EXPECT_EQ(point, BPoint(-3, 7.5f));
	const char* string;
	ASSERT_EQ(message.FindString("string", 1, &string), B_OK);
	EXPECT_STREQ(string, "");
	BString bstring;
	ASSERT_EQ(message.FindString("string", 2, &bstring), B_OK);
	EXPECT_EQ(bstring, "third, a longer string");
	// The same BString still holds the longer item 2, so leftovers of an earlier find would show.
	ASSERT_EQ(message.FindString("string", &bstring), B_OK);
	EXPECT_EQ(bstring, "first");
	int8 i8;
	uint8 u8;
	int16 i16;
	uint16 u16;
	int32 i32;
	uint32 u32;
	int64 i64;
	uint64 u64;
	ASSERT_EQ(message.FindInt8("int8", &i8), B_OK);
	EXPECT_EQ(i8, -8);
	ASSERT_EQ(message.FindUInt8("uint8", &u8), B_OK);
	EXPECT_EQ(u8, 200);
	ASSERT_EQ(message.FindInt16("int16", &i16), B_OK);
	EXPECT_EQ(i16, -16000);
	ASSERT_EQ(message.FindUInt16("uint16", &u16), B_OK);
	EXPECT_EQ(u16, 60000);
	ASSERT_EQ(message.FindInt32("int32", 1, &i32), B_OK);
	EXPECT_EQ(i32, 7);
	// Item 1 was read first, so this also shows that the form without an index goes back to item
	// 0.
	ASSERT_EQ(message.FindInt32("int32", &i32), B_OK);
	EXPECT_EQ(i32, -2000000000);
	ASSERT_EQ(message.FindUInt32("uint32", &u32), B_OK);
	EXPECT_EQ(u32, 4000000000u);
	ASSERT_EQ(message.FindInt64("int64", &i64), B_OK);
	EXPECT_EQ(i64, -9000000000000000000ll);
	ASSERT_EQ(message.FindUInt64("uint64", &u64), B_OK);
	EXPECT_EQ(u64, 18000000000000000000ull);
	bool b;
	ASSERT_EQ(message.FindBool("bool", 0, &b), B_OK);
	EXPECT_TRUE(b);
	ASSERT_EQ(message.FindBool("bool", 1, &b), B_OK);
	EXPECT_FALSE(b);
	float f;
	ASSERT_EQ(message.FindFloat("float", &f), B_OK);
	EXPECT_EQ(f, 3.25f);
	double d;
	ASSERT_EQ(message.FindDouble("double", &d), B_OK);
	EXPECT_EQ(d, -1e300);
	void* pointer;
	ASSERT_EQ(message.FindPointer("pointer", &pointer), B_OK);
	EXPECT_EQ(pointer, &gPointee);
	entry_ref ref;
	ASSERT_EQ(message.FindRef("ref", &ref), B_OK);
	EXPECT_EQ(ref, entry_ref(3, 1234567890123ll, "form.frm"));
	ASSERT_EQ(message.FindRef("ref", 1, &ref), B_OK);
	EXPECT_EQ(ref.device, 4u);
	EXPECT_EQ(ref.directory, 5u);
	EXPECT_EQ(ref.name, nullptr);
	BMessage inner;
	ASSERT_EQ(message.FindMessage("message", &inner), B_OK);
	EXPECT_EQ(inner.what, uint32('INNR'));
	EXPECT_STREQ(inner.GetString("label"), "OK");
	BMessage innermost;
	ASSERT_EQ(inner.FindMessage("child", &innermost), B_OK);
	EXPECT_EQ(innermost.GetInt32("level", 0), 3);
	ASSERT_EQ(message.FindMessage("message", 1, &innermost), B_OK);
	EXPECT_EQ(innermost.what, uint32('DEEP'));
	BMessenger messenger;
	ASSERT_EQ(message.FindMessenger("messenger", &messenger), B_OK);
	EXPECT_EQ(messenger.Team(), 12);
	EXPECT_EQ(messenger._LooperToken(), 34);
	EXPECT_EQ(messenger._HandlerToken(), 56);
	EXPECT_FALSE(messenger._IsPreferredTarget());
	const void* data;
	ssize_t size;
	ASSERT_EQ(message.FindData("fixed", 'FIXD', 1, &data, &size), B_OK);
	ASSERT_EQ(size, 2);
	EXPECT_EQ(memcmp(data, "\3\4", 2), 0);
	ASSERT_EQ(message.FindData("variable", B_RAW_TYPE, 1, &data, &size), B_OK);
	EXPECT_EQ(size, 0);
	// B_ANY_TYPE accepts the field whatever its type is; the finds above name the exact type.
	ASSERT_EQ(message.FindData("variable", B_ANY_TYPE, 2, &data, &size), B_OK);
	ASSERT_EQ(size, 4);
	EXPECT_EQ(memcmp(data, "\1\2\3\4", 4), 0);
	bool fixedSize;
	type_code type;
	ASSERT_EQ(message.GetInfo("fixed", &type, &fixedSize), B_OK);
	EXPECT_TRUE(fixedSize);
	ASSERT_EQ(message.GetInfo("variable", &type, &fixedSize), B_OK);
	EXPECT_FALSE(fixedSize);
}

}

TEST(Message, EveryTypeSurvivesFlattenAndUnflatten)
{
	BMessage original = MakeEveryType();
	// Checks the message before it is flattened, so that a fault in adding or finding is not taken
	// for one in flattening.
	ExpectEveryType(original);
	std::vector<char> bytes = Flattened(original);
	EXPECT_EQ(ssize_t(bytes.size()), original.FlattenedSize());
	BMessage copy = Unflattened(bytes);
	ExpectEveryType(copy);
	EXPECT_EQ(FieldNames(copy), FieldNames(original));
	// Deterministic: the same message gives the same bytes, also once read back.
	EXPECT_EQ(Flattened(copy), bytes);
	EXPECT_EQ(Flattened(MakeEveryType()), bytes);
}

TEST(Message, UnflattenWithoutSizeTakesItFromTheHeader)
{
	std::vector<char> bytes = Flattened(MakeEveryType());
	BMessage message;
	// No length is passed, so the buffer must hold the whole message that its header announces;
	// the reader has no other bound.
	ASSERT_EQ(message.Unflatten(bytes.data()), B_OK);
	ExpectEveryType(message);
}

TEST(Message, StreamsRoundTrip)
{
	BMessage original = MakeEveryType();
	BMallocIO stream;
	ssize_t written = 0;
	ASSERT_EQ(original.Flatten(&stream, &written), B_OK);
	EXPECT_EQ(written, original.FlattenedSize());
	// A second message follows; reading takes exactly the first one's bytes.
	BMessage second('2ND_');
	ASSERT_EQ(second.Flatten(&stream), B_OK);
	// Writing left the position behind the second message, so the stream is set back to the start
	// before reading.
	stream.Seek(0, SEEK_SET);
	BMessage read;
	ASSERT_EQ(read.Unflatten(&stream), B_OK);
	ExpectEqualMessages(read, original);
	// Reads into the message that still holds the first one. It must end up with the new code and
	// no fields, so old content may not survive a successful read either.
	ASSERT_EQ(read.Unflatten(&stream), B_OK);
	EXPECT_EQ(read.what, uint32('2ND_'));
	EXPECT_TRUE(read.IsEmpty());
	// The stream is used up, and an empty read is an error, not an empty message.
	EXPECT_NE(read.Unflatten(&stream), B_OK);
}

TEST(Message, LargeRawFieldRoundTrips)
{
	// 3 MiB and 7 bytes, 3145735 in all, so reading in blocks of any power of two above 1 ends
	// with a partial block.
	std::vector<char> raw(3 * 1024 * 1024 + 7);
	// Multiplying before the shift spreads the values, so a block that lands in the wrong place
	// shows up in the comparison at the end.
	for (size_t i = 0; i < raw.size(); i++)
		raw[i] = char(i * 2654435761u >> 13);
	BMessage message('BIG_');
	ASSERT_EQ(message.AddData("_data", B_RAW_TYPE, raw.data(), raw.size()), B_OK);
	BMallocIO stream;
	ASSERT_EQ(message.Flatten(&stream), B_OK);
	stream.Seek(0, SEEK_SET);
	BMessage read;
	ASSERT_EQ(read.Unflatten(&stream), B_OK);
	const void* data;
	ssize_t size;
	ASSERT_EQ(read.FindData("_data", B_RAW_TYPE, &data, &size), B_OK);
	ASSERT_EQ(size_t(size), raw.size());
	EXPECT_EQ(memcmp(data, raw.data(), raw.size()), 0);
}

TEST(Message, FieldsKeepTheirOrderThroughReplaceAndFlattening)
{
	BMessage message;
	message.AddString("zeta", "z");
	message.AddInt32("alpha", 1);
	message.AddString("mid", "short");
	message.AddString("mid", "second");
	message.AddRect("beta", BRect(0, 0, 1, 1));
	const std::vector<std::string> order = {"zeta", "alpha", "mid", "beta"};

	// The replacement is longer than the old item, so whatever lies behind it has to move; the
	// next one shrinks an item to nothing. Both must leave the neighbouring items and the field
	// order alone.
	ASSERT_EQ(message.ReplaceString("mid", 0, "a much longer replacement string"), B_OK);
	ASSERT_EQ(message.ReplaceString("zeta", ""), B_OK);
	ASSERT_EQ(message.ReplaceInt32("alpha", 2), B_OK);
	BMessage nested('NEST');
	message.AddMessage("msg", &nested);
	// Grown after it was added, so that the replacement below is larger than the item stored
	// before.
	nested.AddString("grown", "yes");
	ASSERT_EQ(message.ReplaceMessage("msg", &nested), B_OK);
	EXPECT_EQ(FieldNames(message), (std::vector<std::string>{"zeta", "alpha", "mid", "beta", "msg"}));

	BMessage copy = Unflattened(Flattened(message));
	EXPECT_EQ(FieldNames(copy), FieldNames(message));
	EXPECT_STREQ(copy.GetString("mid"), "a much longer replacement string");
	const char* second;
	// The second item was never replaced, but it sat behind one that grew; reading it back shows
	// that its offset followed.
	ASSERT_EQ(copy.FindString("mid", 1, &second), B_OK);
	EXPECT_STREQ(second, "second");
	EXPECT_STREQ(copy.GetString("zeta"), "");
	EXPECT_EQ(copy.GetInt32("alpha", 0), 2);
	ASSERT_EQ(copy.FindMessage("msg", &nested), B_OK);
	EXPECT_STREQ(nested.GetString("grown"), "yes");
}

TEST(Message, ReplaceCanTakeItsDataFromTheMessageItself)
{
	BMessage message;
	message.AddString("s", "one");
	message.AddString("s", "two, longer");
	const char* second;
	// The pointer leads into the storage of the message itself. Replacing "one" by this longer
	// text may move that storage, so the source has to be secured before anything is overwritten.
	ASSERT_EQ(message.FindString("s", 1, &second), B_OK);
	ASSERT_EQ(message.ReplaceString("s", 0, second), B_OK);
	EXPECT_STREQ(message.GetString("s"), "two, longer");

	BMessage self('SELF');
	self.AddInt32("n", 1);
	// Adding a message to itself stores its state from before the call, here just "n".
	ASSERT_EQ(self.AddMessage("me", &self), B_OK);
	// Now the message holds "me" already, so the new item is one level deeper than the old one.
	// That is why the found message below must have a "me" of its own.
	ASSERT_EQ(self.ReplaceMessage("me", &self), B_OK);
	BMessage found;
	ASSERT_EQ(self.FindMessage("me", &found), B_OK);
	EXPECT_TRUE(found.HasMessage("me"));
	// Source and output are the same object: the item has to be read out before the output is
	// cleared. "n" survives because the stored state contained it.
	ASSERT_EQ(self.FindMessage("me", &self), B_OK);
	EXPECT_EQ(self.GetInt32("n", 0), 1);
}

TEST(Message, MessengersAndRefsAreReplacedInPlace)
{
	BMessage message;
	BMessenger messenger;
	messenger._SetTo(1, 2, 3, false);
	entry_ref ref(1, 2, "a");
	ASSERT_EQ(message.AddRef("ref", &ref), B_OK);
	ASSERT_EQ(message.AddMessenger("messenger", messenger), B_OK);
	// Added after another field but under a known name, so it becomes item 1 of the first field
	// and starts no new one; the name list at the end confirms two fields.
	ASSERT_EQ(message.AddRef("ref", &ref), B_OK);
	EXPECT_TRUE(message.HasMessenger("messenger"));
	EXPECT_TRUE(message.HasRef("ref", 1));

	entry_ref longer(7, 8, "a considerably longer name.frm");
	ASSERT_EQ(message.ReplaceRef("ref", 0, &longer), B_OK);
	// Differs from the first messenger in all four values, so a partial replacement cannot pass.
	// The checks read back the team, the looper token and the preferred flag.
	messenger._SetTo(4, 5, -1, true);
	ASSERT_EQ(message.ReplaceMessenger("messenger", messenger), B_OK);
	BMessage copy = Unflattened(Flattened(message));
	entry_ref found;
	ASSERT_EQ(copy.FindRef("ref", 0, &found), B_OK);
	EXPECT_EQ(found, longer);
	// Item 1 must be untouched although item 0 before it became much longer.
	ASSERT_EQ(copy.FindRef("ref", 1, &found), B_OK);
	EXPECT_EQ(found, ref);
	BMessenger foundMessenger;
	ASSERT_EQ(copy.FindMessenger("messenger", &foundMessenger), B_OK);
	EXPECT_EQ(foundMessenger.Team(), 4);
	EXPECT_EQ(foundMessenger._LooperToken(), 5);
	EXPECT_TRUE(foundMessenger._IsPreferredTarget());
	EXPECT_EQ(FieldNames(copy), (std::vector<std::string>{"ref", "messenger"}));
}

namespace {

// A message with one field of each type, named after it, and "other" of a type
// that no finder asks for.
BMessage MakeOneOfEach()
{
	// The finder tests rely on three properties: each field has a single item, so index 1 is past
	// the end; each value differs from what a failed find gives; and no field is called "none".
	BMessage message('ONE ');
	message.AddRect("rect", BRect(1, 2, 3, 4));
	message.AddPoint("point", BPoint(5, 6));
	message.AddString("string", "text");
	message.AddInt8("int8", 8);
	message.AddUInt8("uint8", 9);
	message.AddInt16("int16", 16);
	message.AddUInt16("uint16", 17);
	message.AddInt32("int32", 32);
	message.AddUInt32("uint32", 33);
	message.AddInt64("int64", 64);
	message.AddUInt64("uint64", 65);
	message.AddBool("bool", true);
	message.AddFloat("float", 1.5f);
	message.AddDouble("double", 2.5);
	message.AddPointer("pointer", &gPointee);
	BMessenger messenger;
	messenger._SetTo(1, 2, 3, false);
	message.AddMessenger("messenger", messenger);
	entry_ref ref(1, 2, "leaf");
	message.AddRef("ref", &ref);
	BMessage inner('INNR');
	inner.AddInt32("kept", 1);
	message.AddMessage("message", &inner);
	message.AddData("raw", B_RAW_TYPE, "raw", 3);
	message.AddData("other", 'OTHR', "x", 1);
	return message;
}

// One finder with the field of its own type: it runs over an output full of
// something else and tells whether the output then holds what a failed find gives.
struct Finder {
	// The result of find is the status; the flag it sets tells about the output, so both halves of
	// a failed find can be checked separately.
	const char* field;
	std::function<status_t(const BMessage&, const char*, int32, bool*)> find;
};

// The type given in angle brackets picks the right overload of the find method. Everything is
// captured by value, because the returned function outlives this call.
template<typename T>
Finder ValueFinder(const char* field, status_t (BMessage::*find)(const char*, int32, T*) const,
	T something, T nothing)
{
	return {field, [=](const BMessage& message, const char* name, int32 index, bool* isNothing) {
		// Starts with a value that is not the expected one, so an output left unwritten by a
		// failed find is noticed.
		T value = something;
		status_t status = (message.*find)(name, index, &value);
		*isNothing = value == nothing;
		return status;
	}};
}

}

TEST(Message, FailedFindsGiveTheDocumentedValuesWhateverTheReason)
{
	const BMessage message = MakeOneOfEach();
	// The right edge lies left of the left edge, which makes the rect invalid; a failed find gives
	// this and not a rect at the origin.
	const BRect invalid(0, 0, -1, -1);
	const std::vector<Finder> finders = {
		ValueFinder<BRect>("rect", &BMessage::FindRect, BRect(9, 9, 9, 9), invalid),
		ValueFinder<BPoint>("point", &BMessage::FindPoint, BPoint(9, 9), BPoint(0, 0)),
		ValueFinder<const char*>("string", &BMessage::FindString, "something", NULL),
		ValueFinder<int8>("int8", &BMessage::FindInt8, 99, 0),
		ValueFinder<uint8>("uint8", &BMessage::FindUInt8, 99, 0),
		ValueFinder<int16>("int16", &BMessage::FindInt16, 99, 0),
		ValueFinder<uint16>("uint16", &BMessage::FindUInt16, 99, 0),
		ValueFinder<int32>("int32", &BMessage::FindInt32, 99, 0),
		ValueFinder<uint32>("uint32", &BMessage::FindUInt32, 99, 0),
		ValueFinder<int64>("int64", &BMessage::FindInt64, 99, 0),
		ValueFinder<uint64>("uint64", &BMessage::FindUInt64, 99, 0),
		ValueFinder<bool>("bool", &BMessage::FindBool, true, false),
		ValueFinder<float>("float", &BMessage::FindFloat, 9.5f, 0.0f),
		ValueFinder<double>("double", &BMessage::FindDouble, 9.5, 0.0),
		ValueFinder<void*>("pointer", &BMessage::FindPointer, &gPointee, NULL),
		{"string", [](const BMessage& m, const char* name, int32 index, bool* isNothing) {
			BString string("something");
			status_t status = m.FindString(name, index, &string);
			*isNothing = string == "";
			return status;
		}},
		{"messenger", [](const BMessage& m, const char* name, int32 index, bool* isNothing) {
			// Set to something first, so the check can tell a messenger that was reset from one
			// that was never touched.
			BMessenger messenger;
			messenger._SetTo(7, 8, 9, true);
			status_t status = m.FindMessenger(name, index, &messenger);
			*isNothing = messenger == BMessenger() && !messenger.IsValid();
			return status;
		}},
		{"ref", [](const BMessage& m, const char* name, int32 index, bool* isNothing) {
			entry_ref ref(7, 8, "something");
			status_t status = m.FindRef(name, index, &ref);
			*isNothing = ref == entry_ref();
			return status;
		}},
		{"message", [](const BMessage& m, const char* name, int32 index, bool* isNothing) {
			BMessage found('SMTH');
			found.AddString("something", "yes");
			status_t status = m.FindMessage(name, index, &found);
			*isNothing = found.what == 0 && found.IsEmpty();
			return status;
		}},
		{"raw", [](const BMessage& m, const char* name, int32 index, bool* isNothing) {
			// Pointer and size must both be reset: a caller that looks at just one of them may not
			// be misled by an old value.
			const void* data = &gPointee;
			ssize_t size = 99;
			status_t status = m.FindData(name, B_RAW_TYPE, index, &data, &size);
			*isNothing = data == NULL && size == 0;
			return status;
		}},
	};
	struct Reason {
		const char* what;
		// NULL: the finder's own field.
		const char* name;
		// A separate flag, since a NULL name in this table already means the field of the finder.
		bool nullName;
		int32 index;
		status_t status;
	};
	// Kept in a named string because the table below stores a pointer to its characters. 300 is
	// past the longest name accepted, 255.
	const std::string tooLong(300, 'x');
	const Reason reasons[] = {
		{"missing name", "none", false, 0, B_NAME_NOT_FOUND},
		{"wrong type", "other", false, 0, B_BAD_TYPE},
		{"index past the end", NULL, false, 1, B_BAD_INDEX},
		{"negative index", NULL, false, -1, B_BAD_INDEX},
		{"NULL name", NULL, true, 0, B_BAD_VALUE},
		{"name too long", tooLong.c_str(), false, 0, B_BAD_VALUE},
	};
	for (const Finder& finder : finders) {
		bool isNothing = true;
		// The same finder must first succeed on its own field; otherwise the failures below could
		// come from a wrong table entry.
		EXPECT_EQ(finder.find(message, finder.field, 0, &isNothing), B_OK) << finder.field;
		EXPECT_FALSE(isNothing) << finder.field;
		for (const Reason& reason : reasons) {
			// The flag is asked first, then a name given by the reason, then the field of the
			// finder. The flag isNothing is set to the opposite of the expected answer before each
			// call, so a finder that forgot to set it would fail.
			const char* name = reason.nullName ? NULL : reason.name != NULL ? reason.name
				: finder.field;
			isNothing = false;
			EXPECT_EQ(finder.find(message, name, reason.index, &isNothing), reason.status)
				<< finder.field << ", " << reason.what;
			EXPECT_TRUE(isNothing) << finder.field << ", " << reason.what;
		}
	}
	// The forms without an index are the same finds of item 0.
	int32 value = 99;
	EXPECT_EQ(message.FindInt32("none", &value), B_NAME_NOT_FOUND);
	EXPECT_EQ(value, 0);
	// A NULL output is refused and nothing is written.
	EXPECT_EQ(message.FindMessage("message", 0, (BMessage*)NULL), B_BAD_VALUE);
	EXPECT_EQ(message.FindInt32("int32", (int32*)NULL), B_BAD_VALUE);
}

namespace {

// What the finds that return their value give for a field of that type, for
// item 1 that does not exist, for a missing name and for a field of another type.
struct ConvenienceCase {
	const char* field;
	std::function<void(const BMessage&)> check;
};

// These finds return no status, so the default is the caller's sole sign of failure. Item 1, a
// missing name and a field of another type must all give the same one.
template<typename T>
ConvenienceCase Convenience(const char* field, T (BMessage::*find)(const char*, int32) const,
	T present, T nothing)
{
	return {field, [=](const BMessage& message) {
		EXPECT_EQ((message.*find)(field, 0), present) << field;
		EXPECT_EQ((message.*find)(field, 1), nothing) << field;
		EXPECT_EQ((message.*find)("none", 0), nothing) << field;
		EXPECT_EQ((message.*find)("other", 0), nothing) << field;
	}};
}

}

TEST(Message, FindsThatReturnTheValueGiveTheDocumentedDefault)
{
	const BMessage message = MakeOneOfEach();
	const ConvenienceCase cases[] = {
		Convenience<int8>("int8", &BMessage::FindInt8, 8, 0),
		Convenience<int16>("int16", &BMessage::FindInt16, 16, 0),
		Convenience<int32>("int32", &BMessage::FindInt32, 32, 0),
		Convenience<int64>("int64", &BMessage::FindInt64, 64, 0),
		Convenience<bool>("bool", &BMessage::FindBool, true, false),
		Convenience<float>("float", &BMessage::FindFloat, 1.5f, 0.0f),
		Convenience<double>("double", &BMessage::FindDouble, 2.5, 0.0),
		Convenience<BPoint>("point", &BMessage::FindPoint, BPoint(5, 6), BPoint(0, 0)),
		Convenience<BRect>("rect", &BMessage::FindRect, BRect(1, 2, 3, 4), BRect(0, 0, -1, -1)),
	};
	for (const ConvenienceCase& c : cases)
		c.check(message);
	// Strings are checked apart from the table: there EXPECT_EQ would compare addresses, not text.
	// A failed find gives a null pointer, which differs from an empty string.
	EXPECT_STREQ(message.FindString("string", 0), "text");
	EXPECT_EQ(message.FindString("string", 1), nullptr);
	EXPECT_EQ(message.FindString("none", 0), nullptr);
	EXPECT_EQ(message.FindString("int32", 0), nullptr);
	// Without an index: item 0, as programs for the platform write them.
	EXPECT_STREQ(message.FindString("string"), "text");
	EXPECT_EQ(message.FindInt32("int32"), 32);
	EXPECT_EQ(message.FindFloat("float"), 1.5f);
	EXPECT_FALSE(message.FindRect("none").IsValid());
}

TEST(Message, EachHasFindsOnlyItsOwnType)
{
	const BMessage message = MakeOneOfEach();
	struct HasCase {
		const char* field;
		bool (BMessage::*has)(const char*, int32) const;
	};
	const HasCase cases[] = {
		{"rect", &BMessage::HasRect},
		{"point", &BMessage::HasPoint},
		{"string", &BMessage::HasString},
		{"int8", &BMessage::HasInt8},
		{"uint8", &BMessage::HasUInt8},
		{"int16", &BMessage::HasInt16},
		{"uint16", &BMessage::HasUInt16},
		{"int32", &BMessage::HasInt32},
		{"uint32", &BMessage::HasUInt32},
		{"int64", &BMessage::HasInt64},
		{"uint64", &BMessage::HasUInt64},
		{"bool", &BMessage::HasBool},
		{"float", &BMessage::HasFloat},
		{"double", &BMessage::HasDouble},
		{"pointer", &BMessage::HasPointer},
		{"messenger", &BMessage::HasMessenger},
		{"ref", &BMessage::HasRef},
		{"message", &BMessage::HasMessage},
	};
	for (const HasCase& c : cases) {
		// Asks each of the 18 methods about each of the 18 fields. Just the pair on the same row
		// may succeed, which is told by comparing addresses; both loops must therefore run by
		// reference.
		for (const HasCase& field : cases) {
			EXPECT_EQ((message.*c.has)(field.field, 0), &field == &c)
				<< c.field << " asked of " << field.field;
		}
		EXPECT_FALSE((message.*c.has)(c.field, 1)) << c.field;
		EXPECT_FALSE((message.*c.has)("none", 0)) << c.field;
		EXPECT_FALSE((message.*c.has)(NULL, 0)) << c.field;
	}
	EXPECT_TRUE(message.HasData("raw", B_RAW_TYPE));
	// The type 'OTHR' has no Has method of its own; B_ANY_TYPE finds the field, a different exact
	// type does not.
	EXPECT_TRUE(message.HasData("other", B_ANY_TYPE));
	EXPECT_FALSE(message.HasData("other", B_RAW_TYPE));
}

TEST(Message, BadArgumentsAreRefused)
{
	BMessage message;
	message.AddInt32("int", 1);
	// Fixes the item size at 2 bytes; the attempts below to add or replace with 3 bytes must fail
	// on that.
	message.AddData("pair", 'PAIR', "ab", 2, true);
	EXPECT_EQ(message.AddInt32(NULL, 1), B_BAD_VALUE);
	EXPECT_EQ(message.AddString("s", (const char*)NULL), B_BAD_VALUE);
	EXPECT_EQ(message.AddMessage("m", NULL), B_BAD_VALUE);
	EXPECT_EQ(message.AddRef("r", NULL), B_BAD_VALUE);
	EXPECT_EQ(message.AddData("d", B_RAW_TYPE, NULL, 4), B_BAD_VALUE);
	EXPECT_EQ(message.AddData("d", B_RAW_TYPE, "x", -1), B_BAD_VALUE);
	// The length of a name is stored in one byte, so 255 is the longest that fits. The next line
	// shows that the limit itself is still accepted.
	EXPECT_EQ(message.AddData(std::string(256, 'n').c_str(), B_RAW_TYPE, "x", 1), B_BAD_VALUE);
	EXPECT_EQ(message.AddData(std::string(255, 'n').c_str(), B_RAW_TYPE, "x", 1), B_OK);
	// Items must suit their type.
	EXPECT_EQ(message.AddData("d", B_INT32_TYPE, "abc", 3), B_BAD_VALUE);
	// The length 3 leaves out the terminator, and a string item without one is refused; otherwise
	// a later find would hand out text with no end.
	EXPECT_EQ(message.AddData("d", B_STRING_TYPE, "abc", 3), B_BAD_VALUE);
	EXPECT_EQ(message.AddData("d", B_MESSAGE_TYPE, "not a message", 13), B_BAD_VALUE);
	EXPECT_EQ(message.AddData("d", B_ANY_TYPE, "x", 1), B_BAD_TYPE);
	// With items of size 0 the number of items could not be told from the data, so a fixed-size
	// field must have a size above 0.
	EXPECT_EQ(message.AddData("d", 'FIXD', "x", 0, true), B_BAD_VALUE);
	// An existing field keeps its type and its item size.
	EXPECT_EQ(message.AddString("int", "text"), B_BAD_TYPE);
	EXPECT_EQ(message.AddData("pair", 'PAIR', "abc", 3), B_BAD_VALUE);
	EXPECT_EQ(message.ReplaceData("pair", 'PAIR', "abc", 3), B_BAD_VALUE);
	EXPECT_EQ(message.ReplaceString("int", "text"), B_BAD_TYPE);
	EXPECT_EQ(message.ReplaceInt32("int", 1, 5), B_BAD_INDEX);
	EXPECT_EQ(message.ReplaceInt32("none", 5), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.ReplaceInt32(NULL, 5), B_BAD_VALUE);
	EXPECT_EQ(message.ReplaceMessage("int", NULL), B_BAD_VALUE);
	EXPECT_EQ(message.RemoveName(NULL), B_BAD_VALUE);
	EXPECT_EQ(message.RemoveData(NULL), B_BAD_VALUE);
	EXPECT_EQ(message.RemoveData("int", 1), B_BAD_INDEX);
	EXPECT_EQ(message.RemoveName("none"), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.Rename(NULL, "x"), B_BAD_VALUE);
	EXPECT_EQ(message.Rename("int", NULL), B_BAD_VALUE);
	EXPECT_FALSE(message.HasInt32(NULL));
	type_code type;
	EXPECT_EQ(message.GetInfo(NULL, &type), B_BAD_VALUE);
	// The std::string on the right makes this a comparison of text; two plain pointers would be
	// compared by address.
	EXPECT_EQ(message.GetString(NULL, "fallback"), std::string("fallback"));
	EXPECT_EQ(message.Flatten((char*)NULL, 100), B_BAD_VALUE);
	// One byte less than needed: Flatten must refuse it as a whole and not write a cut-off
	// message.
	std::vector<char> small(message.FlattenedSize() - 1);
	EXPECT_EQ(message.Flatten(small.data(), small.size()), B_BAD_VALUE);
	EXPECT_EQ(message.Flatten((BDataIO*)NULL), B_BAD_VALUE);
	// None of the refusals above changed what was there.
	EXPECT_EQ(FieldNames(message), (std::vector<std::string>{"int", "pair", std::string(255, 'n')}));
	EXPECT_EQ(message.GetInt32("int", 0), 1);
	// A failed Unflatten leaves the message empty.
	message.what = 'OLD_';
	// The cast picks the overload for a buffer. Even a refusal for a null argument clears the
	// message, code and fields alike.
	EXPECT_EQ(message.Unflatten((const char*)NULL), B_BAD_VALUE);
	EXPECT_TRUE(message.IsEmpty());
	EXPECT_EQ(message.what, 0u);
}

TEST(Message, HasAndConvenienceReaders)
{
	BMessage message;
	message.AddString("s", "text");
	message.AddInt32("i", 42);
	message.AddBool("b", true);
	message.AddFloat("f", 1.5f);
	message.AddPoint("p", BPoint(1, 2));
	message.AddRect("r", BRect(1, 2, 3, 4));
	EXPECT_TRUE(message.HasString("s"));
	EXPECT_FALSE(message.HasString("s", 1));
	EXPECT_FALSE(message.HasInt32("s"));
	EXPECT_TRUE(message.HasData("i", B_ANY_TYPE));
	EXPECT_STREQ(message.GetString("s"), "text");
	EXPECT_EQ(message.GetString("none"), nullptr);
	// A field of another type counts as missing: the default is returned, and the number is not
	// turned into text.
	EXPECT_STREQ(message.GetString("i", "default"), "default");
	EXPECT_EQ(message.GetInt32("i", 0), 42);
	EXPECT_EQ(message.GetInt32("s", -1), -1);
	EXPECT_TRUE(message.GetBool("b", false));
	EXPECT_FALSE(message.GetBool("none", false));
	EXPECT_EQ(message.GetFloat("f", 0), 1.5f);
	EXPECT_EQ(message.GetPoint("p", BPoint()), BPoint(1, 2));
	EXPECT_EQ(message.GetRect("r", BRect()), BRect(1, 2, 3, 4));
	EXPECT_EQ(message.GetRect("none", BRect(5, 5, 6, 6)), BRect(5, 5, 6, 6));
}

TEST(Message, CountNamesAndGetInfoFollowTheOrderOfAddition)
{
	BMessage message;
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 0);
	const char* name;
	type_code type;
	int32 count;
	// With no fields at all, even B_ANY_TYPE gives B_BAD_TYPE; B_BAD_INDEX is kept for the case
	// that some field matches but the index does not.
	EXPECT_EQ(message.GetInfo(B_ANY_TYPE, 0, &name, &type, &count), B_BAD_TYPE);
	message.AddInt32("a", 1);
	message.AddString("b", "x");
	message.AddInt32("c", 1);
	message.AddInt32("c", 2);
	message.AddString("d", "y");
	// Adds to the field made first, so "a" keeps index 0 and its count becomes 2.
	message.AddInt32("a", 3);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 4);
	EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
	EXPECT_EQ(message.CountNames(B_STRING_TYPE), 2);
	EXPECT_EQ(message.CountNames(B_RECT_TYPE), 0);

	// The defaults let a row for an expected error stop after its status.
	struct Expected {
		type_code requested;
		// Counts among the fields of the requested type: for B_INT32_TYPE, 1 means "c", although
		// "c" is at 2 among all four fields.
		int32 index;
		status_t status;
		const char* name = NULL;
		type_code type = 0;
		int32 count = 0;
	};
	const Expected table[] = {
		{B_ANY_TYPE, 0, B_OK, "a", B_INT32_TYPE, 2},
		{B_ANY_TYPE, 3, B_OK, "d", B_STRING_TYPE, 1},
		{B_INT32_TYPE, 1, B_OK, "c", B_INT32_TYPE, 2},
		{B_STRING_TYPE, 0, B_OK, "b", B_STRING_TYPE, 1},
		{B_STRING_TYPE, 1, B_OK, "d", B_STRING_TYPE, 1},
		{B_STRING_TYPE, 2, B_BAD_INDEX},
		{B_ANY_TYPE, 4, B_BAD_INDEX},
		{B_ANY_TYPE, -1, B_BAD_INDEX},
		{B_RECT_TYPE, 0, B_BAD_TYPE},
	};
	for (const Expected& e : table) {
		// Set anew in each round, so that a failed call that writes the name is noticed.
		name = "untouched";
		status_t status = message.GetInfo(e.requested, e.index, &name, &type, &count);
		EXPECT_EQ(status, e.status) << e.requested << " " << e.index;
		if (e.status != B_OK) {
			EXPECT_STREQ(name, "untouched");
			continue;
		}
		EXPECT_STREQ(name, e.name);
		EXPECT_EQ(type, e.type);
		EXPECT_EQ(count, e.count);
	}
	// Programs may pass a plain char pointer for the name, so this overload has to work as well.
	char* mutableName;
	ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 1, &mutableName, &type), B_OK);
	EXPECT_STREQ(mutableName, "b");
	ASSERT_EQ(message.GetInfo("c", &type, &count), B_OK);
	EXPECT_EQ(type, B_INT32_TYPE);
	EXPECT_EQ(count, 2);
	EXPECT_EQ(message.GetInfo("none", &type, &count), B_NAME_NOT_FOUND);
}

TEST(Message, RemovingItemsAndFields)
{
	BMessage message('RMVE');
	message.AddString("s", "zero");
	message.AddString("s", "one");
	message.AddString("s", "two");
	message.AddString("s", "three");
	message.AddInt32("i", 5);
	message.AddInt32("i", 6);
	message.AddBool("last", true);

	// Indexes close up after each removal: taking out "one" and then "zero" leaves "two" at 0 and
	// "three" at 1.
	ASSERT_EQ(message.RemoveData("s", 1), B_OK);
	ASSERT_EQ(message.RemoveData("s", 0), B_OK);
	ASSERT_EQ(message.RemoveData("i", 0), B_OK);
	const char* string;
	ASSERT_EQ(message.FindString("s", 0, &string), B_OK);
	EXPECT_STREQ(string, "two");
	ASSERT_EQ(message.FindString("s", 1, &string), B_OK);
	EXPECT_STREQ(string, "three");
	EXPECT_FALSE(message.HasString("s", 2));
	EXPECT_EQ(message.GetInt32("i", 0), 6);
	// The last item takes its field with it.
	ASSERT_EQ(message.RemoveData("i"), B_OK);
	EXPECT_EQ(FieldNames(message), (std::vector<std::string>{"s", "last"}));
	// The name is free again and may get another type. The field goes to the end and does not
	// return to its old place, as the name list below shows.
	EXPECT_EQ(message.AddString("i", "now a string"), B_OK);
	ASSERT_EQ(message.RemoveName("s"), B_OK);
	EXPECT_EQ(FieldNames(message), (std::vector<std::string>{"last", "i"}));

	// Built without any removal: equal bytes mean that the edits left no trace, such as stale data
	// or a size that is too large.
	BMessage expected('RMVE');
	expected.AddBool("last", true);
	expected.AddString("i", "now a string");
	ExpectEqualMessages(message, expected);
	EXPECT_EQ(message.FlattenedSize(), expected.FlattenedSize());

	EXPECT_FALSE(message.IsEmpty());
	// Unlike a failed Unflatten, this keeps the code and removes just the fields.
	ASSERT_EQ(message.MakeEmpty(), B_OK);
	EXPECT_TRUE(message.IsEmpty());
	EXPECT_EQ(message.what, uint32('RMVE'));
	ExpectEqualMessages(message, BMessage('RMVE'));
}

// Edits in random order against a plain model of named lists of strings; the
// bookkeeping of item offsets and of the flattened size must follow every edit.
TEST(Message, RandomEditsMatchAPlainModel)
{
	// A vector of pairs and not a map, because the order of the fields is part of what is
	// compared.
	typedef std::vector<std::pair<std::string, std::vector<std::string>>> Model;
	Model model;
	BMessage message;
	std::mt19937 random(7);
	auto find = [&model](const std::string& name) {
		return std::find_if(model.begin(), model.end(),
			[&name](const auto& field) { return field.first == name; });
	};
	// One letter repeated 0 to 39 times, so empty strings take part and replacements both grow and
	// shrink items.
	auto randomText = [&random]() { return std::string(random() % 40, char('a' + random() % 26)); };
	for (int32 step = 0; step < 3000; step++) {
		std::string name = "n" + std::to_string(random() % 24);
		// This iterator is good for a single change: each branch edits the model once through it
		// and does not use it afterwards.
		auto field = find(name);
		uint32 action = random() % 5;
		// A name that is not there can only be added, so the other actions always have a field to
		// work on.
		if (field == model.end() || action == 0) {
			std::string text = randomText();
			ASSERT_EQ(message.AddString(name.c_str(), text.c_str()), B_OK);
			if (field == model.end())
				model.push_back({name, {text}});
			else
				field->second.push_back(text);
		} else if (action == 1) {
			// The list is never empty here, because a field that loses its last item is erased
			// from the model; otherwise the modulo would divide by zero.
			int32 index = int32(random() % field->second.size());
			std::string text = randomText();
			ASSERT_EQ(message.ReplaceString(name.c_str(), index, text.c_str()), B_OK);
			field->second[index] = text;
		} else if (action == 2) {
			int32 index = int32(random() % field->second.size());
			ASSERT_EQ(message.RemoveData(name.c_str(), index), B_OK);
			field->second.erase(field->second.begin() + index);
			if (field->second.empty())
				model.erase(field);
		} else if (action == 3) {
			ASSERT_EQ(message.RemoveName(name.c_str()), B_OK);
			model.erase(field);
		} else {
			// The step number makes the name new each time, so B_NAME_IN_USE cannot occur. Names
			// drawn later start with "n", so renamed fields stay to the end and the message keeps
			// growing.
			std::string newName = "r" + std::to_string(step);
			ASSERT_EQ(message.Rename(name.c_str(), newName.c_str()), B_OK);
			field->first = newName;
		}

		// Compares after steps 99, 199 and so on up to 2999, 30 times in all, since flattening
		// after each step would be slow.
		if (step % 100 != 99)
			continue;
		BMessage copy = Unflattened(Flattened(message));
		ASSERT_EQ(copy.CountNames(B_ANY_TYPE), int32(model.size()));
		for (size_t f = 0; f < model.size(); f++) {
			const char* foundName;
			type_code type;
			int32 count;
			ASSERT_EQ(copy.GetInfo(B_ANY_TYPE, int32(f), &foundName, &type, &count), B_OK);
			ASSERT_EQ(foundName, model[f].first);
			ASSERT_EQ(count, int32(model[f].second.size()));
			for (int32 i = 0; i < count; i++) {
				const char* text;
				// Names and counts come from the copy that was read back, the texts from the
				// edited message itself, so both the flattened form and the offsets in memory are
				// held against the model.
				ASSERT_EQ(message.FindString(foundName, i, &text), B_OK);
				ASSERT_EQ(text, model[f].second[i]) << foundName << "[" << i << "]";
			}
		}
	}
}

TEST(Message, RenameKeepsThePlaceOfTheField)
{
	BMessage message;
	message.AddInt32("a", 1);
	message.AddString("b", "x");
	message.AddInt32("c", 3);
	// A longer name must not move the field or disturb the value behind it.
	ASSERT_EQ(message.Rename("b", "a much longer name"), B_OK);
	EXPECT_EQ(FieldNames(message), (std::vector<std::string>{"a", "a much longer name", "c"}));
	EXPECT_STREQ(message.GetString("a much longer name"), "x");
	EXPECT_FALSE(message.HasString("b"));
	EXPECT_EQ(message.Rename("c", "a"), B_NAME_IN_USE);
	EXPECT_EQ(message.Rename("none", "z"), B_NAME_NOT_FOUND);
	// Renaming a field to its own name succeeds and is not taken for a clash with itself.
	EXPECT_EQ(message.Rename("c", "c"), B_OK);
	EXPECT_EQ(message.Rename("c", std::string(256, 'x').c_str()), B_BAD_VALUE);
	BMessage copy = Unflattened(Flattened(message));
	EXPECT_EQ(FieldNames(copy), FieldNames(message));
}

TEST(Message, CopiesAreDeepAndLeaveDeliveryBehind)
{
	BMessage original = MakeEveryType();
	// Marks the original as delivered. That state belongs to one delivery and not to the content,
	// so neither a copy nor an assigned message may take it over.
	original.DeliveryInfo().delivered = true;
	BMessage copy(original);
	EXPECT_FALSE(copy.DeliveryInfo().delivered);
	ExpectEqualMessages(copy, original);
	// Changes an existing item and adds a field in the copy; if the two shared storage, the check
	// of the original would fail.
	copy.ReplaceString("string", "changed");
	copy.AddInt32("extra", 1);
	ExpectEveryType(original);
	EXPECT_FALSE(original.HasInt32("extra"));

	BMessage assigned('OTHR');
	assigned.AddString("gone", "soon");
	assigned = original;
	ExpectEqualMessages(assigned, original);
	EXPECT_FALSE(assigned.HasString("gone"));
	EXPECT_FALSE(assigned.DeliveryInfo().delivered);
	// Clearing the target before copying would lose the content here, since source and target are
	// the same object.
	assigned = assigned;
	ExpectEqualMessages(assigned, original);
	// Assigning an empty message must remove all old fields as well as take the new code.
	assigned = BMessage('NONE');
	EXPECT_TRUE(assigned.IsEmpty());
	EXPECT_EQ(assigned.what, uint32('NONE'));
	ExpectEveryType(original);

	const BMessage untouched;
	EXPECT_FALSE(untouched.DeliveryInfo().delivered);
}

// Above a dozen fields lookups go through the index; removals and renames must
// keep it right.
TEST(Message, ManyFieldsStayFindable)
{
	const int32 kCount = 3000;
	BMessage message;
	for (int32 i = 0; i < kCount; i++)
		ASSERT_EQ(message.AddInt32(("field" + std::to_string(i)).c_str(), i), B_OK);
	// Removes 0, 3, 6 and so on, 1000 of the 3000 fields, spread over the message so that the
	// positions of nearly all others shift.
	for (int32 i = 0; i < kCount; i += 3)
		ASSERT_EQ(message.RemoveName(("field" + std::to_string(i)).c_str()), B_OK);
	ASSERT_EQ(message.Rename("field1", "renamed"), B_OK);
	BMessage copy = Unflattened(Flattened(message));
	// The two got their lookup state in different ways: the message by adding, removing and
	// renaming, the copy by reading the flattened bytes.
	for (const BMessage* m : {&message, &copy}) {
		for (int32 i = 0; i < kCount; i++) {
			int32 value = -1;
			status_t status = m->FindInt32(("field" + std::to_string(i)).c_str(), &value);
			if (i % 3 == 0 || i == 1) {
				EXPECT_EQ(status, B_NAME_NOT_FOUND) << i;
			} else {
				EXPECT_EQ(status, B_OK) << i;
				EXPECT_EQ(value, i);
			}
		}
		EXPECT_EQ(m->GetInt32("renamed", 0), 1);
		// (3000 + 2) / 3 rounds up to 1000 removed fields, so 2000 remain; the rename changes
		// nothing in the count.
		EXPECT_EQ(m->CountNames(B_ANY_TYPE), kCount - (kCount + 2) / 3);
	}
	while (!message.IsEmpty()) {
		const char* name;
		ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 0, &name, NULL), B_OK);
		// The name is copied first because the pointer comes from the very field that is being
		// removed. Taking the first field each time shifts all the others, down to an empty
		// message.
		ASSERT_EQ(message.RemoveName(std::string(name).c_str()), B_OK);
	}
	EXPECT_FALSE(message.HasInt32("field2"));
}

TEST(Message, NestingIsLimitedSoThatEveryMessageReadsBack)
{
	BMessage chain('LEAF');
	int32 levels = 0;
	for (;; levels++) {
		BMessage parent('NODE');
		// Ends when the parent refuses the child, so the test needs no knowledge of the limit; the
		// chain is then the deepest message that was accepted.
		if (parent.AddMessage("child", &chain) != B_OK)
			break;
		chain = parent;
	}
	EXPECT_GE(levels, 32);
	BMessage parent('NODE');
	EXPECT_EQ(parent.AddMessage("child", &chain), B_BAD_VALUE);
	std::vector<char> deepest = Flattened(chain);
	// The same bytes passed as raw data must meet the same limit, or a message could be made that
	// flattens but does not read back.
	EXPECT_EQ(parent.AddData("child", B_MESSAGE_TYPE, deepest.data(), deepest.size()), B_BAD_VALUE);
	BMessage read = Unflattened(deepest);
	ExpectEqualMessages(read, chain);
	// Removing the deep item makes room again.
	ASSERT_EQ(read.RemoveName("child"), B_OK);
	// Without its child the message has no depth left, so the parent that refused the whole chain
	// accepts it now. Depth must follow removals and not just grow.
	EXPECT_EQ(parent.AddMessage("child", &read), B_OK);
}

TEST(Message, PrintToStreamShowsEveryItemAndIndentsNestedMessages)
{
	BMessage message = MakeEveryType();
	// The output is taken back before any check runs, so failure messages do not end up in the
	// captured text.
	testing::internal::CaptureStdout();
	message.PrintToStream();
	std::string printed = testing::internal::GetCapturedStdout();
	// Looks for pieces of the output, each with its type code and item index. Indentation grows by
	// four spaces per level: "message" has 4, "label" inside it 8 and "level" one deeper 12.
	for (const char* expected : {"BMessage('EVRY') {\n", "\"string\" 'CSTR'[2] = \"third, a longer string\"\n",
			"\"int32\" 'LONG'[0] = -2000000000", "\"bool\" 'BOOL'[1] = false\n",
			"\"rect\" 'RECT'[0] = BRect(1.5, 2, 30, 40.25)\n",
			"\"ref\" 'RREF'[0] = entry_ref(3, 1234567890123, \"form.frm\")\n",
			"    \"message\" 'MSGG'[0] = BMessage('INNR') {\n        \"label\" 'CSTR'[0] = \"OK\"\n",
			"        \"child\" 'MSGG'[0] = BMessage('DEEP') {\n            \"level\" 'LONG'[0] = 3",
			"\"variable\" 'RAWT'[2] = 4 bytes: 01 02 03 04\n"}) {
		EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\nin\n" << printed;
	}
	EXPECT_EQ(printed.substr(printed.size() - 2), "}\n");
}

TEST(Message, SystemCodes)
{
	// An underscore in front is not enough: the same letters in lower case are not a system code,
	// and neither is the code 0 of a default message.
	EXPECT_TRUE(BMessage('_QRQ').IsSystem());
	EXPECT_FALSE(BMessage('_qrq').IsSystem());
	EXPECT_FALSE(BMessage('save').IsSystem());
	EXPECT_FALSE(BMessage().IsSystem());
}
