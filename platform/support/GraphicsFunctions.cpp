// The functions of the drawing, font and picture libraries that the platform
// calls, each defined here with the library's own signature: its first call opens
// the library (OnDemandLibrary.h) and finds the function, and every call forwards
// to it. An entry names the function and how many arguments it takes, which the
// compiler checks against the library's header; a function the platform calls
// without an entry here is left undefined, which libVorlane's link refuses.
#include "support/OnDemandLibrary.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <png.h>

#include <cstdio>
// After <cstdio>: the header uses FILE without including it.
#include <jpeglib.h>

namespace {

// These objects are initialised at compile time, so a forwarder called from a static constructor
// in another source file finds its library object ready, whatever the order of construction. An
// entry must name the library that exports its function: the lookup goes to that one object, and a
// wrong pairing still compiles, because the checks look only at the signature. The cairo_ft_
// functions belong here and not with FreeType, since cairo exports them.
constinit vorlane::OnDemandLibrary cairoLibrary(VORLANE_CAIRO_SONAME);
// cairo_ft_font_face_create_for_pattern takes a pattern made by fontconfig, so this name has to
// lead to the same fontconfig that cairo itself uses. A pattern is an opaque pointer, and one copy
// of the library must not be given what another has allocated.
constinit vorlane::OnDemandLibrary fontconfigLibrary(VORLANE_FONTCONFIG_SONAME);
// The same holds for faces: cairo_ft_scaled_font_lock_face returns an FT_Face, which the FT_
// functions below accept, so both sides must work with one and the same FreeType.
constinit vorlane::OnDemandLibrary freetypeLibrary(VORLANE_FREETYPE_SONAME);
// libpng compares the version text passed to png_create_read_struct and png_create_write_struct
// with its own and returns NULL when they do not fit. The library opened here therefore has to
// match the png.h this is compiled with.
constinit vorlane::OnDemandLibrary pngLibrary(VORLANE_PNG_SONAME);
// The usual jpeg_create_decompress is a macro of jpeglib.h that calls jpeg_CreateDecompress with
// the header's version and structure size, which is why the entry below has that name and three
// arguments. The library checks both values, so its name has to fit the header here too.
constinit vorlane::OnDemandLibrary jpegLibrary(VORLANE_JPEG_SONAME);

}

// The parameters a0, a1, ... of the function name, of its own types, and the
// same names as the arguments passed on.
#define VORLANE_PARAMETER(name, index) \
	vorlane::FunctionParts<decltype(name)>::Argument<index> a##index

// Empty, so that a function without arguments, such as FcInit, is defined with an empty parameter
// list.
#define VORLANE_PARAMETERS_0(name)
#define VORLANE_PARAMETERS_1(name) VORLANE_PARAMETER(name, 0)
// From here each list is the one before it plus one parameter. As indexes start at 0, the list for
// n ends with a(n-1). For cairo_line_to, the list of 3 becomes cairo_t* a0, double a1, double a2.
#define VORLANE_PARAMETERS_2(name) VORLANE_PARAMETERS_1(name), VORLANE_PARAMETER(name, 1)
#define VORLANE_PARAMETERS_3(name) VORLANE_PARAMETERS_2(name), VORLANE_PARAMETER(name, 2)
#define VORLANE_PARAMETERS_4(name) VORLANE_PARAMETERS_3(name), VORLANE_PARAMETER(name, 3)
#define VORLANE_PARAMETERS_5(name) VORLANE_PARAMETERS_4(name), VORLANE_PARAMETER(name, 4)
#define VORLANE_PARAMETERS_6(name) VORLANE_PARAMETERS_5(name), VORLANE_PARAMETER(name, 5)
#define VORLANE_PARAMETERS_7(name) VORLANE_PARAMETERS_6(name), VORLANE_PARAMETER(name, 6)
// No entry uses eight arguments at present, but the list of nine is built on this one, so it has
// to stay.
#define VORLANE_PARAMETERS_8(name) VORLANE_PARAMETERS_7(name), VORLANE_PARAMETER(name, 7)
// The longest list, needed by png_set_IHDR. A function with ten arguments would need a tenth line
// both here and among the argument lists below.
#define VORLANE_PARAMETERS_9(name) VORLANE_PARAMETERS_8(name), VORLANE_PARAMETER(name, 8)
#define VORLANE_ARGUMENTS_0
// Only the names, without types, for the call inside the forwarder. They must be the same a0, a1
// and so on that VORLANE_PARAMETER makes, in the same order, or the forwarding call would not
// compile or would swap arguments of like type.
#define VORLANE_ARGUMENTS_1 a0
#define VORLANE_ARGUMENTS_2 VORLANE_ARGUMENTS_1, a1
#define VORLANE_ARGUMENTS_3 VORLANE_ARGUMENTS_2, a2
#define VORLANE_ARGUMENTS_4 VORLANE_ARGUMENTS_3, a3
#define VORLANE_ARGUMENTS_5 VORLANE_ARGUMENTS_4, a4
#define VORLANE_ARGUMENTS_6 VORLANE_ARGUMENTS_5, a5
#define VORLANE_ARGUMENTS_7 VORLANE_ARGUMENTS_6, a6
#define VORLANE_ARGUMENTS_8 VORLANE_ARGUMENTS_7, a7
// Has to reach as far as the parameter lists do, because one arity picks from both by pasting the
// number to the macro's name.
#define VORLANE_ARGUMENTS_9 VORLANE_ARGUMENTS_8, a8

