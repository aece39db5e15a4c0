// FixedToBinaryCvt: the byte images of fixed-size values.
#include "TypedDataWrapper/Conversions/FixedToBinaryCvt.h"

#include "Support/Assertions.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/TDWTime.h"

#include <sqlext.h>

#include <cstddef>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace FixedToBinary
{
// Copies a fixed-size value's bytes into a binary target, all or nothing. CheckKinds guards the
// kinds, and WriteImage picks the bytes, announces their size and copies them only if the target
// grants enough room. TIME alone is repacked first, through a local buffer.
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_isTime)
{
    if (in_isTime)
    {
        OVRIN_ASSERT((SQL_TIME == in_source.GetMetadata()->GetSqlType()) ||
                     (SQL_TYPE_TIME == in_source.GetMetadata()->GetSqlType()));
    }
    OVRIN_ASSERT(in_target.GetMetadata()->IsBinaryType());
}

ConversionResult* WriteImage(SqlData& in_source, SqlData& io_target, std::uint32_t in_size, bool in_isTime)
{
    // TIME's image leaves out the two filler bytes in front of the fraction.
    static_assert(8 == offsetof(TDWTime, Fraction) && 12 == sizeof(TDWTime), "the TIME layout");
    // Six bytes of hour, minute and second plus four of fraction.
    unsigned char packed[10];
    const unsigned char* image = in_source.GetBuffer();
    std::uint32_t size = in_size;
    if (in_isTime)
    {
        std::memcpy(packed, image, 6);
        std::memcpy(packed + 6, image + offsetof(TDWTime, Fraction), 4);
        image = packed;
        size = sizeof packed;
    }
    // Announced before room is requested, so the full size is reported even when the target grants
    // less.
    io_target.SetConvertedLength(size);
    const std::uint32_t granted = SqlToSqlSupport::GrantLength(io_target, size);
    // A shortened image would be a different value, so nothing is copied: a TIME granted 8 of its
    // 10 bytes is refused.
    if (granted < size)
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    ovrin_memcpy(io_target.GetBuffer(), granted, image, size);
    return nullptr;
}
} // namespace FixedToBinary
} // namespace Support
} // namespace Ovrin
