// A B_TRANSLATOR_BITMAP stream over a BBitmap: the header, then the pixels.
//
// Built from a bitmap, it reads as that bitmap's stream; built empty, it makes
// its bitmap once the whole header has been written, and the pixels written
// after it land in that bitmap. The stream owns its bitmap and deletes it
// unless DetachBitmap hands it out.
#ifndef _BITMAP_STREAM_H
#define _BITMAP_STREAM_H

#include <DataIO.h>
#include <TranslatorFormats.h>

#include <memory>

class BBitmap;

class BBitmapStream : public BPositionIO {
public:
	BBitmapStream(BBitmap* bitmap = NULL);
	virtual ~BBitmapStream();

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	// Writes to the header must agree with a bitmap already made; writes past
	// the bitmap's pixels are cut off there.
	virtual ssize_t WriteAt(off_t position, const void* data, size_t size) override;
	virtual off_t Seek(off_t position, uint32 seekMode) override;
	virtual off_t Position() const override;
	virtual status_t GetSize(off_t* size) const override;
	virtual off_t Size() const;

	// Hands the bitmap to the caller, who then owns it; the stream is empty
	// afterwards. B_ERROR when there is no bitmap (none yet, or detached).
	status_t DetachBitmap(BBitmap** outBitmap);

private:
	status_t _MakeBitmap();

	std::unique_ptr<BBitmap> fBitmap;
	uint8 fHeader[sizeof(TranslatorBitmap)] = {};
	uint32 fHeaderWritten = 0;
	status_t fStatus = B_OK;
	off_t fPosition = 0;
	off_t fSize = 0;
	bool fDetached = false;
};

#endif
