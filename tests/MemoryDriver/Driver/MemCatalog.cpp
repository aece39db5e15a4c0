// MemCatalog: the catalog's rows for every catalog function and the metadata source that walks them.
#include "MemCatalog.h"

#include "DSI/Client/DSIMetadataSource.h"
#include "DSI/DSITypeUtilities.h"
#include "DSI/IConnection.h"
#include "MemColumns.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;
using namespace DSI;

namespace
{
/// One value of a catalog row: NULL, a text or a number.
struct CatalogValue
{
    // A default-constructed value is NULL and not a text; NULL_VALUE and the empty case of
    // TextOrNull are exactly this.
    bool isNull = true;
    // Chooses between text and number, and is set even when the text is NULL. GetMetadata reads it
    // to pick the output path, and a text asked for as a number comes out as NULL.
    bool isText = false;
    ovrin_wstring text;
    std::int64_t number = 0;
};

// A null pointer becomes a NULL value that still counts as a text, so table entries such as an
// absent column default can be passed in without a check.
CatalogValue Text(const wchar_t* in_text)
{
    CatalogValue value;
    value.isNull = !in_text;
    value.isText = true;
    if (in_text)
        value.text = ovrin_wstring(in_text);
    return value;
}

// Keeps the string's own distinction between null and empty: an empty string stays a value here,
// while TextOrNull turns it into NULL.
CatalogValue Text(const ovrin_wstring& in_text)
{
    CatalogValue value;
    value.isNull = in_text.IsNull();
    value.isText = true;
    value.text = in_text;
    return value;
}

/// NULL for an empty text.
CatalogValue TextOrNull(const ovrin_wstring& in_text)
{
    return in_text.IsEmpty() ? CatalogValue() : Text(in_text);
}

CatalogValue Number(std::int64_t in_number)
{
    CatalogValue value;
    value.isNull = false;
    value.number = in_number;
    return value;
}

// Shared NULL cell. GetMetadata also starts from its address, so a tag that a row lacks reads the
// same as a cell stored as NULL.
const CatalogValue NULL_VALUE;

// A row is a list of tagged cells, not a fixed layout, so each builder adds just the tags it has
// values for. The order matters only to SchemaRows, which expects the catalog in the first cell.
typedef std::vector<std::pair<DSIOutputMetadataColumnTag, CatalogValue>> CatalogRow;

// One table of the catalog. Its name alone identifies it: the columns, keys and privileges below
// refer to a table by name without a catalog or schema, so names must be unique across all of
// TABLES.
struct CatalogTable
{
    const wchar_t* catalog;
    const wchar_t* schema;
    const wchar_t* name;
    const wchar_t* type;
    const wchar_t* remarks;
};

// Filled by including the definition file with the macro for table entries defined just before;
// COLUMNS includes the same file again for its own entries. TABLES must not become empty, since
// FindTable falls back to its first element.
constexpr CatalogTable TABLES[] = {
#define MEM_CATALOG_TABLE(CATALOG, SCHEMA, NAME, TYPE, REMARKS) {CATALOG, SCHEMA, NAME, TYPE, REMARKS},
#include "MemCatalogTables.def"
};

// One column of a table. A length, precision or scale of 0 means that the column takes the type's
// own value, as Spec applies it.
struct CatalogColumn
{
    const wchar_t* table;
    const wchar_t* name;
    // Name of a type in MemColumnTypes.def. It is used both for the lookup in FindColumnType and
    // as the TYPE_NAME that the caller sees.
    const char* type;
    std::uint64_t length;
    std::int16_t precision;
    std::int16_t scale;
    bool nullable;
    // Null when the column has no default; COLUMN_DEF is then NULL.
    const wchar_t* defaultValue;
};

// Entries of one table must stand together and in column order, because ColumnRows derives
// ORDINAL_POSITION from their sequence.
constexpr CatalogColumn COLUMNS[] = {
#define MEM_CATALOG_COLUMN(TABLE, NAME, TYPE, LENGTH, PRECISION, SCALE, NULLABLE, DEFAULT)                             \
    {TABLE, NAME, TYPE, LENGTH, PRECISION, SCALE, NULLABLE, DEFAULT},
#include "MemCatalogTables.def"
};

/// A key column: of a primary key, or a foreign key's column with the key it refers to.
struct CatalogKey
{
    const wchar_t* table;
    const wchar_t* column;
    const wchar_t* name;
    const wchar_t* referencedTable;  // null for a primary key
    const wchar_t* referencedColumn; // null for a primary key
    const wchar_t* referencedKey;    // null for a primary key
};

// Each entry is a key of a single column, which is why KeyRows can report a KEY_SEQ of 1
// throughout. A foreign key repeats the name of the primary key it refers to, so the two entries
// have to be kept in step.
constexpr CatalogKey KEYS[] = {
    {L"customers", L"id", L"customers_pk", nullptr, nullptr, nullptr},
    {L"orders", L"id", L"orders_pk", nullptr, nullptr, nullptr},
    {L"orders", L"customer_id", L"orders_customers_fk", L"customers", L"id", L"customers_pk"},
};

/// A procedure and its parameters (the first with ordinal 0 is the return value of a function).
struct CatalogParameter
{
    const wchar_t* name;
    const char* type;
    std::int16_t columnType; // SQL_PARAM_INPUT, SQL_RETURN_VALUE, ...
};

struct CatalogProcedure
{
    const wchar_t* name;
    std::int16_t procedureType;
    const wchar_t* remarks;
    // Room for two parameters; a procedure with fewer leaves the remaining slots zeroed, with null
    // names. The second slot of "refresh" is such a slot.
    CatalogParameter parameters[2];
    // Number of filled slots, including a function's return value. It bounds the loop in
    // ProcedureRows, so it must match the initializer and may not exceed the array's size.
    int parameterCount;
};

// A function's return value must be its first parameter: ProcedureRows gives index 0 of a function
// the ordinal 0 and leaves one entry out of the input count.
constexpr CatalogProcedure PROCEDURES[] = {
    {L"refresh", SQL_PT_PROCEDURE, L"Refreshes the revenue", {{L"since", "DATE", SQL_PARAM_INPUT}}, 1},
    {L"total_for",
     SQL_PT_FUNCTION,
     L"The total of a customer's orders",
     {{L"RETURN_VALUE", "DOUBLE", SQL_RETURN_VALUE}, {L"customer", "INTEGER", SQL_PARAM_INPUT}},
     2},
};

/// A privilege on a table, or on one of its columns.
struct CatalogPrivilege
{
    const wchar_t* table;
    const wchar_t* column; // null for a table privilege
    const wchar_t* grantee;
    const wchar_t* privilege;
    const wchar_t* grantable;
};

// The null or non-null column decides which listing an entry belongs to: the first two are table
// privileges, the third is a column privilege.
constexpr CatalogPrivilege PRIVILEGES[] = {
    {L"customers", nullptr, L"PUBLIC", L"SELECT", L"NO"},
    {L"orders", nullptr, L"clerk", L"INSERT", L"YES"},
    {L"customers", L"email", L"clerk", L"SELECT", L"NO"},
};

// Looks up a table by its exact, case-sensitive name. An unknown name yields the first table, so
// the reference is valid in every case, but a misspelt name in the tables above would silently
// show another table's catalog and schema.
const CatalogTable& FindTable(const wchar_t* in_name)
{
    for (const CatalogTable& table : TABLES)
    {
        if (0 == std::wcscmp(table.name, in_name))
            return table;
    }
    return TABLES[0];
}

/// What the rows are built with.
struct CatalogContext
{
    // Needed for its type metadata factory, which MakeColumnMetadata uses. The context only
    // borrows the connection and lives no longer than the MakeSource call.
    IConnection& connection;
    bool hasCatalogs;
    bool hasSchemas;
    bool isODBC3;

