// modp_dtoa3: formatting of doubles between 10^-precision and 2147483647 from their exact value in integer arithmetic,
// "%.*g" of the C locale outside that range.
#include "Support/PlatformAbstraction/modp_dtoa.h"

#include "Support/ovrin_pow.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace DtoaDetail
{
using Ovrin::Support::Impl::POWERS_OF_TEN;

/// 10^0, 10^-1, ..., 10^-17 (each the nearest double).
const double inverse_powers10[] = {1.0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,
                                   1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17};

constexpr unsigned short MAX_PRECISION = 17;
constexpr double THRESHOLD = 2147483647.0;
constexpr int BUFFER_SIZE = 25;

static_assert(sizeof(inverse_powers10) / sizeof(inverse_powers10[0]) == MAX_PRECISION + 1, "one power per digit count");

/// The fraction in [0, 1) times 10^in_digits, rounded to an integer: a rest above one half rounds up, exactly one
/// half rounds up when the kept value is 0 or odd. Exact: the double is mantissa * 2^-shift, and mantissa * 10^17 is
/// below 2^110, so the product and the rest are whole numbers of 128 bits.
std::uint64_t RoundScaledFraction(double in_fraction, int in_digits)
{
    std::uint64_t bits;
    std::memcpy(&bits, &in_fraction, sizeof bits);
    const int exponentField = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((1ULL << 52) - 1);
    if (0 != exponentField)
        mantissa |= 1ULL << 52;
    const int shift = 0 != exponentField ? 1075 - exponentField : 1074; // at least 53: the fraction is below 1
    if (0 == mantissa || shift > 111)
        return 0; // below 2^-59, which rounds to 0 even at 17 digits
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * POWERS_OF_TEN[in_digits];
    std::uint64_t kept = static_cast<std::uint64_t>(scaled >> shift);
    const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (0 == kept || (kept & 1))))
        ++kept;
    return kept;
}

/// Writes the digits of the value last-first from *io_pos on; returns the count.
int WriteReversed(std::uint64_t in_value, char*& io_pos)
{
    int count = 0;
    do
    {
        *io_pos++ = static_cast<char>('0' + in_value % 10);
        in_value /= 10;
        ++count;
    } while (in_value);
    return count;
}

/// The C library's "%.*g" in the C locale: std::to_chars formats as printf does there, and never consults the
/// process locale.
int FormatGeneral(double in_value, char* out_buffer, unsigned short in_precision)
{
    const std::to_chars_result result =
        std::to_chars(out_buffer, out_buffer + BUFFER_SIZE - 1, in_value, std::chars_format::general, in_precision);
    if (result.ec != std::errc())
    {
        out_buffer[0] = '\0';
        return -1;
    }
    *result.ptr = '\0';
    return static_cast<int>(result.ptr - out_buffer);
}
} // namespace DtoaDetail

extern "C" int modp_dtoa3(double in_value, char* out_buffer, unsigned short in_precision)
{
    using namespace DtoaDetail;
    if (0.0 == in_value)
        in_value = 0.0; // negative zero is written without its sign
    const bool negative = in_value < 0;
    const double magnitude = negative ? -in_value : in_value;
    const unsigned short precision = std::min(in_precision, MAX_PRECISION);

    // Outside the range of the integer path (and for NaN, which no comparison admits).
    if (!(magnitude <= THRESHOLD) || magnitude < inverse_powers10[precision])
        return FormatGeneral(in_value, out_buffer, precision);

    std::uint32_t whole = static_cast<std::uint32_t>(magnitude);
    const int wholeDigits = 0 == whole ? 0
                                       : (whole < 10           ? 1
                                          : whole < 100        ? 2
                                          : whole < 1000       ? 3
                                          : whole < 10000      ? 4
                                          : whole < 100000     ? 5
                                          : whole < 1000000    ? 6
                                          : whole < 10000000   ? 7
                                          : whole < 100000000  ? 8
                                          : whole < 1000000000 ? 9
                                                               : 10);
    int fractionDigits = wholeDigits <= precision ? precision - wholeDigits : 0;

    // The digits are those of the exact value: the fraction m - w of a double is itself a double.
    std::uint64_t fraction = RoundScaledFraction(magnitude - whole, fractionDigits);
    if (fraction == POWERS_OF_TEN[fractionDigits])
    {
        ++whole; // the carry: no fraction is written
        fraction = 0;
    }

    char* pos = out_buffer;
    if (fractionDigits > 0 && 0 != fraction)
    {
        while (0 == fraction % 10)
        {
            fraction /= 10;
            --fractionDigits;
        }
        const int written = WriteReversed(fraction, pos);
        for (int i = written; i < fractionDigits; ++i)
            *pos++ = '0';
        *pos++ = '.';
    }
    WriteReversed(whole, pos);
    if (negative)
        *pos++ = '-';
    *pos = '\0';
    std::reverse(out_buffer, pos);
    return static_cast<int>(pos - out_buffer);
}
