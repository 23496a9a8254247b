// The flattened form of a BMessage.
//
// All numbers are little-endian and unaligned. A message is a header followed by
// its fields in the order in which they were added:
//
//   offset  size  header
//        0     4  magic, the bytes "VMsg"
//        4     2  version, 1
//        6     2  depth: levels of messages nested below this one (0 when none)
//        8     4  size of the whole message in bytes, header included
//       12     4  what
//       16     4  number of fields
//       20     4  flags, none defined: 0
//       24     8  checksum (below)
//       32        the fields
//
//   size  field
//      4  type code
//      1  flags: 0x01 the field's items all have one size; no other bit is defined
//      1  name length n (the name has no terminator and no NUL byte)
//      4  item count, at least 1
//      4  data size: the bytes of all items together
//      n  name
//      4  fixed-size fields: the size of every item, at least 1
//  4*count  other fields: the size of each item
//      .  data: the items back to back
//
// Items hold their values as they are in memory: integers, floats, pointers,
// BPoint and BRect as their members in order; bools as one byte, non-zero for
// true; strings with their terminating NUL; entry_refs as device (8), directory
// (8) and the name with its NUL; messengers as team, looper token, handler token
// and preferred flag (4 each); messages as a complete flattened message of this
// format. Flattenable objects (AddFlat) are items of their own type code holding
// the bytes they flatten to; a BPath is an entry_ref item.
//
// The checksum is Checksum() of the header's first 24 bytes combined with
// Checksum() of everything after the header. It catches every single changed
// byte: each step of Checksum() is a bijection of both its state and its input.
//
// A nested message's own checksum is checked when it is read on its own; inside
// another message, the outer checksum covers its bytes.
//
// The same message always gives the same bytes. Readers check every length
// against the bytes given before they use it, the checksum, the item rules of
// the known types, that names are distinct, that nested messages are well formed
// and that the depths add up, which bounds the recursion through nested messages.

#include "app/MessageFormat.h"

#include <Entry.h>
#include <TypeConstants.h>

#include <algorithm>
#include <vector>

