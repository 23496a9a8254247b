// Unflatten of damaged and forged bytes: every input gives an error or a valid
// message, never a read outside the bytes given. Each input lives in a heap block
// of exactly its size, so that valgrind sees any read past it.
#include <DataIO.h>
#include <Message.h>

#include "app/MessageFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace format = vorlane::message_format;

namespace {

typedef std::vector<uint8> Bytes;

// Mixes what the layout can hold: fixed and variable item sizes, several items under one name, an
// empty item and a message two levels deep. The truncation and changed-byte tests walk over the
// flattened form byte by byte, so each kind of record added here gets cut and altered there too.
BMessage MakeSample()
{
	BMessage sample('SMPL');
	sample.AddString("class", "BButton");
	sample.AddString("class", "BControl");
	sample.AddRect("_frame", BRect(10, 10, 90, 30));
	sample.AddInt32("_color", 0x11223344);
	sample.AddInt32("_color", 0x55667788);
	sample.AddBool("_default", true);
	BMessage invoke('INVK');
	invoke.AddString("label", "go");
	BMessage inner('INNR');
	inner.AddInt8("n", 1);
	invoke.AddMessage("inner", &inner);
	sample.AddMessage("_msg", &invoke);
	sample.AddData("raw", B_RAW_TYPE, "\x00\x01\x02", 3, false);
	sample.AddData("raw", B_RAW_TYPE, "", 0, false);
	// Long enough for the checksum's block path.
	std::string pixels(700, '\0');
	// The factor 7 is odd, so the pattern repeats only after 256 bytes and neighbouring bytes
	// differ; i = 37 gives 259, stored as 3.
	for (size_t i = 0; i < pixels.size(); i++)
		pixels[i] = char(i * 7);
	sample.AddData("_data", B_RAW_TYPE, pixels.data(), pixels.size());
	return sample;
}

Bytes Flattened(const BMessage& message)
{
	// Flatten gets exactly the size that FlattenedSize announced, so a disagreement between the
	// two fails here. EXPECT is used because ASSERT cannot leave a function that returns a value.
	Bytes bytes(message.FlattenedSize());
	EXPECT_EQ(message.Flatten(reinterpret_cast<char*>(bytes.data()), bytes.size()), B_OK);
	return bytes;
}

// Unflattens a copy of bytes[0, size) held in a block of exactly that size, into a
// message that had content before. A failure must leave the message empty; a
// success must give a message that flattens to the bytes it was read from.
status_t UnflattenExactly(const Bytes& bytes, size_t size)
{
	std::unique_ptr<char[]> block(new char[size > 0 ? size : 1]);
	// data() of an empty vector may be null, which memcpy must not be given even for a length of
	// 0.
	if (size > 0)
		memcpy(block.get(), bytes.data(), size);
	// A nonzero code and one field, so that an Unflatten that fails early without clearing the
	// message is caught by the checks below.
	BMessage message('PREV');
	message.AddString("previous", "content");
	status_t status = message.Unflatten(block.get(), size);
	if (status != B_OK) {
		EXPECT_TRUE(message.IsEmpty());
		EXPECT_EQ(message.what, 0u);
	} else {
		Bytes again = Flattened(message);
		// The size comparison has to come first: it keeps memcmp inside the block. The message may
		// be shorter than the input, but what it holds must match the front of it.
		EXPECT_TRUE(again.size() <= size && memcmp(again.data(), block.get(), again.size()) == 0);
	}
	return status;
}

// Writes a message in the documented layout, field by field, so that forged inputs
// can be made with a valid checksum.
struct RawField {
	// One field record as Build() writes it. The optional members replace a value that Build()
	// would otherwise derive, so a case can falsify one number and keep the rest consistent. They
	// stand last so that a braced list can leave them out.
	type_code type;
	std::string name;
	bool fixedSize;
	std::vector<uint32> sizes;	// one for fixed-size fields
	Bytes data;
	std::optional<uint32> count = {};
	std::optional<uint32> dataSize = {};
	std::optional<uint8> flags = {};
	std::optional<uint8> nameLength = {};
};

// The field count and the size are derived unless set, but depth is not: whoever adds a message
// field must set it to the number of levels below, or the result is a forgery.
struct RawMessage {
	uint32 what = 'RAW_';
	uint16 depth = 0;
	std::vector<RawField> fields;
	std::optional<uint32> fieldCount;
	std::optional<uint32> size;
	uint16 version = format::kVersion;
	uint32 headerFlags = 0;

