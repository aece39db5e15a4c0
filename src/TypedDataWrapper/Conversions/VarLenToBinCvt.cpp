// VarLenToBinCvt: hexadecimal text read as binary values.
#include "TypedDataWrapper/Conversions/VarLenToBinCvt.h"

#include "Support/Assertions.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Internal/ConversionText.h"

#include <cstddef>

namespace Ovrin
{
namespace Support
{
// Turns hexadecimal text into bytes, two characters at a time. Convert gets narrow text from
// ReadSourceText and passes it to ConvertToBinary, which asks the target how many bytes it grants,
// limits the reading to that and writes the pairs. An invalid digit takes precedence over a
// pending truncation result.
ConversionResult* ConvertToBinary(const char* in_sourcePtr, std::uint32_t in_count, SqlData& io_target)
{
    OVRIN_ASSERT(in_sourcePtr || 0 == in_count);
    const std::uint32_t bytes = in_count / 2;
    // Set from the full text before any cut, so six characters report 3 bytes even if only 2 are
    // granted.
    io_target.SetConvertedLength(bytes);
    const std::uint32_t granted = SqlToSqlSupport::GrantLength(io_target, bytes);
    std::uint32_t count = in_count;
    // Owns the warning until the end, so an early return for a bad digit releases it.
    AutoPtr<ConversionResult> truncation;
    if (bytes > granted)
    {
        // Always even, so a cut text never reaches the odd-digit check: 7 characters with 2 bytes
        // granted reads 4 and returns 01004.
        count = 2 * granted;
        truncation.Reset(ConversionResult::STRING_TRUNCATION_CONV_RESULT());
    }
    unsigned char* targetPtr = io_target.GetBuffer();
    // A null target is accepted only when there is no complete pair to write.
    OVRIN_ASSERT(targetPtr || count < 2);
    for (std::uint32_t i = 0; i + 1 < count; i += 2)
    {
        const int high = Internal::HexDigitValue(in_sourcePtr[i]);
        const int low = Internal::HexDigitValue(in_sourcePtr[i + 1]);
        if (high < 0 || low < 0)
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        // For "1F", 16 * 1 + 15 stores 31.
        targetPtr[i / 2] = static_cast<unsigned char>(16 * high + low);
    }
    // An odd digit at the end is no byte: reported like any other character that is not one.
    if (0 != count % 2)
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    return truncation.Detach();
}

namespace TextToBinary
{
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide)
{
    SqlToSqlSupport::CheckTextSource(in_source, in_wide);
    OVRIN_ASSERT(in_target.GetMetadata()->IsBinaryType());
}

ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide)
{
    return SqlToSqlSupport::ReadSourceText(
        in_source, in_wide,
        [&](const char* in_text, std::size_t in_length)
        { return ConvertToBinary(in_text, static_cast<std::uint32_t>(in_length), io_target); });
}
} // namespace TextToBinary
} // namespace Support
} // namespace Ovrin
