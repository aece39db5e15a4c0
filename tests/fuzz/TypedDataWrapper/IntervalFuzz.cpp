// Fuzz target: day-to-second interval text and the interval text helpers. Parsing any bytes either fails (the
// invalid marker, or the error with the throw flag) or gives fields that print and read back; the helpers stay
// within their listed errors for any precision and value.
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include "../ExpectedFailures.h"
#include "FuzzSupport.h"
#include "Support/Exceptions/BadPrecisionException.h"
#include "Support/Exceptions/NumberConversionInvalidDataException.h"
#include "Support/Exceptions/SupportException.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

// Feeds the same bytes to three independent checks: parsing as a day-to-second interval, trimming
// with sign detection, and, from eight bytes up, the size and leading-field helpers. Listed errors
// are swallowed, while any other exception is rethrown out of the function, so the fuzzer reports
// it as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    using namespace Ovrin::Support;
    OvrinFuzz::InitializeOnce();
    const char* text = reinterpret_cast<const char*>(in_data);

    TDWDaySecondInterval lenient;
    // Stands outside the try block on purpose: without the throw flag nothing may be thrown, so an
    // exception here ends the run.
    lenient.Set(text, in_size, false);
    try
    {
        TDWDaySecondInterval strict;
        strict.Set(text, in_size, true);
        OvrinFuzz::Require(strict.IsValid(), "a value read with the throw flag is in range");
        // The fraction is printed as a plain number without leading zeros. Fields 1, 2, 3, 4 and 5
        // give "1 2:3:4.5", which must read back with Fraction 5.
        const std::string shown = std::string(strict.IsNegative ? "-" : "") + std::to_string(strict.Day) + " " +
                                  std::to_string(strict.Hour) + ":" + std::to_string(strict.Minute) + ":" +
                                  std::to_string(strict.Second) + "." + std::to_string(strict.Fraction);
        TDWDaySecondInterval back;
        back.Set(shown.data(), shown.size(), true);
        // Compares whole objects, so bytes outside the printed fields must match too.
        OvrinFuzz::Require(0 == std::memcmp(&back, &strict, sizeof back), "the interval text reads back");
    }
    catch (const std::exception& e)
    {
        if (!OvrinFuzz::IsError<SupportException>(e, "InvalidDaySecondIntervalValue"))
            throw;
    }

    const char* rest = text;
    std::size_t restLength = in_size;
    LTrimAndGetSign(rest, restLength);
    // Both arguments are updated by the call. Only the front may move: pointer plus remaining
    // length must still meet the end of the input.
    OvrinFuzz::Require(rest >= text && rest + restLength == text + in_size, "the trimmed text stays inside the input");

    if (in_size >= 8)
    {
        std::int32_t leading = 0;
        std::int16_t fraction = 0;
        std::uint32_t value = 0;
        // Copied rather than cast because the input may be unaligned. Leading and fraction stay
        // unreduced, so negative and huge precisions reach the size helper.
        std::memcpy(&leading, in_data, 4);
        std::memcpy(&fraction, in_data + 4, 2);
        // Taken from the end, so inputs under 12 bytes reuse earlier ones: with 8 bytes, value is
        // bytes 4 to 7.
        std::memcpy(&value, in_data + (in_size - 4), 4);
        const IntervalKindTraits& kind = INTERVAL_KINDS[in_data[6] % INTERVAL_KIND_COUNT];
        try
        {
            const std::uint64_t size = ComputeCIntervalToSqlCharSize(kind.cType, leading, fraction);
            OvrinFuzz::Require(size >= 2 && size <= 45, "interval text sizes stay small");
        }
        catch (const std::exception& e)
        {
            // A precision outside 0 to 9.
            if (!OvrinFuzz::IsError<BadPrecisionException>(e, "PrecLessThanZero") &&
                !OvrinFuzz::IsError<BadPrecisionException>(e, "MaxPrecisionExceeded"))
                throw;
        }
        char buffer[24];
        // Gives 2 to 23, always inside the buffer, and keeps length - 1 a valid index.
        const std::uint16_t length = static_cast<std::uint16_t>(2 + in_data[7] % 22);
        const std::int32_t precision = in_data[7] % 12;
        // Precondition of the call below: two bytes beyond the digits. Byte 11 gives length 13 and
        // precision 11, which runs; byte 22 gives 2 and 10, which is skipped.
        if (precision <= length - 2)
        {
            try
            {
                const char* first =
                    GetLeadingIntervalField(value, in_data[6] & 1, precision, buffer, length, in_data[6] & 2);
                OvrinFuzz::Require(first >= buffer && first < buffer + length && '\0' == buffer[length - 1],
                                   "the field lies inside the buffer");
            }
            catch (const std::exception& e)
            {
                // Digits that do not fit the buffer, and the assertion for a negative value whose digits fill it.
                if (!OvrinFuzz::IsError<NumberConversionInvalidDataException>(e, "NumToStrConvFailed") &&
                    !OvrinFuzz::IsAssertion(e, "GetLeadingIntervalField", "TDWIntervalTypes.cpp", "first != io_buffer"))
                    throw;
            }
        }
    }
    return 0;
}
