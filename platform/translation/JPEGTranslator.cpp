/*
 * Recognises JPEG pictures by their first bytes and decodes them with libjpeg into a 32-bit bitmap
 * stream. decode takes one Decoder through create, start and read_rows, in that order, each inside
 * run_guarded, because an error in libjpeg jumps out through on_error instead of returning. Input
 * comes from the BPositionIO through the SourceManager callbacks. The destination is written only
 * after the last row has been decoded, so a bad picture leaves it untouched.
 */
#include "translation/JPEGTranslator.h"

#include "translation/BitmapHeader.h"

#include <DataIO.h>
#include <TranslatorFormats.h>

#include <setjmp.h>
#include <stdio.h>

#include <jpeglib.h>
#include <jerror.h>

#include <memory>
#include <new>
#include <vector>

namespace translation {

namespace {

constexpr size_t kInputBufferSize = 16384;
// libjpeg's own working memory: a progressive picture keeps all its coefficients
// while it decodes, 6 bytes a pixel for a colour picture at most. One that needs
// more is refused when decoding starts.
constexpr long kMaxDecoderMemory = 6 * kMaxBitmapPixels + (16 << 20);

// libjpeg's errors and warnings longjmp back to run_guarded. As with libpng,
// no object with a destructor lives in the frames the jump crosses.
struct ErrorManager {
	// Must stay first: libjpeg hands back a pointer to this member, which on_error casts to the
	// whole ErrorManager.
	jpeg_error_mgr base;
	jmp_buf jump;
};

struct SourceManager {
	// First for the same reason, here for the cast in fill_input_buffer.
	jpeg_source_mgr base;
	BPositionIO* source;
	JOCTET buffer[kInputBufferSize];
};

[[noreturn]] void
on_error(j_common_ptr info)
{
	longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void
on_message(j_common_ptr info, int level)
{
	// A negative level is a warning about damaged data. libjpeg would carry on; here it ends the
	// decoding.
	if (level < 0)
		on_error(info);
}

void
on_output(j_common_ptr)
{
}

void
init_source(j_decompress_ptr)
{
}

boolean
fill_input_buffer(j_decompress_ptr info)
{
	SourceManager* manager = reinterpret_cast<SourceManager*>(info->src);
	ssize_t got = manager->source->Read(manager->buffer, sizeof(manager->buffer));
	// The end of the source and a read error are treated alike: a cut picture fails instead of
	// being completed with filler.
	if (got <= 0) {
		info->err->msg_code = JERR_INPUT_EOF;
		on_error(reinterpret_cast<j_common_ptr>(info));
	}
	manager->base.next_input_byte = manager->buffer;
	manager->base.bytes_in_buffer = got;
	return TRUE;
}

void
skip_input_data(j_decompress_ptr info, long count)
{
	jpeg_source_mgr* source = info->src;
	// With 100 bytes buffered and 250 to skip, the buffer is dropped and the next fill has to
	// supply the other 150. If the source ends first, fill_input_buffer jumps out of the loop.
	while (count > (long)source->bytes_in_buffer) {
		count -= source->bytes_in_buffer;
		fill_input_buffer(info);
	}
	if (count > 0) {
		source->next_input_byte += count;
		source->bytes_in_buffer -= count;
	}
}

void
term_source(j_decompress_ptr)
{
}

struct Decoder {
	jpeg_decompress_struct info;
	ErrorManager error;
	SourceManager source;
	bool created = false;

	explicit Decoder(BPositionIO* stream)
	{
		info.err = jpeg_std_error(&error.base);
		error.base.error_exit = on_error;
		error.base.emit_message = on_message;
		error.base.output_message = on_output;
		source.source = stream;
		source.base.init_source = init_source;
		source.base.fill_input_buffer = fill_input_buffer;
		source.base.skip_input_data = skip_input_data;
		source.base.resync_to_restart = jpeg_resync_to_restart;
		source.base.term_source = term_source;
		source.base.next_input_byte = NULL;
		source.base.bytes_in_buffer = 0;
	}
	~Decoder()
	{
		// Until create has finished, info holds no state that libjpeg could destroy.
		if (created)
			jpeg_destroy_decompress(&info);
	}
};

typedef void (*JpegStep)(Decoder* decoder, void* context);

bool
run_guarded(Decoder* decoder, JpegStep step, void* context)
{
	// setjmp returns 0 at first and 1 after a jump from on_error. The jump is valid only while
	// this frame is active, so each step needs its own run through here.
	if (setjmp(decoder->error.jump))
		return false;
	step(decoder, context);
	return true;
}

void
create(Decoder* decoder, void*)
{
	// This call clears info except for err, so the source and the memory limit have to be set
	// after it.
	jpeg_create_decompress(&decoder->info);
	decoder->created = true;
	decoder->info.src = &decoder->source.base;
	decoder->info.mem->max_memory_to_use = kMaxDecoderMemory;
}

// false in *accepted for pictures we do not read: CMYK ones, or too large,
// which are refused from their headers.
void
start(Decoder* decoder, void* context)
{
	bool* accepted = static_cast<bool*>(context);
	jpeg_decompress_struct* info = &decoder->info;
	jpeg_read_header(info, TRUE);
	*accepted = info->jpeg_color_space != JCS_CMYK && info->jpeg_color_space != JCS_YCCK
		&& is_within_limits(info->image_width, info->image_height);
	if (!*accepted)
		return;
	// Has to be chosen after the header is read, which sets a default, and before decompression
	// starts. Four bytes a pixel, blue first, match B_RGB32 and the rows of DecodedPixels.
	info->out_color_space = JCS_EXT_BGRA;
	jpeg_start_decompress(info);
}

void
read_rows(Decoder* decoder, void* context)
{
	JSAMPROW* rows = static_cast<JSAMPROW*>(context);
	jpeg_decompress_struct* info = &decoder->info;
	while (info->output_scanline < info->output_height) {
		JSAMPROW* next = rows + info->output_scanline;
		// May deliver fewer rows than asked for; output_scanline advances by the number delivered,
		// so the loop goes on from there.
		jpeg_read_scanlines(info, next, info->output_height - info->output_scanline);
	}
	// Reads on to the end marker, so a file cut after its last row fails too.
	jpeg_finish_decompress(info);
}

status_t
decode(BPositionIO* source, BPositionIO* destination)
{
	std::unique_ptr<Decoder> decoder;
	try {
		decoder = std::make_unique<Decoder>(source);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	if (!run_guarded(decoder.get(), create, NULL))
		return B_NO_MEMORY;
	bool accepted = false;
	if (!run_guarded(decoder.get(), start, &accepted))
		return B_ILLEGAL_DATA;
	if (!accepted)
		return B_NO_TRANSLATOR;
	DecodedPixels picture;
	status_t status = picture.Allocate(decoder->info.output_width, decoder->info.output_height);
	if (status != B_OK)
		return status;
	if (!run_guarded(decoder.get(), read_rows, picture.rows.data()))
		return B_ILLEGAL_DATA;
	return picture.Write(B_RGB32, destination);
}

}

JPEGTranslator::JPEGTranslator(translator_id id)
	:
	BuiltinTranslator(id, "JPEG images", "Reads JPEG images through libjpeg.", 100,
		{make_format(B_JPEG_FORMAT, B_TRANSLATOR_BITMAP, 0.5f, 0.6f, "image/jpeg",
			"JPEG image")},
		{make_format(B_TRANSLATOR_BITMAP, B_TRANSLATOR_BITMAP, 0.4f, 0.6f,
			"image/x-be-bitmap", "Be bitmap stream")})
{
}

status_t
JPEGTranslator::Identify(BPositionIO* source, uint32 wantType, translator_info* info)
{
	uint8 start[3];
	// A source with fewer than three bytes left is no match either.
	if (peek(source, start, sizeof(start)) != (ssize_t)sizeof(start) || start[0] != 0xFF
		|| start[1] != 0xD8 || start[2] != 0xFF)
		return B_NO_TRANSLATOR;
	if (wantType != 0 && wantType != B_TRANSLATOR_BITMAP)
		return B_NO_TRANSLATOR;
	// _Input cannot give NULL here, as the constructor lists B_JPEG_FORMAT.
	_Describe(*_Input(B_JPEG_FORMAT), info);
	return B_OK;
}

status_t
JPEGTranslator::Translate(BPositionIO* source, const translator_info& info, uint32 wantType,
	BPositionIO* destination)
{
	// Both types are checked before anything is read, so a refusal here leaves the source's
	// position alone.
	if (info.type != B_JPEG_FORMAT || (wantType != 0 && wantType != B_TRANSLATOR_BITMAP))
		return B_NO_TRANSLATOR;
	return decode(source, destination);
}

}