	Bytes Build() const
	{
		// Room for the header comes first and is filled in last, because the size is known only
		// once the fields are appended.
		Bytes out(format::kHeaderSize);
		auto put32 = [&out](uint32 v) {
			uint8 b[4];
			format::Write32(b, v);
			out.insert(out.end(), b, b + 4);
		};
		for (const RawField& field : fields) {
			put32(field.type);
			out.push_back(field.flags.value_or(field.fixedSize ? format::kFixedSizeFlag : 0));
			out.push_back(field.nameLength.value_or(uint8(field.name.size())));
			uint32 count = uint32(field.sizes.size());
			// A fixed-size field stores one size for all items, so its count comes from the data:
			// 8 bytes of size 4 are 2 items. Size 0 is caught to avoid dividing by zero; the case
			// that uses it sets its own count.
			if (field.fixedSize)
				count = field.sizes[0] > 0 ? uint32(field.data.size() / field.sizes[0]) : 0;
			put32(field.count.value_or(count));
			put32(field.dataSize.value_or(uint32(field.data.size())));
			out.insert(out.end(), field.name.begin(), field.name.end());
			for (uint32 size : field.sizes)
				put32(size);
			out.insert(out.end(), field.data.begin(), field.data.end());
		}
		format::Write32(out.data(), format::kMagic);
		format::Write16(out.data() + 4, version);
		format::Write16(out.data() + 6, depth);
		format::Write32(out.data() + 8, size.value_or(uint32(out.size())));
		format::Write32(out.data() + 12, what);
		format::Write32(out.data() + 16, fieldCount.value_or(uint32(fields.size())));
		format::Write32(out.data() + 20, headerFlags);
		// Must stay the last step: the checksum covers the header too, and Seal() reads the size
		// field written above.
		Seal(out);
		return out;
	}

	// A checksum over what is there, as a forger would compute it.
	static void Seal(Bytes& bytes)
	{
		// The announced size is used as far as bytes exist: 200 announced for a shorter message is
		// cut to the real length, and 16 is raised to a full header by the next line. Build()
		// always has a whole header, so the raised size stays inside the buffer.
		size_t size = std::min<size_t>(format::Read32(bytes.data() + 8), bytes.size());
		size = std::max(size, format::kHeaderSize);
		format::Write64(bytes.data() + format::kChecksumOffset,
			format::MessageChecksum(bytes.data(), size));
	}
};

Bytes ToBytes(const void* data, size_t size)
{
	const uint8* p = static_cast<const uint8*>(data);
	return Bytes(p, p + size);
}

RawField Int32Field(const std::string& name, int32 value)
{
	return {B_INT32_TYPE, name, true, {4}, ToBytes(&value, 4)};
}

RawField StringField(const std::string& name, const std::string& value)
{
	// The terminator belongs to the item: "abc" has size 4.
	return {B_STRING_TYPE, name, false, {uint32(value.size() + 1)},
		ToBytes(value.c_str(), value.size() + 1)};
}

RawField MessageField(const std::string& name, const Bytes& nested)
{
	// The nested bytes are a complete message with a header and checksum of their own, stored as a
	// single item.
	return {B_MESSAGE_TYPE, name, false, {uint32(nested.size())}, nested};
}

// Builds from the inside out: each round flattens the message so far and wraps it in a parent one
// level deeper. For 2 levels the headers carry depth 0 at the leaf, then 1, then 2 outermost.
RawMessage NestedRaw(int32 levels)
{
	RawMessage message;
	message.fields.push_back(Int32Field("leaf", 1));
	for (int32 i = 0; i < levels; i++) {
		RawMessage parent;
		parent.depth = uint16(i + 1);
		parent.fields.push_back(MessageField("child", message.Build()));
		message = parent;
	}
	return message;
}

}

