// Encodes small test pictures with libpng and libjpeg, sample by sample.
#ifndef VORLANE_TESTS_TRANSLATION_PICTURE_MAKER_H
#define VORLANE_TESTS_TRANSLATION_PICTURE_MAKER_H

#include <SupportDefs.h>

#include <functional>
#include <vector>

typedef std::vector<uint8> Bytes;

// Sample channel of pixel (x, y), at most 2^depth - 1 (palette indices for
// palette pictures).
typedef std::function<uint16(int x, int y, int channel)> SampleFunction;

struct PngPicture {
	PngPicture(int width, int height, int colorType, int bitDepth)
		:
		width(width),
		height(height),
		colorType(colorType),
		bitDepth(bitDepth)
	{
	}

	int width;
	int height;
	int colorType;
	int bitDepth;
	bool interlaced = false;
	// Palette pictures: RGB triples, and alphas for the first entries (tRNS).
	std::vector<uint8> palette;
	std::vector<uint8> paletteAlpha;
	// Grey or RGB pictures: the colour keyed transparent (tRNS), if any.
	std::vector<uint16> transparentKey;
	SampleFunction sample;
};

struct JpegPicture {
	int width;
	int height;
	bool gray;
	bool progressive;
	// 4:4:4 when false, 4:2:0 when true (colour only).
	bool subsampled;
	SampleFunction sample;
};

Bytes make_png(const PngPicture& picture);
Bytes make_jpeg(const JpegPicture& picture);

#endif
