// BDataIO, BPositionIO and the two memory streams.
#include <DataIO.h>

#include "support/SeekTarget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// The step in which a BMallocIO's memory grows until SetBlockSize() sets another.
constexpr size_t kDefaultBlockSize = 256;
// Larger requests could not report their count in an ssize_t.
constexpr size_t kLargestTransfer = size_t(std::numeric_limits<ssize_t>::max());


// The end of a transfer of size bytes at position, or false when it cannot exist.
bool
TransferEnd(off_t position, size_t size, size_t* end)
{
	if (position < 0 || size > kLargestTransfer)
		return false;
	// The end must fit a signed size too, since lengths are later cast to off_t.
	return !__builtin_add_overflow(size_t(position), size, end) && *end <= kLargestTransfer;
}


// The read shared by both memory streams: it copies what lies between position and length, at most
// size bytes. With length 10, position 7 and size 8 it copies 3 bytes.
ssize_t
CopyOut(const char* data, size_t length, off_t position, void* buffer, size_t size)
{
	if (position < 0)
		return B_BAD_VALUE;
	// Also keeps the subtraction below from wrapping around.
	if (uint64(position) >= length)
		return 0;
	const size_t count = std::min({size, length - size_t(position), kLargestTransfer});
	if (count == 0)
		return 0;
	// Checked last, so a NULL buffer is an error only when there are bytes to copy.
	if (buffer == NULL)
		return B_BAD_VALUE;
	memcpy(buffer, data + position, count);
	return ssize_t(count);
}

}


namespace vorlane {

// Gives the new position or B_BAD_VALUE, which is negative, so callers need only test the sign.
// With end 10, SEEK_END and -4 give 6, while -11 fails. A target past the end is allowed.
off_t
SeekTarget(off_t position, uint32 seekMode, off_t current, off_t end)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET:
			base = 0;
			break;
		case SEEK_CUR:
			base = current;
			break;
		case SEEK_END:
			base = end;
			break;
		default:
			return B_BAD_VALUE;
	}
	off_t target;
	if (__builtin_add_overflow(base, position, &target) || target < 0)
		return B_BAD_VALUE;
	return target;
}

}


// BDataIO


BDataIO::BDataIO() = default;


BDataIO::~BDataIO() = default;


ssize_t
BDataIO::Read(void*, size_t)
{
	// Stands until a derived stream overrides it; ReadExactly() passes the error on.
	return B_NOT_SUPPORTED;
}


ssize_t
BDataIO::Write(const void*, size_t)
{
	return B_NOT_SUPPORTED;
}


status_t
BDataIO::Flush()
{
	return B_OK;
}


status_t
BDataIO::ReadExactly(void* buffer, size_t size, size_t* bytesRead)
{
	size_t done = 0;
	status_t status = B_OK;
	// Read() may deliver less than asked, so the rest is requested until size is reached. A size
	// of 0 succeeds without calling Read().
	while (done < size) {
		const ssize_t count = Read(static_cast<char*>(buffer) + done, size - done);
		// A count of 0 must end the loop too, or it would repeat for ever at the end of the data.
		if (count <= 0) {
			status = count < 0 ? status_t(count) : B_PARTIAL_READ;
			break;
		}
		done += size_t(count);
	}
	// Reported on failure as well, so the caller knows how much of the buffer is filled.
	if (bytesRead != NULL)
		*bytesRead = done;
	return status;
}


status_t
BDataIO::WriteExactly(const void* buffer, size_t size, size_t* bytesWritten)
{
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		const ssize_t count = Write(static_cast<const char*>(buffer) + done, size - done);
		if (count <= 0) {
			// A stream that takes no more, such as a full BMemoryIO, returns 0, which becomes
			// B_PARTIAL_WRITE here; a real error keeps its own code.
			status = count < 0 ? status_t(count) : B_PARTIAL_WRITE;
			break;
		}
		done += size_t(count);
	}
	if (bytesWritten != NULL)
		*bytesWritten = done;
	return status;
}


// BPositionIO


BPositionIO::BPositionIO() = default;


BPositionIO::~BPositionIO() = default;


ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	const ssize_t count = ReadAt(Position(), buffer, size);
	// Moves by what was transferred, not by what was asked; after an error the position stays.
	if (count > 0)
		Seek(count, SEEK_CUR);
	return count;
}


ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	const ssize_t count = WriteAt(Position(), buffer, size);
	if (count > 0)
		Seek(count, SEEK_CUR);
	return count;
}


status_t
BPositionIO::SetSize(off_t)
{
	return B_NOT_SUPPORTED;
}


status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == NULL)
		return B_BAD_VALUE;
	// Seeking is not const, but going to the end and back leaves the stream as it was.
	BPositionIO* self = const_cast<BPositionIO*>(this);
	const off_t current = Position();
	const off_t end = self->Seek(0, SEEK_END);
	// Done before end is checked, so the position is put back even when the seek to the end
	// failed.
	self->Seek(current, SEEK_SET);
	if (end < 0)
		return status_t(end);
	*size = end;
	return B_OK;
}


// BMallocIO


BMallocIO::BMallocIO()
	:
	fLength(0),
	fBlockSize(kDefaultBlockSize),
	fPosition(0)
{
}


BMallocIO::~BMallocIO() = default;


ssize_t
BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	return CopyOut(fData.data(), fLength, position, buffer, size);
}


