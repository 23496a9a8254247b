// Flattenable objects as message items: AddFlat, FindFlat, ReplaceFlat and HasFlat.
#include <Flattenable.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

const type_code kPairType = 'PAIR';

// Two int16 values in four bytes; reads raw items of that size as well.
class Pair : public BFlattenable {
public:
	Pair(int16 first = 0, int16 second = 0) : first(first), second(second) {}

	// Makes the message report the field as one with items of fixed size, which GetInfo is asked
	// about below.
	bool IsFixedSize() const override { return true; }
	type_code TypeCode() const override { return kPairType; }
	// Two int16 values of two bytes each.
	ssize_t FlattenedSize() const override { return 4; }

	status_t Flatten(void* buffer, ssize_t size) const override
	{
		// A larger buffer is fine; only the first four bytes are written.
		if (size < 4)
			return B_BAD_VALUE;
		int16 values[2] = {first, second};
		// Copied as bytes, since the buffer need not be aligned for int16.
		memcpy(buffer, values, 4);
		return B_OK;
	}

	// Applies to reading: FindFlat and HasFlat accept a raw item. Writing goes by TypeCode, so
	// ReplaceFlat on "raw" still fails with B_BAD_TYPE.
	bool AllowsTypeCode(type_code code) const override
	{
		return code == kPairType || code == B_RAW_TYPE;
	}

	status_t Unflatten(type_code code, const void* buffer, ssize_t size) override
	{
		if (!AllowsTypeCode(code))
			return B_BAD_TYPE;
		// Type and size are checked before a member is touched, so a refused item leaves the
		// object as it was. The failing "find" rows below depend on that when they expect (9, 9).
		if (size != 4)
			return B_BAD_DATA;
		int16 values[2];
		memcpy(values, buffer, 4);
		first = values[0];
		second = values[1];
		return B_OK;
	}

	bool operator==(const Pair& other) const
	{
		return first == other.first && second == other.second;
	}

	int16 first;
	int16 second;
};

// An object that cannot be flattened, at the size or at the bytes.
class Broken : public Pair {
public:
	explicit Broken(bool sizeFails) : fSizeFails(sizeFails) {}

	// The error code takes the place of the size, and AddFlat has to pass it on to its caller.
	ssize_t FlattenedSize() const override { return fSizeFails ? B_NO_MEMORY : 4; }
	// The type code is still inherited from Pair, so in a "pair" field the failure comes from here
	// and not from a type mismatch.
	status_t Flatten(void*, ssize_t) const override { return B_ERROR; }

private:
	bool fSizeFails;
};

// "pair" with (1, 2) and (3, 4), "raw" of four bytes, "short" raw of three and "int".
BMessage MakePairs()
{
	BMessage message('PAIR');
	Pair first(1, 2);
	Pair second(3, 4);
	// The 2 announces how many items will follow; the next call adds the second one to the same
	// field.
	EXPECT_EQ(message.AddFlat("pair", &first, 2), B_OK);
	EXPECT_EQ(message.AddFlat("pair", &second), B_OK);
	const int16 raw[2] = {5, 6};
	message.AddData("raw", B_RAW_TYPE, raw, 4);
	// The same bytes cut to three, so the type is allowed but Pair::Unflatten answers B_BAD_DATA.
	message.AddData("short", B_RAW_TYPE, raw, 3);
	message.AddInt32("int", 7);
	return message;
}

}

TEST(Flattenable, AddedObjectsAreItemsOfTheirTypeCode)
{
	const BMessage message = MakePairs();
	type_code type;
	bool fixedSize;
	ASSERT_EQ(message.GetInfo("pair", &type, &fixedSize), B_OK);
	EXPECT_EQ(type, kPairType);
	EXPECT_TRUE(fixedSize);
	const void* data;
	ssize_t size;
	// Reads the stored bytes without help from Pair: item 1 has to be the four bytes of {3, 4}.
	ASSERT_EQ(message.FindData("pair", kPairType, 1, &data, &size), B_OK);
	const int16 expected[2] = {3, 4};
	ASSERT_EQ(size, 4);
	EXPECT_EQ(memcmp(data, expected, 4), 0);

	// They travel with the message.
	std::vector<char> bytes(message.FlattenedSize());
	// Flattening and unflattening the whole message shows that the items need no Pair object to be
	// carried along, only to be read back.
	ASSERT_EQ(message.Flatten(bytes.data(), bytes.size()), B_OK);
	BMessage copy;
	ASSERT_EQ(copy.Unflatten(bytes.data(), bytes.size()), B_OK);
	Pair pair;
	ASSERT_EQ(copy.FindFlat("pair", 1, &pair), B_OK);
	EXPECT_EQ(pair, Pair(3, 4));
}

