// CharToTimeCvt: time text into a TIME of the target's fractional precision.
#include "TypedDataWrapper/Conversions/CharToTimeCvt.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/TDWTime.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
// Checks the column kinds, then parses text into a TIME in the target's own buffer. ConvertValue
// passes ReadSourceText a callback taking narrow characters and their length. That callback runs
// the string reader on a local TDWTime, copies it back and returns what the listener collected, so
// parse errors travel through the listener rather than a return value.
template <typename S> void CharToTimeCvt<S>::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    SqlToSqlSupport::CheckTextSource(in_source, IS_WIDE);
    OVRIN_ASSERT(TDW_SQL_TYPE_TIME == in_target.GetMetadata()->GetTDWType());
}

template <typename S> ConversionResult* CharToTimeCvt<S>::ConvertValue(SqlData& in_source, SqlData& io_target)
{
    // Set before any text is read, so the length stands even when the text turns out to be
    // unreadable.
    io_target.SetConvertedLength(sizeof(TDWTime));
    unsigned char* const time = io_target.GetBuffer();
    OVRIN_ASSERT(time);
    const std::int16_t precision = io_target.GetMetadata()->GetPrecision();
    return SqlToSqlSupport::ReadSourceText(in_source, IS_WIDE,
                                           [&](const char* in_text, std::size_t in_length) -> ConversionResult*
                                           {
                                               TDWTime value;
                                               // Seeds the local value with the target's present
                                               // bytes: a field the reader leaves alone is then
                                               // written back unchanged.
                                               std::memcpy(&value, time, sizeof value);
                                               SingleRowConversionListener listener;
                                               StringTypesConversion::StringToTime(
                                                   in_text, in_length, false, precision, value.Hour, value.Minute,
                                                   value.Second, value.Fraction, listener);
                                               // Runs whatever the reader posted; the result is
                                               // taken only after the bytes are back in the target.
                                               std::memcpy(time, &value, sizeof value);
                                               return listener.TakeResult();
                                           });
}

template class CharToTimeCvt<char*>;
template class CharToTimeCvt<wchar_t*>;
} // namespace Support
} // namespace Ovrin
