// CharToTimestampCvt: timestamp text into a TIMESTAMP of the target's fractional precision.
#include "TypedDataWrapper/Conversions/CharToTimestampCvt.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
// Checks the column kinds, then parses text into a TIMESTAMP in the target's own buffer. The
// target supplies both the storage and the fractional precision, which are fetched before the text
// is read and captured by the callback. The callback works on a local TDWTimestamp and reports
// through a listener that lives for one conversion.
template <typename S> void CharToTimestampCvt<S>::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    SqlToSqlSupport::CheckTextSource(in_source, IS_WIDE);
    OVRIN_ASSERT(TDW_SQL_TYPE_TIMESTAMP == in_target.GetMetadata()->GetTDWType());
}

template <typename S> ConversionResult* CharToTimestampCvt<S>::ConvertValue(SqlData& in_source, SqlData& io_target)
{
    io_target.SetConvertedLength(sizeof(TDWTimestamp));
    unsigned char* const timestamp = io_target.GetBuffer();
    // Checked up front because the callback both reads from and writes to this pointer.
    OVRIN_ASSERT(timestamp);
    const std::int16_t precision = io_target.GetMetadata()->GetPrecision();
    return SqlToSqlSupport::ReadSourceText(in_source, IS_WIDE,
                                           [&](const char* in_text, std::size_t in_length) -> ConversionResult*
                                           {
                                               TDWTimestamp value;
                                               // Copying in first means fields the reader does not
                                               // assign keep the target's earlier contents. Going
                                               // through memcpy also avoids requiring the byte
                                               // buffer to be aligned for TDWTimestamp.
                                               std::memcpy(&value, timestamp, sizeof value);
                                               SingleRowConversionListener listener;
                                               StringTypesConversion::StringToTimestamp(in_text, in_length, false,
                                                                                        precision, value, listener);
                                               // Unconditional, so a reader that posts a result
                                               // still has its value stored.
                                               std::memcpy(timestamp, &value, sizeof value);
                                               return listener.TakeResult();
                                           });
}

template class CharToTimestampCvt<char*>;
template class CharToTimestampCvt<wchar_t*>;
} // namespace Support
} // namespace Ovrin
