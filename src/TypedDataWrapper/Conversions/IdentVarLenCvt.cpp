// IdentVarLenCvt: the byte copy of variable-length values.
#include "TypedDataWrapper/Conversions/IdentVarLenCvt.h"

#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/ConversionResult.h"

#include <algorithm>

namespace Ovrin
{
namespace Support
{
ConversionResult* IdentVarLenCvt::ConvertValue(SqlData& in_source, SqlData& io_target)
{
    const std::uint32_t length = in_source.GetLength();
    // The grant may be smaller than the request, so it bounds the copy below.
    const std::uint32_t granted = SqlToSqlSupport::GrantLength(io_target, length);
    // This is the full source length even when the copy is cut: 10 bytes into a grant of 6 copies
    // 6, reports 10 and returns the truncation result.
    io_target.SetConvertedLength(length);
    const std::uint32_t copied = std::min(length, granted);
    if (copied > 0)
        ovrin_memcpy(io_target.GetBuffer(), granted, in_source.GetBuffer(), copied);
    return copied < length ? ConversionResult::STRING_TRUNCATION_CONV_RESULT() : nullptr;
}
} // namespace Support
} // namespace Ovrin
