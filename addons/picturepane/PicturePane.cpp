// The picture view; its declaration is among the library's headers
// (shell/PicturePane.h), since the library's About form names it.
#include <PicturePane.h>

#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <Message.h>
#include <TranslatorFormats.h>
#include <TranslatorRoster.h>
#include <Window.h>


PicturePane::PicturePane(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
}


PicturePane::PicturePane(BMessage* archive)
	:
	BView(archive)
{
	BMessage bitmap;
	if (archive->FindMessage("bitmap", &bitmap) != B_OK || bitmap.IsEmpty())
		return;
	const void* data;
	ssize_t size;
	if (bitmap.FindData("data", B_RAW_TYPE, &data, &size) != B_OK)
		return;

	// PNG is only a hint: any picture a translator reads will do.
	BMemoryIO source(data, size);
	BBitmapStream stream;
	if (BTranslatorRoster::Default()->Translate(&source, NULL, NULL, &stream,
			B_TRANSLATOR_BITMAP, B_PNG_FORMAT, NULL) != B_OK)
		return;
	BBitmap* decoded = NULL;
	if (stream.DetachBitmap(&decoded) == B_OK)
		picture.reset(decoded);
}


PicturePane::~PicturePane()
{
}


BArchivable*
PicturePane::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "PicturePane"))
		return NULL;
	return new PicturePane(archive);
}


status_t
PicturePane::Archive(BMessage* archive, bool deep) const
{
	const status_t status = BView::Archive(archive, deep);
	if (status != B_OK)
		return status;

	BMessage bitmap;
	if (picture != nullptr) {
		// The stream only borrows the picture: it is detached again before the
		// stream would delete it. A picture the writer refuses leaves in "data"
		// what it wrote, which reads back as no picture.
		BBitmapStream stream(picture.get());
		BMallocIO png;
		BTranslatorRoster::Default()->Translate(&stream, NULL, NULL, &png, B_PNG_FORMAT);
		BBitmap* borrowed;
		stream.DetachBitmap(&borrowed);
		bitmap.AddData("data", B_RAW_TYPE, png.Buffer(), png.BufferLength());
	}
	archive->AddMessage("bitmap", &bitmap);
	return status;
}


void
PicturePane::Draw(BRect)
{
	if (picture != nullptr)
		DrawBitmap(picture.get(), BPoint(0, 0));
	else
		StrokeRect(Bounds(), B_MIXED_COLORS);
}


BBitmap*
PicturePane::GetBitmap() const
{
	return picture.get();
}


void
PicturePane::SetBitmap(BBitmap* newPicture)
{
	BWindow* window = Window();
	const bool locked = window != NULL && window->Lock();
	picture.reset(newPicture);
	Invalidate();
	if (locked)
		window->Unlock();
}
