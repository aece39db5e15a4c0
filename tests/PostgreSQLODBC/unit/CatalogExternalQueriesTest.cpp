// The external-tables query for each pattern of given arguments, and what its first row makes of a request.
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogExternalQueries.h"

#include "PostgreSQLODBC/unit/CatalogQueryTestSupport.h"

#include <gtest/gtest.h>

using namespace Ovrin;
using namespace CatalogQueryTest;
using PostgreSQLODBC::CatalogExternalQueries;
using PostgreSQLODBC::CatalogStatementPlan;
using PostgreSQLODBC::ExternalFindings;
using PostgreSQLODBC::SvvExternalTablesInfo;
using Support::ovrin_wstring;

namespace
{
// The part of the query that no argument changes. Each case states only the condition that follows
// WHERE, and the test joins the two before comparing, so a changed column list fails every case of
// the text test at once.
const std::string EXTERNAL_HEAD =
    "SELECT zelvane_database_name, schemaname, tablename, location, input_format FROM svv_external_tables WHERE ";
} // namespace

// Each given argument adds its condition and its marker in catalog, schema, table order; a NULL catalog means the
// current database; an empty string is given. The name records the given arguments and the parameters follow them.
TEST(CatalogExternalQueries, ExternalTablesText)
{
    struct Case
    {
        const char* pins;
        // The positions are catalog, schema, table and table types. The list may end early, as in
        // the SQLColumns case with two entries, and an entry that is not there then counts as not
        // given.
        std::vector<Arg> filters;
        // Markers are numbered by the arguments given, not by their position: with a catalog, no
        // schema and a table, the table gets $2 and not $3.
        std::string condition;
        std::string name;
        std::vector<std::string> parameters;
    };
    const std::vector<Case> cases = {
        {"nothing given: the current database",
         {NUL, NUL, NUL, NUL},
         "zelvane_database_name = current_database()",
         "PGODBCStmt-ExternalTables",
         {}},
        {"a schema only",
         {NUL, "sales", NUL, NUL},
         "zelvane_database_name = current_database() AND schemaname LIKE $1::varchar",
         "PGODBCStmt-ExternalTablesSchema",
         {"sales"}},
        {"schema and table",
         {NUL, "s%", "t_", NUL},
         "zelvane_database_name = current_database() AND schemaname LIKE $1::varchar AND tablename LIKE $2::varchar",
         "PGODBCStmt-ExternalTablesSchemaTable",
         {"s%", "t_"}},
        {"all three, the table types not read",
         {"db", "s", "t", "TABLE"},
         "zelvane_database_name LIKE $1::varchar AND schemaname LIKE $2::varchar AND tablename LIKE $3::varchar",
         "PGODBCStmt-ExternalTablesCatalogSchemaTable",
         {"db", "s", "t"}},
        {"a catalog and a table",
         {"db", NUL, "t", NUL},
         "zelvane_database_name LIKE $1::varchar AND tablename LIKE $2::varchar",
         "PGODBCStmt-ExternalTablesCatalogTable",
         {"db", "t"}},
        {"empty strings are given",
         {"", "", "", NUL},
         "zelvane_database_name LIKE $1::varchar AND schemaname LIKE $2::varchar AND tablename LIKE $3::varchar",
         "PGODBCStmt-ExternalTablesCatalogSchemaTable",
         {"", "", ""}},
        {"SQLColumns' two arguments only",
         {NUL, "s"},
         "zelvane_database_name = current_database() AND schemaname "
         "LIKE $1::varchar",
         "PGODBCStmt-ExternalTablesSchema",
         {"s"}},
    };
    for (const Case& c : cases)
    {
        // A new plan for each case, so that no name or parameter of the case before can satisfy a
        // check.
        CatalogStatementPlan plan;
        // This one call returns the text and also fills the plan, so it has to come before the two
        // checks of the plan below.
        EXPECT_EQ(EXTERNAL_HEAD + c.condition, CatalogExternalQueries::ExternalTables(Filters(c.filters), plan))
            << c.pins;
        EXPECT_EQ(c.name, plan.name) << c.pins;
        // The vectors are compared by count and order, because the parameter at index 0 belongs to
        // $1, the next to $2 and so on.
        EXPECT_EQ(c.parameters, plan.parameters) << c.pins;
    }
}

// The schema counts as external with or without tables; only the first table's location and format are read.
TEST(CatalogExternalQueries, FindingsFromTheFirstTable)
{
    // Builds a row with only the two fields these cases vary. A null pointer skips the conversion
    // and leaves a default-constructed string, which stands for a NULL column.
    const auto row = [](const char* in_location, const char* in_format)
    {
        SvvExternalTablesInfo info;
        info.location = in_location ? ovrin_wstring::CreateFromUTF8(in_location) : ovrin_wstring();
        info.inputFormat = in_format ? ovrin_wstring::CreateFromUTF8(in_format) : ovrin_wstring();
        return info;
    };
    struct Case
    {
        const char* pins;
        std::vector<SvvExternalTablesInfo> tables;
        // The two flags are independent of each other: the location decides local, the format
        // decides native, and the case "both" sets them together.
        bool local;
        bool native;
    };
    // The location needs only to begin with the prefix, so "local:" with nothing after it counts,
    // while the format has to match as a whole. In the last case the second row would set both
    // flags, so a loop over all rows, or a read of the last one, would fail there.
    const std::vector<Case> cases = {
        {"no table", {}, false, false},
        {"local location", {row("local:/x", "TextInputFormat")}, true, false},
        {"the prefix is case-sensitive", {row("LOCAL:/x", "TextInputFormat")}, false, false},
        {"native format in any case", {row("store://x", "zelvaneformat")}, false, true},
        {"a longer format name is another", {row("store://x", "ZelvaneFormatX")}, false, false},
        {"both", {row("local:", "ZELVANEFORMAT")}, true, true},
        {"NULL location and format", {row(nullptr, nullptr)}, false, false},
        {"only the first row counts", {row("store://x", "Text"), row("local:/y", "ZelvaneFormat")}, false, false},
    };
    for (const Case& c : cases)
    {
        const ExternalFindings found = CatalogExternalQueries::FromExternalTables(c.tables);
        // No column of the table holds this flag, since it is expected in every case, even for the
        // empty list.
        EXPECT_TRUE(found.isExternalSchema) << c.pins;
        EXPECT_EQ(c.local, found.isLocalExternalTable) << c.pins;
        EXPECT_EQ(c.native, found.isNativeFormatExternalTable) << c.pins;
    }
}