// The forged cases below mean something only if RawMessage writes what BMessage writes, so the
// same content is made both ways and compared byte for byte.
TEST(MessageCorruption, TheWriterHereFollowsTheDocumentedLayout)
{
	RawMessage raw;
	raw.what = 'SAME';
	raw.fields.push_back(Int32Field("i", -5));
	raw.fields.push_back(StringField("s", "text"));
	// Sizes 2, 0 and 1 cut the data into {7, 8}, nothing and {9}, the three items added to the
	// expected message below; "\10" and "\11" are octal for 8 and 9.
	raw.fields.push_back({B_RAW_TYPE, "v", false, {2, 0, 1}, {7, 8, 9}});
	BMessage nested('NEST');
	raw.fields.push_back(MessageField("m", Flattened(nested)));
	raw.depth = 1;

	BMessage expected('SAME');
	expected.AddInt32("i", -5);
	expected.AddString("s", "text");
	expected.AddData("v", B_RAW_TYPE, "\7\10", 2, false);
	expected.AddData("v", B_RAW_TYPE, "", 0, false);
	expected.AddData("v", B_RAW_TYPE, "\11", 1, false);
	expected.AddMessage("m", &nested);
	Bytes bytes = raw.Build();
	EXPECT_EQ(bytes, Flattened(expected));
	EXPECT_EQ(UnflattenExactly(bytes, bytes.size()), B_OK);
}

TEST(MessageCorruption, EveryTruncationIsAnError)
{
	Bytes bytes = Flattened(MakeSample());
	for (size_t size = 0; size < bytes.size(); size++)
		EXPECT_NE(UnflattenExactly(bytes, size), B_OK) << size;
	// The uncut bytes must pass, or the failures above would say nothing about the cut.
	EXPECT_EQ(UnflattenExactly(bytes, bytes.size()), B_OK);
}

TEST(MessageCorruption, EveryChangedByteIsAnError)
{
	Bytes original = Flattened(MakeSample());
	for (size_t i = 0; i < original.size(); i++) {
		// Flips the lowest bit, the highest bit and all bits. The checksum is not renewed, so it
		// may be what rejects a change; damage behind a matching checksum is left to the forged
		// cases.
		for (uint8 mask : {0x01, 0x80, 0xff}) {
			Bytes bytes = original;
			bytes[i] ^= mask;
			EXPECT_NE(UnflattenExactly(bytes, bytes.size()), B_OK) << i << " ^ " << int(mask);
		}
	}
}

TEST(MessageCorruption, RandomBytesAreErrors)
{
	// The fixed seed gives the same inputs on each run, so the round printed on failure is enough
	// to find them again.
	std::mt19937 random(20240611);
	// Just the first 8 bytes are copied from it: magic, version and depth. The size field after
	// them stays random.
	Bytes header(Flattened(MakeSample()));
	for (int32 round = 0; round < 2000; round++) {
		Bytes bytes(random() % 400);
		for (uint8& byte : bytes)
			byte = uint8(random());
		// Half of them look like a message up to their size field.
		if (round % 2 == 1 && bytes.size() >= 12)
			memcpy(bytes.data(), header.data(), 8);
		EXPECT_NE(UnflattenExactly(bytes, bytes.size()), B_OK) << round;
	}
}

// Each case forges bytes with a correct checksum that are still not a message.
struct ForgedCase {
	const char* what;
	std::function<Bytes()> make;
};

