// Float to integer conversion for values that come from archives and files, where
// a plain cast of NaN or of a value beyond the integer's range is undefined.
#ifndef VORLANE_SUPPORT_SATURATING_CAST_H
#define VORLANE_SUPPORT_SATURATING_CAST_H

#include <cmath>
#include <limits>

namespace vorlane {

// The value truncated toward zero as a cast does, held to the integer's range;
// 0 for NaN.
template<typename Integer>
Integer SaturatingCast(double value)
{
	using Limits = std::numeric_limits<Integer>;
	if (std::isnan(value))
		return 0;
	if (value <= static_cast<double>(Limits::min()))
		return Limits::min();
	// The largest 64-bit value rounds up to a power of two as a double.
	if (value >= static_cast<double>(Limits::max()))
		return Limits::max();
	return static_cast<Integer>(value);
}

}

#endif