// Defines name, which takes arity arguments, to forward to library's function of
// that name; the first call finds it, once: a static of the function.
#define VORLANE_ON_DEMAND(library, arity, name) \
	extern "C" vorlane::FunctionParts<decltype(name)>::Result \
	name(VORLANE_PARAMETERS_##arity(name)) \
	{ \
		static_assert(vorlane::FunctionParts<decltype(name)>::kArity == arity, \
			#name " takes another number of arguments"); \
		static const auto forward \
			= reinterpret_cast<decltype(&name)>(library.Function(#name)); \
		return forward(VORLANE_ARGUMENTS_##arity); \
	}

// This entry becomes a C function cairo_arc with cairo_t* a0 and double a1 to a5, which looks up
// "cairo_arc" in cairoLibrary on its first call and passes all six on. Initialising a local static
// is thread-safe, so threads that arrive together cause one lookup, and the pointer is then kept
// for the life of the process. A wrong count stops the build at the static_assert. Functions with
// a variable argument list, such as FcObjectSetBuild, cannot be entered like this, as they have no
// fixed count to pass on.
VORLANE_ON_DEMAND(cairoLibrary, 6, cairo_arc)
VORLANE_ON_DEMAND(cairoLibrary, 6, cairo_arc_negative)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_clip)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_close_path)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_create)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_destroy)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_fill)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_fill_preserve)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_font_face_destroy)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_font_face_status)
VORLANE_ON_DEMAND(cairoLibrary, 0, cairo_font_options_create)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_font_options_destroy)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_font_options_set_antialias)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_font_options_set_hint_metrics)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_font_options_set_hint_style)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_font_options_set_subpixel_order)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_ft_font_face_create_for_pattern)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_ft_scaled_font_lock_face)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_ft_scaled_font_unlock_face)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_get_group_target)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_image_surface_create)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_image_surface_get_data)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_image_surface_get_format)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_image_surface_get_height)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_image_surface_get_stride)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_image_surface_get_width)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_line_to)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_mask)
VORLANE_ON_DEMAND(cairoLibrary, 7, cairo_matrix_init)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_matrix_init_identity)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_matrix_init_rotate)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_matrix_init_scale)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_matrix_multiply)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_matrix_translate)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_move_to)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_new_path)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_new_sub_path)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_paint)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_paint_with_alpha)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_pattern_create_for_surface)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_pattern_destroy)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_pattern_set_extend)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_pattern_set_filter)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_pattern_set_matrix)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_pop_group)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_push_group_with_content)
VORLANE_ON_DEMAND(cairoLibrary, 5, cairo_rectangle)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_region_copy)
VORLANE_ON_DEMAND(cairoLibrary, 0, cairo_region_create)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_region_create_rectangle)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_region_destroy)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_region_get_extents)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_region_get_rectangle)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_region_intersect_rectangle)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_region_is_empty)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_region_num_rectangles)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_region_subtract_rectangle)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_region_union_rectangle)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_restore)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_save)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_scale)
VORLANE_ON_DEMAND(cairoLibrary, 4, cairo_scaled_font_create)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_scaled_font_destroy)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_scaled_font_status)
VORLANE_ON_DEMAND(cairoLibrary, 4, cairo_set_dash)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_set_line_cap)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_set_line_join)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_set_line_width)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_set_miter_limit)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_set_operator)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_set_scaled_font)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_set_source)
VORLANE_ON_DEMAND(cairoLibrary, 4, cairo_set_source_rgb)
VORLANE_ON_DEMAND(cairoLibrary, 5, cairo_set_source_rgba)
VORLANE_ON_DEMAND(cairoLibrary, 4, cairo_set_source_surface)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_show_glyphs)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_stroke)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_stroke_preserve)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_surface_destroy)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_surface_flush)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_surface_get_content)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_surface_get_type)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_surface_mark_dirty)
VORLANE_ON_DEMAND(cairoLibrary, 1, cairo_surface_status)
VORLANE_ON_DEMAND(cairoLibrary, 2, cairo_surface_write_to_png)
VORLANE_ON_DEMAND(cairoLibrary, 3, cairo_translate)

