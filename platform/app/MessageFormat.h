// The flattened byte form of a BMessage: layout, checksum, writer and reader.
// The layout itself is described in MessageFormat.cpp.
#ifndef VORLANE_APP_MESSAGE_FORMAT_H
#define VORLANE_APP_MESSAGE_FORMAT_H

#include <SupportDefs.h>

#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

struct entry_ref;

namespace vorlane::message_format {

// Items are kept in memory in host order and written as they are.
static_assert(std::endian::native == std::endian::little,
	"the flattened message format is little-endian, as item data is in memory");

inline constexpr uint32 kMagic = 0x67734D56;	// "VMsg"
inline constexpr uint16 kVersion = 1;
inline constexpr size_t kHeaderSize = 32;
inline constexpr size_t kChecksumOffset = 24;
inline constexpr size_t kFieldHeaderSize = 14;
inline constexpr uint8 kFixedSizeFlag = 0x01;
// Levels of messages nested in messages; bounds the recursion of every reader.
inline constexpr int32 kMaxDepth = 64;
// Largest flattened message, in bytes, both for what is built and what is read.
inline constexpr size_t kMaxSize = size_t(1) << 30;
// A flattened messenger: team, looper token, handler token, preferred flag.
inline constexpr size_t kMessengerSize = 16;
// A flattened entry_ref: device, directory, then the name with its terminator, or
// nothing for a ref without a name.
inline constexpr size_t kRefFixedPart = 16;

inline uint16 Read16(const uint8* p) { uint16 v; memcpy(&v, p, 2); return v; }
inline uint32 Read32(const uint8* p) { uint32 v; memcpy(&v, p, 4); return v; }
inline uint64 Read64(const uint8* p) { uint64 v; memcpy(&v, p, 8); return v; }
inline void Write16(uint8* p, uint16 v) { memcpy(p, &v, 2); }
inline void Write32(uint8* p, uint32 v) { memcpy(p, &v, 4); }
inline void Write64(uint8* p, uint64 v) { memcpy(p, &v, 8); }

// 64-bit checksum; any single changed byte changes it.
uint64 Checksum(const uint8* bytes, size_t size);
// The checksum stored in a message header: over the header before the checksum
// and over everything after it.
uint64 MessageChecksum(const uint8* bytes, size_t size);

// Bytes a field record takes.
inline uint64 FieldRecordSize(size_t nameLength, bool fixedSize, uint64 count, uint64 dataSize)
{
	return kFieldHeaderSize + nameLength + (fixedSize ? 4 : 4 * count) + dataSize;
}

// Size an item of this type must have, or 0 when the type does not fix it.
size_t TypeItemSize(type_code type);
// Whether one item's bytes suit its type (terminated strings, exact sizes, refs).
// Message items are checked by ValidateMessage, not here.
bool IsValidItem(type_code type, const uint8* data, size_t size);

// An entry_ref as the bytes of a B_REF_TYPE item, and back; B_BAD_DATA for bytes
// that are not such an item.
std::vector<uint8> RefItem(const entry_ref& ref);
status_t ReadRefItem(const uint8* data, size_t size, entry_ref* ref);

struct Header {
	uint32 what = 0;
	uint16 depth = 0;
	uint32 size = 0;
	uint32 fieldCount = 0;
};

// Writes one message into a buffer of exactly its flattened size.
class Writer {
public:
	Writer(uint8* buffer, size_t size) : fStart(buffer), fPosition(buffer), fEnd(buffer + size) {}

	void WriteHeader(uint32 what, uint16 depth, uint32 fieldCount);
	void WriteFieldHeader(type_code type, bool fixedSize, std::string_view name, uint32 count,
		uint32 dataSize);
	void WriteUInt32(uint32 value);
	void WriteBytes(const void* data, size_t size);
	// Stores the checksum; fails when the writes did not fill the buffer exactly.
	status_t Finish();

private:
	uint8* Claim(size_t size);

	uint8* fStart;
	uint8* fPosition;
	uint8* fEnd;
	bool fOverflow = false;
};

struct FieldRecord {
	type_code type;
	bool fixedSize;
	std::string_view name;
	uint32 count;
	// Fixed-size fields: the size of every item.
	uint32 itemSize;
	// Variable-size fields: count item sizes, 32 bits each.
	const uint8* sizes;
	const uint8* data;
	uint32 dataSize;

	uint32 ItemSize(uint32 index) const { return fixedSize ? itemSize : Read32(sizes + 4 * index); }
};

enum class Trust {
	// Bytes from outside: checksum, item rules and nested messages are all checked.
	kNone,
	// A message nested in one whose checksum covers it: everything but the checksum.
	kEnclosed,
	// An item of a message that was checked when it came in: only bounds are checked.
	kChecked
};

// Reads the fields of one message in order. Every length is checked against the
// bytes given before anything is read through it.
class Reader {
public:
	Reader(const uint8* bytes, size_t size, Trust trust, int32 maxDepth = kMaxDepth)
		: fBytes(bytes), fSize(size), fTrust(trust), fMaxDepth(maxDepth) {}

	// The message may end before size; the header's size is what counts.
	status_t ReadHeader(Header* header);
	status_t Next(FieldRecord* record);
	// After header.fieldCount calls of Next: checks that nothing is left over.
	status_t Finish() const;

private:
	status_t ValidateNested(const FieldRecord& record);

	const uint8* fBytes;
	size_t fSize;
	Trust fTrust;
	int32 fMaxDepth;
	Header fHeader;
	size_t fPosition = 0;
	uint32 fFieldsRead = 0;
	int32 fNestedDepth = -1;
};

// Checks that bytes hold exactly one well-formed message, nested ones included,
// with distinct field names; depth receives its nesting depth.
status_t ValidateMessage(const uint8* bytes, size_t size, Trust trust, int32 maxDepth,
	uint16* depth);

}

#endif
