/*
 * Turns a picture description with a sample callback into PNG or JPEG bytes in memory, for use as
 * test input. make_png packs the samples into rows and write_png runs libpng over them, with
 * append collecting the output; make_jpeg fills its own rows and write_jpeg compresses them into a
 * buffer that libjpeg allocates. Both libraries leave by longjmp on a fatal error, so the setjmp
 * calls sit in the write helpers while the callers own the buffers and destroy the library structs
 * on either outcome. A failed encoding fails the running test.
 */
#include "PictureMaker.h"

#include <gtest/gtest.h>

#include <png.h>
#include <setjmp.h>
#include <stdio.h>

#include <jpeglib.h>

namespace {

int
channels_of(int colorType)
{
	switch (colorType) {
		case PNG_COLOR_TYPE_GRAY:
		case PNG_COLOR_TYPE_PALETTE:
			return 1;
		case PNG_COLOR_TYPE_GRAY_ALPHA:
			return 2;
		case PNG_COLOR_TYPE_RGB:
			return 3;
		default:
			return 4;
	}
}

// Packs samples as PNG stores them: sub-byte depths from the high bits on,
// 16-bit samples big-endian.
std::vector<Bytes>
pack_rows(const PngPicture& picture)
{
	int channels = channels_of(picture.colorType);
	std::vector<Bytes> rows(picture.height);
	for (int y = 0; y < picture.height; y++) {
		Bytes& row = rows[y];
		// Rounds up to whole bytes: 13 one-bit samples take (13 + 7) / 8 = 2. The zero fill
		// matters because sub-byte samples are ORed in.
		row.assign((picture.width * channels * picture.bitDepth + 7) / 8, 0);
		int bit = 0;
		for (int x = 0; x < picture.width; x++) {
			for (int c = 0; c < channels; c++) {
				uint16 value = picture.sample(x, y, c);
				if (picture.bitDepth == 16) {
					row[bit / 8] = value >> 8;
					row[bit / 8 + 1] = value & 0xFF;
				} else if (picture.bitDepth == 8) {
					row[bit / 8] = value;
				} else {
					// The third sample at depth 2 has bit = 4, so it moves up by 8 - 2 - 4 = 2. A
					// sample above 2^depth - 1 would spill into its neighbour's bits.
					int shift = 8 - picture.bitDepth - bit % 8;
					row[bit / 8] |= value << shift;
				}
				bit += picture.bitDepth;
			}
		}
	}
	return rows;
}

void
append(png_structp png, png_bytep data, size_t length)
{
	Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
	out->insert(out->end(), data, data + length);
}

// Without a flush callback libpng falls back to one that takes the io pointer for a FILE, but here
// it is a Bytes.
void
no_flush(png_structp)
{
}

struct PngWrite {
	const PngPicture* picture;
	png_bytepp rows;
	Bytes* out;
};

bool
write_png(png_structp png, png_infop info, PngWrite* job)
{
	// Has to come before the first libpng call that can fail. Nothing declared below has a
	// destructor, so a jump back here skips no cleanup.
	if (setjmp(png_jmpbuf(png)))
		return false;
	const PngPicture& picture = *job->picture;
	png_set_write_fn(png, job->out, append, no_flush);
	png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
		picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	if (!picture.palette.empty()) {
		// Three bytes make one entry, so a 6-byte palette has 2 colours.
		png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(picture.palette.data()),
			picture.palette.size() / 3);
	}
	if (!picture.paletteAlpha.empty()) {
		png_set_tRNS(png, info, picture.paletteAlpha.data(), picture.paletteAlpha.size(), NULL);
	} else if (!picture.transparentKey.empty()) {
		// One value is a grey key; any other count is read as red, green and blue, so it must be
		// at least three.
		png_color_16 key = {};
		if (picture.transparentKey.size() == 1)
			key.gray = picture.transparentKey[0];
		else {
			key.red = picture.transparentKey[0];
			key.green = picture.transparentKey[1];
			key.blue = picture.transparentKey[2];
		}
		png_set_tRNS(png, info, NULL, 0, &key);
	}
	// Writes the header chunks, so the palette and transparency have to be set by now.
	png_write_info(png, info);
	png_write_image(png, job->rows);
	png_write_end(png, info);
	return true;
}