VORLANE_ON_DEMAND(fontconfigLibrary, 2, FcCharSetHasChar)
VORLANE_ON_DEMAND(fontconfigLibrary, 3, FcConfigSubstitute)
VORLANE_ON_DEMAND(fontconfigLibrary, 1, FcDefaultSubstitute)
VORLANE_ON_DEMAND(fontconfigLibrary, 3, FcFontList)
VORLANE_ON_DEMAND(fontconfigLibrary, 3, FcFontMatch)
VORLANE_ON_DEMAND(fontconfigLibrary, 3, FcFontRenderPrepare)
VORLANE_ON_DEMAND(fontconfigLibrary, 1, FcFontSetDestroy)
VORLANE_ON_DEMAND(fontconfigLibrary, 5, FcFontSort)
VORLANE_ON_DEMAND(fontconfigLibrary, 0, FcInit)
VORLANE_ON_DEMAND(fontconfigLibrary, 2, FcObjectSetAdd)
VORLANE_ON_DEMAND(fontconfigLibrary, 0, FcObjectSetCreate)
VORLANE_ON_DEMAND(fontconfigLibrary, 1, FcObjectSetDestroy)
VORLANE_ON_DEMAND(fontconfigLibrary, 3, FcPatternAddBool)
VORLANE_ON_DEMAND(fontconfigLibrary, 3, FcPatternAddInteger)
VORLANE_ON_DEMAND(fontconfigLibrary, 3, FcPatternAddMatrix)
VORLANE_ON_DEMAND(fontconfigLibrary, 3, FcPatternAddString)
VORLANE_ON_DEMAND(fontconfigLibrary, 0, FcPatternCreate)
VORLANE_ON_DEMAND(fontconfigLibrary, 1, FcPatternDestroy)
VORLANE_ON_DEMAND(fontconfigLibrary, 4, FcPatternGetBool)
VORLANE_ON_DEMAND(fontconfigLibrary, 4, FcPatternGetCharSet)
VORLANE_ON_DEMAND(fontconfigLibrary, 4, FcPatternGetInteger)
VORLANE_ON_DEMAND(fontconfigLibrary, 4, FcPatternGetMatrix)
VORLANE_ON_DEMAND(fontconfigLibrary, 4, FcPatternGetString)

VORLANE_ON_DEMAND(freetypeLibrary, 4, FT_Get_Advance)
VORLANE_ON_DEMAND(freetypeLibrary, 2, FT_Get_Char_Index)
VORLANE_ON_DEMAND(freetypeLibrary, 3, FT_Load_Glyph)

