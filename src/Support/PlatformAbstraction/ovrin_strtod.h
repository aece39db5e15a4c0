// ovrin_strtod: decimal text to double, locale-independent, over a counted text.
#pragma once

namespace Ovrin
{
/// Skips leading whitespace (bytes 9 to 13 and 32) and one "+" ("+-" is refused with EINVAL); then a decimal number
/// in fixed or scientific form, "inf", "infinity", "nan" or "nan(...)" in any case, with "." as the decimal point.
/// Reports through errno: 0, EINVAL (no number; null pointers) or ERANGE (an infinite result from finite digits,
/// or a zero result from non-zero digits; the value is then ±infinity or ±0). *out_end (when given) receives the
/// position after the last byte used. Never throws.
double ovrin_strtod(const char* in_start, const char* in_end, const char** out_end) noexcept;
} // namespace Ovrin
