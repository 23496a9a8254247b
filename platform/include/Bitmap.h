// An image in memory: a rectangle of pixels in one colour space.
//
// The 32-bit spaces B_RGB32 and B_RGBA32 are supported; their pixels are stored
// in B, G, R, A byte order (little-endian 0xAARRGGBB words), not premultiplied.
// Rows are 4 * width bytes unless a larger, 4-byte aligned bytesPerRow is asked
// for. Any other colour space, an invalid rectangle or an absurd size leaves the
// bitmap invalid, with InitCheck() telling why.
//
// B_BITMAP_ACCEPTS_VIEWS is accepted (InitCheck() stays B_OK) but views cannot
// be attached to a bitmap here: draw into it through its pixels.
#ifndef _BITMAP_H
#define _BITMAP_H

#include <Archivable.h>
#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>

#include <memory>

class BMessage;

class BBitmap : public BArchivable {
public:
	BBitmap(BRect bounds, uint32 flags, color_space colorSpace,
		int32 bytesPerRow = B_ANY_BYTES_PER_ROW, screen_id screenID = B_MAIN_SCREEN_ID);
	BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews = false,
		bool needsContiguous = false);
	BBitmap(const BBitmap* source, bool acceptsViews = false, bool needsContiguous = false);
	BBitmap(const BBitmap& source);
	BBitmap(BMessage* archive);
	virtual ~BBitmap();

	BBitmap& operator=(const BBitmap& source);

	static BArchivable* Instantiate(BMessage* archive);
	// Writes "_frame", "_cspace", "_bmflags", "_rowbytes" and the pixels as "_data".
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	status_t InitCheck() const;
	bool IsValid() const;

	// The rectangle given at construction, with integral edges; pixel (x, y) of
	// the bitmap is at Bits() + (y - top) * BytesPerRow() + (x - left) * 4.
	BRect Bounds() const;
	uint32 Flags() const;
	color_space ColorSpace() const;
	void* Bits() const;
	int32 BitsLength() const;
	int32 BytesPerRow() const;

	// Copies length bytes of data, laid out in colorSpace with rows padded to
	// 4 bytes, into the bitmap starting offset bytes into it, converting pixels.
	void SetBits(const void* data, int32 length, int32 offset, color_space colorSpace);
	// As SetBits, with the source's bytes per row given (B_ANY_BYTES_PER_ROW:
	// rows padded to 4 bytes). Source spaces: B_RGB32, B_RGBA32, B_RGB24,
	// B_GRAY8 and the big-endian 32 and 24-bit spaces.
	status_t ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
		color_space colorSpace);
	// Copies a width by height block from the source at from to this bitmap at
	// to; both points are relative to the top left pixel.
	status_t ImportBits(const void* data, int32 length, int32 bytesPerRow,
		color_space colorSpace, BPoint from, BPoint to, int32 width, int32 height);
	// Copies all pixels of another bitmap of the same size.
	status_t ImportBits(const BBitmap* bitmap);
	status_t ImportBits(const BBitmap* bitmap, BPoint from, BPoint to, int32 width, int32 height);

private:
	void _Allocate(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow);
	void _CopyFrom(const BBitmap& source);
	int32 _Width() const;
	int32 _Height() const;

	BRect fBounds;
	uint32 fFlags = 0;
	color_space fColorSpace = B_NO_COLOR_SPACE;
	int32 fBytesPerRow = 0;
	std::unique_ptr<uint8[]> fBits;
	status_t fInitStatus = B_NO_INIT;
};

#endif