namespace vorlane::message_format {

namespace {

constexpr uint64 kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr uint64 kFinalMultiplier = 0xD6E8FEB86659FD93ull;
constexpr uint32 kLaneMultiplier = 0x85EBCA77u;

inline uint64 Mix(uint64 state, uint64 word)
{
	return std::rotl((state + word) * kMultiplier, 29);
}

// Eight 32-bit lanes; the compiler maps them onto whatever vector unit there is.
typedef uint32 Lanes __attribute__((vector_size(32)));
constexpr size_t kLaneGroups = 8;
constexpr size_t kBlockSize = kLaneGroups * sizeof(Lanes);

// Bulk of the data: 64 lanes of 32 bits, each step a bijection of lane and word,
// so that large fields are checked at close to the speed of copying them.
__attribute__((always_inline)) inline uint64 ChecksumBlocksBody(const uint8* bytes,
	size_t blocks, uint64 state)
{
	Lanes lanes[kLaneGroups];
	for (size_t group = 0; group < kLaneGroups; group++) {
		for (size_t lane = 0; lane < 8; lane++)
			lanes[group][lane] = uint32(0x9E3779B9u * (group * 8 + lane + 1));
	}
	for (size_t block = 0; block < blocks; block++) {
		const uint8* p = bytes + block * kBlockSize;
		for (size_t group = 0; group < kLaneGroups; group++) {
			Lanes words;
			memcpy(&words, p + group * sizeof(Lanes), sizeof(Lanes));
			Lanes mixed = (lanes[group] + words) * kLaneMultiplier;
			lanes[group] = (mixed << 13) | (mixed >> 19);
		}
	}
	for (size_t group = 0; group < kLaneGroups; group++) {
		for (size_t lane = 0; lane < 8; lane++)
			state = Mix(state, lanes[group][lane]);
	}
	return state;
}

__attribute__((target("avx2")))
uint64 ChecksumBlocksAvx2(const uint8* bytes, size_t blocks, uint64 state)
{
	return ChecksumBlocksBody(bytes, blocks, state);
}

uint64 ChecksumBlocksPortable(const uint8* bytes, size_t blocks, uint64 state)
{
	return ChecksumBlocksBody(bytes, blocks, state);
}

// Chosen on first use rather than by the loader (as target_clones would, through
// an ifunc resolver that runs before sanitizer runtimes are ready).
uint64 ChecksumBlocks(const uint8* bytes, size_t blocks, uint64 state)
{
	static const auto blocksFunction = [] {
		__builtin_cpu_init();
		return __builtin_cpu_supports("avx2") ? ChecksumBlocksAvx2 : ChecksumBlocksPortable;
	}();
	return blocksFunction(bytes, blocks, state);
}

}

uint64 Checksum(const uint8* bytes, size_t size)
{
	uint64 state = 0x243F6A8885A308D3ull;
	size_t blocks = size / kBlockSize;
	if (blocks > 0)
		state = ChecksumBlocks(bytes, blocks, state);
	const uint8* p = bytes + blocks * kBlockSize;
	const uint8* end = bytes + size;
	while (end - p >= 8) {
		state = Mix(state, Read64(p));
		p += 8;
	}
	if (p < end) {
		uint64 tail = 0;
		memcpy(&tail, p, end - p);
		state = Mix(state, tail);
	}
	state = Mix(state, size);
	state ^= state >> 33;
	state *= kFinalMultiplier;
	state ^= state >> 29;
	return state;
}

uint64 MessageChecksum(const uint8* bytes, size_t size)
{
	uint64 header = Checksum(bytes, kChecksumOffset);
	uint64 body = Checksum(bytes + kHeaderSize, size - kHeaderSize);
	return Mix(Mix(body, header), size);
}

size_t TypeItemSize(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE:
		case B_INT8_TYPE:
		case B_UINT8_TYPE:
		case B_CHAR_TYPE:
			return 1;
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		case B_RGB_COLOR_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_OFF_T_TYPE:
		case B_TIME_TYPE:
		case B_POINT_TYPE:
			return 8;
		case B_RECT_TYPE:
			return 16;
		case B_POINTER_TYPE:
			return sizeof(void*);
		case B_MESSENGER_TYPE:
			return kMessengerSize;
		default:
			return 0;
	}
}

bool IsValidItem(type_code type, const uint8* data, size_t size)
{
	switch (type) {
		case B_STRING_TYPE:
			return size >= 1 && data[size - 1] == '\0';
		case B_REF_TYPE:
			return size == kRefFixedPart || (size > kRefFixedPart && data[size - 1] == '\0');
		case B_MESSAGE_TYPE:
			return true;
		default: {
			size_t expected = TypeItemSize(type);
			return expected == 0 || size == expected;
		}
	}
}

std::vector<uint8> RefItem(const entry_ref& ref)
{
	size_t nameSize = ref.name != nullptr ? strlen(ref.name) + 1 : 0;
	std::vector<uint8> bytes(kRefFixedPart + nameSize);
	Write64(bytes.data(), uint64(ref.device));
	Write64(bytes.data() + 8, uint64(ref.directory));
	if (nameSize > 0)
		memcpy(bytes.data() + kRefFixedPart, ref.name, nameSize);
	return bytes;
}

status_t ReadRefItem(const uint8* data, size_t size, entry_ref* ref)
{
	if (data == nullptr || !IsValidItem(B_REF_TYPE, data, size))
		return B_BAD_DATA;
	const char* name = size > kRefFixedPart
		? reinterpret_cast<const char*>(data + kRefFixedPart) : nullptr;
	status_t status = ref->set_name(name);
	if (status != B_OK)
		return status;
	ref->device = dev_t(Read64(data));
	ref->directory = ino_t(Read64(data + 8));
	return B_OK;
}

