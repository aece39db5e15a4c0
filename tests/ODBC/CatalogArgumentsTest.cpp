// The catalog functions' argument checks against the in-memory test driver's connection: the null-name matrix by
// SQL_ATTR_METADATA_ID (HY009), name lengths with and without patterns (HY090), the search pattern escape (22019),
// catalogs, schemas and bookmarks the driver does not offer (HYC00), the catalog standing for a null catalog name,
// and the table of catalog functions whole.
#include "ODBC/Catalog/CatalogFunctionInfo.h"
#include "ODBC/Catalog/CatalogFunctionUtilities.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIPropertyKeys.h"
#include "DSI/IEnvironment.h"
#include "ODBC/Catalog/CatalogPatternFilterMap.h"
#include "ODBC/CursorTestSupport.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "Support/AttributeData.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace CatalogArgumentsTestSupport
{
/// A connection of the test driver (catalogs "main" and "other") and a data-store statement of it.
class CatalogArgumentsTest : public CursorTestSupport::CursorFixture
{
protected:
    void SetUp() override
    {
        CursorTestSupport::CursorFixture::SetUp();
        m_dsiStatement = DSIConn().CreateStatement();
    }

    /// Argument values, nullopt for a null pointer.
    static std::vector<Variant> Values(const std::vector<std::optional<std::string>>& in_values)
    {
        std::vector<Variant> values;
        for (const std::optional<std::string>& value : in_values)
            values.emplace_back(value ? ovrin_wstring::CreateFromUTF8(*value) : ovrin_wstring());
        return values;
    }

    std::string Validate(CatalogFunctionId in_id, const std::vector<std::optional<std::string>>& in_values, bool in_md)
    {
        return ErrorOf(
            [&]
            {
                CatalogFunctionUtilities::ValidateParametersForCatalogFunction(Conn(), *m_dsiStatement, in_id,
                                                                               Values(in_values), in_md);
            });
    }

    std::string Optional(CatalogFunctionId in_id, const std::vector<std::optional<std::string>>& in_values, bool in_md,
                         std::uint64_t in_useBookmarks = SQL_UB_OFF)
    {
        return ErrorOf(
            [&]
            {
                CatalogFunctionUtilities::CheckOptionalFeaturesSupportedForCatalogFunction(
                    Conn(), *m_dsiStatement, in_id, Values(in_values), in_md, in_useBookmarks, SQL_CURSOR_FORWARD_ONLY);
            });
    }

    void SetMaximum(Ovrin::DSI::DSIConnPropertyKey in_key, unsigned short in_value)
    {
        DSIConn().SetProperty(in_key, AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(in_value)));
    }

    void SetEscape(const std::string& in_escape)
    {
        DSIConn().SetProperty(Ovrin::DSI::DSI_CONN_SEARCH_PATTERN_ESCAPE,
                              AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(
                                  ovrin_wstring::CreateFromUTF8(in_escape))));
    }

    void SetOdbcVersion(int in_version)
    {
        DSIConn().GetParentEnvironment()->SetProperty(
            Ovrin::DSI::DSI_ENV_ODBC_VERSION,
            AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(in_version)));
    }
};

const std::optional<std::string> NUL; // a null pointer
} // namespace CatalogArgumentsTestSupport

using namespace CatalogArgumentsTestSupport;

