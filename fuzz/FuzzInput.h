// What the fuzz targets share: bytes made into a flattened message whose checksum
// holds, so that mutations get past the checksum to the checks behind it, and
// bytes read as a stream.
#ifndef VORLANE_FUZZ_FUZZ_INPUT_H
#define VORLANE_FUZZ_FUZZ_INPUT_H

#include "app/MessageFormat.h"

#include <Message.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace fuzzinput {

// The bytes with the checksum their header's size asks for, when the header is
// whole and its size fits the bytes; otherwise the bytes as they are.
inline std::vector<char> WithValidChecksum(const uint8_t* data, size_t size)
{
	namespace format = vorlane::message_format;
	std::vector<char> bytes(data, data + size);
	uint8* header = reinterpret_cast<uint8*>(bytes.data());
	if (size < format::kHeaderSize)
		return bytes;
	const size_t messageSize = format::Read32(header + 8);
	if (messageSize >= format::kHeaderSize && messageSize <= size)
		format::Write64(header + format::kChecksumOffset,
			format::MessageChecksum(header, messageSize));
	return bytes;
}

// Unflattens the bytes as WithValidChecksum gives them, which bytes receives.
inline bool UnflattenWithValidChecksum(const uint8_t* data, size_t size, BMessage* message,
	std::vector<char>* bytes)
{
	*bytes = WithValidChecksum(data, size);
	return message->Unflatten(bytes->data(), ssize_t(bytes->size())) == B_OK;
}

// A stream that reads the bytes, or null for none.
inline FILE* OpenBytes(const uint8_t* data, size_t size)
{
	if (size == 0)
		return NULL;
	return fmemopen(const_cast<uint8_t*>(data), size, "r");
}

}

#endif
