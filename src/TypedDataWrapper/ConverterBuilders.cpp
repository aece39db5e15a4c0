// The three table fillers of the converter factory: each converter family stores the builders of its cells.
#include "TypedDataWrapper/ConverterBuilders.h"

#include "TypedDataWrapper/Conversions/SqlToCConverterMatrix.h"

namespace Ovrin
{
namespace Support
{
void InitializeSqlToCConverterTable(IConversionFlagsSource*, SqlToCBuilderFunc (*)[TDW_TYPE_COUNT])
{
    // Rows 39 to 48 and 78 belong to the character, binary, bit and GUID family, rows 49 to 61 to the numeric
    // family, rows 62 to 77 to the date, time and interval family. Each family stores its builders here with
    // SetDefaultSqlToCBuilder / SetCharacterSqlToCBuilder once its converters exist; until then the cells stay
    // empty, so that the factory reports the pair as not supported.
}

void InitializeSqlToSqlConverterTable(IConversionFlagsSource*, SqlToSqlBuilderFunc (&)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    // The SQL-to-SQL family stores its builders here once its converters exist.
}

void InitializeCToSqlConverterTable(IConversionFlagsSource*, CToSqlBuilderFunc (*)[TDW_TYPE_COUNT])
{
    // The C-to-SQL families store their builders here once their converters exist.
}
} // namespace Support
} // namespace Ovrin