namespace
{
// Which null names fail with HY009, by function and SQL_ATTR_METADATA_ID; one line per case.
TEST_F(CatalogArgumentsTest, NullNamesByMetadataId)
{
    struct Case
    {
        CatalogFunctionId id;
        std::vector<std::optional<std::string>> values;
        const char* withoutMetadataId;
        const char* withMetadataId;
    };
    const Case cases[] = {
        // SQLTables: only with METADATA_ID; the catalog because the driver reports SQL_CATALOG_NAME "Y".
        {CATALOG_FUNCTION_TABLES, {NUL, "public", "t"}, "none", "HY009 InvalidNullCatalogName"},
        {CATALOG_FUNCTION_TABLES, {"main", NUL, "t"}, "none", "HY009 InvalidNullSchemaName"},
        {CATALOG_FUNCTION_TABLES, {"main", "public", NUL}, "none", "HY009 InvalidNullTableName"},
        {CATALOG_FUNCTION_TABLE_PRIVILEGES, {"main", "public", NUL}, "none", "HY009 InvalidNullTableName"},
        // SQLColumns: null table and column pass without METADATA_ID.
        {CATALOG_FUNCTION_COLUMNS, {"main", "public", NUL, NUL}, "none", "HY009 InvalidNullTableName"},
        {CATALOG_FUNCTION_COLUMNS, {"main", "public", "t", NUL}, "none", "HY009 InvalidNullColumnName"},
        // SQLColumnPrivileges: the table always, the column only with METADATA_ID.
        {CATALOG_FUNCTION_COLUMN_PRIVILEGES,
         {"main", "public", NUL, "c"},
         "HY009 InvalidNullTableName",
         "HY009 InvalidNullTableName"},
        {CATALOG_FUNCTION_COLUMN_PRIVILEGES, {"main", "public", "t", NUL}, "none", "HY009 InvalidNullColumnName"},
        // SQLForeignKeys: both tables null always fails; one of them only with METADATA_ID.
        {CATALOG_FUNCTION_FOREIGN_KEYS,
         {"main", "public", NUL, "main", "public", NUL},
         "HY009 InvalidNullTableName",
         "HY009 InvalidNullTableName"},
        {CATALOG_FUNCTION_FOREIGN_KEYS,
         {"main", "public", "t", "main", "public", NUL},
         "none",
         "HY009 InvalidNullTableName"},
        {CATALOG_FUNCTION_FOREIGN_KEYS,
         {"main", "public", NUL, "main", "public", "t"},
         "none",
         "HY009 InvalidNullTableName"},
        {CATALOG_FUNCTION_FOREIGN_KEYS,
         {"main", "public", "t", "main", NUL, "u"},
         "none",
         "HY009 InvalidNullSchemaName"},
        // SQLPrimaryKeys, SQLStatistics, SQLSpecialColumns: the table always.
        {CATALOG_FUNCTION_PRIMARY_KEYS,
         {"main", "public", NUL},
         "HY009 InvalidNullTableName",
         "HY009 InvalidNullTableName"},
        {CATALOG_FUNCTION_STATISTICS, {NUL, "public", "t"}, "none", "HY009 InvalidNullCatalogName"},
        {CATALOG_FUNCTION_SPECIAL_COLUMNS,
         {"1", "main", "public", NUL},
         "HY009 InvalidNullTableName",
         "HY009 InvalidNullTableName"},
        {CATALOG_FUNCTION_SPECIAL_COLUMNS, {NUL, "main", "public", "t"}, "none", "none"}, // the identifier type
        // SQLProcedures, SQLProcedureColumns.
        {CATALOG_FUNCTION_PROCEDURES, {"main", "public", NUL}, "none", "HY009 InvalidNullProcName"},
        {CATALOG_FUNCTION_PROCEDURE_COLUMNS, {"main", "public", "p", NUL}, "none", "HY009 InvalidNullColumnName"},
        // The SQLTables special forms and SQLGetTypeInfo check nothing.
        {CATALOG_FUNCTION_CATALOGS_ONLY, {NUL, NUL, NUL, NUL}, "none", "none"},
        {CATALOG_FUNCTION_SCHEMAS_ONLY, {NUL, NUL, NUL, NUL}, "none", "none"},
        {CATALOG_FUNCTION_TABLE_TYPES_ONLY, {NUL, NUL, NUL, NUL}, "none", "none"},
        {CATALOG_FUNCTION_TYPE_INFO, {}, "none", "none"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.withoutMetadataId, Validate(c.id, c.values, false)) << c.id << " " << &c - cases;
        EXPECT_EQ(c.withMetadataId, Validate(c.id, c.values, true)) << c.id << " " << &c - cases;
    }
}

// Name lengths: pattern lengths without METADATA_ID, plain lengths with it; 0 means no limit.
TEST_F(CatalogArgumentsTest, NameLengths)
{
    SetEscape("\\");
    SetMaximum(Ovrin::DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN, 3);
    // "ab%\_": pattern length 3 ("%" counts 0, the escaped "_" 1), plain length 5.
    EXPECT_EQ("none", Validate(CATALOG_FUNCTION_TABLES, {"main", "ab%\\_", "t"}, false));
    EXPECT_EQ("HY090 SchemaNameTooLong", Validate(CATALOG_FUNCTION_TABLES, {"main", "ab%\\_", "t"}, true));
    // SQLPrimaryKeys takes no patterns.
    EXPECT_EQ("HY090 SchemaNameTooLong", Validate(CATALOG_FUNCTION_PRIMARY_KEYS, {"main", "ab%\\_", "t"}, false));

    const std::string longName(300, 'x');
    SetMaximum(Ovrin::DSI::DSI_CONN_MAX_TABLE_NAME_LEN, 0);
    EXPECT_EQ("none", Validate(CATALOG_FUNCTION_PRIMARY_KEYS, {"main", "pub", longName}, false));
    SetMaximum(Ovrin::DSI::DSI_CONN_MAX_TABLE_NAME_LEN, 10);
    EXPECT_EQ("HY090 TableNameTooLong", Validate(CATALOG_FUNCTION_PRIMARY_KEYS, {"main", "pub", longName}, false));
    SetMaximum(Ovrin::DSI::DSI_CONN_MAX_CATALOG_NAME_LEN, 4);
    EXPECT_EQ("HY090 CatalogNameTooLong", Validate(CATALOG_FUNCTION_STATISTICS, {"other", "pub", "t"}, false));
    SetMaximum(Ovrin::DSI::DSI_CONN_MAX_COLUMN_NAME_LEN, 2);
    EXPECT_EQ("HY090 ColumnNameTooLong", Validate(CATALOG_FUNCTION_COLUMNS, {"main", "pub", "t", "abc"}, true));
    EXPECT_EQ("none", Validate(CATALOG_FUNCTION_COLUMNS, {"main", "pub", "t", "ab%%%"}, false));
    SetMaximum(Ovrin::DSI::DSI_CONN_MAX_PROCEDURE_NAME_LEN, 2);
    EXPECT_EQ("HY090 ProcNameTooLong", Validate(CATALOG_FUNCTION_PROCEDURES, {"main", "pub", "abc"}, false));
}

// The pattern length, one line per case (escape "\").
TEST_F(CatalogArgumentsTest, PatternLength)
{
    struct Case
    {
        const char* pattern;
        std::int64_t length;
    };
    const Case cases[] = {
        {"", 0},      // empty
        {"abc", 3},   // plain
        {"a%", 1},    // an unescaped percent counts nothing
        {"a_", 2},    // an unescaped underscore counts one
        {"a\\%", 2},  // an escaped percent counts one for the pair
        {"a\\\\", 2}, // an escaped escape
        {"a\\x", 3},  // the escape before anything else counts itself
        {"ab\\", 3},  // the escape at the end counts itself
        {"%%%", 0},   // nothing but percents
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.length, CatalogFunctionUtilities::GetActualLength(ovrin_wstring::CreateFromUTF8(c.pattern),
                                                                      ovrin_wstring("\\")))
            << c.pattern;
    }
}

