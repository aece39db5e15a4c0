// The catalog query texts run on the test service's system views as the data engine runs them: prepared under their
// statement names with the arguments as text parameters, then executed; their columns and rows are checked.
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQueryBuilder.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogStatementPlan.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using namespace ClientServiceTest;

namespace catalog_query_service_test
{
using Arg = std::optional<std::string>;
const Arg NUL = std::nullopt;

/// What a catalog statement returned: the column names in upper case and the rows ("<NULL>" for NULL).
struct Answer
{
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

class CatalogQueries : public ClientService
{
protected:
    void SetUp() override
    {
        ClientService::SetUp();
        InstallTypeTables();
        if (!m_haveService)
            return;
        m_client.reset(new VUDClient(m_settings, &m_log, nullptr));
        m_schema = "zv_cat_" + std::to_string(getpid()) + "_" + std::to_string(++s_count);
        const std::string s = m_schema;
        for (const std::string& sql : {
                 "CREATE SCHEMA " + s,
                 "SET search_path = " + s + ", public",
                 "CREATE TABLE " + s + ".parent (a int, b varchar(10), c numeric(10,2), d bool, PRIMARY KEY (a, b))",
                 "CREATE TABLE " + s +
                     ".child (id int PRIMARY KEY, pa int, pb varchar(10), FOREIGN KEY (pa, pb) "
                     "REFERENCES " +
                     s + ".parent (a, b) ON DELETE CASCADE)",
                 "CREATE VIEW " + s + ".v AS SELECT 1 AS x",
                 "CREATE TABLE " + s +
                     ".typed (c_varchar10 varchar(10), c_varchar300 varchar(300), c_numeric "
                     "numeric(10,2), c_bool bool, c_text text, c_date date, c_time time, "
                     "c_timestamp timestamp, c_timestamptz timestamptz)",
                 "CREATE FUNCTION " + s + ".f(x int, y int) RETURNS int LANGUAGE sql AS 'SELECT x + y'",
                 "CREATE PROCEDURE " + s + ".p(x int) LANGUAGE sql AS 'SELECT 1'",
                 "CREATE PROCEDURE " + s +
                     ".modes(IN a int, OUT b varchar, INOUT c numeric) LANGUAGE plpgsql AS "
                     "$$ BEGIN b := 'x'; END $$",
             })
        {
            m_client->ExecuteDirect(sql, ++m_execution, true);
            m_client->FinishExecution(m_execution);
        }
    }
    /// A new session on the same database, in this test's schema.
    void Reconnect()
    {
        m_client.reset(new VUDClient(m_settings, &m_log, nullptr));
        m_texts.clear();
        Direct("SET search_path = " + m_schema + ", public");
    }

    void Direct(const std::string& in_sql)
    {
        m_client->ExecuteDirect(in_sql, ++m_execution, true);
        m_client->FinishExecution(m_execution);
    }

    void TearDown() override
    {
        if (m_client)
        {
            m_client->ExecuteDirect("DROP SCHEMA " + m_schema + " CASCADE", ++m_execution, true);
            m_client->FinishExecution(m_execution);
        }
        m_client.reset();
        RemoveTypeTables();
    }