uint8* Writer::Claim(size_t size)
{
	if (fOverflow || size_t(fEnd - fPosition) < size) {
		fOverflow = true;
		return nullptr;
	}
	uint8* claimed = fPosition;
	fPosition += size;
	return claimed;
}

void Writer::WriteHeader(uint32 what, uint16 depth, uint32 fieldCount)
{
	uint8* p = Claim(kHeaderSize);
	if (p == nullptr)
		return;
	Write32(p, kMagic);
	Write16(p + 4, kVersion);
	Write16(p + 6, depth);
	Write32(p + 8, uint32(fEnd - fStart));
	Write32(p + 12, what);
	Write32(p + 16, fieldCount);
	Write32(p + 20, 0);
	Write64(p + kChecksumOffset, 0);
}

void Writer::WriteFieldHeader(type_code type, bool fixedSize, std::string_view name,
	uint32 count, uint32 dataSize)
{
	uint8* p = Claim(kFieldHeaderSize + name.size());
	if (p == nullptr)
		return;
	Write32(p, type);
	p[4] = fixedSize ? kFixedSizeFlag : 0;
	p[5] = uint8(name.size());
	Write32(p + 6, count);
	Write32(p + 10, dataSize);
	memcpy(p + kFieldHeaderSize, name.data(), name.size());
}

void Writer::WriteUInt32(uint32 value)
{
	if (uint8* p = Claim(4))
		Write32(p, value);
}

void Writer::WriteBytes(const void* data, size_t size)
{
	if (size == 0)
		return;
	if (uint8* p = Claim(size))
		memcpy(p, data, size);
}

status_t Writer::Finish()
{
	if (fOverflow || fPosition != fEnd || size_t(fEnd - fStart) < kHeaderSize)
		return B_ERROR;
	Write64(fStart + kChecksumOffset, MessageChecksum(fStart, fEnd - fStart));
	return B_OK;
}

status_t Reader::ReadHeader(Header* header)
{
	if (fBytes == nullptr)
		return B_BAD_VALUE;
	if (fSize >= 4 && Read32(fBytes) != kMagic)
		return B_NOT_A_MESSAGE;
	if (fSize < kHeaderSize)
		return B_BAD_DATA;
	if (Read16(fBytes + 4) != kVersion || Read32(fBytes + 20) != 0)
		return B_BAD_DATA;
	fHeader.depth = Read16(fBytes + 6);
	fHeader.size = Read32(fBytes + 8);
	fHeader.what = Read32(fBytes + 12);
	fHeader.fieldCount = Read32(fBytes + 16);
	if (fHeader.size < kHeaderSize || fHeader.size > fSize || fHeader.size > kMaxSize)
		return B_BAD_DATA;
	if (fHeader.fieldCount > (fHeader.size - kHeaderSize) / kFieldHeaderSize)
		return B_BAD_DATA;
	if (fTrust != Trust::kChecked && fHeader.depth > fMaxDepth)
		return B_BAD_DATA;
	if (fTrust == Trust::kNone
		&& Read64(fBytes + kChecksumOffset) != MessageChecksum(fBytes, fHeader.size))
		return B_BAD_DATA;
	fSize = fHeader.size;
	fPosition = kHeaderSize;
	*header = fHeader;
	return B_OK;
}

