// ODBCFunctionsHelper: the answers of SQLGetFunctions from the constant table of ODBC functions.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

namespace Ovrin
{
namespace ODBC
{
/// One row of ODBCFunctions.def.
struct ODBCFunctionRow
{
    std::uint16_t id;      // the SQL_API_ id
    const char* name;      // the SQL_API_ name
    bool supported;        // reported supported to every application
    bool odbc2Only;        // an ODBC 2 function reported supported to ODBC 2 applications
    std::uint16_t odbc3Id; // the ODBC 3 function replacing an ODBC 2 one, 0 when none
};

/// Static and lock-free: the tables are constant.
class ODBCFunctionsHelper
{
public:
    static constexpr ODBCFunctionRow ROWS[] = {
#define SQL_API_FUNCTION(ID, NAME, SUPPORTED, ODBC2_ONLY, ODBC3_ID) {ID, #NAME, SUPPORTED, ODBC2_ONLY, ODBC3_ID},
#include "ODBC/Connection/ODBCFunctions.def"
    };

    /// The entries of SQL_API_ALL_FUNCTIONS.
    static constexpr std::size_t ODBC2_ENTRIES = 100;
    /// The words of SQL_API_ODBC3_ALL_FUNCTIONS.
    static constexpr std::size_t ODBC3_WORDS = 250;

    /// Writes the 100 SQL_TRUE/SQL_FALSE entries of SQL_API_ALL_FUNCTIONS; a null pointer is an assertion.
    static void GetFunctionsODBC2(unsigned short* io_supported);

    /// Writes the 250 words of the SQL_API_ODBC3_ALL_FUNCTIONS bitmap; a null pointer is an assertion.
    static void GetFunctionsODBC3(unsigned short* io_supported);

    /// Writes SQL_TRUE or SQL_FALSE for one function: a supported function is SQL_TRUE; an ODBC 2 function is
    /// SQL_TRUE for an ODBC 2 application and, for a later one, when its ODBC 3 replacement is supported. Any
    /// other id, in a standard range or not, is SQL_FALSE. A null pointer is an assertion.
    static void FunctionIsSupported(unsigned short in_functionId, unsigned short* out_supported, int in_odbcVersion);

    /// The entries and bitmap as written by the two copies.
    static constexpr std::array<unsigned short, ODBC2_ENTRIES> MakeODBC2Table()
    {
        std::array<unsigned short, ODBC2_ENTRIES> table{};
        for (const ODBCFunctionRow& row : ROWS)
        {
            if ((row.supported || row.odbc2Only) && row.id < ODBC2_ENTRIES)
                table[row.id] = 1;
        }
        return table;
    }

    static constexpr std::array<unsigned short, ODBC3_WORDS> MakeODBC3Bitmap()
    {
        std::array<unsigned short, ODBC3_WORDS> bitmap{};
        for (const ODBCFunctionRow& row : ROWS)
        {
            if (row.supported)
                bitmap[row.id >> 4] = static_cast<unsigned short>(bitmap[row.id >> 4] | (1u << (row.id & 0xF)));
        }
        return bitmap;
    }

    static constexpr int Count(bool ODBCFunctionRow::*in_flag)
    {
        int count = 0;
        for (const ODBCFunctionRow& row : ROWS)
            count += row.*in_flag ? 1 : 0;
        return count;
    }

    static constexpr int CountReplacements()
    {
        int count = 0;
        for (const ODBCFunctionRow& row : ROWS)
            count += row.odbc3Id ? 1 : 0;
        return count;
    }
};

static_assert(60 == ODBCFunctionsHelper::Count(&ODBCFunctionRow::supported), "60 functions are reported supported");
static_assert(16 == ODBCFunctionsHelper::Count(&ODBCFunctionRow::odbc2Only), "16 ODBC 2 functions");
static_assert(15 == ODBCFunctionsHelper::CountReplacements(), "15 ODBC 2 functions have an ODBC 3 replacement");
} // namespace ODBC
} // namespace Ovrin