    /// Builds, prepares once under the statement name (with the first execution), executes and reads the first result.
    Answer Run(DSI::DSIMetadataTableID in_id, const std::vector<Arg>& in_args, bool in_external,
               const CatalogQuerySettings& in_settings, bool in_local = false)
    {
        std::vector<Variant> filters;
        for (const Arg& a : in_args)
            filters.push_back(a ? Variant(ovrin_wstring(*a)) : Variant());
        std::string text;
        EXPECT_TRUE(
            CatalogQueryBuilder::BuildCatalogQuery(in_id, filters, in_external, in_local, false, in_settings, text));
        CatalogStatementPlan plan =
            CatalogStatementPlan::Make(in_id, filters, in_external, in_local, false, in_settings);
        // A connection's settings never change, so a name stands for one text on it: other settings, another session.
        const auto known = m_texts.find(plan.name);
        if (m_texts.end() != known && known->second != text)
            Reconnect();
        m_texts[plan.name] = text;
        const std::int32_t execution = ++m_execution;
        if (0 == m_client->GetPreparedStatements().count(plan.name))
        {
            m_client->PrepareAndExecute(text, plan.parameters, plan.name, execution);
            m_client->AddPreparedStatement(plan.name);
        }
        else
            m_client->ExecutePrepared(plan.parameters, plan.name, execution);
        Answer answer;
        VUDResultSetPtr result = m_client->GetNextResult(execution);
        EXPECT_TRUE(result) << plan.name;
        if (result)
        {
            for (int c = 0; c < PQnfields(result->GetPGResult()); ++c)
            {
                std::string name = PQfname(result->GetPGResult(), c);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char ch) { return std::toupper(ch); });
                answer.columns.push_back(name);
            }
            for (int r = 0; r < PQntuples(result->GetPGResult()); ++r)
            {
                answer.rows.emplace_back();
                for (int c = 0; c < PQnfields(result->GetPGResult()); ++c)
                    answer.rows.back().push_back(
                        PQgetisnull(result->GetPGResult(), r, c) ? "<NULL>" : PQgetvalue(result->GetPGResult(), r, c));
            }
        }
        result.reset();
        m_client->DiscardPendingResults(execution);
        m_client->FinishExecution(execution);
        return answer;
    }

    /// The rows of this test's schema (the schema is the column at in_schemaColumn), each cut to its first columns.
    std::vector<std::vector<std::string>> Mine(const Answer& in_answer, std::size_t in_schemaColumn,
                                               std::size_t in_columns) const
    {
        std::vector<std::vector<std::string>> out;
        for (const auto& row : in_answer.rows)
            if (row.at(in_schemaColumn) == m_schema)
                out.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(in_columns));
        return out;
    }

    static inline int s_count = 0;
    std::unique_ptr<VUDClient> m_client;
    std::map<std::string, std::string> m_texts; // the text prepared under each name on this session
    std::string m_schema;
    std::int32_t m_execution = 0;
};

using Rows = std::vector<std::vector<std::string>>;
const std::vector<std::string> TABLES_COLUMNS = {"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE", "REMARKS"};

