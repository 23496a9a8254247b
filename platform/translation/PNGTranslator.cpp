/*
 * Converts PNG to bitmap streams and back by running libpng in steps. Identify looks at the first
 * bytes and names the input format; Translate picks decode or encode from that format and the
 * wanted type. decode reads the header, allocates the pixels, reads the rows and only then writes
 * the result, while encode loads the whole bitmap before libpng starts. Header, row and image
 * steps go through run_guarded, which hands them their arguments behind a void pointer, and the
 * stream callbacks turn read and write failures into libpng errors.
 */
#include "translation/PNGTranslator.h"

#include "translation/BitmapHeader.h"

#include <DataIO.h>
#include <TranslatorFormats.h>

#include <png.h>
#include <setjmp.h>
#include <string.h>

#include <new>
#include <vector>

namespace translation {

namespace {

constexpr uint8 kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Chunks that carry text, profiles or other data beside the pixels, five bytes
// a name.
constexpr png_byte kUnusedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL\0hIST";

// libpng reports errors by longjmp to the setjmp in run_guarded. Neither it,
// the steps it runs nor the stream callbacks hold objects with destructors,
// so the jump skips nothing that needs cleaning up; the C++ state lives in
// the callers, outside the jump.
typedef void (*PngStep)(png_structp png, png_infop info, void* context);

// Gives false when the step ended in a libpng error. Each call sets the jump target afresh,
// because a target set by an earlier call died when that call returned.
bool
run_guarded(png_structp png, png_infop info, PngStep step, void* context)
{
	if (setjmp(png_jmpbuf(png)))
		return false;
	step(png, info, context);
	return true;
}

// libpng requires that its error handler not return, so this one jumps straight back to
// run_guarded. The message is dropped; callers see only a status code.
[[noreturn]] void
on_error(png_structp png, png_const_charp)
{
	png_longjmp(png, 1);
}

void
on_warning(png_structp, png_const_charp)
{
}

// libpng expects the full length or an error, but Read may deliver less, so the loop goes on until
// the request is filled. End of data and a read error both end the decode.
void
read_from_source(png_structp png, png_bytep data, size_t length)
{
	BPositionIO* source = static_cast<BPositionIO*>(png_get_io_ptr(png));
	while (length > 0) {
		ssize_t got = source->Read(data, length);
		if (got <= 0)
			png_error(png, "truncated");
		data += got;
		length -= got;
	}
}

void
write_to_destination(png_structp png, png_bytep data, size_t length)
{
	BPositionIO* destination = static_cast<BPositionIO*>(png_get_io_ptr(png));
	if (destination->WriteExactly(data, length) != B_OK)
		png_error(png, "write failed");
}

void
flush_destination(png_structp)
{
}

struct ReadStruct {
	png_structp png = NULL;
	png_infop info = NULL;

	ReadStruct()
	{
		// libpng compares this version string with its own and returns NULL if the two are
		// incompatible, so a null png can mean more than a lack of memory.
		png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, on_error, on_warning);
		if (png != NULL)
			info = png_create_info_struct(png);
	}
	// Also runs when only png was created, so a failed info allocation leaks nothing.
	~ReadStruct() { png_destroy_read_struct(&png, info != NULL ? &info : NULL, NULL); }
};

struct WriteStruct {
	png_structp png = NULL;
	png_infop info = NULL;

	WriteStruct()
	{
		png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, on_error, on_warning);
		if (png != NULL)
			info = png_create_info_struct(png);
	}
	~WriteStruct() { png_destroy_write_struct(&png, info != NULL ? &info : NULL); }
};

