// DSIOutputMetadataColumnFactory: the column lists of the catalog tables, the renaming rules of the data-access
// interfaces, and the building of one column.
#include "DSI/Client/DSIOutputMetadataColumnFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIMetadataSource.h"
#include "DSI/Client/DSIOutputMetadataColumn.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "DSI/IStatement.h"
#include "DSI/Internal/MetadataColumnRoles.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <memory>

namespace Ovrin
{
namespace DSI
{
using namespace Support;
using Internal::COLUMN_ROLES;
using Internal::ColumnRole;

namespace
{
struct ColumnEntry
{
    DSIOutputMetadataColumnTag tag;
    DSIDerivedMetadataColumnID derivedID;
};

constexpr ColumnEntry C(DSIOutputMetadataColumnTag in_tag)
{
    return ColumnEntry{in_tag, DSI_NOT_DERIVED};
}

/// A column that is always NULL.
constexpr ColumnEntry N(DSIOutputMetadataColumnTag in_tag)
{
    return ColumnEntry{in_tag, DSI_DERIVED_NULL};
}

// The column lists of the tables: the ODBC layout, and the OLE DB layout where a table has one of its own.
constexpr ColumnEntry TABLES[] = {C(DSI_TAG_CATALOG), C(DSI_TAG_SCHEMA), C(DSI_TAG_TABLE_NAME), C(DSI_TAG_TABLE_TYPE),
                                  C(DSI_TAG_REMARKS)};
constexpr ColumnEntry TABLES_OLEDB[] = {C(DSI_TAG_CATALOG),    C(DSI_TAG_SCHEMA),       C(DSI_TAG_TABLE_NAME),
                                        C(DSI_TAG_TABLE_TYPE), N(DSI_TAG_TABLE_GUID),   C(DSI_TAG_REMARKS),
                                        N(DSI_TAG_PROPID),     N(DSI_TAG_DATE_CREATED), N(DSI_TAG_DATE_MODIFIED)};
constexpr ColumnEntry CATALOGS_ONLY[] = {C(DSI_TAG_CATALOG), N(DSI_TAG_SCHEMA), N(DSI_TAG_TABLE_NAME),
                                         N(DSI_TAG_TABLE_TYPE), N(DSI_TAG_REMARKS)};
constexpr ColumnEntry CATALOGS_ONLY_OLEDB[] = {C(DSI_TAG_CATALOG), C(DSI_TAG_REMARKS)};
constexpr ColumnEntry SCHEMA_ONLY[] = {N(DSI_TAG_CATALOG), C(DSI_TAG_SCHEMA), N(DSI_TAG_TABLE_NAME),
                                       N(DSI_TAG_TABLE_TYPE), N(DSI_TAG_REMARKS)};
constexpr ColumnEntry SCHEMA_ONLY_OLEDB[] = {N(DSI_TAG_CATALOG),
                                             C(DSI_TAG_SCHEMA),
                                             N(DSI_TAG_SCHEMA_OWNER),
                                             N(DSI_TAG_DEFAULT_CHARACTER_SET_CATALOG),
                                             N(DSI_TAG_DEFAULT_CHARACTER_SET_SCHEMA),
                                             N(DSI_TAG_DEFAULT_CHARACTER_SET_NAME)};
constexpr ColumnEntry TABLE_TYPE_ONLY[] = {N(DSI_TAG_CATALOG), N(DSI_TAG_SCHEMA), N(DSI_TAG_TABLE_NAME),
                                           C(DSI_TAG_TABLE_TYPE), N(DSI_TAG_REMARKS)};
constexpr ColumnEntry TABLE_PRIVILEGES[] = {C(DSI_TAG_CATALOG),     C(DSI_TAG_SCHEMA),  C(DSI_TAG_TABLE_NAME),
                                            C(DSI_TAG_GRANTOR),     C(DSI_TAG_GRANTEE), C(DSI_TAG_PRIVILEGE),
                                            C(DSI_TAG_IS_GRANTABLE)};
constexpr ColumnEntry TABLE_PRIVILEGES_OLEDB[] = {C(DSI_TAG_GRANTOR),     C(DSI_TAG_GRANTEE),    C(DSI_TAG_CATALOG),
                                                  C(DSI_TAG_SCHEMA),      C(DSI_TAG_TABLE_NAME), C(DSI_TAG_PRIVILEGE),
                                                  C(DSI_TAG_IS_GRANTABLE)};
constexpr ColumnEntry COLUMNS[] = {
    C(DSI_TAG_CATALOG),          C(DSI_TAG_SCHEMA),         C(DSI_TAG_TABLE_NAME),       C(DSI_TAG_COLUMN_NAME),
    C(DSI_TAG_DATA_TYPE),        C(DSI_TAG_TYPE_NAME),      C(DSI_TAG_COLUMN_SIZE),      C(DSI_TAG_BUFFER_LENGTH),
    C(DSI_TAG_DECIMAL_DIGITS),   C(DSI_TAG_NUM_PREC_RADIX), C(DSI_TAG_NULLABLE),         C(DSI_TAG_REMARKS),
    C(DSI_TAG_COLUMN_DEF),       C(DSI_TAG_SQL_DATA_TYPE),  C(DSI_TAG_SQL_DATETIME_SUB), C(DSI_TAG_CHAR_OCTET_LENGTH),
    C(DSI_TAG_ORDINAL_POSITION), C(DSI_TAG_IS_NULLABLE),    C(DSI_TAG_USER_DATA_TYPE)};
constexpr ColumnEntry COLUMNS_OLEDB[] = {C(DSI_TAG_CATALOG),
                                         C(DSI_TAG_SCHEMA),
                                         C(DSI_TAG_TABLE_NAME),
                                         C(DSI_TAG_COLUMN_NAME),
                                         N(DSI_TAG_TABLE_GUID),
                                         N(DSI_TAG_PROPID),
                                         C(DSI_TAG_ORDINAL_POSITION),
                                         N(DSI_TAG_COLUMN_HASDEFAULT),
                                         C(DSI_TAG_COLUMN_DEF),
                                         N(DSI_TAG_COLUMN_FLAGS),
                                         C(DSI_TAG_IS_NULLABLE),
                                         C(DSI_TAG_DATA_TYPE),
                                         N(DSI_TAG_TYPE_GUID),
                                         N(DSI_TAG_CHARACTER_MAXIMUM_LENGTH),
                                         C(DSI_TAG_CHAR_OCTET_LENGTH),
                                         N(DSI_TAG_NUMERIC_PRECISION),
                                         N(DSI_TAG_NUMERIC_SCALE),
                                         N(DSI_TAG_DATETIME_PRECISION),
                                         N(DSI_TAG_CHARACTER_SET_CATALOG),
                                         N(DSI_TAG_CHARACTER_SET_SCHEMA),
                                         N(DSI_TAG_CHARACTER_SET_NAME),
                                         N(DSI_TAG_COLLATION_CATALOG),
                                         N(DSI_TAG_COLLATION_SCHEMA),
                                         N(DSI_TAG_COLLATION_NAME),
                                         N(DSI_TAG_DOMAIN_CATALOG),
                                         N(DSI_TAG_DOMAIN_SCHEMA),
                                         N(DSI_TAG_DOMAIN_NAME),
                                         C(DSI_TAG_REMARKS),
                                         C(DSI_TAG_UNSIGNED_ATTRIBUTE)};
constexpr ColumnEntry COLUMN_PRIVILEGES[] = {C(DSI_TAG_CATALOG),     C(DSI_TAG_SCHEMA),      C(DSI_TAG_TABLE_NAME),
                                             C(DSI_TAG_COLUMN_NAME), C(DSI_TAG_GRANTOR),     C(DSI_TAG_GRANTEE),
                                             C(DSI_TAG_PRIVILEGE),   C(DSI_TAG_IS_GRANTABLE)};
constexpr ColumnEntry COLUMN_PRIVILEGES_OLEDB[] = {
    C(DSI_TAG_GRANTOR),     C(DSI_TAG_GRANTEE),    C(DSI_TAG_CATALOG), C(DSI_TAG_SCHEMA),    C(DSI_TAG_TABLE_NAME),
    C(DSI_TAG_COLUMN_NAME), N(DSI_TAG_TABLE_GUID), N(DSI_TAG_PROPID),  C(DSI_TAG_PRIVILEGE), C(DSI_TAG_IS_GRANTABLE)};
constexpr ColumnEntry FOREIGN_KEYS[] = {C(DSI_TAG_PKTABLE_CAT),   C(DSI_TAG_PKTABLE_SCHEM), C(DSI_TAG_PKTABLE_NAME),
                                        C(DSI_TAG_PKCOLUMN_NAME), C(DSI_TAG_FKTABLE_CAT),   C(DSI_TAG_FKTABLE_SCHEM),
                                        C(DSI_TAG_FKTABLE_NAME),  C(DSI_TAG_FKCOLUMN_NAME), C(DSI_TAG_KEY_SEQ),
                                        C(DSI_TAG_UPDATE_RULE),   C(DSI_TAG_DELETE_RULE),   C(DSI_TAG_FK_NAME),
                                        C(DSI_TAG_PK_NAME),       C(DSI_TAG_DEFERRABILITY)};
constexpr ColumnEntry FOREIGN_KEYS_OLEDB[] = {
    C(DSI_TAG_PKTABLE_CAT),    C(DSI_TAG_PKTABLE_SCHEM),    C(DSI_TAG_PKTABLE_NAME),   C(DSI_TAG_PKCOLUMN_NAME),
    N(DSI_TAG_PK_COLUMN_GUID), N(DSI_TAG_PK_COLUMN_PROPID), C(DSI_TAG_FKTABLE_CAT),    C(DSI_TAG_FKTABLE_SCHEM),
    C(DSI_TAG_FKTABLE_NAME),   C(DSI_TAG_FKCOLUMN_NAME),    N(DSI_TAG_FK_COLUMN_GUID), N(DSI_TAG_FK_COLUMN_PROPID),
    C(DSI_TAG_KEY_SEQ),        C(DSI_TAG_UPDATE_RULE),      C(DSI_TAG_DELETE_RULE),    C(DSI_TAG_PK_NAME),
    C(DSI_TAG_FK_NAME),        C(DSI_TAG_DEFERRABILITY)};
constexpr ColumnEntry PRIMARY_KEYS[] = {C(DSI_TAG_PKTABLE_CAT),   C(DSI_TAG_PKTABLE_SCHEM), C(DSI_TAG_PKTABLE_NAME),
                                        C(DSI_TAG_PKCOLUMN_NAME), C(DSI_TAG_KEY_SEQ),       C(DSI_TAG_PK_NAME)};
constexpr ColumnEntry PRIMARY_KEYS_OLEDB[] = {
    C(DSI_TAG_PKTABLE_CAT), C(DSI_TAG_PKTABLE_SCHEM), C(DSI_TAG_PKTABLE_NAME), C(DSI_TAG_PKCOLUMN_NAME),
    N(DSI_TAG_TABLE_GUID),  N(DSI_TAG_PROPID),        C(DSI_TAG_KEY_SEQ),      C(DSI_TAG_PK_NAME)};
constexpr ColumnEntry SPECIAL_COLUMNS[] = {C(DSI_TAG_SCOPE),          C(DSI_TAG_COLUMN_NAME),  C(DSI_TAG_DATA_TYPE),
                                           C(DSI_TAG_TYPE_NAME),      C(DSI_TAG_COLUMN_SIZE),  C(DSI_TAG_BUFFER_LENGTH),
                                           C(DSI_TAG_DECIMAL_DIGITS), C(DSI_TAG_PSEUDO_COLUMN)};
constexpr ColumnEntry STATISTICS[] = {
    C(DSI_TAG_CATALOG),         C(DSI_TAG_SCHEMA),      C(DSI_TAG_TABLE_NAME),  C(DSI_TAG_NON_UNIQUE),
    C(DSI_TAG_INDEX_QUALIFIER), C(DSI_TAG_INDEX_NAME),  C(DSI_TAG_TYPE),        C(DSI_TAG_ORDINAL_POSITION),
    C(DSI_TAG_COLUMN_NAME),     C(DSI_TAG_ASC_OR_DESC), C(DSI_TAG_CARDINALITY), C(DSI_TAG_PAGES),
    C(DSI_TAG_FILTER_CONDITION)};
constexpr ColumnEntry PROCEDURES[] = {
    C(DSI_TAG_CATALOG),           C(DSI_TAG_SCHEMA),          C(DSI_TAG_PROCEDURE_NAME), C(DSI_TAG_NUM_INPUT_PARAMS),
    C(DSI_TAG_NUM_OUTPUT_PARAMS), C(DSI_TAG_NUM_RESULT_SETS), C(DSI_TAG_REMARKS),        C(DSI_TAG_PROCEDURE_TYPE)};
constexpr ColumnEntry PROCEDURES_OLEDB[] = {C(DSI_TAG_CATALOG),
                                            C(DSI_TAG_SCHEMA),
                                            C(DSI_TAG_PROCEDURE_NAME),
                                            C(DSI_TAG_PROCEDURE_TYPE),
                                            N(DSI_TAG_PROCEDURE_DEFINITION),
                                            C(DSI_TAG_REMARKS),
                                            N(DSI_TAG_DATE_CREATED),
                                            N(DSI_TAG_DATE_MODIFIED)};
constexpr ColumnEntry PROCEDURE_COLUMNS[] = {C(DSI_TAG_CATALOG),           C(DSI_TAG_SCHEMA),
                                             C(DSI_TAG_PROCEDURE_NAME),    C(DSI_TAG_COLUMN_NAME),
                                             C(DSI_TAG_COLUMN_TYPE),       C(DSI_TAG_DATA_TYPE),
                                             C(DSI_TAG_TYPE_NAME),         C(DSI_TAG_COLUMN_SIZE),
                                             C(DSI_TAG_BUFFER_LENGTH),     C(DSI_TAG_DECIMAL_DIGITS),
                                             C(DSI_TAG_NUM_PREC_RADIX),    C(DSI_TAG_NULLABLE),
                                             C(DSI_TAG_REMARKS),           C(DSI_TAG_COLUMN_DEF),
                                             C(DSI_TAG_SQL_DATA_TYPE),     C(DSI_TAG_SQL_DATETIME_SUB),
                                             C(DSI_TAG_CHAR_OCTET_LENGTH), C(DSI_TAG_ORDINAL_POSITION),
                                             C(DSI_TAG_IS_NULLABLE),       C(DSI_TAG_IS_RESULT_SET_COLUMN),
                                             C(DSI_TAG_USER_DATA_TYPE)};
constexpr ColumnEntry PROCEDURE_COLUMNS_OLEDB[] = {C(DSI_TAG_CATALOG),           C(DSI_TAG_SCHEMA),
                                                   C(DSI_TAG_PROCEDURE_NAME),    C(DSI_TAG_COLUMN_NAME),
                                                   N(DSI_TAG_TABLE_GUID),        N(DSI_TAG_PROPID),
                                                   N(DSI_TAG_ROWSET_NUMBER),     C(DSI_TAG_ORDINAL_POSITION),
                                                   C(DSI_TAG_IS_NULLABLE_BIT),   C(DSI_TAG_DATA_TYPE),
                                                   N(DSI_TAG_TYPE_GUID),         N(DSI_TAG_CHARACTER_MAXIMUM_LENGTH),
                                                   C(DSI_TAG_CHAR_OCTET_LENGTH), N(DSI_TAG_NUMERIC_PRECISION),
                                                   N(DSI_TAG_NUMERIC_SCALE),     C(DSI_TAG_REMARKS),
                                                   C(DSI_TAG_UNSIGNED_ATTRIBUTE)};
constexpr ColumnEntry TYPE_INFO[] = {
    C(DSI_TAG_TYPE_NAME),          C(DSI_TAG_DATA_TYPE),        C(DSI_TAG_COLUMN_SIZE),
    C(DSI_TAG_LITERAL_PREFIX),     C(DSI_TAG_LITERAL_SUFFIX),   C(DSI_TAG_CREATE_PARAMS),
    C(DSI_TAG_NULLABLE),           C(DSI_TAG_CASE_SENSITIVE),   C(DSI_TAG_SEARCHABLE),
    C(DSI_TAG_UNSIGNED_ATTRIBUTE), C(DSI_TAG_FIXED_PREC_SCALE), C(DSI_TAG_AUTO_UNIQUE_VALUE),
    C(DSI_TAG_LOCAL_TYPE_NAME),    C(DSI_TAG_MINIMUM_SCALE),    C(DSI_TAG_MAXIMUM_SCALE),
    C(DSI_TAG_SQL_DATA_TYPE),      C(DSI_TAG_SQL_DATETIME_SUB), C(DSI_TAG_NUM_PREC_RADIX),
    C(DSI_TAG_INTERVAL_PRECISION), C(DSI_TAG_USER_DATA_TYPE)};
constexpr ColumnEntry TYPE_INFO_OLEDB[] = {C(DSI_TAG_TYPE_NAME),        C(DSI_TAG_DATA_TYPE),
                                           C(DSI_TAG_COLUMN_SIZE),      C(DSI_TAG_LITERAL_PREFIX),
                                           C(DSI_TAG_LITERAL_SUFFIX),   C(DSI_TAG_CREATE_PARAMS),
                                           C(DSI_TAG_NULLABLE),         C(DSI_TAG_CASE_SENSITIVE),
                                           C(DSI_TAG_SEARCHABLE),       C(DSI_TAG_UNSIGNED_ATTRIBUTE),
                                           C(DSI_TAG_FIXED_PREC_SCALE), C(DSI_TAG_AUTO_UNIQUE_VALUE),
                                           C(DSI_TAG_LOCAL_TYPE_NAME),  C(DSI_TAG_MINIMUM_SCALE),
                                           C(DSI_TAG_MAXIMUM_SCALE),    N(DSI_TAG_TABLE_GUID),
                                           N(DSI_TAG_TYPELIB),          N(DSI_TAG_VERSION),
                                           C(DSI_TAG_IS_LONG),          C(DSI_TAG_BEST_MATCH),
                                           C(DSI_TAG_IS_FIXEDLENGTH)};
constexpr ColumnEntry CATALOG_SCHEMA_ONLY[] = {C(DSI_TAG_CATALOG), C(DSI_TAG_SCHEMA), N(DSI_TAG_TABLE_NAME),
                                               N(DSI_TAG_TABLE_TYPE), N(DSI_TAG_REMARKS)};
constexpr ColumnEntry CATALOG_SCHEMA_ONLY_OLEDB[] = {C(DSI_TAG_CATALOG),
                                                     C(DSI_TAG_SCHEMA),
                                                     N(DSI_TAG_SCHEMA_OWNER),
                                                     N(DSI_TAG_DEFAULT_CHARACTER_SET_CATALOG),
                                                     N(DSI_TAG_DEFAULT_CHARACTER_SET_SCHEMA),
                                                     N(DSI_TAG_DEFAULT_CHARACTER_SET_NAME)};
constexpr ColumnEntry FUNCTIONS[] = {C(DSI_TAG_CATALOG), C(DSI_TAG_SCHEMA),         C(DSI_TAG_PROCEDURE_NAME),
                                     C(DSI_TAG_REMARKS), C(DSI_TAG_PROCEDURE_TYPE), C(DSI_TAG_SPECIFIC_NAME)};
constexpr ColumnEntry FUNCTION_COLUMNS[] = {
    C(DSI_TAG_CATALOG),           C(DSI_TAG_SCHEMA),           C(DSI_TAG_PROCEDURE_NAME), C(DSI_TAG_COLUMN_NAME),
    C(DSI_TAG_COLUMN_TYPE),       C(DSI_TAG_DATA_TYPE),        C(DSI_TAG_COLUMN_SIZE),    C(DSI_TAG_BUFFER_LENGTH),
    C(DSI_TAG_DECIMAL_DIGITS),    C(DSI_TAG_NUM_PREC_RADIX),   C(DSI_TAG_NULLABLE),       C(DSI_TAG_REMARKS),
    C(DSI_TAG_CHAR_OCTET_LENGTH), C(DSI_TAG_ORDINAL_POSITION), C(DSI_TAG_IS_NULLABLE),    C(DSI_TAG_SPECIFIC_NAME),
    C(DSI_TAG_USER_DATA_TYPE)};
constexpr ColumnEntry PSEUDO_COLUMNS[] = {
    C(DSI_TAG_CATALOG),      C(DSI_TAG_SCHEMA),      C(DSI_TAG_TABLE_NAME),        C(DSI_TAG_COLUMN_NAME),
    C(DSI_TAG_DATA_TYPE),    C(DSI_TAG_COLUMN_SIZE), C(DSI_TAG_DECIMAL_DIGITS),    C(DSI_TAG_NUM_PREC_RADIX),
    C(DSI_TAG_COLUMN_USAGE), C(DSI_TAG_REMARKS),     C(DSI_TAG_CHAR_OCTET_LENGTH), C(DSI_TAG_IS_NULLABLE)};
constexpr ColumnEntry ATTRIBUTES[] = {
    C(DSI_TAG_TYPE_CAT),        C(DSI_TAG_TYPE_SCHEM),       C(DSI_TAG_UDT_NAME),          C(DSI_TAG_ATTR_NAME),
    C(DSI_TAG_UDT_DATA_TYPE),   C(DSI_TAG_ATTR_TYPE_NAME),   C(DSI_TAG_ATTR_SIZE),         C(DSI_TAG_DECIMAL_DIGITS),
    C(DSI_TAG_NUM_PREC_RADIX),  C(DSI_TAG_NULLABLE),         C(DSI_TAG_REMARKS),           C(DSI_TAG_ATTR_DEF),
    C(DSI_TAG_SQL_DATA_TYPE),   C(DSI_TAG_SQL_DATETIME_SUB), C(DSI_TAG_CHAR_OCTET_LENGTH), C(DSI_TAG_ORDINAL_POSITION),
    C(DSI_TAG_IS_NULLABLE),     C(DSI_TAG_SCOPE_CATALOG),    C(DSI_TAG_SCOPE_SCHEMA),      C(DSI_TAG_SCOPE_TABLE),
    C(DSI_TAG_SOURCE_DATA_TYPE)};
constexpr ColumnEntry SUPERTABLES[] = {C(DSI_TAG_CATALOG), C(DSI_TAG_SCHEMA), C(DSI_TAG_TABLE_NAME),
                                       C(DSI_TAG_SUPERTABLE_NAME)};
constexpr ColumnEntry SUPERTYPES[] = {C(DSI_TAG_TYPE_CAT),      C(DSI_TAG_TYPE_SCHEM),      C(DSI_TAG_UDT_NAME),
                                      C(DSI_TAG_SUPERTYPE_CAT), C(DSI_TAG_SUPERTYPE_SCHEM), C(DSI_TAG_SUPERTYPE_NAME)};
constexpr ColumnEntry UDTS[] = {C(DSI_TAG_TYPE_CAT),   C(DSI_TAG_TYPE_SCHEM),    C(DSI_TAG_UDT_NAME),
                                C(DSI_TAG_CLASS_NAME), C(DSI_TAG_UDT_DATA_TYPE), C(DSI_TAG_REMARKS),
                                C(DSI_TAG_BASE_TYPE)};

struct Layout
{
    const ColumnEntry* columns;
    std::size_t count;
};

struct TableLayouts
{
    Layout odbc;
    Layout oledb; // the ODBC layout again for the tables without an OLE DB one
};

template <std::size_t N> constexpr Layout L(const ColumnEntry (&in_columns)[N])
{
    return Layout{in_columns, N};
}

constexpr TableLayouts TABLE_LAYOUTS[] = {
    {L(TABLES), L(TABLES_OLEDB)},
    {L(CATALOGS_ONLY), L(CATALOGS_ONLY_OLEDB)},
    {L(SCHEMA_ONLY), L(SCHEMA_ONLY_OLEDB)},
    {L(TABLE_TYPE_ONLY), L(TABLE_TYPE_ONLY)},
    {L(TABLE_PRIVILEGES), L(TABLE_PRIVILEGES_OLEDB)},
    {L(COLUMNS), L(COLUMNS_OLEDB)},
    {L(COLUMN_PRIVILEGES), L(COLUMN_PRIVILEGES_OLEDB)},
    {L(FOREIGN_KEYS), L(FOREIGN_KEYS_OLEDB)},
    {L(PRIMARY_KEYS), L(PRIMARY_KEYS_OLEDB)},
    {L(SPECIAL_COLUMNS), L(SPECIAL_COLUMNS)},
    {L(STATISTICS), L(STATISTICS)},
    {L(PROCEDURES), L(PROCEDURES_OLEDB)},
    {L(PROCEDURE_COLUMNS), L(PROCEDURE_COLUMNS_OLEDB)},
    {L(TYPE_INFO), L(TYPE_INFO_OLEDB)},
    {L(CATALOG_SCHEMA_ONLY), L(CATALOG_SCHEMA_ONLY_OLEDB)},
    {L(FUNCTIONS), L(FUNCTIONS)},
    {L(FUNCTION_COLUMNS), L(FUNCTION_COLUMNS)},
    {L(PSEUDO_COLUMNS), L(PSEUDO_COLUMNS)},
    {L(ATTRIBUTES), L(ATTRIBUTES)},
    {L(SUPERTABLES), L(SUPERTABLES)},
    {L(SUPERTYPES), L(SUPERTYPES)},
    {L(UDTS), L(UDTS)},
};
static_assert(DSI_METADATA_TABLE_ID_LAST + 1 == std::size(TABLE_LAYOUTS), "one row per table id");

constexpr std::size_t ODBC_COLUMN_COUNTS[] = {5, 5, 5, 5, 7, 19, 8, 14, 6, 8, 13, 8, 21, 20, 5, 6, 17, 12, 21, 4, 6, 7};
constexpr std::size_t OLEDB_COLUMN_COUNTS[] = {9, 2,  6,  5, 7, 29, 10, 18, 8, 8, 13,
                                               8, 17, 21, 6, 6, 17, 12, 21, 4, 6, 7};

constexpr bool LayoutsAreWellFormed()
{
    std::size_t distinctLists = 0;
    for (std::size_t id = 0; id < std::size(TABLE_LAYOUTS); ++id)
    {
        const TableLayouts& layouts = TABLE_LAYOUTS[id];
        if (layouts.odbc.count != ODBC_COLUMN_COUNTS[id] || layouts.oledb.count != OLEDB_COLUMN_COUNTS[id])
            return false;
        distinctLists += layouts.odbc.columns == layouts.oledb.columns ? 1 : 2;
        for (const Layout& layout : {layouts.odbc, layouts.oledb})
        {
            for (std::size_t i = 0; i < layout.count; ++i)
            {
                if (!COLUMN_ROLES[layout.columns[i].tag].name)
                    return false;
            }
        }
    }
    return 34 == distinctLists;
}
static_assert(LayoutsAreWellFormed(), "the column counts of the tables; 34 lists of output roles");

/// Who asks: the names some tables and interfaces give a role in place of its own.
enum class Caller
{
    Any,      // every caller
    OleDb,    // the data-access interface is OLE DB
    Jdbc,     // the data-access interface is JDBC
    NotOdbc3, // the application declared ODBC 2
};

struct NameRule
{
    DSIOutputMetadataColumnTag tag;
    int tableID; // -1: any table
    Caller caller;
    const char* name;
};

/// The first rule of the role that holds gives the name; without one the role's own name stands.
constexpr NameRule NAME_RULES[] = {
    {DSI_TAG_CATALOG, DSI_METADATA_FUNCTIONS, Caller::Any, "FUNCTION_CAT"},
    {DSI_TAG_CATALOG, DSI_METADATA_FUNCTION_COLUMNS, Caller::Any, "FUNCTION_CAT"},
    {DSI_TAG_CATALOG, DSI_METADATA_PROCEDURES, Caller::OleDb, "PROCEDURE_CATALOG"},
    {DSI_TAG_CATALOG, DSI_METADATA_PROCEDURES, Caller::NotOdbc3, "PROCEDURE_QUALIFIER"},
    {DSI_TAG_CATALOG, DSI_METADATA_PROCEDURES, Caller::Any, "PROCEDURE_CAT"},
    {DSI_TAG_CATALOG, DSI_METADATA_PROCEDURE_COLUMNS, Caller::OleDb, "PROCEDURE_CATALOG"},
    {DSI_TAG_CATALOG, DSI_METADATA_PROCEDURE_COLUMNS, Caller::NotOdbc3, "PROCEDURE_QUALIFIER"},
    {DSI_TAG_CATALOG, DSI_METADATA_PROCEDURE_COLUMNS, Caller::Any, "PROCEDURE_CAT"},
    {DSI_TAG_CATALOG, DSI_METADATA_CATALOGS_ONLY, Caller::OleDb, "CATALOG_NAME"},
    {DSI_TAG_CATALOG, DSI_METADATA_CATALOG_SCHEMA_ONLY, Caller::OleDb, "CATALOG_NAME"},
    {DSI_TAG_CATALOG, -1, Caller::OleDb, "TABLE_CATALOG"},
    {DSI_TAG_CATALOG, -1, Caller::NotOdbc3, "TABLE_QUALIFIER"},
    {DSI_TAG_SCHEMA, DSI_METADATA_FUNCTIONS, Caller::Any, "FUNCTION_SCHEM"},
    {DSI_TAG_SCHEMA, DSI_METADATA_FUNCTION_COLUMNS, Caller::Any, "FUNCTION_SCHEM"},
    {DSI_TAG_SCHEMA, DSI_METADATA_PROCEDURES, Caller::OleDb, "PROCEDURE_SCHEMA"},
    {DSI_TAG_SCHEMA, DSI_METADATA_PROCEDURES, Caller::NotOdbc3, "PROCEDURE_OWNER"},
    {DSI_TAG_SCHEMA, DSI_METADATA_PROCEDURES, Caller::Any, "PROCEDURE_SCHEM"},
    {DSI_TAG_SCHEMA, DSI_METADATA_PROCEDURE_COLUMNS, Caller::OleDb, "PROCEDURE_SCHEMA"},
    {DSI_TAG_SCHEMA, DSI_METADATA_PROCEDURE_COLUMNS, Caller::NotOdbc3, "PROCEDURE_OWNER"},
    {DSI_TAG_SCHEMA, DSI_METADATA_PROCEDURE_COLUMNS, Caller::Any, "PROCEDURE_SCHEM"},
    {DSI_TAG_SCHEMA, DSI_METADATA_CATALOG_SCHEMA_ONLY, Caller::OleDb, "SCHEMA_NAME"},
    {DSI_TAG_SCHEMA, -1, Caller::OleDb, "TABLE_SCHEMA"},
    {DSI_TAG_SCHEMA, -1, Caller::NotOdbc3, "TABLE_OWNER"},
    {DSI_TAG_REMARKS, -1, Caller::OleDb, "DESCRIPTION"},
    {DSI_TAG_PROCEDURE_NAME, DSI_METADATA_FUNCTIONS, Caller::Any, "FUNCTION_NAME"},
    {DSI_TAG_PROCEDURE_NAME, DSI_METADATA_FUNCTION_COLUMNS, Caller::Any, "FUNCTION_NAME"},
    {DSI_TAG_PRIVILEGE, -1, Caller::OleDb, "PRIVILEGE_TYPE"},
    {DSI_TAG_COLUMN_SIZE, DSI_METADATA_FUNCTION_COLUMNS, Caller::Any, "PRECISION"},
    {DSI_TAG_COLUMN_SIZE, DSI_METADATA_TYPE_INFO, Caller::Jdbc, "PRECISION"},
    {DSI_TAG_COLUMN_SIZE, -1, Caller::NotOdbc3, "PRECISION"},
    {DSI_TAG_BUFFER_LENGTH, -1, Caller::NotOdbc3, "LENGTH"},
    {DSI_TAG_DECIMAL_DIGITS, DSI_METADATA_FUNCTION_COLUMNS, Caller::Any, "SCALE"},
    {DSI_TAG_DECIMAL_DIGITS, -1, Caller::NotOdbc3, "SCALE"},
    {DSI_TAG_NUM_PREC_RADIX, DSI_METADATA_FUNCTION_COLUMNS, Caller::Any, "RADIX"},
    {DSI_TAG_NUM_PREC_RADIX, -1, Caller::NotOdbc3, "RADIX"},
    {DSI_TAG_COLUMN_DEF, -1, Caller::OleDb, "COLUMN_DEFAULT"},
    {DSI_TAG_CHAR_OCTET_LENGTH, -1, Caller::OleDb, "CHARACTER_OCTET_LENGTH"},
    {DSI_TAG_ORDINAL_POSITION, DSI_METADATA_STATISTICS, Caller::NotOdbc3, "SEQ_IN_INDEX"},
    {DSI_TAG_PKTABLE_CAT, DSI_METADATA_FOREIGN_KEYS, Caller::OleDb, "PK_TABLE_CATALOG"},
    {DSI_TAG_PKTABLE_CAT, DSI_METADATA_FOREIGN_KEYS, Caller::NotOdbc3, "PKTABLE_QUALIFIER"},
    {DSI_TAG_PKTABLE_CAT, DSI_METADATA_FOREIGN_KEYS, Caller::Any, "PKTABLE_CAT"},
    {DSI_TAG_PKTABLE_CAT, -1, Caller::OleDb, "TABLE_CATALOG"},
    {DSI_TAG_PKTABLE_CAT, -1, Caller::NotOdbc3, "TABLE_QUALIFIER"},
    {DSI_TAG_PKTABLE_SCHEM, DSI_METADATA_FOREIGN_KEYS, Caller::OleDb, "PK_TABLE_SCHEMA"},
    {DSI_TAG_PKTABLE_SCHEM, DSI_METADATA_FOREIGN_KEYS, Caller::NotOdbc3, "PKTABLE_OWNER"},
    {DSI_TAG_PKTABLE_SCHEM, DSI_METADATA_FOREIGN_KEYS, Caller::Any, "PKTABLE_SCHEM"},
    {DSI_TAG_PKTABLE_SCHEM, -1, Caller::OleDb, "TABLE_SCHEMA"},
    {DSI_TAG_PKTABLE_SCHEM, -1, Caller::NotOdbc3, "TABLE_OWNER"},
    {DSI_TAG_PKTABLE_NAME, DSI_METADATA_FOREIGN_KEYS, Caller::OleDb, "PK_TABLE_NAME"},
    {DSI_TAG_PKTABLE_NAME, DSI_METADATA_FOREIGN_KEYS, Caller::Any, "PKTABLE_NAME"},
    {DSI_TAG_PKCOLUMN_NAME, DSI_METADATA_FOREIGN_KEYS, Caller::OleDb, "PK_COLUMN_NAME"},
    {DSI_TAG_PKCOLUMN_NAME, DSI_METADATA_FOREIGN_KEYS, Caller::Any, "PKCOLUMN_NAME"},
    {DSI_TAG_FKTABLE_CAT, -1, Caller::OleDb, "FK_TABLE_CATALOG"},
    {DSI_TAG_FKTABLE_CAT, -1, Caller::NotOdbc3, "FKTABLE_QUALIFIER"},
    {DSI_TAG_FKTABLE_SCHEM, -1, Caller::OleDb, "FK_TABLE_SCHEMA"},
    {DSI_TAG_FKTABLE_SCHEM, -1, Caller::NotOdbc3, "FKTABLE_OWNER"},
    {DSI_TAG_FKTABLE_NAME, -1, Caller::OleDb, "FK_TABLE_NAME"},
    {DSI_TAG_FKCOLUMN_NAME, -1, Caller::OleDb, "FK_COLUMN_NAME"},
    {DSI_TAG_KEY_SEQ, -1, Caller::OleDb, "ORDINAL"},
    {DSI_TAG_ASC_OR_DESC, -1, Caller::NotOdbc3, "COLLATION"},
    {DSI_TAG_FIXED_PREC_SCALE, -1, Caller::NotOdbc3, "MONEY"},
    {DSI_TAG_AUTO_UNIQUE_VALUE, -1, Caller::NotOdbc3, "AUTO_INCREMENT"},
    {DSI_TAG_AUTO_UNIQUE_VALUE, -1, Caller::Jdbc, "AUTO_INCREMENT"},
    {DSI_TAG_PROPID, DSI_METADATA_TABLES, Caller::Any, "TABLE_PROPID"},
};

struct Flags
{
    bool isOLEDB;
    bool isJDBC;
    bool isODBC3;
};

const char* ColumnName(const ColumnRole& in_role, DSIOutputMetadataColumnTag in_tag, DSIMetadataTableID in_tableID,
                       const Flags& in_flags)
{
    for (const NameRule& rule : NAME_RULES)
    {
        if (rule.tag != in_tag || (-1 != rule.tableID && rule.tableID != in_tableID))
            continue;
        if (Caller::Any == rule.caller || (Caller::OleDb == rule.caller && in_flags.isOLEDB) ||
            (Caller::Jdbc == rule.caller && in_flags.isJDBC) || (Caller::NotOdbc3 == rule.caller && !in_flags.isODBC3))
            return rule.name;
    }
    return in_role.name;
}

[[noreturn]] void ThrowInvalidColumnTag(std::int64_t in_tag)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::InvalidColumnTag, std::to_string(in_tag))));
}

