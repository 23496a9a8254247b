/*
 * Loads a bitmap from a path, an entry or an open stream. The path and entry forms open a file and
 * pass it to the stream form, which has the roster translate it into a bitmap stream. Every
 * failure shows as NULL.
 */
#include <TranslationUtils.h>

#include <Bitmap.h>
#include <BitmapStream.h>
#include <Entry.h>
#include <File.h>
#include <TranslatorRoster.h>

BBitmap*
BTranslationUtils::GetBitmap(const char* name, BTranslatorRoster* roster)
{
	return GetBitmapFile(name, roster);
}

BBitmap*
BTranslationUtils::GetBitmap(const entry_ref* ref, BTranslatorRoster* roster)
{
	if (ref == NULL)
		return NULL;
	BFile file(ref, B_READ_ONLY);
	return file.InitCheck() == B_OK ? GetBitmap(&file, roster) : NULL;
}

BBitmap*
BTranslationUtils::GetBitmapFile(const char* path, BTranslatorRoster* roster)
{
	if (path == NULL)
		return NULL;
	BFile file(path, B_READ_ONLY);
	return file.InitCheck() == B_OK ? GetBitmap(&file, roster) : NULL;
}

BBitmap*
BTranslationUtils::GetBitmap(BPositionIO* stream, BTranslatorRoster* roster)
{
	if (stream == NULL)
		return NULL;
	if (roster == NULL)
		roster = BTranslatorRoster::Default();
	// The stream owns its bitmap until DetachBitmap hands it over; the caller must then delete it.
	BBitmapStream bitmapStream;
	if (roster->Translate(stream, NULL, NULL, &bitmapStream, B_TRANSLATOR_BITMAP) != B_OK)
		return NULL;
	BBitmap* bitmap = NULL;
	return bitmapStream.DetachBitmap(&bitmap) == B_OK ? bitmap : NULL;
}
