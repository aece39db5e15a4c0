// CharToDateCvt: date text into a DATE.
#include "TypedDataWrapper/Conversions/CharToDateCvt.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/TDWDate.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
// Reads narrow or wide date text into a TDWDate held in the target's byte buffer. CheckKinds
// states which pair of types is accepted; ConvertValue then has ReadSourceText supply narrow text
// to a lambda, which parses it and returns what the listener collected.
template <typename S> void CharToDateCvt<S>::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    SqlToSqlSupport::CheckTextSource(in_source, IS_WIDE);
    OVRIN_ASSERT(TDW_SQL_TYPE_DATE == in_target.GetMetadata()->GetTDWType());
}

template <typename S> ConversionResult* CharToDateCvt<S>::ConvertValue(SqlData& in_source, SqlData& io_target)
{
    // Set ahead of the parse, so the length is in place even when the text is refused.
    io_target.SetConvertedLength(sizeof(TDWDate));
    unsigned char* const date = io_target.GetBuffer();
    OVRIN_ASSERT(date);
    return SqlToSqlSupport::ReadSourceText(in_source, IS_WIDE,
                                           [&](const char* in_text, std::size_t in_length) -> ConversionResult*
                                           {
                                               TDWDate value;
                                               // The local starts as a copy of the target because
                                               // the copy back below is unconditional: a field that
                                               // StringToDate leaves alone keeps its former value.
                                               // Copying bytes also avoids assuming that the buffer
                                               // is aligned for TDWDate.
                                               std::memcpy(&value, date, sizeof value);
                                               SingleRowConversionListener listener;
                                               StringTypesConversion::StringToDate(in_text, in_length, false,
                                                                                   value.Year, value.Month, value.Day,
                                                                                   listener);
                                               std::memcpy(date, &value, sizeof value);
                                               return listener.TakeResult();
                                           });
}

// The member bodies live in this source file, so other units can link just these two
// instantiations.
template class CharToDateCvt<char*>;
template class CharToDateCvt<wchar_t*>;
} // namespace Support
} // namespace Ovrin
