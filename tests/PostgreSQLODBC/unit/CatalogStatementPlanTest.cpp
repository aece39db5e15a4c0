// Statement names and parameters of the catalog functions, against the markers the query builder writes.
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogStatementPlan.h"

#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQueryBuilder.h"
#include "PostgreSQLODBC/unit/CatalogQueryTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Ovrin;
using namespace CatalogQueryTest;
using PostgreSQLODBC::CatalogQueryBuilder;
using PostgreSQLODBC::CatalogQuerySettings;
using PostgreSQLODBC::CatalogStatementPlan;

namespace
{
// The numbers of the $n markers in a text.
std::set<int> PlanMarkers(const std::string& in_text)
{
    // A set, because a text may use the same marker more than once; only which numbers occur
    // matters to the comparison with the parameters.
    std::set<int> out;
    for (std::size_t at = in_text.find('$'); std::string::npos != at; at = in_text.find('$', at + 1))
    {
        std::size_t end = at + 1;
        // Takes all digits, so $12 is read as 12 and not as 1. The cast is needed because
        // std::isdigit is undefined for a negative char, which a byte outside ASCII can be.
        while (end < in_text.size() && std::isdigit(static_cast<unsigned char>(in_text[end])))
        {
            ++end;
        }
        // A dollar sign without a digit after it is no marker. Without this test std::stoi would
        // get an empty string and throw. For "$12::varchar" at is 0 and end is 3, so the two
        // characters from index 1 are converted.
        if (end > at + 1)
        {
            out.insert(std::stoi(in_text.substr(at + 1, end - at - 1)));
        }
    }
    return out;
}

// The brackets keep empty values and the borders between values visible: {"TABLE", ""} becomes
// "<TABLE><>", while an empty list becomes an empty string.
std::string PlanJoin(const std::vector<std::string>& in_values)
{
    std::string out;
    for (const std::string& v : in_values)
    {
        out += "<" + v + ">";
    }
    return out;
}

// The argument count decides how many patterns the sweep below generates for the function, so it
// has to match the positions the builder and the plan read.
struct PlanFunction
{
    DSI::DSIMetadataTableID id;
    std::size_t arguments;
};

// Every function with a statement whose text the builder writes, with its number of arguments.
const PlanFunction PLAN_FUNCTIONS[] = {
    {DSI::DSI_METADATA_TABLES, 4},
    {DSI::DSI_METADATA_CATALOGS_ONLY, 4},
    {DSI::DSI_METADATA_SCHEMA_ONLY, 4},
    {DSI::DSI_METADATA_TABLE_TYPE_ONLY, 4},
    {DSI::DSI_METADATA_TABLE_PRIVILEGES, 3},
    {DSI::DSI_METADATA_PRIMARY_KEYS, 3},
    {DSI::DSI_METADATA_FOREIGN_KEYS, 6},
    {DSI::DSI_METADATA_SPECIAL_COLUMNS, 6},
    {DSI::DSI_METADATA_PROCEDURES, 3},
    {DSI::DSI_METADATA_COLUMNS, 4},
    {DSI::DSI_METADATA_PROCEDURE_COLUMNS, 4},
};

// Each argument NULL, empty, a name, or "%" (which the tables variants treat apart).
const Arg PLAN_VALUES[] = {NUL, std::string(), std::string("v"), std::string("%")};

// Forwards to the shared Datashare, so the sweep and the named datashare requests further down run
// with the same settings.
void PlanSettingsDatashare(CatalogQuerySettings& s)
{
    Datashare(s);
}
} // namespace