// Reads the header and asks for rows of 8-bit B, G, R, A whatever the
// colour type, depth, transparency or interlacing. A picture past the limits
// is refused here, from its header.
void
read_header(png_structp png, png_infop info, void* context)
{
	// Stops before the pixel data, so the size is known before any memory is set aside for the
	// picture.
	png_read_info(png, info);
	if (!is_within_limits(png_get_image_width(png, info), png_get_image_height(png, info)))
		png_error(png, "too many pixels");
	int colorType = png_get_color_type(png, info);
	int bitDepth = png_get_bit_depth(png, info);
	if (colorType == PNG_COLOR_TYPE_PALETTE)
		png_set_palette_to_rgb(png);
	if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
		png_set_expand_gray_1_2_4_to_8(png);
	if (png_get_valid(png, info, PNG_INFO_tRNS))
		png_set_tRNS_to_alpha(png);
	// Scales rather than dropping the low byte: the sample 0x00FF becomes 1, where cutting it off
	// would give 0.
	if (bitDepth == 16)
		png_set_scale_16(png);
	// Grey becomes three equal channels, without which the filler below would give two bytes a
	// pixel instead of four.
	if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
		png_set_gray_to_rgb(png);
	png_set_bgr(png);
	// Adds an opaque fourth byte only where the picture has no alpha; existing alpha, or alpha
	// made from tRNS above, is kept.
	png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
	png_set_interlace_handling(png);
	// Works out the row layout that the requests above lead to, so they must all come before it,
	// and the row size is checked after it.
	png_read_update_info(png, info);
	png_uint_32* size = static_cast<png_uint_32*>(context);
	size[0] = png_get_image_width(png, info);
	size[1] = png_get_image_height(png, info);
	// DecodedPixels gets only width and height, so a row must be exactly four bytes a pixel: 400
	// bytes for a width of 100. Anything else stops here, before libpng writes into the rows.
	if (png_get_rowbytes(png, info) != (size_t)size[0] * 4)
		png_error(png, "unexpected row layout");
}

void
read_rows(png_structp png, png_infop info, void* context)
{
	// Takes the whole array of rows at once because an interlaced picture visits the same rows in
	// several passes.
	png_read_image(png, static_cast<png_bytepp>(context));
	// Reads on to the end chunk, so a file cut off after its last pixel still fails.
	png_read_end(png, info);
}

// The arguments of write_image, bundled to fit the single context pointer. It owns nothing: rows
// and the pixels they point to belong to encode and must outlast the write.
struct EncodeJob {
	BPositionIO* destination;
	png_uint_32 width;
	png_uint_32 height;
	bool alpha;
	png_bytepp rows;
};

void
write_image(png_structp png, png_infop info, void* context)
{
	EncodeJob* job = static_cast<EncodeJob*>(context);
	png_set_write_fn(png, job->destination, write_to_destination, flush_destination);
	png_set_IHDR(png, info, job->width, job->height, 8,
		job->alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	// Pixel transformations are set after the header is written: they describe how the rows lie in
	// memory, not what the file declares.
	png_set_bgr(png);
	// When writing, this makes libpng skip the fourth byte of each pixel; the 0 is not stored
	// anywhere.
	if (!job->alpha)
		png_set_filler(png, 0, PNG_FILLER_AFTER);
	png_write_image(png, job->rows);
	png_write_end(png, info);
}

status_t
decode(BPositionIO* source, BPositionIO* destination)
{
	ReadStruct reader;
	if (reader.png == NULL || reader.info == NULL)
		return B_NO_MEMORY;
	png_set_read_fn(reader.png, source, read_from_source);
	// libpng refuses a wider or taller picture as it reads the header.
	png_set_user_limits(reader.png, kMaxBitmapDimension, kMaxBitmapDimension);
	// Chunks of any length that the pixels do not need are passed over unread,
	// never allocated for.
	png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks,
		sizeof(kUnusedChunks) / 5);
	// Any damaged chunk, even one we would not use, means a damaged file.
	png_set_crc_action(reader.png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);

	png_uint_32 size[2] = {0, 0};
	if (!run_guarded(reader.png, reader.info, read_header, size))
		return B_ILLEGAL_DATA;
	// Allocated between the two guarded steps: the size comes from the first, and an object with a
	// destructor must not be created inside either.
	DecodedPixels picture;
	status_t status = picture.Allocate(size[0], size[1]);
	if (status != B_OK)
		return status;
	if (!run_guarded(reader.png, reader.info, read_rows, picture.rows.data()))
		return B_ILLEGAL_DATA;
	// The destination is first touched here, so a picture that fails to decode leaves nothing in
	// it.
	return picture.Write(B_RGBA32, destination);
}

