// BinaryCvt: binary values as hexadecimal text.
#include "TypedDataWrapper/Conversions/BinaryCvt.h"

#include "Support/Assertions.h"
#include "Support/AutoPtr.h"
#include "Support/TypeConverter.h"
#include "TypedDataWrapper/ConversionResult.h"

#include <memory>

namespace Ovrin
{
namespace Support
{
namespace BinaryToText
{
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide)
{
    OVRIN_ASSERT(in_source.GetMetadata()->IsBinaryType());
    SqlToSqlSupport::CheckTextTarget(in_target, in_wide);
}

// Sizes the text first, shrinks it to whole digit pairs if the grant is short, and only then
// touches the buffers. The converted length keeps the full size even after truncation, so the
// caller can see how much was needed.
ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide)
{
    const std::uint32_t unit = in_wide ? SqlToSqlSupport::CodeUnitBytes(io_target) : 1;
    // Widened before use in size arithmetic, since doubling a length of 2^31 in 32 bits would wrap
    // to 0.
    std::uint64_t characters = 2 * static_cast<std::uint64_t>(in_source.GetLength());
    io_target.SetConvertedLength(static_cast<std::int64_t>(characters * unit));
    const std::uint32_t granted = SqlToSqlSupport::GrantLength(io_target, characters * unit);
    AutoPtr<ConversionResult> truncation;
    if (granted < characters * unit)
    {
        // Clearing the lowest bit avoids half a byte: 7 narrow bytes granted for 8 digits keep 6,
        // and 7 bytes of 2-byte units hold 3 characters and keep 2.
        characters = (granted / unit) & ~std::uint64_t{1};
        SqlToSqlSupport::GrantLength(io_target, characters * unit);
        truncation.Reset(ConversionResult::STRING_TRUNCATION_CONV_RESULT());
    }
    // Leaves before the pointer assertions, so an empty source or a grant without room for one
    // pair needs no buffer.
    if (0 == characters)
        return truncation.Detach();
    const unsigned char* sourcePtr = in_source.GetBuffer();
    char* targetPtr = reinterpret_cast<char*>(io_target.GetBuffer());
    OVRIN_ASSERT(sourcePtr);
    OVRIN_ASSERT(targetPtr);
    if (!in_wide)
    {
        TypeConverter::ConvertToHexString(sourcePtr, characters / 2, targetPtr, false);
        return truncation.Detach();
    }
    std::unique_ptr<char[]> text(new char[characters]);
    TypeConverter::ConvertToHexString(sourcePtr, characters / 2, text.get(), false);
    // The widening itself runs inside the assertion, so its failure raises the assertion
    // exception, and the holder then frees any pending truncation result.
    OVRIN_ASSERT(SqlToSqlSupport::WidenInto(text.get(), characters, io_target));
    return truncation.Detach();
}
} // namespace BinaryToText
} // namespace Support
} // namespace Ovrin
