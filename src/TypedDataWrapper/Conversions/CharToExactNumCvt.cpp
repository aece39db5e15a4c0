// CharToExactNumCvt: exact-number text fitted to an exact target.
#include "TypedDataWrapper/Conversions/CharToExactNumCvt.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/Conversions/QELExactNumToQELExactNumCvt.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <cstddef>

namespace Ovrin
{
namespace Support
{
namespace TextToExact
{
// Parses text into an exact number at its own scale, then fits that number to the scale and
// precision of the target. CheckKinds guards the types, and Convert runs both stages inside the
// reader that ReadSourceText calls with narrow text.
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide)
{
    SqlToSqlSupport::CheckTextSource(in_source, in_wide);
    OVRIN_ASSERT(in_target.GetMetadata()->IsExactNumericType());
}

ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide)
{
    io_target.SetConvertedLength(sizeof(TDWExactNumericType));
    return SqlToSqlSupport::ReadSourceText(
        in_source, in_wide,
        [&](const char* in_text, std::size_t in_length) -> ConversionResult*
        {
            TDWExactNumericType* qelNumeric = reinterpret_cast<TDWExactNumericType*>(io_target.GetBuffer());
            OVRIN_ASSERT(qelNumeric);
            // The parse fills this local and not the target, so refused text leaves the target's
            // number alone.
            TDWExactNumericType value;
            SingleRowConversionListener listener;
            const char* first = nullptr;
            const char* last = nullptr;
            // A false return ends here with the listener's result. After a true return the outcome
            // is that of ConvertNumeric, which alone writes the target and takes scale and
            // precision from its metadata.
            if (!StringTypesConversion::DoConvertCharToSqlExactNumeric(in_text, in_length, value, listener, first,
                                                                       last))
                return listener.TakeResult();
            return QELExactNumToQELExactNumCvt::ConvertNumeric(&value, 0, qelNumeric, io_target.GetMetadata());
        });
}
} // namespace TextToExact
} // namespace Support
} // namespace Ovrin
