/*
 * Keeps a bitmap's pixels in one buffer owned by the object, four bytes each in B, G, R, A order,
 * and converts other layouts on import. A requested layout passes through GeometryOf() before
 * memory is taken, and a failure is recorded in fInitStatus instead of thrown, so callers check
 * InitCheck() or IsValid() first. One import form fills pixels in running order from an offset,
 * the other copies a clipped block; both convert through ConvertPixel(). Archive() and the archive
 * constructor share their field names and must change together.
 */
#include <Bitmap.h>

#include <Message.h>
#include <TypeConstants.h>

#include "interface/ColorSpace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Larger bitmaps are refused rather than allocated: nothing here needs them,
// and a corrupt size must not take the machine's memory.
constexpr double kMaxDimension = 32768;

// Starts out as B_BAD_VALUE, so each early return in GeometryOf() is a refusal. The other fields
// count only when status is B_OK.
struct Geometry {
	status_t status = B_BAD_VALUE;
	BRect bounds;
	int32 width = 0;
	int32 height = 0;
	int32 bytesPerRow = 0;
	int32 length = 0;
};

bool IsSupported(color_space space)
{
	return space == B_RGB32 || space == B_RGBA32;
}

// Validates bounds, space and row length and works out the bitmap's layout.
Geometry GeometryOf(BRect bounds, color_space space, int32 bytesPerRow)
{
	Geometry geometry;
	if (!IsSupported(space))
		return geometry;
	// Rounding comes first so that the width is a whole number: 0.4 to 9.6 becomes 0 to 10. Both
	// edges belong to the bitmap, hence the + 1 below, which makes that 11 pixels.
	BRect rounded(roundf(bounds.left), roundf(bounds.top), roundf(bounds.right), roundf(bounds.bottom));
	if (!std::isfinite(rounded.left) || !std::isfinite(rounded.top) || !std::isfinite(rounded.right)
		|| !std::isfinite(rounded.bottom) || !rounded.IsValid())
		return geometry;
	// Computed in double so that huge bounds and the product with the row length cannot overflow
	// before they are compared with the limits.
	double width = double(rounded.right) - rounded.left + 1;
	double height = double(rounded.bottom) - rounded.top + 1;
	if (width > kMaxDimension || height > kMaxDimension)
		return geometry;
	double minimumRow = width * 4;
	double row = bytesPerRow < 0 ? minimumRow : bytesPerRow;
	// For 10 pixels the minimum row is 40 bytes: 44 is accepted, 36 is too short and 42 is not a
	// multiple of 4. The last test is needed besides the dimension limit, as 32768 by 32768 pixels
	// would take 4 GiB, more than an int32 length can hold.
	if (row < minimumRow || int64(row) % 4 != 0 || row * height > std::numeric_limits<int32>::max())
		return geometry;
	geometry.status = B_OK;
	geometry.bounds = rounded;
	geometry.width = int32(width);
	geometry.height = int32(height);
	geometry.bytesPerRow = int32(row);
	geometry.length = int32(row * height);
	return geometry;
}

// Bytes per pixel of the spaces pixels can be imported from, 0 for others.
int32 BytesPerPixel(color_space space)
{
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			return 4;
		case B_RGB24:
		case B_RGB24_BIG:
			return 3;
		case B_GRAY8:
			return 1;
		default:
			return 0;
	}
}

// Converts one pixel to B, G, R, A bytes.
void ConvertPixel(const uint8* from, color_space space, uint8* to)
{
	// The _BIG spaces hold the same channels in reverse byte order, so 4-byte pixels are read from
	// index 3 down. Spaces without alpha come out opaque, whatever their fourth byte holds.
	switch (space) {
		case B_RGBA32:
			memcpy(to, from, 4);
			return;
		case B_RGB32:
			to[0] = from[0];
			to[1] = from[1];
			to[2] = from[2];
			to[3] = 255;
			return;
		case B_RGBA32_BIG:
			to[0] = from[3];
			to[1] = from[2];
			to[2] = from[1];
			to[3] = from[0];
			return;
		case B_RGB32_BIG:
			to[0] = from[3];
			to[1] = from[2];
			to[2] = from[1];
			to[3] = 255;
			return;
		case B_RGB24:
			to[0] = from[0];
			to[1] = from[1];
			to[2] = from[2];
			to[3] = 255;
			return;
		case B_RGB24_BIG:
			to[0] = from[2];
			to[1] = from[1];
			to[2] = from[0];
			to[3] = 255;
			return;
		case B_GRAY8:
			to[0] = to[1] = to[2] = from[0];
			to[3] = 255;
			return;
		default:
			return;
	}
}

