/*
 * Presents a bitmap as one run of bytes, the 32 header bytes followed by the pixels. Given a
 * bitmap, the stream starts with a finished header; otherwise WriteAt gathers header bytes until
 * all have come, _MakeBitmap creates the bitmap from them, and later writes go into its pixels. A
 * header that is refused leaves its error in fStatus, which fails the writes after it.
 * DetachBitmap hands the bitmap over and ends reading and writing.
 */
#include <BitmapStream.h>

#include "support/SeekTarget.h"
#include "translation/BitmapHeader.h"

#include <Bitmap.h>

#include <string.h>

#include <algorithm>

namespace {

constexpr uint32 kWholeHeader = 0xFFFFFFFFu;
static_assert(translation::kBitmapHeaderSize == 32, "one mask bit per header byte");

}

BBitmapStream::BBitmapStream(BBitmap* bitmap)
	:
	fBitmap(bitmap)
{
	if (bitmap == NULL)
		return;
	TranslatorBitmap header = translation::bitmap_header_for(*bitmap);
	if (bitmap->InitCheck() != B_OK || translation::check_bitmap_header(header) != B_OK) {
		fStatus = B_BAD_VALUE;
		return;
	}
	translation::encode_bitmap_header(header, fHeader);
	fHeaderWritten = kWholeHeader;
	fSize = sizeof(fHeader) + bitmap->BitsLength();
}

BBitmapStream::~BBitmapStream() = default;

ssize_t
BBitmapStream::ReadAt(off_t position, void* buffer, size_t size)
{
	if (fDetached)
		return B_ERROR;
	if (position < 0 || (buffer == NULL && size > 0))
		return B_BAD_VALUE;
	if (position >= fSize)
		return 0;
	size = std::min<off_t>(size, fSize - position);
	uint8* out = static_cast<uint8*>(buffer);
	size_t done = 0;
	// A read may straddle the border: 100 bytes from position 20 take 12 from the header and 88
	// from the start of the pixels.
	if (position < (off_t)sizeof(fHeader)) {
		done = std::min<size_t>(size, sizeof(fHeader) - position);
		memcpy(out, fHeader + position, done);
	}
	if (done < size) {
		off_t offset = position + done - sizeof(fHeader);
		memcpy(out + done, static_cast<const uint8*>(fBitmap->Bits()) + offset, size - done);
		done = size;
	}
	return done;
}

ssize_t
BBitmapStream::WriteAt(off_t position, const void* data, size_t size)
{
	if (fDetached)
		return B_ERROR;
	if (fStatus != B_OK)
		return fStatus;
	if (position < 0 || (data == NULL && size > 0))
		return B_BAD_VALUE;
	const uint8* in = static_cast<const uint8*>(data);
	size_t done = 0;
	if (position < (off_t)sizeof(fHeader)) {
		size_t count = std::min<size_t>(size, sizeof(fHeader) - position);
		// With a bitmap in place the header is fixed: writing the same bytes again succeeds, other
		// bytes are refused.
		if (fBitmap != NULL) {
			if (memcmp(fHeader + position, in, count) != 0)
				return B_BAD_VALUE;
		} else {
			// The header may come in pieces and in any order; the mask, unlike a count, is not
			// misled by a byte written twice.
			memcpy(fHeader + position, in, count);
			for (size_t i = 0; i < count; i++)
				fHeaderWritten |= 1u << (position + i);
			if (fHeaderWritten == kWholeHeader) {
				status_t status = _MakeBitmap();
				if (status != B_OK)
					return status;
			}
		}
		done = count;
	}
	if (done < size) {
		// Pixels have nowhere to go before the header is complete, so only the header bytes are
		// reported as taken.
		if (fBitmap == NULL)
			return done > 0 ? (ssize_t)done : (ssize_t)B_BAD_VALUE;
		off_t offset = position + done - sizeof(fHeader);
		off_t room = fBitmap->BitsLength() - offset;
		size_t count = room > 0 ? std::min<off_t>(size - done, room) : 0;
		memcpy(static_cast<uint8*>(fBitmap->Bits()) + offset, in + done, count);
		done += count;
	}
	fSize = std::max<off_t>(fSize, position + done);
	return done;
}

status_t
BBitmapStream::_MakeBitmap()
{
	TranslatorBitmap header = translation::decode_bitmap_header(fHeader);
	fStatus = translation::check_bitmap_header(header);
	if (fStatus != B_OK)
		return fStatus;
	auto bitmap = std::make_unique<BBitmap>(header.bounds, 0, header.colors, header.rowBytes);
	// Stream offsets are applied directly to Bits(), so a bitmap with another row length than the
	// header's would get its rows misplaced.
	if (bitmap->InitCheck() != B_OK || (uint32)bitmap->BytesPerRow() != header.rowBytes) {
		fStatus = bitmap->InitCheck() != B_OK ? bitmap->InitCheck() : B_BAD_DATA;
		return fStatus;
	}
	fBitmap = std::move(bitmap);
	return B_OK;
}

off_t
BBitmapStream::Seek(off_t position, uint32 seekMode)
{
	const off_t target = vorlane::SeekTarget(position, seekMode, fPosition, fSize);
	// A negative result is passed on and leaves the position as it was.
	if (target >= 0)
		fPosition = target;
	return target;
}

off_t
BBitmapStream::Position() const
{
	return fPosition;
}

status_t
BBitmapStream::GetSize(off_t* size) const
{
	if (size == NULL)
		return B_BAD_VALUE;
	*size = fSize;
	return B_OK;
}

off_t
BBitmapStream::Size() const
{
	return fSize;
}

status_t
BBitmapStream::DetachBitmap(BBitmap** outBitmap)
{
	if (outBitmap == NULL)
		return B_BAD_VALUE;
	if (fDetached || fBitmap == NULL)
		return B_ERROR;
	*outBitmap = fBitmap.release();
	// The caller owns the bitmap from here on; the flag keeps ReadAt and WriteAt from using the
	// released pointer.
	fDetached = true;
	return B_OK;
}