// SQLTables in its variants: local relations, the svv_tables view, a named external schema and datashare.
TEST_F(CatalogQueries, Tables)
{
    const std::string s = m_schema;
    CatalogQuerySettings plain;
    const auto T = DSI::DSI_METADATA_TABLES;

    Answer a = Run(T, {NUL, s, "%", NUL}, false, plain);
    EXPECT_EQ(TABLES_COLUMNS, a.columns);
    EXPECT_EQ((Rows{{"zelvane", s, "child", "TABLE", ""},
                    {"zelvane", s, "parent", "TABLE", ""},
                    {"zelvane", s, "typed", "TABLE", ""},
                    {"zelvane", s, "v", "VIEW", ""}}),
              a.rows);
    // The type list, quoted and spaced, as the application writes it; the catalog is ignored.
    a = Run(T, {"elsewhere", s, "%", "'VIEW'"}, false, plain);
    EXPECT_EQ((Rows{{"zelvane", s, "v", "VIEW", ""}}), a.rows);
    a = Run(T, {NUL, s, "p%", " 'TABLE' , 'VIEW' "}, false, plain);
    EXPECT_EQ((Rows{{"zelvane", s, "parent", "TABLE", ""}}), a.rows);

    // External views: every schema through svv_tables, with EnableTableTypes.
    CatalogQuerySettings types;
    types.enableTableTypes = true;
    a = Run(T, {NUL, "%", "child", NUL}, true, types);
    EXPECT_EQ(TABLES_COLUMNS, a.columns);
    EXPECT_EQ((Rows{{"zelvane", s, "child", "TABLE"}}), Mine(a, 1, 4));

    // A named external schema, with the session's external views filled.
    Direct("SET zelvane_test.external = on");
    a = Run(T, {NUL, "zv_external", "%", NUL}, true, types);
    EXPECT_EQ((Rows{{"zelvane", "zv_external", "ext_local", "EXTERNAL TABLE", "<NULL>"},
                    {"zelvane", "zv_external", "ext_native", "EXTERNAL TABLE", "<NULL>"},
                    {"zelvane", "zv_external", "ext_plain", "EXTERNAL TABLE", "<NULL>"}}),
              a.rows);

    // Datashare: the all-tables view, filtered on its labels.
    CatalogQuerySettings datashare;
    datashare.databaseMetadataCurrentDbOnly = false;
    datashare.datashareEnabled = true;
    a = Run(T, {"zelvane", s, "%", "TABLE"}, false, datashare);
    EXPECT_EQ(TABLES_COLUMNS, a.columns);
    EXPECT_EQ((Rows{{"zelvane", s, "child", "TABLE", "<NULL>"},
                    {"zelvane", s, "parent", "TABLE", "<NULL>"},
                    {"zelvane", s, "typed", "TABLE", "<NULL>"}}),
              a.rows);
    datashare.isODBC3 = false;
    a = Run(T, {NUL, s, "v", NUL}, false, datashare);
    EXPECT_EQ((std::vector<std::string>{"TABLE_QUALIFIER", "TABLE_OWNER", "TABLE_NAME", "TABLE_TYPE", "REMARKS"}),
              a.columns);
    EXPECT_EQ((Rows{{"zelvane", s, "v", "VIEW", "<NULL>"}}), a.rows);
}

// The three listing forms: catalogs, schemas and table types, with and without datashare and EnableTableTypes.
TEST_F(CatalogQueries, CatalogsSchemasAndTableTypes)
{
    CatalogQuerySettings plain;
    CatalogQuerySettings datashare;
    datashare.databaseMetadataCurrentDbOnly = false;
    datashare.datashareEnabled = true;
    for (const CatalogQuerySettings& settings : {plain, datashare})
    {
        Answer a = Run(DSI::DSI_METADATA_CATALOGS_ONLY, {}, false, settings);
        EXPECT_EQ(TABLES_COLUMNS, a.columns);
        EXPECT_EQ((Rows{{"zelvane", "<NULL>", "<NULL>", "<NULL>", ""}}), a.rows);
        a = Run(DSI::DSI_METADATA_SCHEMA_ONLY, {}, false, settings);
        EXPECT_EQ(1, std::count(a.rows.begin(), a.rows.end(),
                                std::vector<std::string>{"<NULL>", m_schema, "<NULL>", "<NULL>", ""}));
        EXPECT_EQ(0, std::count_if(a.rows.begin(), a.rows.end(), [](const auto& r) { return r[1] == "pg_catalog"; }));
    }
    Answer a = Run(DSI::DSI_METADATA_TABLE_TYPE_ONLY, {}, false, plain);
    EXPECT_EQ((Rows{{"<NULL>", "<NULL>", "<NULL>", "TABLE", ""}, {"<NULL>", "<NULL>", "<NULL>", "VIEW", ""}}), a.rows);
    CatalogQuerySettings types;
    types.enableTableTypes = true;
    types.externalTablesEnabled = true;
    a = Run(DSI::DSI_METADATA_TABLE_TYPE_ONLY, {}, false, types);
    Rows listed;
    for (const auto& r : a.rows)
        listed.push_back({r[3]});
    EXPECT_EQ((Rows{{"EXTERNAL TABLE"}, {"LOCAL TEMPORARY"}, {"SYSTEM TABLE"}, {"TABLE"}, {"VIEW"}}), listed);
    a = Run(DSI::DSI_METADATA_SCHEMA_ONLY, {}, false, types);
    EXPECT_EQ(1, std::count_if(a.rows.begin(), a.rows.end(), [](const auto& r) { return r[1] == "pg_catalog"; }));
}