// base must stay the first member: libjpeg hands back a pointer to it, which is cast to the whole
// struct.
struct JpegError {
	jpeg_error_mgr base;
	jmp_buf jump;
};

void
jpeg_failed(j_common_ptr info)
{
	// error_exit must not return, and libjpeg's own version would end the whole test process.
	longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

struct JpegWrite {
	const JpegPicture* picture;
	JSAMPROW* rows;
	unsigned char* out;
	unsigned long length;
};

bool
write_jpeg(jpeg_compress_struct* info, JpegWrite* job)
{
	if (setjmp(reinterpret_cast<JpegError*>(info->err)->jump))
		return false;
	const JpegPicture& picture = *job->picture;
	jpeg_create_compress(info);
	jpeg_mem_dest(info, &job->out, &job->length);
	info->image_width = picture.width;
	info->image_height = picture.height;
	info->input_components = picture.gray ? 1 : 3;
	info->in_color_space = picture.gray ? JCS_GRAYSCALE : JCS_RGB;
	// Derives its settings from in_color_space, so it comes after that and before the quality and
	// sampling changes, which it would overwrite.
	jpeg_set_defaults(info);
	jpeg_set_quality(info, 95, TRUE);
	if (!picture.gray) {
		int factor = picture.subsampled ? 2 : 1;
		// Component 0 is luma. Doubling its factors while chroma stays at 1 by 1 halves the chroma
		// resolution both ways, which is 4:2:0.
		info->comp_info[0].h_samp_factor = factor;
		info->comp_info[0].v_samp_factor = factor;
	}
	if (picture.progressive)
		jpeg_simple_progression(info);
	jpeg_start_compress(info, TRUE);
	jpeg_write_scanlines(info, job->rows, picture.height);
	jpeg_finish_compress(info);
	return true;
}

}

Bytes
make_png(const PngPicture& picture)
{
	std::vector<Bytes> rows = pack_rows(picture);
	std::vector<png_bytep> rowPointers;
	for (Bytes& row : rows)
		rowPointers.push_back(row.data());
	Bytes out;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
	png_infop info = png_create_info_struct(png);
	PngWrite job = {&picture, rowPointers.data(), &out};
	bool written = write_png(png, info, &job);
	png_destroy_write_struct(&png, &info);
	EXPECT_TRUE(written) << "libpng refused the test picture";
	return out;
}

Bytes
make_jpeg(const JpegPicture& picture)
{
	int components = picture.gray ? 1 : 3;
	std::vector<Bytes> rows(picture.height, Bytes(picture.width * components));
	std::vector<JSAMPROW> rowPointers;
	for (int y = 0; y < picture.height; y++) {
		for (int x = 0; x < picture.width; x++) {
			for (int c = 0; c < components; c++)
				rows[y][x * components + c] = picture.sample(x, y, c);
		}
		rowPointers.push_back(rows[y].data());
	}
	jpeg_compress_struct info;
	JpegError error;
	info.err = jpeg_std_error(&error.base);
	error.base.error_exit = jpeg_failed;
	// A null buffer makes jpeg_mem_dest allocate one with malloc, so it is released with free
	// below.
	JpegWrite job = {&picture, rowPointers.data(), NULL, 0};
	bool written = write_jpeg(&info, &job);
	jpeg_destroy_compress(&info);
	Bytes out;
	if (job.out != NULL)
		out.assign(job.out, job.out + job.length);
	free(job.out);
	EXPECT_TRUE(written) << "libjpeg refused the test picture";
	return out;
}