int32 PaddedRow(int32 width, int32 bytesPerPixel)
{
	// Rounds a row up to a multiple of 4 bytes: 5 pixels of 3 bytes are 15, which becomes 16.
	return (width * bytesPerPixel + 3) & ~3;
}

}

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow,
	screen_id)
{
	_Allocate(bounds, flags, colorSpace, bytesPerRow);
}

BBitmap::BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews, bool needsContiguous)
{
	_Allocate(bounds, (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0)
		| (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0), colorSpace, B_ANY_BYTES_PER_ROW);
}

BBitmap::BBitmap(const BBitmap* source, bool acceptsViews, bool needsContiguous)
{
	if (source == nullptr || !source->IsValid()) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	_CopyFrom(*source);
	// Only these two flags follow the arguments; the others stay as they are in the source.
	fFlags = (fFlags & ~uint32(B_BITMAP_ACCEPTS_VIEWS | B_BITMAP_IS_CONTIGUOUS))
		| (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0) | (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0);
}

BBitmap::BBitmap(const BBitmap& source)
	: BArchivable()
{
	_CopyFrom(source);
}

BBitmap::BBitmap(BMessage* archive)
	: BArchivable(archive)
{
	// Set before anything is read, so each early return below leaves a bitmap that reports itself
	// unusable.
	fInitStatus = B_BAD_VALUE;
	if (archive == nullptr)
		return;
	BRect frame;
	int32 number = 0;
	if (archive->FindRect("_frame", &frame) != B_OK || archive->FindInt32("_cspace", &number) != B_OK)
		return;
	const color_space space = vorlane::ColorSpaceOf(uint32(number));
	int32 flags = 0;
	archive->FindInt32("_bmflags", &flags);
	// Without the field, rows are taken as tightly packed.
	int32 bytesPerRow = archive->GetInt32("_rowbytes", B_ANY_BYTES_PER_ROW);

	// Checked before anything is allocated, so that a corrupt size costs nothing.
	Geometry geometry = GeometryOf(frame, space, bytesPerRow);
	const void* data = nullptr;
	ssize_t size = 0;
	// Data longer than the layout needs is accepted and its tail ignored; shorter data is refused,
	// since the copy below reads geometry.length bytes.
	if (geometry.status != B_OK
		|| archive->FindData("_data", B_RAW_TYPE, &data, &size) != B_OK
		|| data == nullptr || size < geometry.length)
		return;
	_Allocate(frame, uint32(flags), space, bytesPerRow);
	if (fInitStatus == B_OK)
		memcpy(fBits.get(), data, geometry.length);
}

BBitmap::~BBitmap() = default;

BBitmap& BBitmap::operator=(const BBitmap& source)
{
	// Without this test self-assignment would lose the pixels, because _Allocate() drops the old
	// buffer before the copy. Any assignment from another bitmap makes pointers from an earlier
	// Bits() call invalid.
	if (this != &source)
		_CopyFrom(source);
	return *this;
}

void BBitmap::_Allocate(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow)
{
	fBits.reset();
	fFlags = flags;
	fColorSpace = colorSpace;
	Geometry geometry = GeometryOf(bounds, colorSpace, bytesPerRow);
	// Refused bounds are kept as given, so Bounds() still reports what was asked for.
	fBounds = geometry.status == B_OK ? geometry.bounds : bounds;
	fInitStatus = geometry.status;
	if (fInitStatus != B_OK)
		return;
	fBits.reset(new (std::nothrow) uint8[geometry.length]);
	if (!fBits) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	fBytesPerRow = geometry.bytesPerRow;
	// Filling with 0xff sets alpha as well, which gives opaque white; otherwise all four channels
	// start at 0.
	memset(fBits.get(), (flags & B_BITMAP_CLEAR_TO_WHITE) != 0 ? 0xff : 0, geometry.length);
}