VORLANE_ON_DEMAND(pngLibrary, 1, png_create_info_struct)
VORLANE_ON_DEMAND(pngLibrary, 4, png_create_read_struct)
VORLANE_ON_DEMAND(pngLibrary, 4, png_create_write_struct)
VORLANE_ON_DEMAND(pngLibrary, 3, png_destroy_read_struct)
VORLANE_ON_DEMAND(pngLibrary, 2, png_destroy_write_struct)
VORLANE_ON_DEMAND(pngLibrary, 2, png_get_bit_depth)
VORLANE_ON_DEMAND(pngLibrary, 2, png_get_color_type)
VORLANE_ON_DEMAND(pngLibrary, 2, png_get_image_height)
VORLANE_ON_DEMAND(pngLibrary, 2, png_get_image_width)
VORLANE_ON_DEMAND(pngLibrary, 1, png_get_io_ptr)
VORLANE_ON_DEMAND(pngLibrary, 2, png_get_rowbytes)
VORLANE_ON_DEMAND(pngLibrary, 3, png_get_valid)
VORLANE_ON_DEMAND(pngLibrary, 2, png_read_end)
VORLANE_ON_DEMAND(pngLibrary, 2, png_read_image)
VORLANE_ON_DEMAND(pngLibrary, 2, png_read_info)
VORLANE_ON_DEMAND(pngLibrary, 2, png_read_update_info)
VORLANE_ON_DEMAND(pngLibrary, 9, png_set_IHDR)
VORLANE_ON_DEMAND(pngLibrary, 1, png_set_bgr)
VORLANE_ON_DEMAND(pngLibrary, 3, png_set_crc_action)
VORLANE_ON_DEMAND(pngLibrary, 1, png_set_expand_gray_1_2_4_to_8)
VORLANE_ON_DEMAND(pngLibrary, 3, png_set_filler)
VORLANE_ON_DEMAND(pngLibrary, 1, png_set_gray_to_rgb)
VORLANE_ON_DEMAND(pngLibrary, 1, png_set_interlace_handling)
VORLANE_ON_DEMAND(pngLibrary, 4, png_set_keep_unknown_chunks)
VORLANE_ON_DEMAND(pngLibrary, 3, png_set_longjmp_fn)
VORLANE_ON_DEMAND(pngLibrary, 1, png_set_palette_to_rgb)
VORLANE_ON_DEMAND(pngLibrary, 3, png_set_read_fn)
VORLANE_ON_DEMAND(pngLibrary, 1, png_set_scale_16)
VORLANE_ON_DEMAND(pngLibrary, 1, png_set_tRNS_to_alpha)
VORLANE_ON_DEMAND(pngLibrary, 3, png_set_user_limits)
VORLANE_ON_DEMAND(pngLibrary, 4, png_set_write_fn)
VORLANE_ON_DEMAND(pngLibrary, 2, png_write_end)
VORLANE_ON_DEMAND(pngLibrary, 2, png_write_image)
VORLANE_ON_DEMAND(pngLibrary, 2, png_write_info)

VORLANE_ON_DEMAND(jpegLibrary, 3, jpeg_CreateDecompress)
VORLANE_ON_DEMAND(jpegLibrary, 1, jpeg_destroy_decompress)
VORLANE_ON_DEMAND(jpegLibrary, 1, jpeg_finish_decompress)
VORLANE_ON_DEMAND(jpegLibrary, 2, jpeg_read_header)
VORLANE_ON_DEMAND(jpegLibrary, 3, jpeg_read_scanlines)
VORLANE_ON_DEMAND(jpegLibrary, 2, jpeg_resync_to_restart)
VORLANE_ON_DEMAND(jpegLibrary, 1, jpeg_start_decompress)
VORLANE_ON_DEMAND(jpegLibrary, 1, jpeg_std_error)

// The two that never return, as their header says, written out: a type that says
// so is no plain function type to take apart for every compiler.
extern "C" void
png_error(png_const_structrp png, png_const_charp message)
{
	// The lookup is a statement of its own, so the static is fully initialised before the call
	// that leaves by a jump. Without the macro the name is written out three times here, and the
	// compiler does not compare the text with the type: all must be changed together.
	static const auto forward
		= reinterpret_cast<decltype(&png_error)>(pngLibrary.Function("png_error"));
	// libpng hands the message to the error handler in use, and control usually leaves by a
	// longjmp across this frame. Nothing here has a destructor, so the jump skips no cleanup; a
	// local object that needs one must not be added.
	forward(png, message);
	// The pointer's type need not carry the header's promise that the function never returns, so
	// the compiler is told here. Reaching this line would be undefined behaviour, so the pattern
	// fits only functions that truly never come back.
	__builtin_unreachable();
}

// Jumps back to the caller's setjmp, which then returns value, or 1 if value is 0. libpng uses the
// jump function and buffer registered through png_set_longjmp_fn, which the png_jmpbuf macro
// calls; if none were registered, it aborts instead.
extern "C" void
png_longjmp(png_const_structrp png, int value)
{
	static const auto forward
		= reinterpret_cast<decltype(&png_longjmp)>(pngLibrary.Function("png_longjmp"));
	// As in png_error(), the jump crosses this frame, so it must hold nothing that needs cleaning
	// up.
	forward(png, value);
	__builtin_unreachable();
}