// For every function, every pattern of NULL, empty and given arguments, inside and outside external schemas and with
// and without datashare: the markers of the text are $1 to $n for exactly the n parameters sent, and one statement
// name never stands for two texts (a name is prepared once per connection and then only executed).
TEST(CatalogStatementPlan, MarkersMatchParametersAndANameHasOneText)
{
    // The casts give both entries the type Change; the braced list could not be deduced from a
    // bare nullptr next to a function name.
    for (const Change change : {static_cast<Change>(nullptr), static_cast<Change>(PlanSettingsDatashare)})
    {
        const CatalogQuerySettings settings = Settings(change);
        // Starts empty for each settings value, because a name has to be unique only among the
        // statements of one connection, whose settings do not change here. It spans all functions,
        // so two functions that share a name but not a text are caught too.
        std::map<std::string, std::string> textOfName;
        for (const PlanFunction& f : PLAN_FUNCTIONS)
        {
            // Grows to 4 to the power of the argument count, one pattern for each combination of
            // the four values: 64 for three arguments, 256 for four and 4096 for six.
            std::size_t patterns = 1;
            for (std::size_t i = 0; i < f.arguments; ++i)
            {
                patterns *= std::size(PLAN_VALUES);
            }
            for (std::size_t p = 0; p < patterns; ++p)
            {
                std::vector<Arg> args;
                // Reads p as a number in base 4 whose lowest digit selects the first argument.
                // With four arguments, p = 6 gives the digits 2, 1, 0, 0 and so the arguments "v",
                // "", NULL, NULL.
                for (std::size_t i = 0, rest = p; i < f.arguments; ++i, rest /= std::size(PLAN_VALUES))
                {
                    args.push_back(PLAN_VALUES[rest % std::size(PLAN_VALUES)]);
                }
                // The foreign-key call without both table names never reaches the driver.
                if (DSI::DSI_METADATA_FOREIGN_KEYS == f.id && !args[2] && !args[5])
                {
                    // The condition tests for NULL only, so an empty table name still runs. With
                    // positions 2 and 5 NULL, the other four are free, which leaves out 256 of the
                    // 4096 patterns.
                    continue;
                }
                for (const int flags : {0, 1, 3}) // local schema; external; external with a local first table
                {
                    // Bit 1 means external and bit 2 a local first table. The value 2 alone is not
                    // in the list, because a local table is only ever found together with an
                    // external schema.
                    const bool external = 0 != (flags & 1);
                    const bool local = 0 != (flags & 2);
                    // The builder and the plan get the same filters, flags and settings. They work
                    // out the markers and the parameters separately, and their agreement is what
                    // this test checks.
                    const auto filters = Filters(args);
                    std::string text;
                    ASSERT_TRUE(
                        CatalogQueryBuilder::BuildCatalogQuery(f.id, filters, external, local, false, settings, text));
                    const CatalogStatementPlan plan =
                        CatalogStatementPlan::Make(f.id, filters, external, local, false, settings);
                    // Holds 1 to n for n parameters and stays empty for none. Comparing whole sets
                    // finds a marker without a parameter, a parameter without a marker and a gap
                    // in the numbering.
                    std::set<int> expected;
                    for (int n = 1; n <= static_cast<int>(plan.parameters.size()); ++n)
                    {
                        expected.insert(n);
                    }
                    // Quotes the given arguments, so that an empty string appears as '' and cannot
                    // be mistaken for NULL in the failure message.
                    std::string shown;
                    for (const Arg& a : args)
                    {
                        shown += a ? "'" + *a + "' " : "NULL ";
                    }
                    SCOPED_TRACE("function " + std::to_string(f.id) + " arguments " + shown +
                                 (external ? "external" : "local") + (local ? " local table" : "") + " name " +
                                 plan.name);
                    EXPECT_EQ(expected, PlanMarkers(text)) << PlanJoin(plan.parameters);
                    // emplace keeps the first text stored under a name and returns its entry, so
                    // every later use of the name is compared with that first text. This covers
                    // different arguments as well as the three flag values: where the text changes
                    // with a flag, the name has to change too.
                    const auto [it, inserted] = textOfName.emplace(plan.name, text);
                    EXPECT_TRUE(inserted || it->second == text) << "one name, two texts";
                }
            }
        }
    }
}

