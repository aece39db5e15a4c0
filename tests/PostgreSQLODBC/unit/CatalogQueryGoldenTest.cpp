// The catalog query builder's texts against golden files written by hand from the texts' definitions.
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQueryBuilder.h"

#include "PostgreSQLODBC/support/GoldenText.h"
#include "PostgreSQLODBC/unit/CatalogQueryTestSupport.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <map>

using namespace Ovrin;
using namespace CatalogQueryTest;
using PostgreSQLODBC::CatalogQueryBuilder;
using PostgreSQLODBC::CatalogQuerySettings;

namespace
{
// One line of the golden table: where the expected text is stored and what the builder is given to
// produce it. The main test loads the named golden file, finds the case, turns args and change
// into filters and settings, and compares the built query with the stored text. It then goes
// through the loaded files the other way and requires that each golden case was used once. The
// last two fields have defaults, so a line for a local schema with default settings can stop after
// its arguments.
struct GoldenCase
{
    const char* file; // golden file under tests/PostgreSQLODBC/golden
    const char* name; // case in it
    DSI::DSIMetadataTableID id;
    // The meaning of a position depends on id; the comments in the table give the order for each
    // function. An empty list is used for the listing forms.
    std::vector<Arg> args;
    bool external = false;   // isExternalSchema
    Change change = nullptr; // settings changed from the defaults
};

// Both settings are needed for the case types_on_external; TableTypes alone leaves
// externalTablesEnabled at its default.
void ExternalFlag(CatalogQuerySettings& s)
{
    s.enableTableTypes = true;
    s.externalTablesEnabled = true;
}
// Builds on the shared Datashare so that a setting added there reaches this variant too. The two
// steps write different fields, so their order does not matter.
void DatashareOdbc2(CatalogQuerySettings& s)
{
    Datashare(s);
    s.isODBC3 = false;
}
void TableTypesOdbc2(CatalogQuerySettings& s)
{
    TableTypes(s);
    s.isODBC3 = false;
}

// This change and the next five each touch a single field, so a difference between their golden
// text and that of the defaults can be traced to that one setting.
void NoUnicode(CatalogQuerySettings& s)
{
    s.useUnicode = false;
}
void NoTextAsLong(CatalogQuerySettings& s)
{
    s.textAsLongVarchar = false;
}
void NoBoolsAsChar(CatalogQuerySettings& s)
{
    s.boolsAsChar = false;
}
void NoByteaAsLong(CatalogQuerySettings& s)
{
    s.byteaAsLongVarBinary = false;
}
// Differs from the default of 255, so a length fixed in the query text instead of taken from the
// settings would show up.
void MaxVarchar300(CatalogQuerySettings& s)
{
    s.maxVarchar = 300;
}
// Replaces the default of 8190, again so that the number in the text has to come from the
// settings.
void MaxLongVarchar65000(CatalogQuerySettings& s)
{
    s.maxLongVarchar = 65000;
}
// Turns off the four type switches together and is the only change here that sets maxBytea, so the
// cases with byteaAsLongVarBinary alone still use the default size.
void AllNarrow(CatalogQuerySettings& s)
{
    s.useUnicode = false;
    s.textAsLongVarchar = false;
    s.byteaAsLongVarBinary = false;
    s.boolsAsChar = false;
    s.maxBytea = 100;
}
// Covers the two switches in combination, which the cases that turn off one of them at a time
// cannot show.
void NoUnicodeNoTextAsLong(CatalogQuerySettings& s)
{
    s.useUnicode = false;
    s.textAsLongVarchar = false;
}

// These names serve three purposes: GoldenPath appends them to the golden directory, the test uses
// them as keys of its maps, and failure messages print them.
constexpr const char* TABLES = "catalog-tables.txt";
constexpr const char* KEYS = "catalog-keys-procedures.txt";
constexpr const char* COLUMNS = "catalog-columns.txt";
constexpr auto T = DSI::DSI_METADATA_TABLES;
constexpr auto FK = DSI::DSI_METADATA_FOREIGN_KEYS;
constexpr auto SPECIAL = DSI::DSI_METADATA_SPECIAL_COLUMNS;
constexpr auto C = DSI::DSI_METADATA_COLUMNS;

// A line and a golden case belong together one to one. A new line needs a case of that name in its
// file, and a new golden case needs a line here, or the main test fails. NUL and "" are different
// inputs: tables_local_types_only passes an empty type list, which counts as given, while
// tables_local_no_filters passes none.
const std::vector<GoldenCase> GOLDEN_CASES = {
    // SQLTables: catalog, schema, table, table types.
    {TABLES, "tables_local_schema_table", T, {NUL, "public", "t%", NUL}},
    {TABLES, "tables_local_no_filters", T, {NUL, NUL, NUL, NUL}},
    {TABLES, "tables_local_types_on_all", T, {"zelvane", "s", "t", "'TABLE', 'VIEW'"}, false, TableTypes},
    {TABLES, "tables_local_types_only", T, {NUL, NUL, NUL, ""}},
    {TABLES, "tables_local_types_percent", T, {NUL, NUL, "t", "%"}},
    {TABLES, "tables_local_empty_strings", T, {"", "", "", NUL}},
    {TABLES, "tables_local_odbc2", T, {NUL, "s", NUL, NUL}, false, Odbc2},
    {TABLES, "tables_svv_percent_types_on", T, {NUL, "%", NUL, NUL}, true, TableTypes},
    {TABLES, "tables_svv_no_schema_types_off", T, {NUL, NUL, "t", NUL}, true},
    {TABLES, "tables_external_named_types_on", T, {NUL, "zv_external", "e%", NUL}, true, TableTypes},
    {TABLES, "tables_external_named_types_off", T, {NUL, "zv_external", NUL, NUL}, true},
    {TABLES, "tables_datashare_all", T, {"db", "s", "t", "TABLE,VIEW"}, true, Datashare},
    {TABLES, "tables_datashare_no_catalog_odbc2", T, {NUL, "s", NUL, "%"}, false, DatashareOdbc2},
    // The three listing forms of SQLTables take no argument.
    {TABLES, "catalogs_local", DSI::DSI_METADATA_CATALOGS_ONLY, {}},
    {TABLES, "catalogs_datashare_odbc2", DSI::DSI_METADATA_CATALOGS_ONLY, {}, false, DatashareOdbc2},
    {TABLES, "schemas_local_types_off", DSI::DSI_METADATA_SCHEMA_ONLY, {}},
    {TABLES, "schemas_local_types_on", DSI::DSI_METADATA_SCHEMA_ONLY, {}, false, TableTypes},
    {TABLES, "schemas_datashare_types_off", DSI::DSI_METADATA_SCHEMA_ONLY, {}, false, Datashare},
    {TABLES, "types_off", DSI::DSI_METADATA_TABLE_TYPE_ONLY, {}},
    {TABLES, "types_on_external", DSI::DSI_METADATA_TABLE_TYPE_ONLY, {}, false, ExternalFlag},
    {TABLES, "types_on_odbc2", DSI::DSI_METADATA_TABLE_TYPE_ONLY, {}, false, TableTypesOdbc2},
    // SQLTablePrivileges: catalog (never used), schema, table.
    {TABLES, "privileges_schema_table", DSI::DSI_METADATA_TABLE_PRIVILEGES, {"c", "s", "t"}},
    {TABLES, "privileges_table_only", DSI::DSI_METADATA_TABLE_PRIVILEGES, {NUL, NUL, "t"}},
    {TABLES, "privileges_none_odbc2", DSI::DSI_METADATA_TABLE_PRIVILEGES, {NUL, NUL, NUL}, false, Odbc2},
    // SQLPrimaryKeys: catalog (never used), schema, table.
    {KEYS, "pk_schema_table", DSI::DSI_METADATA_PRIMARY_KEYS, {"c", "s", "t"}},
    {KEYS, "pk_table_odbc2", DSI::DSI_METADATA_PRIMARY_KEYS, {NUL, NUL, "t"}, false, Odbc2},
    {KEYS, "pk_schema_only", DSI::DSI_METADATA_PRIMARY_KEYS, {NUL, "s", NUL}},
    {KEYS, "pk_none", DSI::DSI_METADATA_PRIMARY_KEYS, {NUL, NUL, NUL}},
    // SQLForeignKeys: primary-key catalog, schema, table, foreign-key catalog, schema, table.
    {KEYS, "fk_both_fk_schema", FK, {"c", "ps", "p", "c", "fs", "f"}},
    {KEYS, "fk_both_no_fk_schema", FK, {NUL, "ps", "p", NUL, NUL, "f"}},
    {KEYS, "fk_pk_only_schema", FK, {NUL, "ps", "p", NUL, "fs", NUL}},
    {KEYS, "fk_fk_only_odbc2", FK, {NUL, "ps", NUL, NUL, NUL, "f"}, false, Odbc2},
    // SQLSpecialColumns: identifier type, catalog, schema, table, scope, nullable; one setting changed per case.
    {KEYS, "special_defaults_schema_table", SPECIAL, {"1", "c", "s", "t", "0", "1"}},
    {KEYS, "special_table_only_odbc2", SPECIAL, {"2", NUL, NUL, "t", "2", "0"}, false, Odbc2},
    {KEYS, "special_no_unicode", SPECIAL, {"1", NUL, NUL, NUL, "0", "1"}, false, NoUnicode},
    {KEYS, "special_no_text_as_long", SPECIAL, {"1", NUL, NUL, NUL, "0", "1"}, false, NoTextAsLong},
    {KEYS, "special_no_bools_as_char", SPECIAL, {"1", NUL, NUL, NUL, "0", "1"}, false, NoBoolsAsChar},
    {KEYS, "special_no_bytea_as_long", SPECIAL, {"1", NUL, NUL, NUL, "0", "1"}, false, NoByteaAsLong},
    {KEYS, "special_max_varchar", SPECIAL, {"1", NUL, "", NUL, "0", "1"}, false, MaxVarchar300},
    // SQLProcedureColumns: catalog (never used), schema, procedure, column.
    {KEYS, "procedure_columns_none", DSI::DSI_METADATA_PROCEDURE_COLUMNS, {"c", NUL, NUL, NUL}},
    {KEYS,
     "procedure_columns_schema_column_odbc2",
     DSI::DSI_METADATA_PROCEDURE_COLUMNS,
     {NUL, "s", NUL, "a%"},
     false,
     Odbc2},
    {KEYS, "procedure_columns_all_narrow", DSI::DSI_METADATA_PROCEDURE_COLUMNS, {NUL, "s", "f", "a"}, false, AllNarrow},
    // SQLColumns: catalog, schema, table, column; the source follows the external findings and datashare.
    {COLUMNS, "all_columns_all_filters", C, {"c", "s", "t", "k"}, false, Datashare},
    {COLUMNS, "all_columns_none_odbc2", C, {NUL, NUL, NUL, NUL}, false, DatashareOdbc2},
    {COLUMNS, "svv_columns_table_only", C, {"c", NUL, "t", NUL}, true},
    {COLUMNS, "svv_columns_schema_percent", C, {NUL, "%", NUL, "k"}, true},
    {COLUMNS, "external_all", C, {"c", "ext", "t", "k"}, true},
    {COLUMNS, "external_schema_column_no_bytea", C, {NUL, "ext", NUL, "k"}, true, NoByteaAsLong},
    {COLUMNS, "info_schema_column", C, {"c", "s", NUL, "k"}},
    {COLUMNS, "info_schema_none_odbc2", C, {NUL, NUL, NUL, NUL}, false, Odbc2},
    {COLUMNS, "info_schema_no_unicode", C, {NUL, "s", NUL, NUL}, false, NoUnicode},
    {COLUMNS, "info_schema_no_text_as_long", C, {NUL, "s", NUL, NUL}, false, NoTextAsLong},
    {COLUMNS, "info_schema_no_bools_as_char", C, {NUL, "s", NUL, NUL}, false, NoBoolsAsChar},
    {COLUMNS, "info_schema_max_varchar", C, {NUL, "s", NUL, NUL}, false, MaxVarchar300},
    {COLUMNS, "info_schema_max_long_varchar", C, {NUL, "s", NUL, NUL}, false, MaxLongVarchar65000},
    {COLUMNS, "info_schema_no_unicode_no_text_as_long", C, {NUL, "s", NUL, NUL}, false, NoUnicodeNoTextAsLong},
    // SQLProcedures: catalog (never used), schema, name.
    {KEYS, "procedures_none", DSI::DSI_METADATA_PROCEDURES, {"c", NUL, NUL}},
    {KEYS, "procedures_name_only", DSI::DSI_METADATA_PROCEDURES, {NUL, NUL, "f%"}},
    {KEYS, "procedures_schema_name_odbc2", DSI::DSI_METADATA_PROCEDURES, {NUL, "public", "f%"}, false, Odbc2},
};

// The conversion to std::string makes the additions that follow string concatenation, and the
// appended part brings its own leading slash.
std::string GoldenPath(const char* in_file)
{
    return std::string(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR)) + "/PostgreSQLODBC/golden/" + in_file;
}
} // namespace

