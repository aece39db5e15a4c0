// BitCvt: BIT to binary and text.
#include "TypedDataWrapper/Conversions/BitCvt.h"

#include "Support/Assertions.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/ConversionResult.h"

namespace Ovrin
{
namespace Support
{
namespace BitConversion
{
// The kind comes from the template argument of BitCvt at compile time, so this check ties the
// runtime metadata to the way ConvertValue will write the buffer.
void CheckKinds(const SqlData& in_source, const SqlData& in_target, Target in_kind)
{
    OVRIN_ASSERT(in_source.GetMetadata()->GetTDWType() == TDW_SQL_BIT);
    switch (in_kind)
    {
    case Target::NUMBER:
        OVRIN_ASSERT(in_target.GetMetadata()->IsIntegerType() || in_target.GetMetadata()->IsApproximateNumericType());
        break;
    case Target::EXACT:
        OVRIN_ASSERT(in_target.GetMetadata()->IsExactNumericType());
        break;
    case Target::BINARY:
        OVRIN_ASSERT(in_target.GetMetadata()->IsBinaryType());
        break;
    case Target::TEXT:
        OVRIN_ASSERT(in_target.GetMetadata()->IsAnyCharacterType());
        break;
    }
}

ConversionResult* WriteByte(SqlData& in_source, SqlData& io_target, bool in_text, bool in_wide)
{
    const unsigned char bit = *in_source.GetBuffer();
    // Any non-zero byte becomes '1' in text, whereas the binary form copies the byte unchanged: a
    // source byte of 5 gives "1" as text but 5 as binary.
    const char character = 0 == bit ? '0' : '1';
    const std::uint32_t size = in_wide ? SqlToSqlSupport::CodeUnitBytes(io_target) : 1;
    // Set before the grant is tested, so the needed size is known even when nothing is written.
    io_target.SetConvertedLength(size);
    const std::uint32_t granted = SqlToSqlSupport::GrantLength(io_target, size);
    // A single character cannot be shortened, so a short grant, such as 1 byte for a 2-byte unit,
    // is an error and not a truncation warning.
    if (granted < size)
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    if (in_wide)
        OVRIN_ASSERT(SqlToSqlSupport::WidenInto(&character, 1, io_target));
    else
        ovrin_memcpy(io_target.GetBuffer(), granted, in_text ? static_cast<const void*>(&character) : &bit, 1);
    return nullptr;
}
} // namespace BitConversion
} // namespace Support
} // namespace Ovrin
