// modp_dtoa3: a double as short decimal text with a given number of digits, without the C library in the common case.
#pragma once

/// Writes the value with in_precision digits (at most 17; digits of the whole part count, a whole part of 0 counts
/// none) into out_buffer, which holds at least 25 bytes, NUL-terminated; returns the length. The digits are the
/// exact value of the double correctly rounded to that many places, trailing zeros dropped: exact halves round to
/// an even last digit, except that a value written without fraction digits always rounds a half up. Magnitudes
/// above 2147483647 or below 10^-precision (zero included) take the "%.*g" form of the C locale, whatever the
/// process locale. Negative zero is written "0".
extern "C" int modp_dtoa3(double in_value, char* out_buffer, unsigned short in_precision);