    /// The catalog and schema values of a table under the given tags (NULL without support).
    void AddOwner(CatalogRow& io_row, const wchar_t* in_table, DSIOutputMetadataColumnTag in_catalogTag,
                  DSIOutputMetadataColumnTag in_schemaTag) const
    {
        // The catalog cell is added before the schema cell; SchemaRows relies on this order when
        // it reads the first cell of a row.
        const CatalogTable& table = FindTable(in_table);
        io_row.emplace_back(in_catalogTag, hasCatalogs ? Text(table.catalog) : NULL_VALUE);
        io_row.emplace_back(in_schemaTag, hasSchemas ? Text(table.schema) : NULL_VALUE);
    }

    /// The concise type code an application of this ODBC version sees.
    std::int16_t DataType(std::int16_t in_type) const
    {
        // ODBC 3 codes pass unchanged. For an ODBC 2 caller only the three date-time codes differ:
        // SQL_TYPE_DATE (91) becomes SQL_DATE (9), 92 becomes 10 and 93 becomes 11.
        if (isODBC3)
            return in_type;
        switch (in_type)
        {
        case SQL_TYPE_DATE:
            return SQL_DATE;
        case SQL_TYPE_TIME:
            return SQL_TIME;
        case SQL_TYPE_TIMESTAMP:
            return SQL_TIMESTAMP;
        default:
            return in_type;
        }
    }
};

/// The description of a column of a type name with the length, precision and scale given (0: the type's).
MemColumnSpec Spec(const char* in_type, std::uint64_t in_length = 0, std::int16_t in_precision = 0,
                   std::int16_t in_scale = 0)
{
    // The type's defaults are loaded first and then overridden by the nonzero arguments. A DECIMAL
    // column given precision 10 and scale 2 gets those two and keeps the type's length. Since 0
    // means "not given", a column cannot ask for scale 0 when its type has another default.
    MemColumnSpec spec;
    FindColumnType(in_type, spec);
    if (in_length)
        spec.length = in_length;
    if (in_precision)
        spec.precision = in_precision;
    if (in_scale)
        spec.scale = in_scale;
    return spec;
}

/// The type attributes shared by SQLColumns, SQLProcedureColumns and SQLSpecialColumns.
void AddTypeAttributes(CatalogRow& io_row, const CatalogContext& in_context, const char* in_typeName,
                       const MemColumnSpec& in_spec)
{
    // The attributes come from the same MakeColumnMetadata that describes result set columns, so
    // the catalog and a result set agree on a column's size, octet length and scale.
    AutoPtr<SqlTypeMetadata> metadata = MakeColumnMetadata(in_context.connection, in_spec);
    // These three flags decide which attributes apply at all; an attribute without meaning for the
    // type is NULL instead of 0.
    const bool exact = metadata->IsExactNumericType() || metadata->IsIntegerType();
    const bool fractional = metadata->IsTimeType() || TDW_SQL_TYPE_TIMESTAMP == metadata->GetTDWType();
    const bool variable = metadata->IsAnyCharacterType() || metadata->IsBinaryType();
    // DATA_TYPE is the concise code and depends on the caller's ODBC version. SQL_DATA_TYPE below
    // is the verbose code and does not pass through DataType.
    io_row.emplace_back(DSI_TAG_DATA_TYPE, Number(in_context.DataType(metadata->GetSqlType())));
    io_row.emplace_back(DSI_TAG_TYPE_NAME, Text(ovrin_wstring(in_typeName)));
    io_row.emplace_back(DSI_TAG_COLUMN_SIZE, Number(static_cast<std::int64_t>(metadata->GetColumnSize())));
    io_row.emplace_back(DSI_TAG_BUFFER_LENGTH, Number(metadata->GetOctetLength()));
    // For exact numbers and integers the digits are the scale, for times and timestamps the
    // precision of the fractional seconds. A DECIMAL with scale 2 reports 2, a TIMESTAMP with
    // precision 6 reports 6, and a VARCHAR reports NULL.
    io_row.emplace_back(DSI_TAG_DECIMAL_DIGITS, exact        ? Number(metadata->GetScale())
                                                : fractional ? Number(metadata->GetPrecision())
                                                             : NULL_VALUE);
    // The radix tells how to read the column size: 10 for decimal digits, 2 for the bits of an
    // approximate number.
    io_row.emplace_back(DSI_TAG_NUM_PREC_RADIX, exact                                  ? Number(10)
                                                : metadata->IsApproximateNumericType() ? Number(2)
                                                                                       : NULL_VALUE);
    io_row.emplace_back(DSI_TAG_SQL_DATA_TYPE, Number(metadata->GetVerboseType()));
    // The subcode completes the verbose type, which by itself only says "date-time" or "interval";
    // other types have none.
    io_row.emplace_back(DSI_TAG_SQL_DATETIME_SUB, metadata->IsDatetimeType() || metadata->IsIntervalType()
                                                      ? Number(metadata->GetIntervalCode())
                                                      : NULL_VALUE);
    io_row.emplace_back(DSI_TAG_CHAR_OCTET_LENGTH, variable ? Number(metadata->GetOctetLength()) : NULL_VALUE);
}

// One row for each entry of TABLES, unfiltered. DistinctRows builds the catalog, schema and table
// type listings from these rows.
std::vector<CatalogRow> TableRows(const CatalogContext& in_context)
{
    std::vector<CatalogRow> rows;
    for (const CatalogTable& table : TABLES)
    {
        CatalogRow row;
        in_context.AddOwner(row, table.name, DSI_TAG_CATALOG, DSI_TAG_SCHEMA);
        row.emplace_back(DSI_TAG_TABLE_NAME, Text(table.name));
        row.emplace_back(DSI_TAG_TABLE_TYPE, Text(table.type));
        row.emplace_back(DSI_TAG_REMARKS, Text(table.remarks));
        rows.push_back(std::move(row));
    }
    return rows;
}

/// The distinct values of the tags over the tables' rows, in first-seen order.
std::vector<CatalogRow> DistinctRows(const CatalogContext& in_context,
                                     const std::vector<DSIOutputMetadataColumnTag>& in_tags)
{
    std::vector<CatalogRow> rows;
    // Holds the keys of the rows already emitted. A separate key is needed because CatalogValue
    // has no ordering of its own.
    std::set<std::vector<std::string>> seen;
    for (const CatalogRow& table : TableRows(in_context))
    {
        CatalogRow row;
        std::vector<std::string> key;
        for (const auto& cell : table)
        {
            // Cells keep the order of the table row, whatever the order of in_tags.
            if (std::find(in_tags.begin(), in_tags.end(), cell.first) == in_tags.end())
                continue;
            row.push_back(cell);
            // The marker keeps NULL apart from an empty text, which would otherwise give the same
            // key. Only the text enters the key, which suffices because every cell of TableRows is
            // a text. Without catalog support each table has the key "\x01" for its catalog, so
            // the catalogs-only listing is one row with NULL.
            key.push_back(cell.second.isNull ? std::string("\x01") : cell.second.text.GetAsUTF8());
        }
        // The insertion reports whether the key was new, so the first table with a given
        // combination supplies the row and later ones are dropped.
        if (seen.insert(key).second)
            rows.push_back(std::move(row));
    }
    return rows;
}

/// The schemas-only listing keeps the schemas of the catalog the ODBC layer chose (a NULL choice: those without a
/// catalog name).
std::vector<CatalogRow> SchemaRows(const CatalogContext& in_context, const DSIMetadataRestrictions& in_restrictions)
{
    // Distinct pairs, not distinct schemas: a schema name that occurs in two catalogs gives two
    // rows, and the restriction below then picks among them.
    std::vector<CatalogRow> rows = DistinctRows(in_context, {DSI_TAG_CATALOG, DSI_TAG_SCHEMA});
    const auto restriction = in_restrictions.find(DSI_TAG_CATALOG);
    // No restriction at all differs from a restriction with a NULL value: the former keeps the
    // schemas of every catalog.
    if (in_restrictions.end() == restriction)
        return rows;
    const ovrin_wstring& wanted = restriction->second;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&wanted](const CatalogRow& in_row)
                              {
                                  // The first cell is the catalog because AddOwner adds it first
                                  // and DistinctRows keeps the order.
                                  const CatalogValue& catalog = in_row[0].second;
                                  const bool noCatalog = catalog.isNull || catalog.text.IsEmpty();
                                  // The predicate returns true for rows to remove. A NULL or empty
                                  // choice removes the rows that have a catalog; any other choice
                                  // removes rows without one and rows whose name is not exactly
                                  // equal.
                                  if (wanted.IsNull() || wanted.IsEmpty())
                                      return !noCatalog;
                                  return noCatalog || catalog.text != wanted;
                              }),
               rows.end());
    return rows;
}

