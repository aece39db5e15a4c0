// ApproxNumToCharCvt and ApproxNumToWCharCvt: the fitting of floating-point text into character values.
#include "TypedDataWrapper/Conversions/ApproxNumToCharCvt.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"

#include <algorithm>
#include <limits>

namespace Ovrin
{
namespace Support
{
namespace ApproximateTextFitting
{
// Works in whole code units and decides in two steps: the characters before the point must fit
// together with any terminator, or nothing is written; after that, digits behind the point may be
// dropped with a warning. For narrow "12.75" with a terminator, 6 bytes are requested. If 4 are
// granted, room is 3, the 2 integral characters pass, and "12.7" is stored without a terminator.
ConversionResult* Fit(const ApproximateText& in_text, bool in_negative, SqlData& io_target, bool in_wide,
                      bool in_terminate)
{
    const std::uint32_t unit = in_wide ? SqlToSqlSupport::CodeUnitBytes(io_target) : 1;
    const std::uint32_t characters = static_cast<std::uint32_t>(in_text.length);
    const std::uint32_t terminator = in_terminate ? unit : 0;
    io_target.SetConvertedLength(static_cast<std::int64_t>(characters) * unit);
    const std::uint32_t granted = SqlToSqlSupport::GrantLength(io_target, characters * unit + terminator);
    // The comparison comes first because the subtraction is unsigned: a grant smaller than the
    // terminator would wrap to a huge room instead of 0.
    const std::uint32_t room = granted >= terminator ? (granted - terminator) / unit : 0;
    if (static_cast<std::uint32_t>(in_text.integralLength) > room)
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    const bool cut = room < characters;
    // A cut text has no terminator: the characters fill what the target holds.
    const std::uint32_t kept = cut ? std::min(characters, granted / unit) : characters;
    if (in_wide)
    {
        if (cut)
        {
            io_target.SetConvertedLength(static_cast<std::int64_t>(kept) * unit);
            // The target is asked again for exactly the kept units. With 2-byte units and 7 bytes
            // granted, kept is 3 and the request is 6 bytes.
            SqlToSqlSupport::GrantLength(io_target, kept * unit);
        }
        const Platform* platform = Platform::GetInstance();
        OVRIN_ASSERT(platform);
        const bool terminate = in_terminate && !cut;
        if (!platform->GetWStringConverter()->ConvertFromASCIIString(
                in_text.text, static_cast<int>(kept), io_target.GetBuffer(),
                static_cast<int>(kept * unit + (terminate ? unit : 0)), io_target.GetMetadata()->GetEncoding(),
                terminate))
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    }
    else
    {
        ovrin_memcpy(io_target.GetBuffer(), granted, in_text.text, kept);
        // The index stays inside the grant, because an uncut text fits in room, which already
        // leaves out the terminator.
        if (in_terminate && !cut)
            io_target.GetBuffer()[kept] = '\0';
    }
    if (!cut)
        return nullptr;
    // Dropping digits moves a value toward zero, so the sign gives the direction: -12.75 kept as
    // -12.7 went up, 12.75 kept as 12.7 went down.
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(in_negative ? CONV_FRACTIONAL_ROUNDED_UP
                                                                           : CONV_FRACTIONAL_ROUNDED_DOWN);
}

template <typename S> ConversionResult* ConvertFromC(SqlCData& in_source, SqlData& io_target, bool in_wide)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return nullptr;
    }
    // Cleared before the value is written, so that a target still marked NULL from earlier use
    // does not stay NULL.
    io_target.SetNull(false);
    S value;
    // Copied bytewise because the buffer address plus offset need not be aligned for S.
    std::memcpy(&value, in_source.GetBufferAtOffset(), sizeof value);
    // The sign test is false for a NaN and for negative zero, so both count as not negative.
    return Fit(ApproxNumTypesConversion::FormatText(value), value < 0, io_target, in_wide, true);
}

// The template body is visible only here and the header declares these two instantiations extern,
// so another S needs its own line here and there.
template ConversionResult* ConvertFromC<float>(SqlCData&, SqlData&, bool);
template ConversionResult* ConvertFromC<double>(SqlCData&, SqlData&, bool);
} // namespace ApproximateTextFitting
} // namespace Support
} // namespace Ovrin