TEST(MessageCorruption, ForgedInputsAreErrors)
{
	// The change is captured by value because the returned function runs long after this parameter
	// is gone. Each of the two starting fields takes 23 bytes: 14 fixed ones, 1 of name, 4 of size
	// and 4 of data.
	auto withFields = [](std::function<void(RawMessage&)> change) {
		return [change]() {
			RawMessage raw;
			raw.fields.push_back(Int32Field("i", 1));
			raw.fields.push_back(StringField("s", "abc"));
			change(raw);
			return raw.Build();
		};
	};
	// The nested message is sealed by its own Build() and the outer one again around it, so both
	// checksums match and the depth of 1 is right. What is left to find is the change made inside.
	auto withNested = [](std::function<void(RawMessage&)> changeNested) {
		return [changeNested]() {
			RawMessage nested;
			nested.fields.push_back(StringField("s", "inner"));
			changeNested(nested);
			RawMessage raw;
			raw.depth = 1;
			raw.fields.push_back(MessageField("m", nested.Build()));
			return raw.Build();
		};
	};
	const std::vector<ForgedCase> cases = {
		{"header announces more bytes than given", withFields([](RawMessage& m) {
			m.size = 200; })},
		{"header announces less than a header", withFields([](RawMessage& m) { m.size = 16; })},
		{"header announces fewer bytes than the fields take", withFields([](RawMessage& m) {
			m.size = 50; })},
		{"more fields announced than present", withFields([](RawMessage& m) {
			m.fieldCount = 3; })},
		{"fewer fields announced than present", withFields([](RawMessage& m) {
			m.fieldCount = 1; })},
		{"absurd field count", withFields([](RawMessage& m) { m.fieldCount = 0xffffffffu; })},
		{"unknown version", withFields([](RawMessage& m) { m.version = 2; })},
		{"unknown header flag", withFields([](RawMessage& m) { m.headerFlags = 1; })},
		{"unknown field flag", withFields([](RawMessage& m) { m.fields[0].flags = 0x03; })},
		{"no items", withFields([](RawMessage& m) { m.fields[0].count = 0; })},
		{"absurd item count", withFields([](RawMessage& m) { m.fields[1].count = 0xffffffffu; })},
		{"fixed item count that wraps 32 bits", withFields([](RawMessage& m) {
			// 0x40000000 items of 4 bytes are 2^32, which is 0 in 32 bits and would agree with the
			// emptied data.
			m.fields[0].count = 0x40000000u;
			m.fields[0].data.clear(); })},
		{"fixed item size zero", withFields([](RawMessage& m) {
			m.fields[0] = {B_RAW_TYPE, "z", true, {0}, {}, 1u, 0u}; })},
		{"item sizes that wrap 32 bits", withFields([](RawMessage& m) {
			// 0xffffffff + 1 wraps to 0 in 32 bits, which would match the empty data.
			m.fields.push_back({B_RAW_TYPE, "w", false, {0xffffffffu, 1}, {}}); })},
		{"item sizes beyond the data", withFields([](RawMessage& m) {
			m.fields[1].sizes = {40}; })},
		{"data size beyond the message", withFields([](RawMessage& m) {
			m.fields[1].dataSize = 0x7fffffffu; })},
		{"name runs past the end", withFields([](RawMessage& m) {
			m.fields[1].nameLength = 250; })},
		{"name holding a NUL", withFields([](RawMessage& m) {
			// The explicit length 3 keeps the NUL; without it the string would end after "a".
			m.fields[1].name = std::string("a\0b", 3); })},
		{"two fields of one name", withFields([](RawMessage& m) {
			m.fields.push_back(StringField("i", "again")); })},
		{"string without its terminator", withFields([](RawMessage& m) {
			m.fields[1].data.back() = 'x'; })},
		{"int32 of three bytes", withFields([](RawMessage& m) {
			// Size and data agree here; what is wrong is a length that no int32 has.
			m.fields[0] = {B_INT32_TYPE, "i", false, {3}, {1, 2, 3}}; })},
		{"rect of eight bytes", withFields([](RawMessage& m) {
			m.fields.push_back({B_RECT_TYPE, "r", true, {8}, Bytes(8)}); })},
		{"ref with an unterminated name", withFields([](RawMessage& m) {
			m.fields.push_back({B_REF_TYPE, "r", false, {18}, Bytes(18, 'n')}); })},
		{"field of type any", withFields([](RawMessage& m) { m.fields[0].type = B_ANY_TYPE; })},
		{"message item that is no message", withFields([](RawMessage& m) {
			m.depth = 1;
			m.fields.push_back({B_MESSAGE_TYPE, "m", false, {5}, ToBytes("hello", 5)}); })},
		{"nested message announcing more than its item", withNested([](RawMessage& n) {
			n.size = 100; })},
		{"nested message shorter than its item", []() {
			RawMessage nested;
			nested.fields.push_back(StringField("s", "inner"));
			Bytes item = nested.Build();
			// Appends two zero bytes after sealing: the nested message is still sound by itself,
			// but it no longer fills its item.
			item.resize(item.size() + 2);
			RawMessage raw;
			raw.depth = 1;
			raw.fields.push_back(MessageField("m", item));
			return raw.Build(); }},
		{"nested message with a bad field", withNested([](RawMessage& n) {
			n.fields[0].count = 9; })},
		{"nested message with duplicate names", withNested([](RawMessage& n) {
			n.fields.push_back(Int32Field("s", 1)); })},
		{"nested message claiming nesting it lacks", withNested([](RawMessage& n) {
			n.depth = 1; })},
		{"message item without a declared depth", []() {
			RawMessage raw = NestedRaw(2);
			raw.depth = 0;
			return raw.Build(); }},
		{"declared depth deeper than the nesting", []() {
			RawMessage raw = NestedRaw(2);
			raw.depth = 3;
			return raw.Build(); }},
		{"nesting beyond the limit", []() { return NestedRaw(format::kMaxDepth + 1).Build(); }},
		{"nesting far beyond the limit, depths understated", []() {
			// Only the outermost depth is changed; the headers inside still tell theirs. The
			// reader must refuse 2000 levels whatever the outside claims, instead of recursing
			// through them. The loop checks each claim here, and the last one is returned for the
			// common check.
			RawMessage raw = NestedRaw(2000);
			for (uint16 depth : {uint16(0), uint16(1), uint16(format::kMaxDepth)}) {
				raw.depth = depth;
				Bytes bytes = raw.Build();
				EXPECT_NE(UnflattenExactly(bytes, bytes.size()), B_OK) << depth;
			}
			return raw.Build(); }},
	};
	for (const ForgedCase& c : cases) {
		Bytes bytes = c.make();
		EXPECT_NE(UnflattenExactly(bytes, bytes.size()), B_OK) << c.what;
	}
	// The same writer makes messages that are accepted up to the limit.
	Bytes deepest = NestedRaw(format::kMaxDepth).Build();
	EXPECT_EQ(UnflattenExactly(deepest, deepest.size()), B_OK);
}

