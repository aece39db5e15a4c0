// BitTypesConversion: SQL BIT values as wide text, numeric structures and single-field intervals.
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/IntervalKindTraits.h"

#include <sql.h>
#include <sqltypes.h>

#include <algorithm>
#include <climits>

namespace Ovrin
{
namespace Support
{
// One byte each for precision, scale and sign plus 16 for the value leave no padding, so the
// structure can be copied out as raw bytes.
static_assert(19 == sizeof(SQL_NUMERIC_STRUCT), "the numeric structure takes 19 bytes");

void BitTypesConversion::ConvertToWChar(unsigned char in_bit, void* out_target, long& io_length,
                                        std::int64_t in_capacity, EncodingType in_encoding,
                                        IConversionListener& in_listener)
{
    // One character without its terminator, reported even when there is no target or the
    // conversion fails.
    io_length = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    if (!out_target)
        return;
    // Every nonzero byte reads as '1', whereas the numeric and interval conversions below store
    // the byte's own value.
    const char text = 0 == in_bit ? '0' : '1';
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    const int capacity = static_cast<int>(std::min<std::int64_t>(NonNegativeCapacity(in_capacity), INT_MAX));
    if (!platform->GetWStringConverter()->ConvertFromASCIIString(&text, 1, out_target, capacity, in_encoding, true))
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
}

void BitTypesConversion::ConvertToNumeric(unsigned char in_bit, void* out_target, long& io_length,
                                          std::int64_t in_capacity, IConversionListener& in_listener)
{
    io_length = sizeof(SQL_NUMERIC_STRUCT);
    // Tested before the target, so a capacity of 18 posts 22003 even when there is nowhere to
    // write.
    if (NonNegativeCapacity(in_capacity) < static_cast<std::int64_t>(sizeof(SQL_NUMERIC_STRUCT)))
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
        return;
    }
    if (!out_target)
        return;
    SQL_NUMERIC_STRUCT numeric{};
    numeric.precision = 1;
    numeric.scale = 0;
    numeric.sign = 1;
    // The value array is little-endian, so the byte goes first, and the 15 bytes after it stay
    // zero from the initialization.
    numeric.val[0] = in_bit;
    // Built locally and copied as bytes, so the application's buffer needs no particular
    // alignment.
    std::memcpy(out_target, &numeric, sizeof numeric);
}

// There is no capacity parameter: a target must have room for a whole SQL_INTERVAL_STRUCT.
void BitTypesConversion::ConvertToSingleFieldInterval(TDWType in_cType, unsigned char in_bit, void* out_target,
                                                      long& io_length, std::int32_t in_leadingPrecision,
                                                      IConversionListener& in_listener)
{
    const IntervalKindTraits* kind = GetIntervalKindForTDWType(in_cType);
    // The switch below fills one field only, so kinds with following fields are not accepted.
    OVRIN_ASSERT(kind && kind->cType == in_cType && 0 == kind->followingFields);
    io_length = sizeof(SQL_INTERVAL_STRUCT);
    SQL_INTERVAL_STRUCT interval;
    // Clears the whole union and any padding, so the fields not set below, such as the fraction of
    // a SECOND, are copied out as zero.
    std::memset(&interval, 0, sizeof interval);
    interval.interval_type = static_cast<SQLINTERVAL>(kind->sqlIsCode);
    interval.interval_sign = SQL_FALSE;
    // The comparison is signed, so a negative precision counts as too small rather than as a huge
    // number. A byte of 12 has two digits and overflows a leading precision of 1.
    if (static_cast<std::int64_t>(Internal::CountDecimalDigits(in_bit)) > in_leadingPrecision)
    {
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_TOO_LARGE));
    }
    else
    {
        // Year and month lie in one member of the union and the other fields in the second, so the
        // member written has to agree with interval_type, by which a reader chooses.
        switch (in_cType)
        {
        case TDW_C_INTERVAL_YEAR:
            interval.intval.year_month.year = in_bit;
            break;
        case TDW_C_INTERVAL_MONTH:
            interval.intval.year_month.month = in_bit;
            break;
        case TDW_C_INTERVAL_DAY:
            interval.intval.day_second.day = in_bit;
            break;
        case TDW_C_INTERVAL_HOUR:
            interval.intval.day_second.hour = in_bit;
            break;
        case TDW_C_INTERVAL_MINUTE:
            interval.intval.day_second.minute = in_bit;
            break;
        // Of the single-field kinds only SECOND is left here.
        default:
            interval.intval.day_second.second = in_bit;
            break;
        }
    }
    // Runs after an overflow too: the target then receives the interval's type and positive sign
    // with a zero field.
    if (out_target)
        std::memcpy(out_target, &interval, sizeof interval);
}
} // namespace Support
} // namespace Ovrin