// An escape that is not one character fails a pattern length with 22019; without a pattern it is not consulted.
TEST_F(CatalogArgumentsTest, EscapeNotOneCharacter)
{
    const char* escapes[] = {"", "ab"};
    for (const char* escape : escapes)
    {
        SetEscape(escape);
        EXPECT_EQ("22019 InvalidArgumentValue", Validate(CATALOG_FUNCTION_TABLES, {"main", "pub", "t"}, false))
            << escape;
        EXPECT_EQ("none", Validate(CATALOG_FUNCTION_TABLES, {"main", "pub", "t"}, true)) << escape;
        EXPECT_EQ("none", Validate(CATALOG_FUNCTION_PRIMARY_KEYS, {"main", "pub", "t"}, false)) << escape;
    }
}

// A driver without catalogs: "%" passes as the SQLTables catalog pattern in ODBC 3 behaviour only; any other
// catalog fails with HYC00. Without schemas likewise for schemas where they are patterns.
TEST_F(CatalogArgumentsTest, CatalogsAndSchemasNotOffered)
{
    Reconnect({{"CatalogSupport", "0"}, {"SchemaSupport", "0"}});
    m_dsiStatement = DSIConn().CreateStatement();
    EXPECT_EQ("none", Optional(CATALOG_FUNCTION_TABLES, {"%", "", "t"}, false));
    EXPECT_EQ("none", Optional(CATALOG_FUNCTION_TABLES, {NUL, NUL, "t"}, false));
    EXPECT_EQ("HYC00 CatalogNameNotSupported", Optional(CATALOG_FUNCTION_TABLES, {"main", NUL, "t"}, false));
    EXPECT_EQ("HYC00 CatalogNameNotSupported", Optional(CATALOG_FUNCTION_TABLES, {"%", NUL, "t"}, true));
    EXPECT_EQ("HYC00 CatalogNameNotSupported", Optional(CATALOG_FUNCTION_COLUMNS, {"%", NUL, "t", "c"}, false));
    EXPECT_EQ("none", Optional(CATALOG_FUNCTION_COLUMNS, {NUL, "%", "t", "c"}, false));
    EXPECT_EQ("HYC00 SchemaNotSupported", Optional(CATALOG_FUNCTION_COLUMNS, {NUL, "%", "t", "c"}, true));
    EXPECT_EQ("HYC00 SchemaNotSupported", Optional(CATALOG_FUNCTION_PRIMARY_KEYS, {NUL, "%", "t"}, false));
    EXPECT_EQ("HYC00 SchemaNotSupported",
              Optional(CATALOG_FUNCTION_FOREIGN_KEYS, {NUL, NUL, "t", NUL, "public", "u"}, false));
    EXPECT_EQ("HYC00 CatalogNameNotSupported",
              Optional(CATALOG_FUNCTION_SPECIAL_COLUMNS, {"1", "main", NUL, "t"}, false));
    EXPECT_EQ("none", Optional(CATALOG_FUNCTION_CATALOGS_ONLY, {"main", "public", "t", "x"}, false));
    SetOdbcVersion(SQL_OV_ODBC2);
    EXPECT_EQ("HYC00 CatalogNameNotSupported", Optional(CATALOG_FUNCTION_TABLES, {"%", NUL, "t"}, false));
    SetOdbcVersion(SQL_OV_ODBC3);
}

