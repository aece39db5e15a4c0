// NumericConverter: the two parses of the exact-numeric bulk cells and the errors of the texts they refuse.
#include "PostgreSQLODBC/DataEngine/Bulk/NumericConverter.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::TDWExactNumericType;

namespace
{
constexpr std::int16_t MONEY_COLUMN_OID = 790; // the server type of money
} // namespace

NumericConverter<TDWExactNumericType>::NumericConverter(const Support::SqlToCBuildContext& in_context)
    : money(MONEY_COLUMN_OID == in_context.GetSource().GetDataSourceType())
{
}

Support::TDWNumericParse NumericConverter<TDWExactNumericType>::Parse(const char* in_text, std::size_t in_length,
                                                                      TDWExactNumericType& out_value) const
{
    if (!money)
        return out_value.TryFromString(in_text, in_length);
    out_value =
        VUDConverterUtilities::ConvertCurrencyCopyToNumeric(in_text, static_cast<unsigned long>(in_length), false);
    return out_value.IsValid() ? PARSED : Outcome::NOT_A_NUMBER;
}

Support::ErrorException NumericConverter<TDWExactNumericType>::Refusal(Outcome in_reason, const char* in_text,
                                                                       std::size_t in_length) const
{
    if (!money)
        return TDWExactNumericType::MakeParseError(in_reason, in_text, in_length);
    try
    {
        // The money text's error names its plain form: raised by the same read as SQLGetData's.
        (void)VUDConverterUtilities::ConvertCurrencyCopyToNumeric(in_text, static_cast<unsigned long>(in_length), true);
    }
    catch (const Support::ErrorException& e)
    {
        return e;
    }
    return TDWExactNumericType::MakeParseError(in_reason, in_text, in_length);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
