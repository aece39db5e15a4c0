// NumericConverter: the money test and the two parses of the exact-numeric bulk cells.
#include "PostgreSQLODBC/DataEngine/Bulk/NumericConverter.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
Support::TDWNumericParse NumericConverter<Support::TDWExactNumericType>::Parse(const char* in_text,
                                                                               std::size_t in_length,
                                                                               Support::TDWExactNumericType& out_value)
{
    if (in_length >= 2 && ('$' == in_text[0] || '$' == in_text[1]))
    {
        out_value =
            VUDConverterUtilities::ConvertCurrencyCopyToNumeric(in_text, static_cast<unsigned long>(in_length), true);
        return PARSED;
    }
    return out_value.TryFromString(in_text, in_length);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