// Variable bookmarks with a forward-only cursor fail every catalog function, SQLGetTypeInfo included; SQL_UB_ON
// passes.
TEST_F(CatalogArgumentsTest, VariableBookmarksRefused)
{
    for (int id = 0; id < CATALOG_FUNCTION_COUNT; ++id)
    {
        const std::vector<std::optional<std::string>> values(6, std::optional<std::string>("x"));
        EXPECT_EQ("HYC00 BookmarkNotSupportedForCursorType",
                  Optional(static_cast<CatalogFunctionId>(id), values, false, SQL_UB_VARIABLE))
            << id;
        EXPECT_EQ("none", Optional(static_cast<CatalogFunctionId>(id), values, false, SQL_UB_ON)) << id;
    }
}

// The catalog for a null catalog name (the driver semantics' filter: the current catalog, or the test driver's
// switch), escaped when asked: the escape doubled, then "%" and "_" escaped.
TEST_F(CatalogArgumentsTest, FilterForNullCatalog)
{
    SetEscape("\\");
    EXPECT_EQ("main", CatalogFunctionUtilities::GetFilterForNullCatalog(Ovrin::DSI::DSI_METADATA_TABLES, Conn(),
                                                                        *m_dsiStatement, true)
                          .GetAsUTF8());
    Reconnect({{"NullCatalogFilter", "a_b%"}});
    m_dsiStatement = DSIConn().CreateStatement();
    SetEscape("\\");
    EXPECT_EQ("a\\_b\\%", CatalogFunctionUtilities::GetFilterForNullCatalog(Ovrin::DSI::DSI_METADATA_TABLES, Conn(),
                                                                            *m_dsiStatement, true)
                              .GetAsUTF8());
    EXPECT_EQ("a_b%", CatalogFunctionUtilities::GetFilterForNullCatalog(Ovrin::DSI::DSI_METADATA_SCHEMA_ONLY, Conn(),
                                                                        *m_dsiStatement, false)
                          .GetAsUTF8());
    Reconnect({{"NullCatalogFilter", "x\\_"}});
    m_dsiStatement = DSIConn().CreateStatement();
    SetEscape("\\");
    EXPECT_EQ("x\\\\\\_", CatalogFunctionUtilities::GetFilterForNullCatalog(Ovrin::DSI::DSI_METADATA_TABLES, Conn(),
                                                                            *m_dsiStatement, true)
                              .GetAsUTF8());
}