// SQLTablePrivileges over the information schema: the owner's grants on its table.
TEST_F(CatalogQueries, TablePrivileges)
{
    Answer a = Run(DSI::DSI_METADATA_TABLE_PRIVILEGES, {NUL, m_schema, "par%"}, false, CatalogQuerySettings());
    EXPECT_EQ((std::vector<std::string>{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "GRANTOR", "GRANTEE", "PRIVILEGE",
                                        "IS_GRANTABLE"}),
              a.columns);
    ASSERT_FALSE(a.rows.empty());
    EXPECT_EQ((std::vector<std::string>{"zelvane", m_schema, "parent", "zelvane", "zelvane", "DELETE", "YES"}),
              a.rows.front());
}

// Primary and foreign keys: a two-column key, ON DELETE CASCADE, not deferrable.
TEST_F(CatalogQueries, PrimaryAndForeignKeys)
{
    const std::string s = m_schema;
    CatalogQuerySettings odbc3;
    Answer a = Run(DSI::DSI_METADATA_PRIMARY_KEYS, {NUL, s, "parent"}, false, odbc3);
    EXPECT_EQ((std::vector<std::string>{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "COLUMN_NAME", "KEY_SEQ", "PK_NAME"}),
              a.columns);
    EXPECT_EQ(
        (Rows{{"zelvane", s, "parent", "a", "1", "parent_pkey"}, {"zelvane", s, "parent", "b", "2", "parent_pkey"}}),
        a.rows);

    const std::vector<std::string> fkColumns = {"PKTABLE_CAT", "PKTABLE_SCHEM", "PKTABLE_NAME", "PKCOLUMN_NAME",
                                                "FKTABLE_CAT", "FKTABLE_SCHEM", "FKTABLE_NAME", "FKCOLUMN_NAME",
                                                "KEY_SEQ",     "UPDATE_RULE",   "DELETE_RULE",  "FK_NAME",
                                                "PK_NAME",     "DEFERRABILITY"};
    const Rows keys = {{"zelvane", s, "parent", "a", "zelvane", s, "child", "pa", "1", "3", "0", "child_pa_pb_fkey",
                        "parent_pkey", "7"},
                       {"zelvane", s, "parent", "b", "zelvane", s, "child", "pb", "2", "3", "0", "child_pa_pb_fkey",
                        "parent_pkey", "7"}};
    struct FkCase
    {
        const char* what;
        std::vector<Arg> args; // primary-key catalog, schema, table, foreign-key catalog, schema, table
    };
    const FkCase cases[] = {
        {"the primary table only, in the current schema", {NUL, NUL, "parent", NUL, NUL, NUL}},
        {"the primary table with its schema", {NUL, s, "parent", NUL, NUL, NUL}},
        {"the foreign table only, in the current schema", {NUL, NUL, NUL, NUL, NUL, "child"}},
        {"both tables and the foreign schema", {NUL, "ignored", "parent", NUL, s, "child"}},
        {"both tables, the foreign one in the current schema", {NUL, s, "parent", NUL, NUL, "child"}},
    };
    for (const FkCase& c : cases)
    {
        a = Run(DSI::DSI_METADATA_FOREIGN_KEYS, c.args, false, odbc3);
        EXPECT_EQ(fkColumns, a.columns) << c.what;
        EXPECT_EQ(keys, a.rows) << c.what;
    }
    // Names are compared for equality: a pattern finds nothing.
    a = Run(DSI::DSI_METADATA_FOREIGN_KEYS, {NUL, s, "par%", NUL, NUL, NUL}, false, odbc3);
    EXPECT_TRUE(a.rows.empty());
}