TEST(Flattenable, FindReplaceAndHasFollowTheTypesTheObjectAllows)
{
	struct Case {
		const char* what;
		// Gets a fresh message and an object holding (9, 9), and returns the status that is
		// compared. A row that names no object expects (9, 9) to be left alone.
		std::function<status_t(BMessage&, Pair*)> run;
		status_t status;
		// What the object holds afterwards; it starts as (9, 9).
		Pair object = Pair(9, 9);
	};
	const Case cases[] = {
		{"find item 0", [](BMessage& m, Pair* p) { return m.FindFlat("pair", p); }, B_OK,
			Pair(1, 2)},
		{"find item 1", [](BMessage& m, Pair* p) { return m.FindFlat("pair", 1, p); }, B_OK,
			Pair(3, 4)},
		{"find an allowed other type", [](BMessage& m, Pair* p) { return m.FindFlat("raw", p); },
			B_OK, Pair(5, 6)},
		{"find bytes the object refuses",
			[](BMessage& m, Pair* p) { return m.FindFlat("short", p); }, B_BAD_DATA},
		{"find a type not allowed", [](BMessage& m, Pair* p) { return m.FindFlat("int", p); },
			B_BAD_TYPE},
		{"find past the end", [](BMessage& m, Pair* p) { return m.FindFlat("pair", 2, p); },
			B_BAD_INDEX},
		{"find a missing name", [](BMessage& m, Pair* p) { return m.FindFlat("none", p); },
			B_NAME_NOT_FOUND},
		{"find into nothing", [](BMessage& m, Pair*) { return m.FindFlat("pair", NULL); },
			B_BAD_VALUE},
		{"replace item 1", [](BMessage& m, Pair* p) {
			Pair replacement(10, 11);
			status_t status = m.ReplaceFlat("pair", 1, &replacement);
			// Reads the item back into the object, so that the row's expected pair shows what the
			// message now holds: (10, 11).
			m.FindFlat("pair", 1, p);
			return status; }, B_OK, Pair(10, 11)},
		{"replace item 0", [](BMessage& m, Pair* p) {
			Pair replacement(12, 13);
			status_t status = m.ReplaceFlat("pair", &replacement);
			m.FindFlat("pair", p);
			return status; }, B_OK, Pair(12, 13)},
		{"replace past the end", [](BMessage& m, Pair* p) { return m.ReplaceFlat("pair", 2, p); },
			B_BAD_INDEX},
		{"replace another type", [](BMessage& m, Pair* p) { return m.ReplaceFlat("raw", p); },
			B_BAD_TYPE},
		{"replace with nothing", [](BMessage& m, Pair*) { return m.ReplaceFlat("pair", NULL); },
			B_BAD_VALUE},
		{"add to a field of another type",
			[](BMessage& m, Pair* p) { return m.AddFlat("int", p); }, B_BAD_TYPE},
		{"add nothing", [](BMessage& m, Pair*) { return m.AddFlat("new", NULL); }, B_BAD_VALUE},
		{"add what cannot say its size", [](BMessage& m, Pair*) {
			Broken broken(true);
			return m.AddFlat("new", &broken); }, B_NO_MEMORY},
		{"add what cannot flatten", [](BMessage& m, Pair*) {
			Broken broken(false);
			return m.AddFlat("new", &broken); }, B_ERROR},
		{"replace with what cannot flatten", [](BMessage& m, Pair*) {
			Broken broken(false);
			return m.ReplaceFlat("pair", &broken); }, B_ERROR},
	};
	for (const Case& c : cases) {
		BMessage message = MakePairs();
		// Copied before the case runs, to have the original size to compare with.
		const BMessage before = message;
		Pair object(9, 9);
		EXPECT_EQ(c.run(message, &object), c.status) << c.what;
		EXPECT_EQ(object, c.object) << c.what;
		// A failure changes nothing in the message.
		if (c.status != B_OK) {
			// A failed AddFlat may not leave an empty "new" field behind.
			EXPECT_FALSE(message.HasData("new", B_ANY_TYPE)) << c.what;
			// Equal sizes mean that no item was added or lost; the lookup after this shows that
			// item 1 kept its value.
			EXPECT_EQ(message.FlattenedSize(), before.FlattenedSize()) << c.what;
			Pair second;
			EXPECT_EQ(message.FindFlat("pair", 1, &second), B_OK) << c.what;
			EXPECT_EQ(second, Pair(3, 4)) << c.what;
		}
	}

	const BMessage message = MakePairs();
	const Pair pair;
	struct HasCase {
		const char* name;
		int32 index;
		const BFlattenable* object;
		bool has;
	};
	// The answer is true only if the item exists and the object allows its type: "raw" passes
	// through AllowsTypeCode, "int" does not, index 2 is past the end, and a NULL object gives
	// false where FindFlat gives an error.
	const HasCase hasCases[] = {
		{"pair", 0, &pair, true},
		{"pair", 1, &pair, true},
		{"pair", 2, &pair, false},
		{"raw", 0, &pair, true},
		{"int", 0, &pair, false},
		{"none", 0, &pair, false},
		{"pair", 0, NULL, false},
	};
	for (const HasCase& c : hasCases)
		EXPECT_EQ(message.HasFlat(c.name, c.index, c.object), c.has) << c.name << " " << c.index;
	EXPECT_TRUE(message.HasFlat("pair", &pair));
}