AutoPtr<DSIOutputMetadataColumn> MakeColumn(IConnection& in_connection, const ColumnEntry& in_entry,
                                            DSIMetadataTableID in_tableID, const Flags& in_flags,
                                            const IDataEngine::CatalogFunctionHelper& in_helper)
{
    const std::uint16_t length = in_helper.GetColumnSize(in_entry.tag, in_tableID);
    const ColumnRole* const role = Internal::FindColumnRole(in_entry.tag);
    if (!role || !role->name)
        ThrowInvalidColumnTag(in_entry.tag);
    const bool isCharacter = SQL_WVARCHAR == role->sqlType || SQL_WCHAR == role->sqlType;
    AutoPtr<DSIColumnMetadata> columnMetadata(new DSIColumnMetadata(
        isCharacter ? in_helper.GetStringCollation(in_entry.tag, in_tableID) : SharedPtr<ICollation>()));
    const ovrin_wstring name = ovrin_wstring::CreateFromUTF8(ColumnName(*role, in_entry.tag, in_tableID, in_flags));
    columnMetadata->m_label = name;
    columnMetadata->m_name = name;
    columnMetadata->m_catalogName = ovrin_wstring::Empty();
    columnMetadata->m_schemaName = ovrin_wstring::Empty();
    columnMetadata->m_tableName = ovrin_wstring::Empty();
    columnMetadata->m_baseTableName = ovrin_wstring::Empty();
    columnMetadata->m_baseColumnName = ovrin_wstring::Empty();
    columnMetadata->m_nullable = role->isNullable ? SQL_NULLABLE : SQL_NO_NULLS;
    columnMetadata->m_searchable = 0;
    columnMetadata->m_updatable = 0;
    columnMetadata->m_autoUnique = false;
    columnMetadata->m_caseSensitive = false;
    columnMetadata->m_unnamed = false;
    AutoPtr<SqlTypeMetadata> metadata =
        in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(role->sqlType, role->isUnsigned);
    if (isCharacter)
        metadata->SetLength(length);
    return AutoPtr<DSIOutputMetadataColumn>(new DSIOutputMetadataColumn(std::move(metadata), std::move(columnMetadata),
                                                                        role->fetchTag, in_entry.derivedID));
}
} // namespace

void DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(
    IStatement* in_statement, DSIMetadataTableID in_tableID, bool in_isOLEDB, bool in_isODBC3,
    std::vector<DSIOutputMetadataColumn*>& out_columns,
    const IDataEngine::CatalogFunctionHelper& in_catalogFunctionHelper, const DSIMetadataSource* in_metadataSource)
{
    if (in_tableID < 0 || in_tableID > DSI_METADATA_TABLE_ID_LAST)
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::InvalidMetadataTableID,
                                                                    std::to_string(static_cast<int>(in_tableID)))));
    }
    const Layout& layout = in_isOLEDB ? TABLE_LAYOUTS[in_tableID].oledb : TABLE_LAYOUTS[in_tableID].odbc;
    IConnection* const connection = in_statement->GetParentConnection();
    const Flags flags{in_isOLEDB,
                      1 == connection->GetParentEnvironment()->GetProperty(DSI_ENV_DATA_ACCESS_API)->GetInt32Value(),
                      in_isODBC3};
    for (std::size_t i = 0; i < layout.count; ++i)
    {
        AutoPtr<DSIOutputMetadataColumn> column =
            MakeColumn(*connection, layout.columns[i], in_tableID, flags, in_catalogFunctionHelper);
        out_columns.push_back(column.Get());
        column.Detach();
    }
    if (!in_metadataSource)
        return;
    DSIOverriddenTypeMetadata typeMetadata;
    DSIOverriddenColumnMetadata columnMetadata;
    in_metadataSource->GetOverriddenColumnMetadata(typeMetadata, columnMetadata);
    if (typeMetadata.empty() && columnMetadata.empty())
        return;
    for (DSIOutputMetadataColumn* column : out_columns)
    {
        AutoPtr<SqlTypeMetadata> type = typeMetadata.Detach(column->GetTag());
        AutoPtr<DSIColumnMetadata> descriptive = columnMetadata.Detach(column->GetTag());
        column->ReplaceMetadata(type, descriptive);
    }
}
} // namespace DSI
} // namespace Ovrin