// SQLSpecialColumns: the primary-key columns with their types, by the settings.
TEST_F(CatalogQueries, SpecialColumns)
{
    struct SpecialCase
    {
        const char* what;
        bool useUnicode;
        bool odbc3;
        Rows rows; // COLUMN_NAME, DATA_TYPE, TYPE_NAME, size, length, digits
    };
    const SpecialCase cases[] = {
        {"defaults", true, true, {{"a", "4", "int4", "10", "10", "0"}, {"b", "-9", "varchar", "10", "20", "0"}}},
        {"UseUnicode off, ODBC 2",
         false,
         false,
         {{"a", "4", "int4", "10", "10", "0"}, {"b", "12", "varchar", "10", "10", "0"}}},
    };
    for (const SpecialCase& c : cases)
    {
        CatalogQuerySettings settings;
        settings.useUnicode = c.useUnicode;
        settings.isODBC3 = c.odbc3;
        Answer a = Run(DSI::DSI_METADATA_SPECIAL_COLUMNS, {"1", NUL, m_schema, "parent", "0", "1"}, false, settings);
        EXPECT_EQ((std::vector<std::string>{"SCOPE", "COLUMN_NAME", "DATA_TYPE", "TYPE_NAME",
                                            c.odbc3 ? "COLUMN_SIZE" : "PRECISION", c.odbc3 ? "BUFFER_LENGTH" : "LENGTH",
                                            c.odbc3 ? "DECIMAL_DIGITS" : "SCALE", "PSEUDO_COLUMN"}),
                  a.columns)
            << c.what;
        Rows rows;
        for (auto r : a.rows)
        {
            EXPECT_EQ("<NULL>", r[0]) << c.what;
            EXPECT_EQ("0", r[7]) << c.what;
            rows.emplace_back(r.begin() + 1, r.begin() + 7);
        }
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(c.rows, rows) << c.what;
    }
}

// SQLProcedures: a function (type 2) and procedures (type 1), with empty counts.
TEST_F(CatalogQueries, Procedures)
{
    Answer a = Run(DSI::DSI_METADATA_PROCEDURES, {NUL, m_schema, NUL}, false, CatalogQuerySettings());
    EXPECT_EQ((std::vector<std::string>{"PROCEDURE_CAT", "PROCEDURE_SCHEM", "PROCEDURE_NAME", "NUM_INPUT_PARAMS",
                                        "NUM_OUTPUT_PARAMS", "NUM_RESULT_SETS", "REMARKS", "PROCEDURE_TYPE"}),
              a.columns);
    EXPECT_EQ((Rows{{"zelvane", m_schema, "f", "", "", "", "", "2"},
                    {"zelvane", m_schema, "modes", "", "", "", "", "1"},
                    {"zelvane", m_schema, "p", "", "", "", "", "1"}}),
              a.rows);
    CatalogQuerySettings odbc2;
    odbc2.isODBC3 = false;
    a = Run(DSI::DSI_METADATA_PROCEDURES, {NUL, m_schema, "f"}, false, odbc2);
    EXPECT_EQ("PROCEDURE_QUALIFIER", a.columns.at(0));
    EXPECT_EQ(1u, a.rows.size());
}
// The typed columns through each source of SQLColumns: COLUMN_NAME, DATA_TYPE, TYPE_NAME, COLUMN_SIZE,
// BUFFER_LENGTH, DECIMAL_DIGITS, SQL_DATA_TYPE, SQL_DATETIME_SUB, CHAR_OCTET_LENGTH, ORDINAL_POSITION.
Rows ColumnValues(const Answer& in_answer)
{
    Rows out;
    for (const auto& r : in_answer.rows)
        out.push_back({r.at(3), r.at(4), r.at(5), r.at(6), r.at(7), r.at(8), r.at(13), r.at(14), r.at(15), r.at(16)});
    return out;
}

const std::vector<std::string> COLUMNS_COLUMNS = {
    "TABLE_CAT",   "TABLE_SCHEM",   "TABLE_NAME",       "COLUMN_NAME",       "DATA_TYPE",        "TYPE_NAME",
    "COLUMN_SIZE", "BUFFER_LENGTH", "DECIMAL_DIGITS",   "NUM_PREC_RADIX",    "NULLABLE",         "REMARKS",
    "COLUMN_DEF",  "SQL_DATA_TYPE", "SQL_DATETIME_SUB", "CHAR_OCTET_LENGTH", "ORDINAL_POSITION", "IS_NULLABLE"};

