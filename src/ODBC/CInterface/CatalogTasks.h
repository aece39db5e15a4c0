// CatalogTasks: the eleven catalog functions as arguments of the one catalog task template: each function's
// parameters, its strings and scalars, its argument list, its catalog function and its ODBC function id.
#pragma once

#include "ODBC/CInterface/CatalogTask.h"

namespace Ovrin
{
namespace ODBC
{
namespace CatalogArguments
{
/// What every catalog function's description shares: its ids.
template <CatalogFunctionId CATALOG, SQLUSMALLINT API, TaskIndex INDEX> struct Identity
{
    // Serves twice in CatalogTask::DoCatalogFunction: it is passed to ExecuteCatalogFunction and
    // also cast to DSI::DSIMetadataTableID for the null-catalog filter. The two enumerations
    // therefore have to agree in value for these functions.
    static constexpr CatalogFunctionId CATALOG_ID = CATALOG;
    static constexpr SQLUSMALLINT FUNCTION_ID = API;
    // A position in the AsyncConfig table; another function's index here would tie this task to
    // that function's setting.
    static constexpr TaskIndex ASYNC_INDEX = INDEX;
};

// Char is deduced from the pointer, so one Strings body serves both the 8-bit and the wide
// parameters, and all elements of its std::array get the same type. The name has to outlive the
// call, since only the pointer is kept; the callers here pass literals.
template <typename Char>
constexpr CatalogString<Char> Name(const char* in_name, const Char* in_text, SQLSMALLINT in_length)
{
    return CatalogString<Char>{in_name, in_text, in_length};
}
// The index counts within the Strings array, not within LIST or the export's parameters. The slot
// is resolved through AddCatalogParameter, so a null string may be replaced by a filter.
constexpr CatalogSlot Catalog(std::size_t in_string)
{
    return {CatalogSlot::CATALOG, in_string};
}
// Unlike a Catalog slot, the string goes into the argument list without a look at the connection
// or the statement's attributes.
constexpr CatalogSlot Text(std::size_t in_string)
{
    return {CatalogSlot::TEXT, in_string};
}
// Scalars are numbered apart from strings: Scalar(0) and Text(0) can stand in one list and name
// different arguments.
constexpr CatalogSlot Scalar(std::size_t in_scalar)
{
    return {CatalogSlot::SCALAR, in_scalar};
}

/// No scalar arguments.
struct NoScalars
{
    // Empty, yet still an array of Variant, because DoCatalogFunction's SCALAR case has to compile
    // for every description. Its size of 0 also makes CoversArgumentsInOrder reject a Scalar slot
    // in the list of a type that inherits this.
    template <typename ParametersT> static std::array<Support::Variant, 0> Scalars(const ParametersT&) { return {}; }
};

// The pattern for the descriptions below. CatalogTask takes Parameters from the export, converts
// what Strings returns into owned copies, then walks LIST to pick from those copies and from
// Scalars. Everything is static, so no object of this type is needed.
struct Columns : Identity<CATALOG_FUNCTION_COLUMNS, SQL_API_SQLCOLUMNS, TaskIndex::SQLColumnsTask>, NoScalars
{
    // Handed to Statement::RefuseText when a string argument is refused.
    static constexpr const char* CLASS_NAME = "SQLColumnsTask";
    template <typename Char> struct Parameters
    {
        Char* CatalogName;
        SQLSMALLINT NameLength1;
        Char* SchemaName;
        SQLSMALLINT NameLength2;
        Char* TableName;
        SQLSMALLINT NameLength3;
        Char* ColumnName;
        SQLSMALLINT NameLength4;
    };
    // Sizes the task's array of converted strings. A static_assert in CatalogTask compares it with
    // the size of the array from Strings, so both must change together.
    static constexpr std::size_t STRING_COUNT = 4;
    template <typename P> static auto Strings(const P& p)
    {
        // The position here is the index that LIST uses, and the literal is the argument name
        // given in a refusal. Each pointer has to stand with its own length: all lengths share one
        // type, so the compiler would accept a swapped pair.
        return std::array{
            Name("CatalogName", p.CatalogName, p.NameLength1), Name("SchemaName", p.SchemaName, p.NameLength2),
            Name("TableName", p.TableName, p.NameLength3), Name("ColumnName", p.ColumnName, p.NameLength4)};
    }
    // Four slots give four Variants. For a null catalog and the table name "T", the first is the
    // filter or a null string as AddCatalogParameter decides, and the third is "T".
    static constexpr std::array LIST{Catalog(0), Text(1), Text(2), Text(3)};
};

// Takes its parameters and strings from Columns, so a change to a field or an argument name there
// reaches this function too. The list is its own and can differ.
struct ColumnPrivileges
    : Identity<CATALOG_FUNCTION_COLUMN_PRIVILEGES, SQL_API_SQLCOLUMNPRIVILEGES, TaskIndex::SQLColumnPrivilegesTask>,
      NoScalars
{
    static constexpr const char* CLASS_NAME = "SQLColumnPrivilegesTask";
    template <typename Char> using Parameters = Columns::Parameters<Char>;
    static constexpr std::size_t STRING_COUNT = 4;
    template <typename P> static auto Strings(const P& p) { return Columns::Strings(p); }
    static constexpr std::array LIST{Catalog(0), Text(1), Text(2), Text(3)};
};

// The one description with two catalog arguments, and neither goes through AddCatalogParameter; no
// filter is ever put in for them.
struct ForeignKeys : Identity<CATALOG_FUNCTION_FOREIGN_KEYS, SQL_API_SQLFOREIGNKEYS, TaskIndex::SQLForeignKeysTask>,
                     NoScalars
{
    static constexpr const char* CLASS_NAME = "SQLForeignKeysTask";
    template <typename Char> struct Parameters
    {
        Char* PKCatalogName;
        SQLSMALLINT NameLength1;
        Char* PKSchemaName;
        SQLSMALLINT NameLength2;
        Char* PKTableName;
        SQLSMALLINT NameLength3;
        Char* FKCatalogName;
        SQLSMALLINT NameLength4;
        Char* FKSchemaName;
        SQLSMALLINT NameLength5;
        Char* FKTableName;
        SQLSMALLINT NameLength6;
    };
    static constexpr std::size_t STRING_COUNT = 6;
    template <typename P> static auto Strings(const P& p)
    {
        // Indices 0 to 2 are the primary key table's names and 3 to 5 the foreign key table's.
        // Strings are converted in this order up to the first refusal, so if both tables' names
        // are ill-formed, the one on the PK side is reported.
        return std::array{Name("PKCatalogName", p.PKCatalogName, p.NameLength1),
                          Name("PKSchemaName", p.PKSchemaName, p.NameLength2),
                          Name("PKTableName", p.PKTableName, p.NameLength3),
                          Name("FKCatalogName", p.FKCatalogName, p.NameLength4),
                          Name("FKSchemaName", p.FKSchemaName, p.NameLength5),
                          Name("FKTableName", p.FKTableName, p.NameLength6)};
    }
    // Both catalogs as they were passed: a null one stays null.
    static constexpr std::array LIST{Text(0), Text(1), Text(2), Text(3), Text(4), Text(5)};
};

// Does not inherit NoScalars, as its single argument is a scalar.
struct GetTypeInfo : Identity<CATALOG_FUNCTION_TYPE_INFO, SQL_API_SQLGETTYPEINFO, TaskIndex::SQLGetTypeInfoTask>
{
    static constexpr const char* CLASS_NAME = "SQLGetTypeInfoTask";
    // Char is unused, but CatalogTask names Parameters<Char> for every description, so this has to
    // be a template too.
    template <typename Char> struct Parameters
    {
        SQLSMALLINT DataType;
    };
    static constexpr std::size_t STRING_COUNT = 0;
    // Only the array's size of 0 matters, for the check against STRING_COUNT; the conversion loop
    // is compiled out when that count is 0. The element type is an arbitrary choice.
    template <typename P> static std::array<CatalogString<SQLCHAR>, 0> Strings(const P&) { return {}; }
    // DataType is a signed 16-bit value and has to stay so: ODBC type codes can be negative, such
    // as -9 for SQL_WVARCHAR.
    template <typename P> static auto Scalars(const P& p) { return std::array{Support::Variant(p.DataType)}; }
    static constexpr std::array LIST{Scalar(0)};
};

// SpecialColumns, Statistics and TablePrivileges call this type's Strings with their own
// parameters, so it has to be declared before them.
struct PrimaryKeys : Identity<CATALOG_FUNCTION_PRIMARY_KEYS, SQL_API_SQLPRIMARYKEYS, TaskIndex::SQLPrimaryKeysTask>,
                     NoScalars
{
    static constexpr const char* CLASS_NAME = "SQLPrimaryKeysTask";
    template <typename Char> struct Parameters
    {
        Char* CatalogName;
        SQLSMALLINT NameLength1;
        Char* SchemaName;
        SQLSMALLINT NameLength2;
        Char* TableName;
        SQLSMALLINT NameLength3;
    };
    static constexpr std::size_t STRING_COUNT = 3;
    // Works for any P with these six field names, wherever they stand in the struct. Renaming a
    // field here means renaming it in SpecialColumns and Statistics as well.
    template <typename P> static auto Strings(const P& p)
    {
        return std::array{Name("CatalogName", p.CatalogName, p.NameLength1),
                          Name("SchemaName", p.SchemaName, p.NameLength2),
                          Name("TableName", p.TableName, p.NameLength3)};
    }
    static constexpr std::array LIST{Catalog(0), Text(1), Text(2)};
};

// Has the shape of Columns, but its third string is ProcName. Sharing Columns::Strings would not
// compile, and a refusal has to name the argument the application passed.
struct ProcedureColumns
    : Identity<CATALOG_FUNCTION_PROCEDURE_COLUMNS, SQL_API_SQLPROCEDURECOLUMNS, TaskIndex::SQLProcedureColumnsTask>,
      NoScalars
{
    static constexpr const char* CLASS_NAME = "SQLProcedureColumnsTask";
    template <typename Char> struct Parameters
    {
        Char* CatalogName;
        SQLSMALLINT NameLength1;
        Char* SchemaName;
        SQLSMALLINT NameLength2;
        Char* ProcName;
        SQLSMALLINT NameLength3;
        Char* ColumnName;
        SQLSMALLINT NameLength4;
    };
    static constexpr std::size_t STRING_COUNT = 4;
    template <typename P> static auto Strings(const P& p)
    {
        return std::array{Name("CatalogName", p.CatalogName, p.NameLength1),
                          Name("SchemaName", p.SchemaName, p.NameLength2), Name("ProcName", p.ProcName, p.NameLength3),
                          Name("ColumnName", p.ColumnName, p.NameLength4)};
    }
    static constexpr std::array LIST{Catalog(0), Text(1), Text(2), Text(3)};
};

// Kept apart from PrimaryKeys for the same reason: the third argument is ProcName, not TableName.
struct Procedures : Identity<CATALOG_FUNCTION_PROCEDURES, SQL_API_SQLPROCEDURES, TaskIndex::SQLProceduresTask>,
                    NoScalars
{
    static constexpr const char* CLASS_NAME = "SQLProceduresTask";
    template <typename Char> struct Parameters
    {
        Char* CatalogName;
        SQLSMALLINT NameLength1;
        Char* SchemaName;
        SQLSMALLINT NameLength2;
        Char* ProcName;
        SQLSMALLINT NameLength3;
    };
    static constexpr std::size_t STRING_COUNT = 3;
    template <typename P> static auto Strings(const P& p)
    {
        return std::array{Name("CatalogName", p.CatalogName, p.NameLength1),
                          Name("SchemaName", p.SchemaName, p.NameLength2), Name("ProcName", p.ProcName, p.NameLength3)};
    }
    static constexpr std::array LIST{Catalog(0), Text(1), Text(2)};
};

struct SpecialColumns
    : Identity<CATALOG_FUNCTION_SPECIAL_COLUMNS, SQL_API_SQLSPECIALCOLUMNS, TaskIndex::SQLSpecialColumnsTask>
{
    static constexpr const char* CLASS_NAME = "SQLSpecialColumnsTask";
    // The fields follow the export's argument order, so the scalar IdentifierType comes before the
    // strings and the other two scalars after them.
    template <typename Char> struct Parameters
    {
        SQLUSMALLINT IdentifierType;
        Char* CatalogName;
        SQLSMALLINT NameLength1;
        Char* SchemaName;
        SQLSMALLINT NameLength2;
        Char* TableName;
        SQLSMALLINT NameLength3;
        SQLUSMALLINT Scope;
        SQLUSMALLINT Nullable;
    };
    static constexpr std::size_t STRING_COUNT = 3;
    // The shared function reads fields by name, so the leading IdentifierType does not disturb it.
    template <typename P> static auto Strings(const P& p) { return PrimaryKeys::Strings(p); }
    template <typename P> static auto Scalars(const P& p)
    {
        // The order gives the Scalar indices: 0 is IdentifierType, 1 is Scope, 2 is Nullable. All
        // three have the same type, so a swap would still compile and send the wrong values.
        return std::array{Support::Variant(p.IdentifierType), Support::Variant(p.Scope), Support::Variant(p.Nullable)};
    }
    // The only list here with a scalar ahead of the strings. CoversArgumentsInOrder counts the
    // kinds apart: scalar 0, strings 0, 1, 2, then scalars 1, 2, ending at 3 of each, which
    // matches STRING_COUNT and the size of Scalars.
    static constexpr std::array LIST{Scalar(0), Catalog(0), Text(1), Text(2), Scalar(1), Scalar(2)};
};

struct Statistics : Identity<CATALOG_FUNCTION_STATISTICS, SQL_API_SQLSTATISTICS, TaskIndex::SQLStatisticsTask>
{
    static constexpr const char* CLASS_NAME = "SQLStatisticsTask";
    template <typename Char> struct Parameters
    {
        Char* CatalogName;
        SQLSMALLINT NameLength1;
        Char* SchemaName;
        SQLSMALLINT NameLength2;
        Char* TableName;
        SQLSMALLINT NameLength3;
        SQLUSMALLINT Unique;
        SQLUSMALLINT Reserved;
    };
    static constexpr std::size_t STRING_COUNT = 3;
    template <typename P> static auto Strings(const P& p) { return PrimaryKeys::Strings(p); }
    template <typename P> static auto Scalars(const P& p)
    {
        // Reserved is passed on as the application gave it; no value is checked here.
        return std::array{Support::Variant(p.Unique), Support::Variant(p.Reserved)};
    }
    // Leaving out Scalar(1) would stop the build: the count would end at 1 scalar while Scalars
    // returns 2.
    static constexpr std::array LIST{Catalog(0), Text(1), Text(2), Scalar(0), Scalar(1)};
};

// Differs from PrimaryKeys only in its ids, its class name and its own list.
struct TablePrivileges
    : Identity<CATALOG_FUNCTION_TABLE_PRIVILEGES, SQL_API_SQLTABLEPRIVILEGES, TaskIndex::SQLTablePrivilegesTask>,
      NoScalars
{
    static constexpr const char* CLASS_NAME = "SQLTablePrivilegesTask";
    template <typename Char> using Parameters = PrimaryKeys::Parameters<Char>;
    static constexpr std::size_t STRING_COUNT = 3;
    template <typename P> static auto Strings(const P& p) { return PrimaryKeys::Strings(p); }
    static constexpr std::array LIST{Catalog(0), Text(1), Text(2)};
};

// The only description whose null catalog depends on the environment's declared ODBC version. Its
// slot is written out in full because the Catalog helper always yields the plain CATALOG kind.
struct Tables : Identity<CATALOG_FUNCTION_TABLES, SQL_API_SQLTABLES, TaskIndex::SQLTablesTask>, NoScalars
{
    static constexpr const char* CLASS_NAME = "SQLTablesTask";
    template <typename Char> struct Parameters
    {
        Char* CatalogName;
        SQLSMALLINT NameLength1;
        Char* SchemaName;
        SQLSMALLINT NameLength2;
        Char* TableName;
        SQLSMALLINT NameLength3;
        Char* TableType;
        SQLSMALLINT NameLength4;
    };
    static constexpr std::size_t STRING_COUNT = 4;
    template <typename P> static auto Strings(const P& p)
    {
        // TableType is handled like the names: one string, passed on whole as the fourth argument
        // and not split here.
        return std::array{Name("CatalogName", p.CatalogName, p.NameLength1),
                          Name("SchemaName", p.SchemaName, p.NameLength2),
                          Name("TableName", p.TableName, p.NameLength3), Name("TableType", p.TableType, p.NameLength4)};
    }
    // The catalog argument of SQLTables is a search pattern for ODBC 3 applications only.
    static constexpr std::array LIST{CatalogSlot{CatalogSlot::CATALOG_BY_VERSION, 0}, Text(1), Text(2), Text(3)};
};
} // namespace CatalogArguments

// For this and the aliases below, true selects SQLWCHAR strings and false SQLCHAR strings, giving
// two separate classes per function. An alias instantiates nothing by itself: the static_asserts
// on a description take effect once CatalogTask is used with it.
template <bool W> using SQLColumnsTask = CatalogTask<CatalogArguments::Columns, W>;
template <bool W> using SQLColumnPrivilegesTask = CatalogTask<CatalogArguments::ColumnPrivileges, W>;
template <bool W> using SQLForeignKeysTask = CatalogTask<CatalogArguments::ForeignKeys, W>;
/// One class for both type-info exports: no strings.
using SQLGetTypeInfoTask = CatalogTask<CatalogArguments::GetTypeInfo, false>;
template <bool W> using SQLPrimaryKeysTask = CatalogTask<CatalogArguments::PrimaryKeys, W>;
template <bool W> using SQLProcedureColumnsTask = CatalogTask<CatalogArguments::ProcedureColumns, W>;
template <bool W> using SQLProceduresTask = CatalogTask<CatalogArguments::Procedures, W>;
template <bool W> using SQLSpecialColumnsTask = CatalogTask<CatalogArguments::SpecialColumns, W>;
template <bool W> using SQLStatisticsTask = CatalogTask<CatalogArguments::Statistics, W>;
template <bool W> using SQLTablePrivilegesTask = CatalogTask<CatalogArguments::TablePrivileges, W>;
template <bool W> using SQLTablesTask = CatalogTask<CatalogArguments::Tables, W>;
} // namespace ODBC
} // namespace Ovrin