// Input that is too short for a header or has another magic is B_NO_TRANSLATOR, not ours; once the
// magic matches, a bad header or missing pixels are B_BAD_DATA. libpng writes as it goes, so a
// failure during the write can leave part of a PNG in the destination.
status_t
encode(BPositionIO* source, BPositionIO* destination)
{
	uint8 headerBytes[kBitmapHeaderSize];
	if (source->ReadExactly(headerBytes, sizeof(headerBytes)) != B_OK)
		return B_NO_TRANSLATOR;
	TranslatorBitmap header = decode_bitmap_header(headerBytes);
	if (header.magic != B_TRANSLATOR_BITMAP)
		return B_NO_TRANSLATOR;
	if (check_bitmap_header(header) != B_OK)
		return B_BAD_DATA;
	EncodeJob job;
	job.destination = destination;
	job.width = header_width(header);
	job.height = header_height(header);
	job.alpha = header.colors == B_RGBA32;
	std::vector<uint8> pixels;
	std::vector<png_bytep> rows;
	try {
		pixels.resize(header.dataSize);
		rows.resize(job.height);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	if (source->ReadExactly(pixels.data(), pixels.size()) != B_OK)
		return B_BAD_DATA;
	// Rows point into pixels, which must not be resized from here on. With rowBytes of 400, row 3
	// starts at byte 1200.
	for (png_uint_32 y = 0; y < job.height; y++)
		rows[y] = pixels.data() + y * header.rowBytes;
	job.rows = rows.data();

	WriteStruct writer;
	if (writer.png == NULL || writer.info == NULL)
		return B_NO_MEMORY;
	return run_guarded(writer.png, writer.info, write_image, &job) ? B_OK : B_IO_ERROR;
}

}

PNGTranslator::PNGTranslator(translator_id id)
	:
	BuiltinTranslator(id, "PNG images", "Reads and writes PNG images through libpng.", 100,
		{make_format(B_PNG_FORMAT, B_TRANSLATOR_BITMAP, 0.8f, 0.8f, "image/png", "PNG image"),
			make_format(B_TRANSLATOR_BITMAP, B_TRANSLATOR_BITMAP, 0.4f, 0.6f,
				"image/x-be-bitmap", "Be bitmap stream")},
		{make_format(B_TRANSLATOR_BITMAP, B_TRANSLATOR_BITMAP, 0.4f, 0.6f,
			 "image/x-be-bitmap", "Be bitmap stream"),
			make_format(B_PNG_FORMAT, B_TRANSLATOR_BITMAP, 0.8f, 0.8f, "image/png",
				"PNG image")})
{
}

// A wantType of 0 accepts either output. Asking for the format the source already has is refused,
// since there is no copying path.
status_t
PNGTranslator::Identify(BPositionIO* source, uint32 wantType, translator_info* info)
{
	uint8 start[kBitmapHeaderSize];
	ssize_t length = peek(source, start, sizeof(start));
	if (length >= (ssize_t)sizeof(kSignature) && memcmp(start, kSignature, sizeof(kSignature)) == 0) {
		if (wantType != 0 && wantType != B_TRANSLATOR_BITMAP)
			return B_NO_TRANSLATOR;
		_Describe(*_Input(B_PNG_FORMAT), info);
		return B_OK;
	}
	// Needs a full header, whereas the PNG test above needs only the signature, so a short read
	// can still be recognised as PNG.
	if (length == (ssize_t)sizeof(start) && check_bitmap_header(decode_bitmap_header(start)) == B_OK) {
		if (wantType != 0 && wantType != B_PNG_FORMAT)
			return B_NO_TRANSLATOR;
		_Describe(*_Input(B_TRANSLATOR_BITMAP), info);
		return B_OK;
	}
	return B_NO_TRANSLATOR;
}

// Goes by info.type without identifying the source again; decode and encode find out for
// themselves if the data does not match.
status_t
PNGTranslator::Translate(BPositionIO* source, const translator_info& info, uint32 wantType,
	BPositionIO* destination)
{
	if (info.type == B_PNG_FORMAT && (wantType == 0 || wantType == B_TRANSLATOR_BITMAP))
		return decode(source, destination);
	if (info.type == B_TRANSLATOR_BITMAP && (wantType == 0 || wantType == B_PNG_FORMAT))
		return encode(source, destination);
	return B_NO_TRANSLATOR;
}

}