// The local sources with the default settings: the information schema (a schema named; its first half carries the
// alias PostgreSQL requires), svv_columns (schema absent, external views on) and svv_all_columns (datashare).
TEST_F(CatalogQueries, ColumnsOfLocalTables)
{
    const Rows expected = {
        {"c_varchar10", "-9", "varchar", "10", "20", "<NULL>", "-9", "<NULL>", "20", "1"},
        {"c_varchar300", "-10", "varchar", "300", "600", "<NULL>", "-10", "<NULL>", "600", "2"},
        {"c_numeric", "2", "numeric", "10", "12", "2", "2", "<NULL>", "<NULL>", "3"},
        {"c_bool", "12", "bool", "5", "5", "<NULL>", "12", "<NULL>", "<NULL>", "4"},
        {"c_text", "-10", "text", "8190", "16380", "<NULL>", "-10", "<NULL>", "16380", "5"},
        {"c_date", "91", "date", "13", "6", "<NULL>", "9", "1", "<NULL>", "6"},
        {"c_time", "92", "time", "15", "6", "6", "9", "2", "<NULL>", "7"},
        {"c_timestamp", "93", "timestamp", "29", "16", "6", "9", "3", "<NULL>", "8"},
        {"c_timestamptz", "93", "timestamptz", "35", "16", "6", "9", "3", "<NULL>", "9"},
    };
    const auto C = DSI::DSI_METADATA_COLUMNS;
    CatalogQuerySettings plain;
    Answer a = Run(C, {NUL, m_schema, "typed", NUL}, false, plain);
    EXPECT_EQ(COLUMNS_COLUMNS, a.columns);
    EXPECT_EQ(expected, ColumnValues(a)) << "information schema";

    a = Run(C, {NUL, NUL, "typed", NUL}, true, plain);
    EXPECT_EQ(COLUMNS_COLUMNS, a.columns);
    Rows mine;
    for (const auto& r : a.rows)
        if (r.at(1) == m_schema)
            mine.push_back(r);
    EXPECT_EQ(expected, ColumnValues(Answer{a.columns, mine})) << "svv_columns";

    CatalogQuerySettings datashare;
    datashare.databaseMetadataCurrentDbOnly = false;
    datashare.datashareEnabled = true;
    a = Run(C, {"zelvane", m_schema, "typed", "c%"}, false, datashare);
    EXPECT_EQ(COLUMNS_COLUMNS, a.columns);
    EXPECT_EQ(expected, ColumnValues(a)) << "svv_all_columns";
}

// SQLProcedureColumns runs on the server: a procedure's IN, OUT and INOUT arguments as COLUMN_TYPE 1, 4 and 2 in
// their order (PostgreSQL gives such a procedure the result type record: a return-value row of that type comes first),
// in both ODBC versions.
TEST_F(CatalogQueries, ProcedureColumnsOfEveryArgumentMode)
{
    for (const bool odbc3 : {true, false})
    {
        CatalogQuerySettings settings;
        settings.isODBC3 = odbc3;
        const Answer a = Run(DSI::DSI_METADATA_PROCEDURE_COLUMNS, {NUL, m_schema, "modes", NUL}, false, settings);
        ASSERT_EQ(19u, a.columns.size()) << odbc3;
        EXPECT_EQ(odbc3 ? "PROCEDURE_CAT" : "PROCEDURE_QUALIFIER", a.columns.at(0));
        std::vector<std::vector<std::string>> rows;
        for (const auto& r : a.rows)
            rows.push_back({r.at(3), r.at(4), r.at(6), r.at(17)}); // COLUMN_NAME, COLUMN_TYPE, TYPE_NAME, ORDINAL
        const std::vector<std::vector<std::string>> expected = {
            {"", "5", "record", "0"},
            {"a", "1", "integer", "1"},
            {"b", "4", "character varying", "2"},
            {"c", "2", "numeric", "3"},
        };
        EXPECT_EQ(expected, rows) << odbc3;
    }
}

