// ExportTable: the exported ODBC functions as data, expanded from Exports.def.
#pragma once

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <array>
#include <cstddef>
#include <type_traits>

namespace Ovrin
{
namespace ODBC
{
/// One row per exported function.
struct ExportRow
{
    enum Handle
    {
        ANY, // the handle type is an argument
        ENV,
        DBC,
        STMT,
        DESC
    };
    enum Road
    {
        DIRECT,     // on the handle object
        DISPATCHED, // through the task dispatcher
        ALLOCATION  // handle allocation and release
    };
    enum Mapping
    {
        FULL,
        SHORT,
        OWN // the road maps its failures itself
    };
    enum Width
    {
        NONE, // carries no string
        ANSI,
        WIDE
    };

    const char* name;
    SQLUSMALLINT apiId; // SQL_API_*
    Handle handle;
    Road road;
    Mapping mapping;
    Width width;
    bool defined; // the library defines it
};

inline constexpr std::array EXPORT_TABLE{
#define ODBC_EXPORT(NAME, API_ID, HANDLE, ROAD, MAPPING, WIDTH, DEFINED)                                               \
    ExportRow{#NAME, API_ID, ExportRow::HANDLE, ExportRow::ROAD, ExportRow::MAPPING, ExportRow::WIDTH, DEFINED},
#include "ODBC/CInterface/Exports.def"
};

static_assert(90 == EXPORT_TABLE.size(), "the ODBC 3 surface: 31 wide functions, their ANSI twins and 28 more");

/// The export's row (for names and ids used by the exports themselves).
constexpr const ExportRow& ExportOf(const char* in_name)
{
    for (const ExportRow& row : EXPORT_TABLE)
    {
        const char* a = row.name;
        const char* b = in_name;
        while (*a && *a == *b)
        {
            ++a;
            ++b;
        }
        if (*a == *b)
            return row;
    }
    throw "no such export";
}
} // namespace ODBC
} // namespace Ovrin

/// The name and SQL_API id of an export, checked against the table at compile time.
#define OVRIN_EXPORT_NAME(NAME) (::Ovrin::ODBC::ExportOf(#NAME).name)
#define OVRIN_EXPORT_ID(NAME) (std::integral_constant<SQLUSMALLINT, ::Ovrin::ODBC::ExportOf(#NAME).apiId>::value)