// Names and parameters of the requests that the dispatch describes, one line each.
TEST(CatalogStatementPlan, NamesAndParametersOfKnownRequests)
{
    struct PlanCase
    {
        const char* what;
        DSI::DSIMetadataTableID id;
        // Given in the positions of the ODBC function, including those the statement leaves out,
        // such as the catalog of the primary keys.
        std::vector<Arg> args;
        bool external;
        bool local;
        Change change;
        const char* name;
        // The values in marker order. They can be fewer than the parts listed in the name, as with
        // the foreign keys for both tables.
        std::vector<std::string> parameters;
    };
    const auto T = DSI::DSI_METADATA_TABLES;
    const auto C = DSI::DSI_METADATA_COLUMNS;
    const auto FK = DSI::DSI_METADATA_FOREIGN_KEYS;
    // The name records which parts shape the text, the parameters only what is sent. With both
    // foreign-key tables given, PKSchema is in the name while "s" is not a parameter; with the
    // referenced table alone it is sent. Table types add their number, since each item needs a
    // marker: 'TABLE', 'VIEW' ends in TableType2, and "%" adds nothing. A catalog appears only
    // where the chosen source filters by it, as with datashare.
    const PlanCase cases[] = {
        {"primary keys with schema and table",
         DSI::DSI_METADATA_PRIMARY_KEYS,
         {NUL, "s", "t"},
         false,
         false,
         nullptr,
         "PGODBCStmt-PrimaryKeysSchemaTable",
         {"s", "t"}},
        {"tables, nothing given, external",
         T,
         {NUL, NUL, NUL, NUL},
         true,
         false,
         nullptr,
         "PGODBCStmt-TablesUseNewSchemaView",
         {}},
        {"tables, schema % external",
         T,
         {NUL, "%", NUL, NUL},
         true,
         false,
         nullptr,
         "PGODBCStmt-TablesUseNewSchemaViewSchema",
         {"%"}},
        {"tables, named external schema: a name of its own",
         T,
         {NUL, "ext", NUL, NUL},
         true,
         false,
         nullptr,
         "PGODBCStmt-TablesUseExternalTablesViewSchema",
         {"ext"}},
        {"tables, a schema that is not external",
         T,
         {"c", "sales", NUL, NUL},
         false,
         false,
         nullptr,
         "PGODBCStmt-TablesSchema",
         {"sales"}},
        {"tables, two quoted types",
         T,
         {NUL, NUL, "t", "'TABLE', 'VIEW'"},
         false,
         false,
         nullptr,
         "PGODBCStmt-TablesTableTableType2",
         {"t", "TABLE", "VIEW"}},
        {"tables, empty type list", T, {NUL, NUL, NUL, ""}, false, false, nullptr, "PGODBCStmt-TablesTableType1", {""}},
        {"tables, types %", T, {NUL, NUL, NUL, "%"}, false, false, nullptr, "PGODBCStmt-Tables", {}},
        {"tables, trailing comma",
         T,
         {NUL, NUL, NUL, "TABLE,"},
         false,
         false,
         nullptr,
         "PGODBCStmt-TablesTableType2",
         {"TABLE", ""}},
        {"tables, datashare sends the catalog",
         T,
         {"db", "s", NUL, NUL},
         true,
         false,
         Datashare,
         "PGODBCStmt-TablesDatashareEnabledCatalogSchema",
         {"db", "s"}},
        {"columns, local external table",
         C,
         {"c", "ext", "t", NUL},
         true,
         true,
         nullptr,
         "PGODBCStmt-ColumnsSvvAllColumnsCatalogSchemaTable",
         {"c", "ext", "t"}},
        {"columns, plain external table",
         C,
         {"c", "ext", "t", "k"},
         true,
         false,
         nullptr,
         "PGODBCStmt-ColumnsSvvExternalColumnsSchemaTableColumn",
         {"ext", "t", "k"}},
        {"columns, schema absent with external views",
         C,
         {NUL, NUL, "t", NUL},
         true,
         false,
         nullptr,
         "PGODBCStmt-ColumnsSvvColumnsTable",
         {"t"}},
        {"columns, local schema",
         C,
         {"c", "s", NUL, "k"},
         false,
         false,
         nullptr,
         "PGODBCStmt-ColumnsSchemaColumn",
         {"s", "k"}},
        {"columns, datashare",
         C,
         {"c", "s", "t", "k"},
         true,
         false,
         Datashare,
         "PGODBCStmt-ColumnsDatashareEnabledCatalogSchemaTableColumn",
         {"c", "s", "t", "k"}},
        {"foreign keys, both tables and the referenced schema",
         FK,
         {NUL, "s", "p", NUL, NUL, "f"},
         false,
         false,
         nullptr,
         "PGODBCStmt-ForeignKeysPKSchemaPKTableFKTable",
         {"p", "f"}},
        {"foreign keys, both tables and both schemas",
         FK,
         {"c", "s", "p", "c", "fs", "f"},
         false,
         false,
         nullptr,
         "PGODBCStmt-ForeignKeysPKSchemaPKTableFKSchemaFKTable",
         {"p", "fs", "f"}},
        {"foreign keys, the referenced table only",
         FK,
         {NUL, "s", "p", NUL, "fs", NUL},
         false,
         false,
         nullptr,
         "PGODBCStmt-ForeignKeysPKSchemaPKTable",
         {"s", "p"}},
        {"foreign keys, the referencing table only",
         FK,
         {NUL, "s", NUL, NUL, "fs", "f"},
         false,
         false,
         nullptr,
         "PGODBCStmt-ForeignKeysFKSchemaFKTable",
         {"fs", "f"}},
        // An empty name is a given name on both sides: the builder writes three markers here.
        {"foreign keys, empty referenced table",
         FK,
         {NUL, NUL, "", NUL, "fs", "f"},
         false,
         false,
         nullptr,
         "PGODBCStmt-ForeignKeysPKTableFKSchemaFKTable",
         {"", "fs", "f"}},
        {"foreign keys, empty referenced schema with both tables",
         FK,
         {NUL, "", "p", NUL, NUL, "f"},
         false,
         false,
         nullptr,
         "PGODBCStmt-ForeignKeysPKSchemaPKTableFKTable",
         {"p", "f"}},
        {"special columns",
         DSI::DSI_METADATA_SPECIAL_COLUMNS,
         {"1", "c", "s", "t", "0", "1"},
         false,
         false,
         nullptr,
         "PGODBCStmt-SpecialColumnsSchemaTable",
         {"s", "t"}},
        {"procedures, name only",
         DSI::DSI_METADATA_PROCEDURES,
         {"c", NUL, "f%"},
         false,
         false,
         nullptr,
         "PGODBCStmt-ProceduresTable",
         {"f%"}},
        {"procedure columns",
         DSI::DSI_METADATA_PROCEDURE_COLUMNS,
         {NUL, "s", NUL, "a%"},
         false,
         false,
         nullptr,
         "PGODBCStmt-ProcedureColumnsSchemaColumn",
         {"s", "a%"}},
        {"table privileges",
         DSI::DSI_METADATA_TABLE_PRIVILEGES,
         {"c", "s", "t"},
         false,
         false,
         nullptr,
         "PGODBCStmt-TablePrivelegesSchemaTable",
         {"s", "t"}},
        {"schemas",
         DSI::DSI_METADATA_SCHEMA_ONLY,
         {"c", "s", "t", "x"},
         false,
         false,
         nullptr,
         "PGODBCStmt-SchemaOnly",
         {}},
        {"statistics: no statement", DSI::DSI_METADATA_STATISTICS, {NUL, "s", "t"}, false, false, nullptr, "", {}},
    };
    for (const PlanCase& c : cases)
    {
        // Only the plan is made here, without the query text, so a function that has no statement
        // can be listed too; it is expected to give an empty name and no parameters.
        const CatalogStatementPlan plan =
            CatalogStatementPlan::Make(c.id, Filters(c.args), c.external, c.local, false, Settings(c.change));
        EXPECT_EQ(c.name, plan.name) << c.what;
        // Compared in joined form, which tells no parameter ("") from one empty parameter ("<>")
        // and prints both sides on one line.
        EXPECT_EQ(PlanJoin(c.parameters), PlanJoin(plan.parameters)) << c.what;
    }
}

