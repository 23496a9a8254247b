/*
 * Supplies the built-in colours, patterns and tint factors that views draw with, and the
 * arithmetic that derives one colour from another. ui_color() turns a colour role into a fixed
 * value, and tint_color() lightens or darkens such a value by a tint factor. ColorSpaceOf() turns
 * a plain integer back into a known colour space. No mutable state is kept, so the functions do
 * not depend on the order of calls.
 */
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>

#include "interface/ColorSpace.h"

#include <algorithm>
#include <cmath>

const pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
// Each byte is one row of eight pixels. 0xaa is 10101010 and 0x55 is 01010101, so neighbouring
// rows are shifted by one pixel and form a checkerboard.
const pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};
const pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};

const rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
const uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;
// B_TRANSPARENT_COLOR as a 32-bit pixel, 0xAARRGGBB.
const uint32 B_TRANSPARENT_MAGIC_RGBA32 = 0x00777477;

const screen_id B_MAIN_SCREEN_ID = {0};

const float B_LIGHTEN_MAX_TINT = 0.0F;
const float B_LIGHTEN_2_TINT = 0.385F;
const float B_LIGHTEN_1_TINT = 0.590F;
const float B_NO_TINT = 1.0F;
const float B_DARKEN_1_TINT = 1.147F;
const float B_DARKEN_2_TINT = 1.295F;
const float B_DARKEN_3_TINT = 1.407F;
const float B_DARKEN_4_TINT = 1.555F;
const float B_DARKEN_MAX_TINT = 2.0F;
const float B_DISABLED_LABEL_TINT = B_DARKEN_3_TINT;
const float B_HIGHLIGHT_BACKGROUND_TINT = B_DARKEN_2_TINT;
const float B_DISABLED_MARK_TINT = B_LIGHTEN_2_TINT;

rgb_color ui_color(color_which which)
{
	switch (which) {
		case B_PANEL_BACKGROUND_COLOR:
		case B_MENU_BACKGROUND_COLOR:
			return make_color(216, 216, 216);
		case B_WINDOW_TAB_COLOR:
			return make_color(255, 203, 0);
		case B_KEYBOARD_NAVIGATION_COLOR:
			return make_color(0, 0, 229);
		case B_DESKTOP_COLOR:
			return make_color(51, 102, 152);
		case B_MENU_SELECTION_BACKGROUND_COLOR:
		case B_SHADOW_COLOR:
			return make_color(152, 152, 152);
		case B_DOCUMENT_BACKGROUND_COLOR:
		case B_CONTROL_BACKGROUND_COLOR:
		case B_SHINE_COLOR:
			return make_color(255, 255, 255);
		case B_CONTROL_HIGHLIGHT_COLOR:
			return make_color(102, 152, 203);
		case B_TOOLTIP_BACKGROUND_COLOR:
			return make_color(255, 255, 216);
		case B_WINDOW_INACTIVE_TAB_COLOR:
			return make_color(232, 232, 232);
		case B_WINDOW_INACTIVE_TEXT_COLOR:
			return make_color(80, 80, 80);
		case B_SUCCESS_COLOR:
			return make_color(0, 255, 0);
		case B_FAILURE_COLOR:
			return make_color(255, 0, 0);
		case B_MENU_ITEM_TEXT_COLOR:
		case B_MENU_SELECTED_ITEM_TEXT_COLOR:
		case B_MENU_SELECTED_BORDER_COLOR:
		case B_PANEL_TEXT_COLOR:
		case B_DOCUMENT_TEXT_COLOR:
		case B_CONTROL_TEXT_COLOR:
		case B_CONTROL_BORDER_COLOR:
		case B_NAVIGATION_PULSE_COLOR:
		case B_TOOLTIP_TEXT_COLOR:
		case B_WINDOW_TEXT_COLOR:
			break;
	}
	// The roles grouped last in the switch, and values it does not list, come out black.
	return make_color(0, 0, 0);
}

// Tints below 1 move each component toward white (0 is white), tints above 1
// toward black (2 is black); the alpha is kept.
rgb_color tint_color(rgb_color color, float tint)
{
	// std::clamp() would let a NaN through, and rounding a NaN to an integer has no defined
	// result.
	if (std::isnan(tint))
		return color;
	tint = std::clamp(tint, 0.0F, 2.0F);
	auto apply = [tint](uint8 component) -> uint8 {
		// Red 216 at B_DARKEN_2_TINT gives 216 * (2 - 1.295) = 152.28, stored as 152. At
		// B_LIGHTEN_2_TINT it gives 216 + 39 * 0.615 = 239.985, stored as 240.
		float value = tint < 1 ? component + (255 - component) * (1 - tint) : component * (2 - tint);
		return (uint8)std::lround(std::clamp(value, 0.0F, 255.0F));
	};
	return make_color(apply(color.red), apply(color.green), apply(color.blue), color.alpha);
}

namespace vorlane {

color_space ColorSpaceOf(uint32 value)
{
	// Compares before converting, so an integer outside this list never becomes an enum value.
	for (color_space space : {B_RGB32, B_RGBA32, B_RGB24, B_RGB16, B_RGB15, B_RGBA15, B_CMAP8,
			B_GRAY8, B_GRAY1, B_RGB32_BIG, B_RGBA32_BIG, B_RGB24_BIG}) {
		if (value == static_cast<uint32>(space))
			return space;
	}
	return B_NO_COLOR_SPACE;
}

}