// Every case's text equals its golden text; a difference is shown from its first character.
TEST(CatalogQueryGolden, EveryBuilderVariantMatchesItsGoldenText)
{
    // Golden file name to case name to expected text. It is filled while the table is walked, so
    // each file is read once although many lines name it.
    std::map<std::string, std::map<std::string, std::string>> files;
    // How often each golden case was looked up, under the key "file/name", since a case name
    // identifies a case only within its file.
    std::map<std::string, int> used;
    for (const GoldenCase& c : GOLDEN_CASES)
    {
        // Asked with count because operator[] would insert an empty entry and make the file look
        // as if it had been read.
        if (0 == files.count(c.file))
        {
            files[c.file] = OvrinTest::ReadGoldenCases(GoldenPath(c.file));
        }
        // Puts the file and case name on every failure in this round, including the assertions
        // below, which carry no message of their own.
        SCOPED_TRACE(std::string(c.file) + " [" + c.name + "]");
        // A lookup with find leaves the map as it was read. With operator[] a misspelt name would
        // add an empty golden case and be compared with that. The assertion after it ends the
        // whole test, so the count at the end is not reached then.
        const auto golden = files[c.file].find(c.name);
        ASSERT_NE(files[c.file].end(), golden);
        ++used[std::string(c.file) + "/" + c.name];
        std::string text;
        // The two flags after c.external stay false for the whole table, so its texts differ only
        // by function, arguments, external schema and settings.
        ASSERT_TRUE(CatalogQueryBuilder::BuildCatalogQuery(c.id, Filters(c.args), c.external, false, false,
                                                           Settings(c.change), text));
        // FirstDifference returns an empty string for equal texts. Comparing its result instead of
        // the texts makes a failure print a short excerpt and not two complete queries.
        EXPECT_EQ("", OvrinTest::FirstDifference(golden->second, text));
    }
    // Every golden case is checked by exactly one line of the table.
    for (const auto& [file, cases] : files)
    {
        for (const auto& [name, text] : cases)
        {
            // For a golden case no line names, operator[] creates a zero, so the check fails with
            // 0 instead of 1. A case named by two lines fails with 2.
            EXPECT_EQ(1, used[file + "/" + name]) << file << " [" << name << "]";
        }
    }
}

