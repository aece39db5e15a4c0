// ForeignKeysResultAdapter: ORDINAL (column 12) described as an unsigned integer, UPDATE_RULE and DELETE_RULE
// (columns 13 and 14) as the names of the ODBC rule codes.
#include "DSI/Client/OLEDB/ForeignKeysResultAdapter.h"

#include "DSI/DSITypeUtilities.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlData.h"

#include <sqlext.h>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr std::uint16_t FOREIGN_KEYS_UPDATE_RULE_COLUMN = 13;
constexpr std::uint16_t FOREIGN_KEYS_DELETE_RULE_COLUMN = 14;
constexpr SchemaColumnReplacement FOREIGN_KEYS_REPLACEMENTS[] = {
    {12, "ORDINAL", SQL_INTEGER, true, false},
    {FOREIGN_KEYS_UPDATE_RULE_COLUMN, "UPDATE_RULE", SQL_WVARCHAR, false, true},
    {FOREIGN_KEYS_DELETE_RULE_COLUMN, "DELETE_RULE", SQL_WVARCHAR, false, true},
};

/// The name of an ODBC rule code; null for SQL_RESTRICT and any code without one.
const wchar_t* ForeignKeyRuleName(std::int16_t in_rule)
{
    switch (in_rule)
    {
    case SQL_CASCADE:
        return L"CASCADE";
    case SQL_SET_NULL:
        return L"SET NULL";
    case SQL_NO_ACTION:
        return L"NO ACTION";
    case SQL_SET_DEFAULT:
        return L"SET DEFAULT";
    default:
        return nullptr;
    }
}
} // namespace

ForeignKeysResultAdapter::~ForeignKeysResultAdapter() = default;

bool ForeignKeysResultAdapter::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset, long in_maxSize)
{
    if (FOREIGN_KEYS_UPDATE_RULE_COLUMN != in_column && FOREIGN_KEYS_DELETE_RULE_COLUMN != in_column)
        return RetrieveUnconverted(in_column, io_data, in_offset, in_maxSize);
    const SqlData* const value = ReadWhole(in_column);
    const wchar_t* const name = value ? ForeignKeyRuleName(Int16Of(*value)) : nullptr;
    if (!name)
    {
        io_data->SetNull(true);
        return false;
    }
    return DSITypeUtilities::OutputWVarCharStringData(ovrin_wstring(name), io_data, in_offset, in_maxSize);
}

void ForeignKeysResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(std::move(in_result), FOREIGN_KEYS_REPLACEMENTS, std::size(FOREIGN_KEYS_REPLACEMENTS),
          {FOREIGN_KEYS_UPDATE_RULE_COLUMN, FOREIGN_KEYS_DELETE_RULE_COLUMN}, Conversions());
}
} // namespace DSI
} // namespace Ovrin