// Trimming and the table-type items.
TEST(CatalogStatementPlan, TrimAndTableTypeItems)
{
    const std::pair<const char*, const char*> trims[] = {
        {" \t\n\v\f\rTABLE \r\n", "TABLE"}, // every blank character, both ends
        {"  ", ""},                         // blanks only
        {"A B", "A B"},                     // inner blanks stay
    };
    for (const auto& [in, out] : trims)
    {
        // Trim changes its argument in place, so the literal is copied into a string first and the
        // literal itself remains for the message.
        std::string text = in;
        CatalogStatementPlan::Trim(text);
        EXPECT_EQ(out, text) << in;
    }
    // Blanks go first, then a pair of quotes, then the blanks inside them. After the comma, the
    // second item of the first case is " 'VIEW'", whose quotes are at its ends only once the blank
    // is gone. "' SYSTEM TABLE '" needs the second trimming to lose its inner outer blanks, yet
    // keeps the one between the words.
    const std::pair<const char*, std::vector<std::string>> splits[] = {
        {"'TABLE', 'VIEW'", {"TABLE", "VIEW"}}, // quoted items with a blank after the comma
        {"", {""}},                             // one empty item
        {"TABLE,", {"TABLE", ""}},              // a trailing comma gives an empty item
        {",VIEW", {"", "VIEW"}},                // a leading one too
        {"'", {""}},                            // a lone quote leaves an empty item
        {"' SYSTEM TABLE '", {"SYSTEM TABLE"}}, // trimmed again inside the quotes
        {"'TABLE", {"'TABLE"}},                 // one quote only: kept
    };
    for (const auto& [in, out] : splits)
    {
        // The joined form makes the empty items count: "TABLE," has to give "<TABLE><>" and not
        // just "<TABLE>".
        EXPECT_EQ(PlanJoin(out), PlanJoin(CatalogStatementPlan::SplitTableTypes(in))) << in;
    }
}

// Only present filters in the range and not skipped are sent, densely, and name their part.
TEST(CatalogStatementPlan, CreateFiltersToSendTakesPresentFiltersInOrder)
{
    // The names are matched to the filters by index, so "C" belongs to the third filter even
    // though the second one is NULL.
    const std::vector<const char*> names = {"A", "B", "C", "D"};
    // Begins with a text of its own to show that the parts are appended to the name and do not
    // replace it.
    std::string name = "N";
    // Each filter takes a different path: "a" is sent, the NULL at index 1 is passed over, the
    // empty string at index 2 counts as present, and "d" is given but skipped through the set {3}.
    // The range 0 to 5 reaches beyond the four filters, so the end of the list has to stop the
    // walk as well.
    const auto sent = CatalogStatementPlan::CreateFiltersToSend(Filters({"a", NUL, "", "d"}), 0, 5, {3}, names, name);
    // The empty string follows "a" directly, so it becomes the second parameter although it was
    // the third filter.
    EXPECT_EQ("<a><>", PlanJoin(sent));
    // The starting "N" is followed by "A" and "C", the names of exactly the two filters that were
    // sent, so name and parameters stay in step.
    EXPECT_EQ("NAC", name);
}