void BBitmap::_CopyFrom(const BBitmap& source)
{
	_Allocate(source.fBounds, source.fFlags, source.fColorSpace, source.fBytesPerRow);
	// A source that failed to initialise passes its status on even if the allocation here
	// succeeded, so the copy is invalid too.
	if (fInitStatus == B_OK && source.fBits)
		memcpy(fBits.get(), source.fBits.get(), BitsLength());
	else if (fInitStatus == B_OK)
		fInitStatus = source.fInitStatus;
}

BArchivable* BBitmap::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BBitmap"))
		return nullptr;
	// The unique_ptr deletes the bitmap when the archive proves unusable; on success the caller
	// owns the result.
	auto bitmap = std::make_unique<BBitmap>(archive);
	if (bitmap->InitCheck() != B_OK)
		return nullptr;
	return bitmap.release();
}

status_t BBitmap::Archive(BMessage* archive, bool deep) const
{
	if (archive == nullptr)
		return B_BAD_VALUE;
	if (!IsValid())
		return fInitStatus != B_OK ? fInitStatus : B_NO_INIT;
	status_t status = BArchivable::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddRect("_frame", fBounds);
	if (status == B_OK)
		status = archive->AddInt32("_cspace", fColorSpace);
	if (status == B_OK)
		status = archive->AddInt32("_bmflags", int32(fFlags));
	if (status == B_OK)
		status = archive->AddInt32("_rowbytes", fBytesPerRow);
	if (status == B_OK)
		status = archive->AddData("_data", B_RAW_TYPE, fBits.get(), BitsLength());
	return status;
}

status_t BBitmap::InitCheck() const
{
	return fInitStatus;
}

bool BBitmap::IsValid() const
{
	return fInitStatus == B_OK && fBits != nullptr;
}

BRect BBitmap::Bounds() const
{
	return fBounds;
}

uint32 BBitmap::Flags() const
{
	return fFlags;
}

color_space BBitmap::ColorSpace() const
{
	return fColorSpace;
}

void* BBitmap::Bits() const
{
	return fBits.get();
}

int32 BBitmap::BitsLength() const
{
	// Includes the padding at the end of rows: 10 rows of 44 bytes give 440.
	return IsValid() ? fBytesPerRow * _Height() : 0;
}

int32 BBitmap::BytesPerRow() const
{
	return IsValid() ? fBytesPerRow : 0;
}

int32 BBitmap::_Width() const
{
	return IsValid() ? int32(fBounds.right - fBounds.left) + 1 : 0;
}

int32 BBitmap::_Height() const
{
	return IsValid() ? int32(fBounds.bottom - fBounds.top) + 1 : 0;
}

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space colorSpace)
{
	// The status is dropped; a caller who needs to know about a failure uses ImportBits().
	ImportBits(data, length, B_ANY_BYTES_PER_ROW, offset, colorSpace);
}