// The functions answered without SQL leave the output alone and say so.
TEST(CatalogQueryGolden, FunctionsWithoutSqlWriteNothing)
{
    for (const DSI::DSIMetadataTableID id : {DSI::DSI_METADATA_COLUMN_PRIVILEGES, DSI::DSI_METADATA_STATISTICS,
                                             DSI::DSI_METADATA_TYPE_INFO, DSI::DSI_METADATA_CATALOG_SCHEMA_ONLY})
    {
        // Starts with a value that is not empty, so that a builder which clears the output before
        // it refuses the function is caught as well.
        std::string text = "untouched";
        // Six arguments are as many as the longest lists in these tests have, so the refusal has
        // to come from the function itself and not from a short list.
        EXPECT_FALSE(CatalogQueryBuilder::BuildCatalogQuery(id, Filters({NUL, "s", "t", NUL, NUL, NUL}), false, false,
                                                            false, Settings(nullptr), text))
            << id;
        EXPECT_EQ("untouched", text) << id;
    }
}

// The first-difference report names the offset and shows both texts around it.
TEST(CatalogQueryGolden, FirstDifferenceShowsTheFirstDifferingCharacter)
{
    struct DiffCase
    {
        const char* expected;
        const char* actual;
        const char* report; // empty: equal
    };
    // The offset counts from zero: "abcd" and "abXd" share "ab" and differ at 2. What precedes the
    // offset stands before the brackets and the rest inside them, so a differing blank can be
    // seen. A text that stops at the offset shows <END>, as "ab" does against "abc".
    const DiffCase cases[] = {
        {"abc", "abc", ""}, // equal texts
        {"abcd", "abXd",
         "first difference at character 2 (expected length 4, actual 4)\n"
         "  expected: ...ab<<<cd>>>\n  actual:   ...ab<<<Xd>>>"}, // a changed character
        {"ab", "abc",
         "first difference at character 2 (expected length 2, actual 3)\n"
         "  expected: ...ab<END>\n  actual:   ...ab<<<c>>>"}, // the actual text runs on
        {"a  b", "a b",
         "first difference at character 2 (expected length 4, actual 3)\n"
         "  expected: ...a <<< b>>>\n  actual:   ...a <<<b>>>"}, // a lost blank
    };
    for (const DiffCase& c : cases)
    {
        // Both inputs go into the message because the expected report is empty for equal texts and
        // would not tell which case failed.
        EXPECT_EQ(c.report, OvrinTest::FirstDifference(c.expected, c.actual)) << c.expected << " / " << c.actual;
    }
}