// One row for each entry of COLUMNS, in the order of the definition file. Defaults that are null
// there become NULL cells through Text.
std::vector<CatalogRow> ColumnRows(const CatalogContext& in_context)
{
    std::vector<CatalogRow> rows;
    std::int64_t ordinal = 0;
    // No table has an empty name, so the first column starts a new table and gets ordinal 1.
    const wchar_t* lastTable = L"";
    for (const CatalogColumn& column : COLUMNS)
    {
        // Counts on while the table stays the same and restarts at 1 when it changes. Entries for
        // orders, orders, customers get 1, 2, 1; if a table's entries were split up, its numbering
        // would start again in the middle. The names are compared by content, as equal literals
        // need not share an address.
        ordinal = 0 == std::wcscmp(lastTable, column.table) ? ordinal + 1 : 1;
        lastTable = column.table;
        CatalogRow row;
        in_context.AddOwner(row, column.table, DSI_TAG_CATALOG, DSI_TAG_SCHEMA);
        row.emplace_back(DSI_TAG_TABLE_NAME, Text(column.table));
        row.emplace_back(DSI_TAG_COLUMN_NAME, Text(column.name));
        AddTypeAttributes(row, in_context, column.type,
                          Spec(column.type, column.length, column.precision, column.scale));
        row.emplace_back(DSI_TAG_NULLABLE, Number(column.nullable ? SQL_NULLABLE : SQL_NO_NULLS));
        row.emplace_back(DSI_TAG_REMARKS, NULL_VALUE);
        row.emplace_back(DSI_TAG_COLUMN_DEF, Text(column.defaultValue));
        row.emplace_back(DSI_TAG_ORDINAL_POSITION, Number(ordinal));
        row.emplace_back(DSI_TAG_IS_NULLABLE, Text(column.nullable ? L"YES" : L"NO"));
        row.emplace_back(DSI_TAG_USER_DATA_TYPE, Number(0));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Matches both names exactly. Like FindTable it falls back to the first entry, so the caller
// always gets a usable reference, and KEYS must name columns that exist in COLUMNS.
const CatalogColumn& FindColumn(const wchar_t* in_table, const wchar_t* in_column)
{
    for (const CatalogColumn& column : COLUMNS)
    {
        if (0 == std::wcscmp(column.table, in_table) && 0 == std::wcscmp(column.name, in_column))
            return column;
    }
    return COLUMNS[0];
}

// Serves both key listings from KEYS, choosing entries by whether they refer to another table.
// With the entries above, in_foreign gives one row (orders.customer_id to customers.id), otherwise
// two (customers_pk and orders_pk).
std::vector<CatalogRow> KeyRows(const CatalogContext& in_context, bool in_foreign)
{
    std::vector<CatalogRow> rows;
    for (const CatalogKey& key : KEYS)
    {
        if (in_foreign != (nullptr != key.referencedTable))
            continue;
        CatalogRow row;
        if (in_foreign)
        {
            // The PK tags describe the referenced key and the FK tags the key entry itself, so the
            // owner is looked up twice: for "customers" on the PK side and for "orders" on the FK
            // side.
            in_context.AddOwner(row, key.referencedTable, DSI_TAG_PKTABLE_CAT, DSI_TAG_PKTABLE_SCHEM);
            row.emplace_back(DSI_TAG_PKTABLE_NAME, Text(key.referencedTable));
            row.emplace_back(DSI_TAG_PKCOLUMN_NAME, Text(key.referencedColumn));
            row.emplace_back(DSI_TAG_PK_NAME, Text(key.referencedKey));
            in_context.AddOwner(row, key.table, DSI_TAG_FKTABLE_CAT, DSI_TAG_FKTABLE_SCHEM);
            row.emplace_back(DSI_TAG_FKTABLE_NAME, Text(key.table));
            row.emplace_back(DSI_TAG_FKCOLUMN_NAME, Text(key.column));
            row.emplace_back(DSI_TAG_FK_NAME, Text(key.name));
            row.emplace_back(DSI_TAG_UPDATE_RULE, Number(SQL_RESTRICT));
            row.emplace_back(DSI_TAG_DELETE_RULE, Number(SQL_CASCADE));
            row.emplace_back(DSI_TAG_DEFERRABILITY, Number(SQL_NOT_DEFERRABLE));
        }
        else
        {
            // A primary key's own table goes under the PK tags, which in the foreign branch hold
            // the referenced table.
            in_context.AddOwner(row, key.table, DSI_TAG_PKTABLE_CAT, DSI_TAG_PKTABLE_SCHEM);
            row.emplace_back(DSI_TAG_PKTABLE_NAME, Text(key.table));
            row.emplace_back(DSI_TAG_PKCOLUMN_NAME, Text(key.column));
            row.emplace_back(DSI_TAG_PK_NAME, Text(key.name));
        }
        // Sequence of the column within its key. It is constant because each key has one column; a
        // key of several columns would need a real count here.
        row.emplace_back(DSI_TAG_KEY_SEQ, Number(1));
        rows.push_back(std::move(row));
    }
    return rows;
}

/// The primary-key columns as the best row identifiers of their tables.
std::vector<CatalogRow> SpecialColumnRows(const CatalogContext& in_context)
{
    std::vector<CatalogRow> rows;
    for (const CatalogKey& key : KEYS)
    {
        if (key.referencedTable)
            continue;
        // The type attributes come from the column's entry, so this listing reports the same types
        // as ColumnRows.
        const CatalogColumn& column = FindColumn(key.table, key.column);
        CatalogRow row;
        in_context.AddOwner(row, key.table, DSI_TAG_CATALOG, DSI_TAG_SCHEMA);
        row.emplace_back(DSI_TAG_TABLE_NAME, Text(key.table));
        row.emplace_back(DSI_TAG_SCOPE, Number(SQL_SCOPE_SESSION));
        row.emplace_back(DSI_TAG_COLUMN_NAME, Text(key.column));
        AddTypeAttributes(row, in_context, column.type,
                          Spec(column.type, column.length, column.precision, column.scale));
        row.emplace_back(DSI_TAG_PSEUDO_COLUMN, Number(SQL_PC_NOT_PSEUDO));
        rows.push_back(std::move(row));
    }
    return rows;
}

/// A table-statistics row for every table, then the primary-key indexes.
std::vector<CatalogRow> StatisticsRows(const CatalogContext& in_context)
{
    std::vector<CatalogRow> rows;
    for (const CatalogTable& table : TABLES)
    {
        CatalogRow row;
        in_context.AddOwner(row, table.name, DSI_TAG_CATALOG, DSI_TAG_SCHEMA);
        row.emplace_back(DSI_TAG_TABLE_NAME, Text(table.name));
        // Marks a row about the table itself. Index cells such as NON_UNIQUE, INDEX_NAME and
        // COLUMN_NAME are not added, and GetMetadata reports them as NULL.
        row.emplace_back(DSI_TAG_TYPE, Number(SQL_TABLE_STAT));
        // Fixed figures, the same for every table; they are not counted from stored rows.
        row.emplace_back(DSI_TAG_CARDINALITY, Number(3));
        row.emplace_back(DSI_TAG_PAGES, Number(1));
        rows.push_back(std::move(row));
    }
    // The index rows come after all table rows, and only primary keys have an index. The entries
    // above give one each for customers and orders.
    for (const CatalogKey& key : KEYS)
    {
        if (key.referencedTable)
            continue;
        CatalogRow row;
        in_context.AddOwner(row, key.table, DSI_TAG_CATALOG, DSI_TAG_SCHEMA);
        row.emplace_back(DSI_TAG_TABLE_NAME, Text(key.table));
        // "Non unique" is false: a primary key's index is unique.
        row.emplace_back(DSI_TAG_NON_UNIQUE, Number(SQL_FALSE));
        row.emplace_back(DSI_TAG_INDEX_NAME, Text(key.name));
        row.emplace_back(DSI_TAG_TYPE, Number(SQL_INDEX_OTHER));
        row.emplace_back(DSI_TAG_ORDINAL_POSITION, Number(1));
        row.emplace_back(DSI_TAG_COLUMN_NAME, Text(key.column));
        row.emplace_back(DSI_TAG_ASC_OR_DESC, Text(L"A"));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Lists the procedures themselves or, with in_parameters, their parameters. The entries above give
// two rows in the first case and three in the second: one for refresh and two for total_for.
std::vector<CatalogRow> ProcedureRows(const CatalogContext& in_context, bool in_parameters)
{
    std::vector<CatalogRow> rows;
    for (const CatalogProcedure& procedure : PROCEDURES)
    {
        const bool isFunction = SQL_PT_FUNCTION == procedure.procedureType;
        // The procedure listing runs the body once and leaves it at the continue below; the
        // parameter listing runs it once for each filled slot, so a procedure without parameters
        // would have no row there.
        for (int i = 0; i < (in_parameters ? procedure.parameterCount : 1); ++i)
        {
            CatalogRow row;
            // Procedures have no owner in their table, so they are listed under the catalog and
            // schema of "customers". That entry has to exist in TABLES, or the first table's owner
            // is used instead.
            in_context.AddOwner(row, L"customers", DSI_TAG_CATALOG, DSI_TAG_SCHEMA);
            row.emplace_back(DSI_TAG_PROCEDURE_NAME, Text(procedure.name));
            row.emplace_back(DSI_TAG_REMARKS, Text(procedure.remarks));
            if (!in_parameters)
            {
                // The return value is not an input: total_for has two entries and reports 1,
                // refresh has one entry and reports 1.
                const int inputs = isFunction ? procedure.parameterCount - 1 : procedure.parameterCount;
                row.emplace_back(DSI_TAG_NUM_INPUT_PARAMS, Number(inputs));
                row.emplace_back(DSI_TAG_NUM_OUTPUT_PARAMS, Number(0));
                row.emplace_back(DSI_TAG_NUM_RESULT_SETS, Number(0));
                row.emplace_back(DSI_TAG_PROCEDURE_TYPE, Number(procedure.procedureType));
                rows.push_back(std::move(row));
                continue;
            }
            const CatalogParameter& parameter = procedure.parameters[i];
            // A function's return value is parameter 0; the other parameters count from 1.
            const std::int64_t ordinal = isFunction ? i : i + 1;
            row.emplace_back(DSI_TAG_COLUMN_NAME, Text(parameter.name));
            row.emplace_back(DSI_TAG_COLUMN_TYPE, Number(parameter.columnType));
            // Parameters carry no length, precision or scale, so the type's defaults apply.
            AddTypeAttributes(row, in_context, parameter.type, Spec(parameter.type));
            row.emplace_back(DSI_TAG_NULLABLE, Number(SQL_NULLABLE));
            row.emplace_back(DSI_TAG_COLUMN_DEF, NULL_VALUE);
            row.emplace_back(DSI_TAG_ORDINAL_POSITION, Number(ordinal));
            row.emplace_back(DSI_TAG_IS_NULLABLE, Text(L"YES"));
            row.emplace_back(DSI_TAG_IS_RESULT_SET_COLUMN, Number(0));
            row.emplace_back(DSI_TAG_USER_DATA_TYPE, Number(0));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Serves both privilege listings from PRIVILEGES: entries without a column for tables, entries
// with a column for columns. The entries above give two rows and one row.
std::vector<CatalogRow> PrivilegeRows(const CatalogContext& in_context, bool in_columns)
{
    std::vector<CatalogRow> rows;
    for (const CatalogPrivilege& privilege : PRIVILEGES)
    {
        if (in_columns != (nullptr != privilege.column))
            continue;
        CatalogRow row;
        in_context.AddOwner(row, privilege.table, DSI_TAG_CATALOG, DSI_TAG_SCHEMA);
        row.emplace_back(DSI_TAG_TABLE_NAME, Text(privilege.table));
        if (in_columns)
            row.emplace_back(DSI_TAG_COLUMN_NAME, Text(privilege.column));
        row.emplace_back(DSI_TAG_GRANTOR, Text(L"admin"));
        row.emplace_back(DSI_TAG_GRANTEE, Text(privilege.grantee));
        row.emplace_back(DSI_TAG_PRIVILEGE, Text(privilege.privilege));
        row.emplace_back(DSI_TAG_IS_GRANTABLE, Text(privilege.grantable));
        rows.push_back(std::move(row));
    }
    return rows;
}

/// A row for every column type, ordered by DATA_TYPE as SQLGetTypeInfo requires.
std::vector<CatalogRow> TypeInfoRows(const CatalogContext& in_context)
{
    // The names come from the same definition file as the column types that FindColumnType
    // searches, so each lookup below succeeds and a type added there appears here without further
    // change.
    static constexpr const char* TYPE_NAMES[] = {
#define MEM_COLUMN_TYPE(NAME, SQL_TYPE, IS_UNSIGNED, LENGTH, PRECISION, SCALE) #NAME,
#include "MemColumnTypes.def"
    };
    // The code is kept beside each row because the rows are sorted by it afterwards, and a cell
    // would have to be searched for in the row.
    std::vector<std::pair<std::int16_t, CatalogRow>> ordered;
    for (const char* name : TYPE_NAMES)
    {
        const MemColumnSpec spec = Spec(name);
        AutoPtr<SqlTypeMetadata> metadata = MakeColumnMetadata(in_context.connection, spec);
        // Includes the approximate types, unlike the flag for exact numbers in AddTypeAttributes.
        // This is why the radix below tests for approximate types first.
        const bool numeric =
            metadata->IsExactNumericType() || metadata->IsIntegerType() || metadata->IsApproximateNumericType();
        const bool character = metadata->IsAnyCharacterType();
        // Mapped for the caller's ODBC version before it is used as the sort key, so the order
        // also holds for an ODBC 2 caller, who sees DATE as 9 and not as 91.
        const std::int16_t dataType = in_context.DataType(metadata->GetSqlType());
        CatalogRow row;
        row.emplace_back(DSI_TAG_TYPE_NAME, Text(ovrin_wstring(name)));
        row.emplace_back(DSI_TAG_DATA_TYPE, Number(dataType));
        row.emplace_back(DSI_TAG_COLUMN_SIZE, Number(static_cast<std::int64_t>(metadata->GetColumnSize())));
        // Types whose literals take no quotes have an empty prefix and suffix, which are reported
        // as NULL.
        row.emplace_back(DSI_TAG_LITERAL_PREFIX, TextOrNull(metadata->GetLiteralPrefix()));
        row.emplace_back(DSI_TAG_LITERAL_SUFFIX, TextOrNull(metadata->GetLiteralSuffix()));
        // The parameters an application supplies after the type name, as in a DECIMAL with
        // precision and scale; NULL for types that take none.
        row.emplace_back(DSI_TAG_CREATE_PARAMS, character || metadata->IsBinaryType() ? Text(L"length")
                                                : metadata->IsExactNumericType()      ? Text(L"precision,scale")
                                                                                      : NULL_VALUE);
        row.emplace_back(DSI_TAG_NULLABLE, Number(SQL_NULLABLE));
        row.emplace_back(DSI_TAG_CASE_SENSITIVE, Number(character ? SQL_TRUE : SQL_FALSE));
        // Character types can be used with every comparison including LIKE, the others with every
        // comparison except LIKE.
        row.emplace_back(DSI_TAG_SEARCHABLE, Number(character ? SQL_SEARCHABLE : SQL_PRED_BASIC));
        row.emplace_back(DSI_TAG_UNSIGNED_ATTRIBUTE,
                         numeric ? Number(spec.isUnsigned ? SQL_TRUE : SQL_FALSE) : NULL_VALUE);
        row.emplace_back(DSI_TAG_FIXED_PREC_SCALE, Number(SQL_FALSE));
        row.emplace_back(DSI_TAG_AUTO_UNIQUE_VALUE, numeric ? Number(SQL_FALSE) : NULL_VALUE);
        row.emplace_back(DSI_TAG_LOCAL_TYPE_NAME, Text(ovrin_wstring(name)));
        row.emplace_back(DSI_TAG_MINIMUM_SCALE, metadata->IsExactNumericType() ? Number(0) : NULL_VALUE);
        row.emplace_back(DSI_TAG_MAXIMUM_SCALE, metadata->IsExactNumericType() ? Number(38) : NULL_VALUE);
        row.emplace_back(DSI_TAG_SQL_DATA_TYPE, Number(metadata->GetVerboseType()));
        row.emplace_back(DSI_TAG_SQL_DATETIME_SUB, metadata->IsDatetimeType() || metadata->IsIntervalType()
                                                       ? Number(metadata->GetIntervalCode())
                                                       : NULL_VALUE);
        // The approximate test must come first, because those types count as numeric too and would
        // otherwise get radix 10.
        row.emplace_back(DSI_TAG_NUM_PREC_RADIX, metadata->IsApproximateNumericType() ? Number(2)
                                                 : numeric                            ? Number(10)
                                                                                      : NULL_VALUE);
        row.emplace_back(DSI_TAG_INTERVAL_PRECISION,
                         metadata->IsIntervalType() ? Number(metadata->GetIntervalPrecision()) : NULL_VALUE);
        row.emplace_back(DSI_TAG_USER_DATA_TYPE, Number(0));
        ordered.emplace_back(dataType, std::move(row));
    }
    // Only the codes are compared, as signed numbers, so SQL_BIGINT (-5) comes before SQL_CHAR
    // (1). The stable sort keeps types that share a code in the order of the definition file.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& in_left, const auto& in_right) { return in_left.first < in_right.first; });
    std::vector<CatalogRow> rows;
    for (auto& entry : ordered)
        rows.push_back(std::move(entry.second));
    return rows;
}

/// Walks the rows of one catalog call.
class MemMetadataSource : public DSIMetadataSource
{
public:
    // Takes over the finished rows, so the source depends on neither the context nor the
    // connection they were built with. The restrictions go to the base class; nothing in this
    // class filters by them.
    MemMetadataSource(const DSIMetadataRestrictions& in_restrictions, std::vector<CatalogRow> in_rows)
        : DSIMetadataSource(in_restrictions), m_rows(std::move(in_rows)), m_position(0), m_isStarted(false)
    {
    }

    // Rewinds by clearing the flag alone: the next Move sets the position back to 0 and the rows
    // can be walked again.
    void CloseCursor() override { m_isStarted = false; }

    // Counts the candidate rows, before any filter of the caller.
    std::uint64_t GetRowCount() override { return m_rows.size(); }

    // Moves forward by one row; the direction and the offset are ignored. With three rows the
    // first call goes to row 0, two more also return true, and the fourth returns false.
    bool Move(DSIDirection, std::int64_t) override
    {
        m_position = m_isStarted ? m_position + 1 : 0;
        m_isStarted = true;
        return m_position < m_rows.size();
    }

    /// The value written as the cell's type wants it: wide text, 16-, 32- or 64-bit integers, BIT; anything else
    /// (and a tag the row lacks) is NULL.
    bool GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data, std::int64_t in_offset,
                     std::int64_t in_maxSize) override
    {
        // Starting from NULL covers a tag that the row does not hold. The position is not checked,
        // so the last Move must have returned true.
        const CatalogValue* value = &NULL_VALUE;
        for (const auto& cell : m_rows[m_position])
        {
            // The loop does not stop at a match, so if a row held a tag twice the later cell would
            // win.
            if (cell.first == in_tag)
                value = &cell.second;
        }
        const SqlTypeMetadata* metadata = io_data->GetMetadata();
        // Texts are the one kind that can be fetched in pieces, so only this path uses the offset
        // and the maximum size. A NULL text takes it as well, as a null pointer.
        if (metadata->IsAnyCharacterType() && value->isText)
        {
            return DSITypeUtilities::OutputWVarCharStringData(value->isNull ? nullptr : &value->text, io_data,
                                                              static_cast<long>(in_offset),
                                                              static_cast<long>(in_maxSize));
        }
        // A text that reaches this point was asked for as a type that is not a character type, and
        // is given as NULL instead of being converted.
        io_data->SetNull(value->isNull || value->isText);
        if (io_data->IsNull())
            return false;
        // The cell's type sets the width to write, not the value. Signed and unsigned types share
        // a case because the bytes stored are the same.
        switch (metadata->GetTDWType())
        {
        case TDW_SQL_SSMALLINT:
        case TDW_SQL_USMALLINT:
            Store(static_cast<std::int16_t>(value->number), io_data);
            break;
        case TDW_SQL_SINTEGER:
        case TDW_SQL_UINTEGER:
            Store(static_cast<std::int32_t>(value->number), io_data);
            break;
        case TDW_SQL_SBIGINT:
        case TDW_SQL_UBIGINT:
            Store(value->number, io_data);
            break;
        case TDW_SQL_BIT:
            // Any nonzero number is stored as 1, in one byte.
            Store(static_cast<unsigned char>(0 != value->number), io_data);
            break;
        default:
            // Undoes the SetNull above for a number asked for as a type without a case here, so
            // the buffer is not read with nothing written to it.
            io_data->SetNull(true);
        }
        return false;
    }

private:
    // Writes exactly sizeof(T) bytes, so the cast at each call fixes the width. Copying the bytes
    // makes no demand on the buffer's alignment.
    template <typename T> static void Store(T in_value, SqlData* io_data)
    {
        std::memcpy(io_data->GetBuffer(), &in_value, sizeof(T));
    }

    std::vector<CatalogRow> m_rows;
    // Meaningful only while m_isStarted is set and Move has returned true; it goes on growing if
    // Move is called past the end.
    std::size_t m_position;
    bool m_isStarted;
};
} // namespace

// A catalog exists only through its tables: the name is compared, case included, with the catalog
// of each entry in TABLES.
bool MemCatalog::IsCatalog(const ovrin_wstring& in_name)
{
    return std::any_of(std::begin(TABLES), std::end(TABLES),
                       [&in_name](const CatalogTable& in_table) { return ovrin_wstring(in_table.catalog) == in_name; });
}

AutoPtr<DSIMetadataSource> MemCatalog::MakeSource(IConnection& in_connection, DSIMetadataTableID in_tableID,
                                                  const DSIMetadataRestrictions& in_restrictions, bool in_hasCatalogs,
                                                  bool in_hasSchemas, bool in_isODBC3)
{
    // Lives on the stack and is used only while the rows are built below; the source that is
    // returned holds finished rows and no reference to it.
    const CatalogContext context{in_connection, in_hasCatalogs, in_hasSchemas, in_isODBC3};
    std::vector<CatalogRow> rows;
    switch (in_tableID)
    {
    case DSI_METADATA_TABLES:
        rows = TableRows(context);
        break;
    case DSI_METADATA_CATALOGS_ONLY:
        rows = DistinctRows(context, {DSI_TAG_CATALOG});
        break;
    case DSI_METADATA_SCHEMA_ONLY:
        rows = SchemaRows(context, in_restrictions);
        break;
    case DSI_METADATA_TABLE_TYPE_ONLY:
        rows = DistinctRows(context, {DSI_TAG_TABLE_TYPE});
        break;
    case DSI_METADATA_TABLE_PRIVILEGES:
        // The flags passed to the shared builders select the listing: false for table privileges,
        // primary keys and procedures, true for column privileges, foreign keys and procedure
        // columns.
        rows = PrivilegeRows(context, false);
        break;
    case DSI_METADATA_COLUMNS:
        rows = ColumnRows(context);
        break;
    case DSI_METADATA_COLUMN_PRIVILEGES:
        rows = PrivilegeRows(context, true);
        break;
    case DSI_METADATA_FOREIGN_KEYS:
        rows = KeyRows(context, true);
        break;
    case DSI_METADATA_PRIMARY_KEYS:
        rows = KeyRows(context, false);
        break;
    case DSI_METADATA_SPECIAL_COLUMNS:
        rows = SpecialColumnRows(context);
        break;
    case DSI_METADATA_STATISTICS:
        rows = StatisticsRows(context);
        break;
    case DSI_METADATA_PROCEDURES:
        rows = ProcedureRows(context, false);
        break;
    case DSI_METADATA_PROCEDURE_COLUMNS:
        rows = ProcedureRows(context, true);
        break;
    case DSI_METADATA_TYPE_INFO:
        rows = TypeInfoRows(context);
        break;
    default:
        // The caller must check for this null result; an empty row list, by contrast, would still
        // come back as a source.
        return AutoPtr<DSIMetadataSource>();
    }
    // Rows are built anew for each call and moved into the source, so two sources never share a
    // position or data.
    return AutoPtr<DSIMetadataSource>(new MemMetadataSource(in_restrictions, std::move(rows)));
}
} // namespace MemoryDriver
} // namespace Ovrin
