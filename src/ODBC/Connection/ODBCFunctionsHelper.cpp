// ODBCFunctionsHelper: the copies of the two tables and the check of one function.
#include "ODBC/Connection/ODBCFunctionsHelper.h"

#include "Support/Assertions.h"

#include <sqlext.h>

#include <algorithm>

namespace Ovrin
{
namespace ODBC
{
namespace
{
constexpr int ODBC_VERSION_2 = static_cast<int>(SQL_OV_ODBC2);

constexpr std::array<unsigned short, ODBCFunctionsHelper::ODBC2_ENTRIES> ODBC2_TABLE =
    ODBCFunctionsHelper::MakeODBC2Table();
// Function id 1001 would be bit 9 of word 62 (1001 >> 4 and 1001 & 0xF). Unlike the ODBC 2 table,
// a row marked only odbc2Only sets no bit here.
constexpr std::array<unsigned short, ODBCFunctionsHelper::ODBC3_WORDS> ODBC3_BITMAP =
    ODBCFunctionsHelper::MakeODBC3Bitmap();

// A linear scan, so the rows may stand in any order; null when no row has the id.
constexpr const ODBCFunctionRow* FindFunction(unsigned short in_id)
{
    for (const ODBCFunctionRow& row : ODBCFunctionsHelper::ROWS)
    {
        if (in_id == row.id)
            return &row;
    }
    return nullptr;
}

constexpr bool IsSupported(unsigned short in_id, int in_odbcVersion)
{
    const ODBCFunctionRow* row = FindFunction(in_id);
    if (!row)
        return false;
    if (row->supported)
        return true;
    if (!row->odbc2Only)
        return false;
    // Only this exact version takes the shortcut; any other value is judged by the replacement.
    if (ODBC_VERSION_2 == in_odbcVersion)
        return true;
    // An odbc3Id of 0 means no replacement and is not looked up. Only the replacement's own
    // supported flag counts, so a chain of replacements is not followed.
    const ODBCFunctionRow* replacement = row->odbc3Id ? FindFunction(row->odbc3Id) : nullptr;
    return replacement && replacement->supported;
}

} // namespace

void ODBCFunctionsHelper::GetFunctionsODBC2(unsigned short* io_supported)
{
    OVRIN_ASSERT(io_supported);
    // The caller's array must hold ODBC2_ENTRIES elements, as no length is passed.
    std::copy(ODBC2_TABLE.begin(), ODBC2_TABLE.end(), io_supported);
}

void ODBCFunctionsHelper::GetFunctionsODBC3(unsigned short* io_supported)
{
    OVRIN_ASSERT(io_supported);
    // Needs room for ODBC3_WORDS elements, more than the ODBC 2 answer.
    std::copy(ODBC3_BITMAP.begin(), ODBC3_BITMAP.end(), io_supported);
}

void ODBCFunctionsHelper::FunctionIsSupported(unsigned short in_functionId, unsigned short* out_supported,
                                              int in_odbcVersion)
{
    OVRIN_ASSERT(out_supported);
    *out_supported = IsSupported(in_functionId, in_odbcVersion) ? SQL_TRUE : SQL_FALSE;
}
} // namespace ODBC
} // namespace Ovrin