// The fourteen catalog functions whole: name, metadata table and pattern-value arguments.
TEST_F(CatalogArgumentsTest, CatalogFunctionTableWhole)
{
    struct Row
    {
        const char* name;
        std::vector<Ovrin::DSI::DSIOutputMetadataColumnTag> patterns;
    };
    using namespace Ovrin::DSI;
    const Row rows[] = {
        {"SQLTables", {DSI_TAG_SCHEMA, DSI_TAG_TABLE_NAME}},
        {"SQLTables (catalogs)", {}},
        {"SQLTables (schemas)", {DSI_TAG_SCHEMA}},
        {"SQLTables (table types)", {}},
        {"SQLTablePrivileges", {DSI_TAG_SCHEMA, DSI_TAG_TABLE_NAME}},
        {"SQLColumns", {DSI_TAG_SCHEMA, DSI_TAG_TABLE_NAME, DSI_TAG_COLUMN_NAME}},
        {"SQLColumnPrivileges", {DSI_TAG_COLUMN_NAME}},
        {"SQLForeignKeys", {}},
        {"SQLPrimaryKeys", {}},
        {"SQLSpecialColumns", {}},
        {"SQLStatistics", {}},
        {"SQLProcedures", {DSI_TAG_SCHEMA, DSI_TAG_PROCEDURE_NAME}},
        {"SQLProcedureColumns", {DSI_TAG_SCHEMA, DSI_TAG_PROCEDURE_NAME, DSI_TAG_COLUMN_NAME}},
        {"SQLGetTypeInfo", {}},
    };
    const DSIOutputMetadataColumnTag tags[] = {DSI_TAG_CATALOG, DSI_TAG_SCHEMA, DSI_TAG_TABLE_NAME,
                                               DSI_TAG_PROCEDURE_NAME, DSI_TAG_COLUMN_NAME};
    static_assert(14 == CATALOG_FUNCTION_COUNT);
    for (int id = 0; id < CATALOG_FUNCTION_COUNT; ++id)
    {
        const CatalogFunctionId function = static_cast<CatalogFunctionId>(id);
        EXPECT_STREQ(rows[id].name, CatalogFunctionInfo::GetInstance().GetString(function));
        EXPECT_EQ(id, CatalogFunctionInfo::GetInstance().GetDSIMetadataTableIdForCatalogFunctionId(function));
        for (DSIOutputMetadataColumnTag tag : tags)
        {
            const bool expected =
                std::find(rows[id].patterns.begin(), rows[id].patterns.end(), tag) != rows[id].patterns.end();
            EXPECT_EQ(expected, CatalogPatternFilterMap::GetInstance().SupportsSearchPattern(function, tag))
                << id << " " << tag;
        }
    }
    EXPECT_EQ("HY000 MetadataTableIDNotFoundForCatalogFunctionId",
              ErrorOf(
                  [] {
                      CatalogFunctionInfo::GetInstance().GetDSIMetadataTableIdForCatalogFunctionId(
                          static_cast<CatalogFunctionId>(14));
                  }));
}
} // namespace