status_t BBitmap::ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
	color_space colorSpace)
{
	if (!IsValid())
		return B_NO_INIT;
	int32 pixelSize = BytesPerPixel(colorSpace);
	if (data == nullptr || length < 0 || offset < 0 || pixelSize == 0)
		return B_BAD_VALUE;
	int32 width = _Width();
	if (bytesPerRow < 0)
		bytesPerRow = PaddedRow(width, pixelSize);
	if (bytesPerRow < width * pixelSize)
		return B_BAD_VALUE;

	// Source pixels, row by row, go to the bitmap's pixels in order from the
	// one at offset on.
	const uint8* source = static_cast<const uint8*>(data);
	// offset counts bytes in this bitmap's layout and is turned into a pixel index. With 10 pixels
	// in rows of 44 bytes, offset 52 is row 1 plus 8 bytes, so pixel 12. An offset of 40, inside
	// the padding of row 0, gives pixel 10, the start of row 1.
	int64 target = int64(offset / fBytesPerRow) * width + (offset % fBytesPerRow) / 4;
	int64 targetEnd = int64(width) * _Height();
	for (int64 row = 0; target < targetEnd; row++) {
		for (int32 column = 0; column < width && target < targetEnd; column++, target++) {
			int64 at = row * bytesPerRow + int64(column) * pixelSize;
			// Source data that ends early is not an error: the remaining pixels keep their values.
			if (at + pixelSize > length)
				return B_OK;
			uint8* pixel = fBits.get() + (target / width) * fBytesPerRow + (target % width) * 4;
			ConvertPixel(source + at, colorSpace, pixel);
		}
	}
	return B_OK;
}

// Copies a rectangle. Both points count pixels from the top left of their buffers, not from the
// origin of Bounds().
status_t BBitmap::ImportBits(const void* data, int32 length, int32 bytesPerRow,
	color_space colorSpace, BPoint from, BPoint to, int32 width, int32 height)
{
	if (!IsValid())
		return B_NO_INIT;
	int32 pixelSize = BytesPerPixel(colorSpace);
	if (data == nullptr || length < 0 || pixelSize == 0 || width < 0 || height < 0)
		return B_BAD_VALUE;
	int32 fromX = int32(roundf(from.x)), fromY = int32(roundf(from.y));
	int32 toX = int32(roundf(to.x)), toY = int32(roundf(to.y));
	// The source row is assumed to end where the block does, apart from padding.
	if (bytesPerRow < 0)
		bytesPerRow = PaddedRow(fromX + width, pixelSize);
	// Negative positions are refused, not clipped. The test for 0 protects the divisions below.
	if (bytesPerRow == 0 || fromX < 0 || fromY < 0 || toX < 0 || toY < 0)
		return B_BAD_VALUE;

	// The block is cut to what both the source and the bitmap hold.
	int32 sourceWidth = bytesPerRow / pixelSize;
	int32 sourceHeight = length / bytesPerRow;
	// For example, asking for 20 pixels from column 4 of a 16 pixel row leaves 12, and placing
	// them at column 2 of a bitmap 10 wide leaves 8. A result of 0 or less copies nothing and
	// still returns B_OK.
	width = std::min({width, sourceWidth - fromX, _Width() - toX});
	height = std::min({height, sourceHeight - fromY, _Height() - toY});
	const uint8* source = static_cast<const uint8*>(data);
	for (int32 y = 0; y < height; y++) {
		const uint8* sourceRow = source + int64(fromY + y) * bytesPerRow + int64(fromX) * pixelSize;
		uint8* targetRow = fBits.get() + int64(toY + y) * fBytesPerRow + int64(toX) * 4;
		for (int32 x = 0; x < width; x++)
			ConvertPixel(sourceRow + int64(x) * pixelSize, colorSpace, targetRow + int64(x) * 4);
	}
	return B_OK;
}

status_t BBitmap::ImportBits(const BBitmap* bitmap)
{
	if (!IsValid())
		return B_NO_INIT;
	// This form copies the whole bitmap, so the sizes must match; the form with points clips
	// instead.
	if (bitmap == nullptr || !bitmap->IsValid() || bitmap->_Width() != _Width()
		|| bitmap->_Height() != _Height())
		return B_BAD_VALUE;
	return ImportBits(bitmap, B_ORIGIN, B_ORIGIN, _Width(), _Height());
}

status_t BBitmap::ImportBits(const BBitmap* bitmap, BPoint from, BPoint to, int32 width,
	int32 height)
{
	if (!IsValid())
		return B_NO_INIT;
	if (bitmap == nullptr || !bitmap->IsValid())
		return B_BAD_VALUE;
	return ImportBits(bitmap->Bits(), bitmap->BitsLength(), bitmap->BytesPerRow(),
		bitmap->ColorSpace(), from, to, width, height);
}