TEST(MessageCorruption, StreamsStopAtTheAnnouncedSize)
{
	Bytes bytes = Flattened(MakeSample());
	// Cuts at nothing, inside the magic, one byte before the header is complete, right after it,
	// and one byte before the end.
	for (size_t size : {size_t(0), size_t(3), format::kHeaderSize - 1, format::kHeaderSize,
			bytes.size() - 1}) {
		BMemoryIO stream(bytes.data(), size);
		BMessage message('PREV');
		EXPECT_NE(message.Unflatten(&stream), B_OK) << size;
		EXPECT_TRUE(message.IsEmpty());
		EXPECT_EQ(message.what, 0u);
	}
	// A header announcing a gigabyte is refused once the stream runs dry, without
	// waiting for the bytes or reserving them all first.
	Bytes huge = bytes;
	format::Write32(huge.data() + 8, uint32(format::kMaxSize));
	BMemoryIO hugeStream(huge.data(), huge.size());
	BMessage message;
	EXPECT_EQ(message.Unflatten(&hugeStream), B_BAD_DATA);
	format::Write32(huge.data() + 8, uint32(format::kMaxSize + 1));
	BMemoryIO tooLarge(huge.data(), huge.size());
	EXPECT_EQ(message.Unflatten(&tooLarge), B_BAD_DATA);
	// Input that does not start with the magic gets an error of its own, distinct from B_BAD_DATA
	// for a message whose announced size cannot be met.
	BMemoryIO notAMessage("plain text, not a message at all", 32);
	EXPECT_EQ(message.Unflatten(&notAMessage), B_NOT_A_MESSAGE);
}