ssize_t
BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	size_t end;
	if (!TransferEnd(position, size, &end) || (size > 0 && buffer == NULL))
		return B_BAD_VALUE;
	// An empty write past the end does not lengthen the content.
	if (size == 0)
		return 0;
	// With length 4, writing 3 bytes at 10 reserves 13, zeroes bytes 4 to 9 and makes the length
	// 13.
	if (end > fLength) {
		const status_t status = Reserve(end);
		if (status != B_OK)
			return status;
		// Bytes of an earlier, longer content may still sit in the gap.
		if (size_t(position) > fLength)
			memset(fData.data() + fLength, 0, size_t(position) - fLength);
		fLength = end;
	}
	memcpy(fData.data() + position, buffer, size);
	return ssize_t(size);
}


off_t
BMallocIO::Seek(off_t position, uint32 seekMode)
{
	// SEEK_END counts from the content's length, not from the reserved memory, which may be
	// larger.
	const off_t target = vorlane::SeekTarget(position, seekMode, fPosition, off_t(fLength));
	if (target >= 0)
		fPosition = target;
	return target;
}


off_t
BMallocIO::Position() const
{
	return fPosition;
}


status_t
BMallocIO::SetSize(off_t size)
{
	size_t end;
	// A transfer of no bytes serves as the range check: it refuses negative and oversized lengths
	// and converts the rest.
	if (!TransferEnd(size, 0, &end))
		return B_BAD_VALUE;
	if (end > fLength) {
		const status_t status = Reserve(end);
		if (status != B_OK)
			return status;
		memset(fData.data() + fLength, 0, end - fLength);
	}
	// Shrinking keeps the memory and does not move the position, which may now lie past the end.
	fLength = end;
	return B_OK;
}


status_t
BMallocIO::GetSize(off_t* size) const
{
	if (size == NULL)
		return B_BAD_VALUE;
	*size = off_t(fLength);
	return B_OK;
}


void
BMallocIO::SetBlockSize(size_t blockSize)
{
	// Reserve() divides by the block size, so it must never be 0.
	fBlockSize = blockSize > 0 ? blockSize : 1;
}


const void*
BMallocIO::Buffer() const
{
	// Only the first BufferLength() bytes are content, and growing the stream can move them, so
	// the pointer must be fetched again after a write or SetSize().
	return fData.data();
}


size_t
BMallocIO::BufferLength() const
{
	return fLength;
}


status_t
BMallocIO::Reserve(size_t length)
{
	if (length <= fData.size())
		return B_OK;
	// Rounds up without adding to length first, which could overflow: 300 bytes in blocks of 256
	// are 1 + 1 blocks, or 512 bytes.
	const size_t blocks = length / fBlockSize + (length % fBlockSize != 0 ? 1 : 0);
	size_t rounded;
	if (__builtin_mul_overflow(blocks, fBlockSize, &rounded))
		return B_NO_MEMORY;
	try {
		// If this throws, the vector keeps its old bytes, so the stream stays usable.
		fData.resize(rounded);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	} catch (const std::length_error&) {
		return B_NO_MEMORY;
	}
	return B_OK;
}


// BMemoryIO


BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fWritable(static_cast<char*>(data)),
	fData(static_cast<const char*>(data)),
	fCapacity(data != NULL ? std::min(length, kLargestTransfer) : 0),
	fLength(fCapacity),
	fPosition(0)
{
}


// Read-only: the NULL fWritable is what makes WriteAt() and SetSize() refuse. The memory is used
// in place, so it must outlive the stream.
BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	fWritable(NULL),
	fData(static_cast<const char*>(data)),
	fCapacity(data != NULL ? std::min(length, kLargestTransfer) : 0),
	fLength(fCapacity),
	fPosition(0)
{
}


BMemoryIO::~BMemoryIO() = default;


ssize_t
BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	return CopyOut(fData, fLength, position, buffer, size);
}


ssize_t
BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fWritable == NULL)
		return B_NOT_ALLOWED;
	if (position < 0)
		return B_BAD_VALUE;
	if (uint64(position) >= fCapacity)
		return 0;
	// The memory cannot grow, so a write is cut short: with capacity 8, 5 bytes at 6 store only 2.
	const size_t count = std::min(size, fCapacity - size_t(position));
	if (count == 0)
		return 0;
	if (buffer == NULL)
		return B_BAD_VALUE;
	// Only possible after SetSize() has lowered the length, which starts out equal to the
	// capacity.
	if (size_t(position) > fLength)
		memset(fWritable + fLength, 0, size_t(position) - fLength);
	// The source may lie in the stream's own memory, so overlap has to be allowed.
	memmove(fWritable + position, buffer, count);
	// Overwriting inside the content must not shorten it.
	fLength = std::max(fLength, size_t(position) + count);
	return ssize_t(count);
}


off_t
BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	const off_t target = vorlane::SeekTarget(position, seekMode, fPosition, off_t(fLength));
	if (target >= 0)
		fPosition = target;
	return target;
}


off_t
BMemoryIO::Position() const
{
	return fPosition;
}


status_t
BMemoryIO::SetSize(off_t size)
{
	if (fWritable == NULL)
		return B_NOT_ALLOWED;
	if (size < 0)
		return B_BAD_VALUE;
	if (uint64(size) > fCapacity)
		return B_NO_MEMORY;
	if (size_t(size) > fLength)
		memset(fWritable + fLength, 0, size_t(size) - fLength);
	fLength = size_t(size);
	return B_OK;
}


status_t
BMemoryIO::GetSize(off_t* size) const
{
	if (size == NULL)
		return B_BAD_VALUE;
	*size = off_t(fLength);
	return B_OK;
}
