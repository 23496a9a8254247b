// Decoding pictures through the translation kit, PNG or JPEG as the bytes say,
// and encoding what was read as PNG again.
#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <TranslationUtils.h>
#include <TranslatorFormats.h>
#include <TranslatorRoster.h>

#include <memory>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMemoryIO source(data, size);
	std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(&source));
	if (bitmap == nullptr)
		return 0;
	if (bitmap->InitCheck() != B_OK || !bitmap->Bounds().IsValid())
		__builtin_trap();
	BBitmapStream stream(bitmap.release());
	BMallocIO png;
	if (BTranslatorRoster::Default()->Translate(&stream, NULL, NULL, &png, B_PNG_FORMAT) != B_OK)
		__builtin_trap();
	return 0;
}