status_t Reader::Next(FieldRecord* record)
{
	if (fFieldsRead >= fHeader.fieldCount || fPosition < kHeaderSize)
		return B_BAD_DATA;
	size_t remaining = fSize - fPosition;
	const uint8* p = fBytes + fPosition;
	if (remaining < kFieldHeaderSize)
		return B_BAD_DATA;
	uint8 flags = p[4];
	size_t nameLength = p[5];
	record->type = Read32(p);
	record->fixedSize = (flags & kFixedSizeFlag) != 0;
	record->count = Read32(p + 6);
	record->dataSize = Read32(p + 10);
	if ((flags & ~kFixedSizeFlag) != 0 || record->count == 0)
		return B_BAD_DATA;
	p += kFieldHeaderSize;
	remaining -= kFieldHeaderSize;

	if (nameLength > remaining)
		return B_BAD_DATA;
	record->name = std::string_view(reinterpret_cast<const char*>(p), nameLength);
	if (memchr(p, '\0', nameLength) != nullptr)
		return B_BAD_DATA;
	p += nameLength;
	remaining -= nameLength;

	if (record->fixedSize) {
		if (remaining < 4)
			return B_BAD_DATA;
		record->itemSize = Read32(p);
		record->sizes = nullptr;
		if (record->itemSize == 0 || uint64(record->count) * record->itemSize != record->dataSize)
			return B_BAD_DATA;
		p += 4;
		remaining -= 4;
	} else {
		if (record->count > remaining / 4)
			return B_BAD_DATA;
		record->itemSize = 0;
		record->sizes = p;
		uint64 total = 0;
		for (uint32 i = 0; i < record->count; i++)
			total += Read32(p + 4 * i);
		if (total != record->dataSize)
			return B_BAD_DATA;
		p += 4 * size_t(record->count);
		remaining -= 4 * size_t(record->count);
	}

	if (record->dataSize > remaining)
		return B_BAD_DATA;
	record->data = p;
	fPosition = (p - fBytes) + record->dataSize;
	fFieldsRead++;

	if (fTrust == Trust::kChecked)
		return B_OK;
	if (record->type == B_ANY_TYPE)
		return B_BAD_DATA;
	if (record->type == B_MESSAGE_TYPE)
		return ValidateNested(*record);
	bool contentRule = record->type == B_STRING_TYPE || record->type == B_REF_TYPE;
	if (record->fixedSize && !contentRule) {
		// A size rule that holds for one item holds for all of them.
		return IsValidItem(record->type, record->data, record->itemSize) ? B_OK : B_BAD_DATA;
	}
	const uint8* item = record->data;
	for (uint32 i = 0; i < record->count; i++) {
		uint32 size = record->ItemSize(i);
		if (!IsValidItem(record->type, item, size))
			return B_BAD_DATA;
		item += size;
	}
	return B_OK;
}

status_t Reader::ValidateNested(const FieldRecord& record)
{
	if (fHeader.depth == 0)
		return B_BAD_DATA;
	const uint8* item = record.data;
	for (uint32 i = 0; i < record.count; i++) {
		uint32 size = record.ItemSize(i);
		uint16 depth;
		Trust nested = fTrust == Trust::kNone ? Trust::kEnclosed : fTrust;
		status_t status = ValidateMessage(item, size, nested, fHeader.depth - 1, &depth);
		if (status != B_OK)
			return B_BAD_DATA;
		fNestedDepth = std::max<int32>(fNestedDepth, depth);
		item += size;
	}
	return B_OK;
}

status_t Reader::Finish() const
{
	if (fFieldsRead != fHeader.fieldCount || fPosition != fSize)
		return B_BAD_DATA;
	if (fTrust != Trust::kChecked && fHeader.depth != fNestedDepth + 1)
		return B_BAD_DATA;
	return B_OK;
}

status_t ValidateMessage(const uint8* bytes, size_t size, Trust trust, int32 maxDepth,
	uint16* depth)
{
	if (maxDepth < 0)
		return B_BAD_DATA;
	Reader reader(bytes, size, trust, maxDepth);
	Header header;
	status_t status = reader.ReadHeader(&header);
	if (status != B_OK)
		return status;
	if (header.size != size)
		return B_BAD_DATA;
	std::vector<std::string_view> names;
	names.reserve(header.fieldCount);
	for (uint32 i = 0; i < header.fieldCount; i++) {
		FieldRecord record;
		status = reader.Next(&record);
		if (status != B_OK)
			return status;
		names.push_back(record.name);
	}
	status = reader.Finish();
	if (status != B_OK)
		return status;
	std::sort(names.begin(), names.end());
	if (std::adjacent_find(names.begin(), names.end()) != names.end())
		return B_BAD_DATA;
	*depth = header.depth;
	return B_OK;
}

}
