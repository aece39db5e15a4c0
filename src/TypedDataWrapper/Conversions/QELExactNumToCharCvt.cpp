// QELExactNumToCharCvt and QELExactNumToWCharCvt: exact values as text.
#include "TypedDataWrapper/Conversions/QELExactNumToCharCvt.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <cstdint>
#include <limits>

namespace Ovrin
{
namespace Support
{
// Both options are read once here and kept for every value converted later. Initialisers run in
// the order the fields are declared, so reordering the fields would also reorder the reads.
template <bool Wide>
ExactTextCvt<Wide>::ExactTextCvt(const SqlToSqlBuildContext& in_context)
    : m_keepLeadingZero(in_context.GetOption(&IConversionFlagsSource::ShouldNumericToStringKeepLeadingZero)),
      m_truncateZero(in_context.GetOption(&IConversionFlagsSource::ShouldNumericToStringTruncateZero))
{
}

template <bool Wide> void ExactTextCvt<Wide>::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    OVRIN_ASSERT(in_source.GetMetadata()->IsExactNumericType());
    SqlToSqlSupport::CheckTextTarget(in_target, Wide);
}

template <bool Wide> ConversionResult* ExactTextCvt<Wide>::ConvertValue(SqlData& in_source, SqlData& io_target)
{
    const TDWExactNumericType* value = reinterpret_cast<const TDWExactNumericType*>(in_source.GetBuffer());
    // Has to come before GetPrecision, which is called through this pointer.
    OVRIN_ASSERT(value);
    // The 3 covers a sign, a leading zero and the point: precision 5 asks for 8 characters, which
    // "-0.12345" fills exactly.
    const std::int64_t capacity = static_cast<std::int64_t>(value->GetPrecision()) + 3;
    // A negative capacity would turn into a huge request in the unsigned casts below.
    OVRIN_ASSERT(0 <= capacity);
    SingleRowConversionListener listener;
    long length = 0;
    if constexpr (Wide)
    {
        // The length goes into the conversion as the granted bytes and comes back as the text's
        // length; 8 characters at two bytes each ask for 16.
        length = static_cast<long>(SqlToSqlSupport::GrantLength(
            io_target, static_cast<std::uint64_t>(capacity) * SqlToSqlSupport::CodeUnitBytes(io_target)));
        NumericTypesConversion::ConvertExactNumericToWChar(
            value, static_cast<long>(in_source.GetLength()), reinterpret_cast<char*>(io_target.GetBuffer()), length,
            io_target.GetMetadata()->GetEncoding(), listener, m_keepLeadingZero, m_truncateZero, false);
    }
    else
    {
        length = static_cast<long>(SqlToSqlSupport::GrantLength(io_target, static_cast<std::uint64_t>(capacity)));
        NumericTypesConversion::ConvertExactNumericToChar(value, static_cast<long>(in_source.GetLength()),
                                                          reinterpret_cast<char*>(io_target.GetBuffer()), length,
                                                          listener, m_keepLeadingZero, m_truncateZero, false);
        // Even a zero yields at least one character, so an empty result is refused; the upper
        // bound keeps the cast below from losing bits.
        OVRIN_ASSERT(length > 0 && length < std::numeric_limits<std::uint32_t>::max());
    }
    // Replaces the capacity asked for with the text's real length, for example 6 for "123.45"
    // instead of 8.
    io_target.SetLength(static_cast<std::uint32_t>(length));
    return listener.TakeResult();
}

template class ExactTextCvt<false>;
template class ExactTextCvt<true>;
} // namespace Support
} // namespace Ovrin