// A named external schema: its local and native tables through svv_all_columns, the plain one through
// svv_external_columns.
TEST_F(CatalogQueries, ColumnsOfExternalTables)
{
    Direct("SET zelvane_test.external = on");
    const auto C = DSI::DSI_METADATA_COLUMNS;
    CatalogQuerySettings plain;
    const Rows all = {
        {"c_varchar10", "-9", "varchar", "10", "20", "<NULL>", "-9", "<NULL>", "20", "1"},
        {"c_varchar300", "-10", "varchar", "300", "600", "<NULL>", "-10", "<NULL>", "600", "2"},
        {"c_numeric", "2", "numeric", "10", "12", "2", "2", "<NULL>", "<NULL>", "3"},
        {"c_bool", "12", "bool", "5", "5", "<NULL>", "12", "<NULL>", "<NULL>", "4"},
        {"c_text", "-10", "text", "8190", "16380", "<NULL>", "-10", "<NULL>", "16380", "5"},
        {"c_date", "91", "date", "13", "6", "<NULL>", "9", "1", "<NULL>", "6"},
        {"c_time", "92", "time", "15", "6", "6", "9", "2", "<NULL>", "7"},
        {"c_timestamp", "93", "timestamp", "29", "16", "6", "9", "3", "<NULL>", "8"},
        {"c_timestamptz", "93", "timestamptz", "35", "16", "6", "9", "3", "<NULL>", "9"},
    };
    for (const char* table : {"ext_local", "ext_native"})
    {
        Answer a = Run(C, {NUL, "zv_external", table, NUL}, true, plain, true);
        EXPECT_EQ(COLUMNS_COLUMNS, a.columns) << table;
        EXPECT_EQ(all, ColumnValues(a)) << table;
    }
    // The external type texts: sizes read out of them; a character column's bytes in the application's encoding (two
    // a character under UseUnicode) as BUFFER_LENGTH and CHAR_OCTET_LENGTH; the scale after the comma; a boolean
    // sized as the character column BoolsAsChar makes it. Regression: the scale was read from the tenth character on
    // ("0" of "numeric(10,2)"), character buffer lengths were NULL and octet lengths characters, a boolean was 1 wide.
    const Rows external = {
        {"c_varchar10", "-9", "varchar", "10", "20", "0", "-9", "<NULL>", "20", "1"},
        {"c_varchar300", "-9", "varchar", "300", "600", "0", "-9", "<NULL>", "600", "2"},
        {"c_numeric", "2", "numeric", "10", "<NULL>", "2", "2", "<NULL>", "<NULL>", "3"},
        {"c_bool", "12", "bool", "5", "5", "0", "12", "<NULL>", "<NULL>", "4"},
        {"c_text", "-10", "text", "255", "<NULL>", "0", "-10", "<NULL>", "<NULL>", "5"},
        {"c_date", "91", "date", "13", "<NULL>", "0", "9", "1", "<NULL>", "6"},
        {"c_time", "92", "time", "15", "<NULL>", "6", "9", "2", "<NULL>", "7"},
        {"c_timestamp", "93", "timestamp", "29", "<NULL>", "6", "9", "3", "<NULL>", "8"},
        {"c_timestamptz", "93", "timestamptz", "35", "<NULL>", "0", "9", "3", "<NULL>", "9"},
    };
    Answer a = Run(C, {NUL, "zv_external", "ext_plain", NUL}, true, plain, false);
    EXPECT_EQ(COLUMNS_COLUMNS, a.columns);
    EXPECT_EQ(external, ColumnValues(a));
}
} // namespace catalog_query_service_test
