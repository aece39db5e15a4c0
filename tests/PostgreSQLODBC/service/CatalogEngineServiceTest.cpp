// The data engine's catalog functions in-process against the test service, through the driver's own connection and
// statement: each function's statement prepared once per session under its name and then only executed, the
// external-schema check choosing the columns source, the row limit reset on every exit, the functions answered
// without the server, and the connection left usable after each of them.
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIPropertyKeys.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IDataEngine.h"
#include "DSI/IStatement.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/DriverServiceSupport.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "libpq/pq_fe.h"

#include <sqlext.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::ovrin_wstring;
using namespace ClientServiceTest;

namespace catalog_engine_service_test
{
using Arg = std::optional<std::string>;
const Arg NUL = std::nullopt;

/// A catalog call's answer: upper-case column names and, for a server result, the rows ("<NULL>" for NULL).
struct Answer
{
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::size_t rowCount = 0; // rows the result moved through
};

class CatalogEngine : public DriverService
{
protected:
    void SetUp() override
    {
        DriverService::SetUp();
        MakeSchema();
    }

    void MakeSchema()
    {
        m_schema = "zv_eng_" + std::to_string(getpid()) + "_" + std::to_string(++s_count);
        const std::string s = m_schema;
        for (const std::string& sql : {
                 "CREATE SCHEMA " + s,
                 "CREATE TABLE " + s + ".parent (a int, b varchar(10), c numeric(10,2), PRIMARY KEY (a, b))",
                 "CREATE TABLE " + s + ".child (id int PRIMARY KEY, pa int, pb varchar(10), FOREIGN KEY (pa, pb) " +
                     "REFERENCES " + s + ".parent (a, b) ON DELETE CASCADE)",
                 "CREATE TABLE " + s + ".other (k int PRIMARY KEY)",
                 "CREATE VIEW " + s + ".v AS SELECT 1 AS x",
                 "CREATE FUNCTION " + s + ".f(x int) RETURNS int LANGUAGE sql AS 'SELECT x'",
                 "CREATE PROCEDURE " + s + ".p(x int) LANGUAGE sql AS 'SELECT 1'",
             })
            Exec(sql);
    }
    /// TYPE_NAME and DATA_TYPE of every row a type-information result passes ("name|type").
    static std::vector<std::string> TypeRows(DSI::IConnection& in_connection, DSI::IResult& in_result)
    {
        DSI::IColumns* columns = in_result.GetSelectColumns();
        Support::AutoPtr<Support::SqlData> name =
            in_connection.GetSqlDataFactory()->CreateNewSqlData(*columns->GetColumn(0)->GetMetadata());
        Support::AutoPtr<Support::SqlData> type =
            in_connection.GetSqlDataFactory()->CreateNewSqlData(*columns->GetColumn(1)->GetMetadata());
        std::vector<std::string> rows;
        while (in_result.Move(DSI::DSI_DIR_NEXT, 0))
        {
            in_result.RetrieveData(0, name.Get(), 0, -1);
            in_result.RetrieveData(1, type.Get(), 0, -1);
            rows.push_back(ovrin_wstring(*name).GetAsUTF8() + "|" +
                           std::to_string(*reinterpret_cast<const std::int16_t*>(type->GetBuffer())));
        }
        return rows;
    }

    void TearDown() override
    {
        if (m_connection && m_connection->GetProperty(DSI::DSI_CONN_CONNECTION_DEAD)->GetUInt32Value() == 0 && Client())
            Exec("DROP SCHEMA " + m_schema + " CASCADE");
        DriverService::TearDown();
    }

    /// Runs a statement on the session outside any engine (the connection must be free).
    void Exec(const std::string& in_sql)
    {
        pg_result* result = PQexec(Client()->GetPGConn(), in_sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        EXPECT_TRUE(status == RESULT_COMMAND_OK || status == RESULT_TUPLES_OK)
            << in_sql << ": " << PQresultErrorMessage(result);
        PQclear(result);
    }

    /// One text column of a query on the session, one entry per row.
    std::vector<std::string> Column(const std::string& in_sql)
    {
        std::vector<std::string> values;
        pg_result* result = PQexec(Client()->GetPGConn(), in_sql.c_str());
        for (int row = 0; row < PQntuples(result); ++row)
            values.emplace_back(PQgetvalue(result, row, 0));
        PQclear(result);
        return values;
    }

    /// The catalog statements the session has prepared, by name, sorted.
    std::vector<std::string> PreparedCatalogStatements()
    {
        return Column("SELECT name FROM pg_prepared_statements WHERE name LIKE 'PGODBCStmt-%' ORDER BY name");
    }

    static std::vector<Support::Variant> Filters(const std::vector<Arg>& in_args)
    {
        std::vector<Support::Variant> filters;
        for (const Arg& arg : in_args)
            filters.emplace_back(arg ? ovrin_wstring::CreateFromUTF8(*arg) : ovrin_wstring());
        return filters;
    }

    /// Runs the catalog call on the engine and reads its answer whole (the result is closed afterwards).
    static Answer Call(DSI::IDataEngine& in_engine, DSI::DSIMetadataTableID in_table,
                       const std::vector<Support::Variant>& in_filters)
    {
        Support::AutoPtr<DSI::IResult> result =
            in_engine.MakeNewMetadataResult(in_table, in_filters, ovrin_wstring(L"\\"), ovrin_wstring(L"\""), false);
        Answer answer;
        DSI::IColumns* columns = result->GetSelectColumns();
        for (std::uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            ovrin_wstring name;
            columns->GetColumn(i)->GetName(name);
            answer.columns.push_back(name.GetAsUTF8());
        }
        auto* server = dynamic_cast<VUDResultSet*>(result.Get());
        // Cells are read from a whole result only (the other kinds hold one row or copies).
        pg_result* rows =
            server != nullptr && server->GetExecType() == EXEC_WHOLE_RESULT ? server->GetPGResult() : nullptr;
        for (int row = 0; result->Move(DSI::DSI_DIR_NEXT, 0); ++row)
        {
            ++answer.rowCount;
            if (rows == nullptr)
                continue;
            std::vector<std::string>& cells = answer.rows.emplace_back();
            for (int column = 0; column < PQnfields(rows); ++column)
                cells.emplace_back(PQgetisnull(rows, row, column) ? "<NULL>" : PQgetvalue(rows, row, column));
        }
        result->CloseCursor();
        return answer;
    }

    Support::AutoPtr<DSI::IStatement> NewStatement() { return m_connection->CreateStatement(); }

    /// Column in_name of every row.
    static std::vector<std::string> Values(const Answer& in_answer, const std::string& in_name)
    {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < in_answer.columns.size(); ++i)
            if (in_answer.columns[i] == in_name)
                for (const std::vector<std::string>& row : in_answer.rows)
                    values.push_back(row[i]);
        return values;
    }

    static inline int s_count = 0;
    std::string m_schema;
};

// Every function with a statement, on one statement of one connection: the statement name it is prepared under,
// the first result's columns in upper case, and what its rows hold for this test's schema.
TEST_F(CatalogEngine, EachFunctionRunsUnderItsName)
{
    const std::string s = m_schema;
    const Support::Variant bestRowId(static_cast<std::int16_t>(1));
    struct Case
    {
        const char* pins;
        DSI::DSIMetadataTableID table;
        std::vector<Support::Variant> filters;
        const char* name;                // the prepared statement
        const char* column;              // a column of the answer
        std::vector<std::string> values; // its values, in row order
    };
    std::vector<Support::Variant> special = Filters({NUL, NUL, s, "parent", NUL, NUL});
    special[0] = bestRowId;
    special[4] = Support::Variant(static_cast<std::int16_t>(0));
    special[5] = Support::Variant(static_cast<std::int16_t>(1));
    const std::vector<Case> cases = {
        // a schema that is not external: the plain tables text, the type list as parameters after the filters
        {"tables by pattern and types",
         DSI::DSI_METADATA_TABLES,
         Filters({NUL, s, "%", "'TABLE', 'VIEW'"}),
         "PGODBCStmt-TablesSchemaTableTableType2",
         "TABLE_NAME",
         {"child", "other", "parent", "v"}},
        {"schemas",
         DSI::DSI_METADATA_SCHEMA_ONLY,
         Filters({NUL, "%", "", ""}),
         "PGODBCStmt-SchemaOnly",
         "TABLE_SCHEM",
         {}},
        {"table privileges",
         DSI::DSI_METADATA_TABLE_PRIVILEGES,
         Filters({NUL, s, "oth%"}),
         "PGODBCStmt-TablePrivelegesSchemaTable",
         "TABLE_NAME",
         {}},
        {"primary keys",
         DSI::DSI_METADATA_PRIMARY_KEYS,
         Filters({NUL, s, "parent"}),
         "PGODBCStmt-PrimaryKeysSchemaTable",
         "COLUMN_NAME",
         {"a", "b"}},
        {"foreign keys of the referenced table",
         DSI::DSI_METADATA_FOREIGN_KEYS,
         Filters({NUL, s, "parent", NUL, NUL, NUL}),
         "PGODBCStmt-ForeignKeysPKSchemaPKTable",
         "FKCOLUMN_NAME",
         {"pa", "pb"}},
        {"special columns",
         DSI::DSI_METADATA_SPECIAL_COLUMNS,
         special,
         "PGODBCStmt-SpecialColumnsSchemaTable",
         "COLUMN_NAME",
         {"a", "b"}},
        {"procedures",
         DSI::DSI_METADATA_PROCEDURES,
         Filters({NUL, s, NUL}),
         "PGODBCStmt-ProceduresSchema",
         "PROCEDURE_NAME",
         {}},
        {"columns of every schema",
         DSI::DSI_METADATA_COLUMNS,
         Filters({NUL, NUL, "parent", NUL}),
         "PGODBCStmt-ColumnsSvvColumnsTable",
         "TABLE_SCHEM",
         {}},
    };
    Support::AutoPtr<DSI::IStatement> statement = NewStatement();
    Support::AutoPtr<DSI::IDataEngine> engine = statement->CreateDataEngine();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        Answer answer;
        ASSERT_NO_THROW(answer = Call(*engine, c.table, c.filters));
        ASSERT_FALSE(answer.columns.empty());
        EXPECT_NE(answer.columns.end(), std::find(answer.columns.begin(), answer.columns.end(), c.column));
        if (!c.values.empty())
        {
            EXPECT_EQ(c.values, Values(answer, c.column));
        }
        const std::vector<std::string> prepared = PreparedCatalogStatements();
        EXPECT_NE(prepared.end(), std::find(prepared.begin(), prepared.end(), c.name))
            << testing::PrintToString(prepared);
        EXPECT_EQ(0u, Client()->GetMaxRows());
    }
    // The schema list holds this schema, the columns of "parent" include this schema's, the privileges are the
    // owner's on "other", the procedures list the function (2) and the procedure (1).
    const std::vector<std::string> schemas = Values(Call(*engine, DSI::DSI_METADATA_SCHEMA_ONLY, {}), "TABLE_SCHEM");
    EXPECT_NE(schemas.end(), std::find(schemas.begin(), schemas.end(), s));
    const Answer procedures = Call(*engine, DSI::DSI_METADATA_PROCEDURES, Filters({NUL, s, NUL}));
    EXPECT_EQ((std::vector<std::string>{"f", "p"}), Values(procedures, "PROCEDURE_NAME"));
    EXPECT_EQ((std::vector<std::string>{"2", "1"}), Values(procedures, "PROCEDURE_TYPE"));
    EXPECT_FALSE(
        Values(Call(*engine, DSI::DSI_METADATA_TABLE_PRIVILEGES, Filters({NUL, s, "oth%"})), "PRIVILEGE").empty());
}

// A second call under the same name only executes the statement with its new values: one prepared statement of
// that name on the session, and the second answer is the second table's.
TEST_F(CatalogEngine, AStatementIsPreparedOncePerConnection)
{
    Support::AutoPtr<DSI::IStatement> first = NewStatement();
    Support::AutoPtr<DSI::IDataEngine> engine = first->CreateDataEngine();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}),
              Values(Call(*engine, DSI::DSI_METADATA_PRIMARY_KEYS, Filters({NUL, m_schema, "parent"})), "COLUMN_NAME"));
    engine.Reset();
    first.Reset();
    Support::AutoPtr<DSI::IStatement> second = NewStatement();
    Support::AutoPtr<DSI::IDataEngine> other = second->CreateDataEngine();
    EXPECT_EQ((std::vector<std::string>{"k"}),
              Values(Call(*other, DSI::DSI_METADATA_PRIMARY_KEYS, Filters({NUL, m_schema, "other"})), "COLUMN_NAME"));
    EXPECT_EQ(1u, Client()->GetPreparedStatements().count("PGODBCStmt-PrimaryKeysSchemaTable"));
    EXPECT_EQ((std::vector<std::string>{"PGODBCStmt-PrimaryKeysSchemaTable"}), PreparedCatalogStatements());
}

// The external switch of this session fills the external views: SQLColumns on the external schema reads the
// all-columns view for a local and a native table (sending the catalog too) and the external-columns view for the
// plain one; schema "%" reads svv_columns. A schema that is not external adds only its check.
TEST_F(CatalogEngine, TheExternalCheckChoosesTheColumnsSource)
{
    Exec("SET zelvane_test.external = on");
    struct Case
    {
        const char* pins;
        std::vector<Arg> filters;
        const char* name;
        std::size_t rows; // 0: at least one
    };
    const std::vector<Case> cases = {
        {"a local table: all columns, the catalog sent",
         {NUL, "zv_external", "ext_local", NUL},
         "PGODBCStmt-ColumnsSvvAllColumnsSchemaTable",
         9},
        {"a native table: all columns",
         {NUL, "zv_external", "ext_native", NUL},
         "PGODBCStmt-ColumnsSvvAllColumnsSchemaTable",
         9},
        {"neither: the external-columns view",
         {NUL, "zv_external", "ext_plain", NUL},
         "PGODBCStmt-ColumnsSvvExternalColumnsSchemaTable",
         9},
        {"schema %: svv_columns", {NUL, "%", "parent", NUL}, "PGODBCStmt-ColumnsSvvColumnsSchemaTable", 0},
    };
    Support::AutoPtr<DSI::IStatement> statement = NewStatement();
    Support::AutoPtr<DSI::IDataEngine> engine = statement->CreateDataEngine();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        Answer answer;
        ASSERT_NO_THROW(answer = Call(*engine, DSI::DSI_METADATA_COLUMNS, Filters(c.filters)));
        if (c.rows != 0)
        {
            EXPECT_EQ(c.rows, answer.rowCount);
        }
        EXPECT_LT(0u, answer.rowCount);
        const std::vector<std::string> prepared = PreparedCatalogStatements();
        EXPECT_NE(prepared.end(), std::find(prepared.begin(), prepared.end(), c.name))
            << testing::PrintToString(prepared);
    }
    const std::vector<std::string> prepared = PreparedCatalogStatements();
    EXPECT_NE(prepared.end(), std::find(prepared.begin(), prepared.end(), "PGODBCStmt-ExternalSchema"));
    EXPECT_NE(prepared.end(), std::find(prepared.begin(), prepared.end(), "PGODBCStmt-ExternalTablesSchemaTable"));
    // The external schema listed alone by the named-schema tables text, under a name of its own.
    const Answer tables = Call(*engine, DSI::DSI_METADATA_TABLES, Filters({NUL, "zv_external", "%", NUL}));
    EXPECT_EQ(3u, tables.rowCount);
    const std::vector<std::string> after = PreparedCatalogStatements();
    EXPECT_NE(after.end(), std::find(after.begin(), after.end(), "PGODBCStmt-TablesUseExternalTablesViewSchemaTable"))
        << testing::PrintToString(after);
}

// Every fetch mode of the connection reads the catalog statements alike, the cursor mode as a whole result (a
// catalog statement is never read through a cursor): the external checks and the columns of a local external table.
TEST_F(CatalogEngine, CatalogStatementsInEveryFetchMode)
{
    struct Case
    {
        const char* pins;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> keys;
    };
    const std::vector<Case> cases = {
        {"single-row mode", {{L"SingleRowMode", L"1"}}},
        {"rows copied", {{L"UseMultipleStatements", L"1"}}},
        {"declare-and-fetch on: never on the catalog path", {{L"UseDeclareFetch", L"1"}, {L"Fetch", L"2"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        Support::AutoPtr<DSI::IConnection> connection = Connect(c.keys, 3);
        pg_result* set =
            PQexec(static_cast<VUDConnection&>(*connection).GetClient()->GetPGConn(), "SET zelvane_test.external = on");
        PQclear(set);
        Support::AutoPtr<DSI::IStatement> statement = connection->CreateStatement();
        Support::AutoPtr<DSI::IDataEngine> engine = statement->CreateDataEngine();
        Answer answer;
        ASSERT_NO_THROW(answer =
                            Call(*engine, DSI::DSI_METADATA_COLUMNS, Filters({NUL, "zv_external", "ext_local", NUL})));
        EXPECT_EQ(9u, answer.rowCount);
        EXPECT_EQ(1u, static_cast<VUDConnection&>(*connection)
                          .GetClient()
                          ->GetPreparedStatements()
                          .count("PGODBCStmt-ColumnsSvvAllColumnsSchemaTable"));
        ASSERT_NO_THROW(answer = Call(*engine, DSI::DSI_METADATA_PRIMARY_KEYS, Filters({NUL, m_schema, "parent"})));
        EXPECT_EQ(2u, answer.rowCount);
    }
}

// SQL_ATTR_MAX_ROWS caps the catalog rows, and the client's limit is 0 after the call, also after a call the server
// refused; the next ordinary result of the connection is whole.
TEST_F(CatalogEngine, TheRowLimitIsResetOnEveryExit)
{
    Support::AutoPtr<DSI::IStatement> statement = NewStatement();
    statement->SetProperty(DSI::DSI_STMT_MAX_ROWS, Support::AutoPtr<Support::AttributeData>(
                                                       Support::AttributeData::MakeNewUIntNativeAttributeData(2)));
    Support::AutoPtr<DSI::IDataEngine> engine = statement->CreateDataEngine();
    EXPECT_EQ(2u, Call(*engine, DSI::DSI_METADATA_TABLES, Filters({NUL, m_schema, "%", NUL})).rowCount);
    EXPECT_EQ(0u, Client()->GetMaxRows());
    // A columns text the server refuses (the test service's external-columns view over a source that is no relation
    // name): its error passes out, the limit is reset all the same.
    for (const char* sql : {"SET zelvane_test.external = on", "SET zelvane_test.external_source = 'no such name!'"})
        PQclear(PQexec(Client()->GetPGConn(), sql));
    try
    {
        (void)Call(*engine, DSI::DSI_METADATA_COLUMNS, Filters({NUL, "zv_external", "ext_source", NUL}));
        ADD_FAILURE() << "the columns text ran";
    }
    catch (const Support::ErrorException& in_error)
    {
        EXPECT_EQ("VUDExecuteError", Describe(in_error).key);
        EXPECT_NE("HY000", Describe(in_error).state);
    }
    EXPECT_EQ(0u, Client()->GetMaxRows());
    // Type information counts its rows against the same limit.
    EXPECT_EQ(2u,
              Call(*engine, DSI::DSI_METADATA_TYPE_INFO, {Support::Variant(static_cast<std::int16_t>(0))}).rowCount);
    EXPECT_EQ(0u, Client()->GetMaxRows());
    // One type asked for: the limit counts the rows of that type, not the rows before it in the list (SQL_VARCHAR
    // holds "bool" and "boolean", rows 31 and 32 of 41).
    EXPECT_EQ(2u, Call(*engine, DSI::DSI_METADATA_TYPE_INFO, {Support::Variant(static_cast<std::int16_t>(SQL_VARCHAR))})
                      .rowCount);
    EXPECT_EQ(0u, Client()->GetMaxRows());
    EXPECT_EQ(std::vector<std::string>({"1", "2", "3"}), Column("SELECT generate_series(1, 3)"));
}

// The functions answered without the server send nothing and leave the connection free for another statement of
// the same thread, while their statement lives on; a catalog result closed before its end leaves nothing pending
// for the next call.
TEST_F(CatalogEngine, TheConnectionStaysUsable)
{
    struct Case
    {
        const char* pins;
        DSI::DSIMetadataTableID table;
        std::vector<Support::Variant> filters;
        std::size_t columns; // of the ODBC 3 result, the SDK's own columns included
        bool rows;           // whether rows come back
    };
    std::vector<Support::Variant> statistics = Filters({NUL, m_schema, "parent"});
    statistics.emplace_back(static_cast<std::int16_t>(SQL_INDEX_ALL));
    statistics.emplace_back(static_cast<std::int16_t>(SQL_QUICK));
    const std::vector<Case> cases = {
        {"type information", DSI::DSI_METADATA_TYPE_INFO, {Support::Variant(static_cast<std::int16_t>(0))}, 20, true},
        {"statistics", DSI::DSI_METADATA_STATISTICS, statistics, 13, false},
        {"column privileges", DSI::DSI_METADATA_COLUMN_PRIVILEGES, Filters({NUL, m_schema, "parent", "%"}), 8, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        const std::size_t preparedBefore = PreparedCatalogStatements().size();
        Support::AutoPtr<DSI::IStatement> kept = NewStatement();
        Support::AutoPtr<DSI::IDataEngine> keptEngine = kept->CreateDataEngine();
        const Answer answer = Call(*keptEngine, c.table, c.filters);
        EXPECT_EQ(c.columns, answer.columns.size());
        EXPECT_EQ(c.rows, answer.rowCount > 0);
        EXPECT_EQ(preparedBefore, PreparedCatalogStatements().size());
        Support::AutoPtr<DSI::IStatement> next = NewStatement();
        Support::AutoPtr<DSI::IDataEngine> nextEngine;
        ASSERT_NO_THROW(nextEngine = next->CreateDataEngine());
        EXPECT_EQ((std::vector<std::string>{"a", "b"}),
                  Values(Call(*nextEngine, DSI::DSI_METADATA_PRIMARY_KEYS, Filters({NUL, m_schema, "parent"})),
                         "COLUMN_NAME"));
    }
    // One row of four read, the result closed, the same statement asked again.
    Support::AutoPtr<DSI::IStatement> statement = NewStatement();
    Support::AutoPtr<DSI::IDataEngine> engine = statement->CreateDataEngine();
    {
        Support::AutoPtr<DSI::IResult> partial =
            engine->MakeNewMetadataResult(DSI::DSI_METADATA_TABLES, Filters({NUL, m_schema, "%", NUL}),
                                          ovrin_wstring(L"\\"), ovrin_wstring(L"\""), false);
        ASSERT_TRUE(partial->Move(DSI::DSI_DIR_NEXT, 0));
        partial->CloseCursor();
    }
    EXPECT_EQ(4u, Call(*engine, DSI::DSI_METADATA_TABLES, Filters({NUL, m_schema, "%", NUL})).rowCount);
}
// Type information through the engine of a connection made with the settings (connect keys and the environment's
// ODBC version): the list's length and the rows each setting moves, by position.
TEST_F(CatalogEngine, TypeInformationFollowsTheConnection)
{
    struct Case
    {
        const char* pins;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> keys;
        std::int32_t odbcVersion;
        std::size_t count;
        std::vector<std::pair<std::size_t, std::string>> rows; // position, "name|type"
    };
    const std::vector<Case> cases = {
        {"defaults", {}, 3, 41, {{0, "super|-10"}, {30, "bool|12"}, {32, "date|91"}, {40, "timestamptz|93"}}},
        {"BoolsAsChar=0: one bit row after nchar",
         {{L"BoolsAsChar", L"0"}},
         3,
         40,
         {{8, "nchar|-8"}, {9, "bool|-7"}, {10, "int2|-6"}}},
        {"UseUnicode=0: the narrow codes, the varchar rows after the bools",
         {{L"UseUnicode", L"0"}},
         3,
         41,
         {{0, "int2|-6"}, {7, "super|-1"}, {9, "bpchar|1"}, {27, "bool|12"}, {29, "character varying|12"}}},
        {"ODBC 2: the date-time codes before 12",
         {},
         2,
         41,
         {{29, "double precision|8"}, {30, "date|9"}, {31, "time|10"}, {35, "timestamp|11"}, {39, "bool|12"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        Support::AutoPtr<DSI::IConnection> connection = Connect(c.keys, c.odbcVersion);
        Support::AutoPtr<DSI::IStatement> statement = connection->CreateStatement();
        Support::AutoPtr<DSI::IDataEngine> engine = statement->CreateDataEngine();
        Support::AutoPtr<DSI::IResult> result =
            engine->MakeNewMetadataResult(DSI::DSI_METADATA_TYPE_INFO, {Support::Variant(static_cast<std::int16_t>(0))},
                                          ovrin_wstring(L"\\"), ovrin_wstring(L"\""), false);
        const std::vector<std::string> rows = TypeRows(*connection, *result);
        ASSERT_EQ(c.count, rows.size());
        for (const auto& [at, row] : c.rows)
            EXPECT_EQ(row, rows.at(at)) << "row " << at;
    }
}

// MaxVarchar and MaxLongVarchar reach the sizes; a limit of 3 passes three rows, and after CloseCursor the walk
// starts again at the first row but the count of rows passed goes on.
TEST_F(CatalogEngine, TypeInformationSizesAndTheLimitAcrossCloseCursor)
{
    Support::AutoPtr<DSI::IConnection> connection =
        Connect({{L"MaxVarchar", L"300"}, {L"MaxLongVarchar", L"65535"}}, 3);
    Support::AutoPtr<DSI::IStatement> statement = connection->CreateStatement();
    statement->SetProperty(DSI::DSI_STMT_MAX_ROWS, Support::AutoPtr<Support::AttributeData>(
                                                       Support::AttributeData::MakeNewUIntNativeAttributeData(3)));
    Support::AutoPtr<DSI::IDataEngine> engine = statement->CreateDataEngine();
    Support::AutoPtr<DSI::IResult> result =
        engine->MakeNewMetadataResult(DSI::DSI_METADATA_TYPE_INFO, {Support::Variant(static_cast<std::int16_t>(0))},
                                      ovrin_wstring(L"\\"), ovrin_wstring(L"\""), false);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(result->Move(DSI::DSI_DIR_NEXT, 0)) << i;
    result->CloseCursor();
    EXPECT_EQ((std::vector<std::string>{"super|-10"}), TypeRows(*connection, *result))
        << "two rows passed when the cursor closed";
    // Walked to its end (a fourth move counts the third row as passed), the cap holds after CloseCursor.
    Support::AutoPtr<DSI::IResult> walked =
        engine->MakeNewMetadataResult(DSI::DSI_METADATA_TYPE_INFO, {Support::Variant(static_cast<std::int16_t>(0))},
                                      ovrin_wstring(L"\\"), ovrin_wstring(L"\""), false);
    EXPECT_EQ((std::vector<std::string>{"super|-10", "text|-10", "character varying|-9"}),
              TypeRows(*connection, *walked));
    walked->CloseCursor();
    EXPECT_TRUE(TypeRows(*connection, *walked).empty());
    EXPECT_EQ(0u, static_cast<VUDConnection&>(*connection).GetClient()->GetMaxRows());

    Support::AutoPtr<DSI::IStatement> unlimited = connection->CreateStatement();
    Support::AutoPtr<DSI::IDataEngine> other = unlimited->CreateDataEngine();
    Support::AutoPtr<DSI::IResult> all =
        other->MakeNewMetadataResult(DSI::DSI_METADATA_TYPE_INFO, {Support::Variant(static_cast<std::int16_t>(0))},
                                     ovrin_wstring(L"\\"), ovrin_wstring(L"\""), false);
    DSI::IColumns* columns = all->GetSelectColumns();
    Support::AutoPtr<Support::SqlData> size =
        connection->GetSqlDataFactory()->CreateNewSqlData(*columns->GetColumn(2)->GetMetadata());
    std::vector<std::int32_t> sizes;
    while (all->Move(DSI::DSI_DIR_NEXT, 0) && sizes.size() < 3)
    {
        all->RetrieveData(2, size.Get(), 0, -1);
        sizes.push_back(*reinterpret_cast<const std::int32_t*>(size->GetBuffer()));
    }
    EXPECT_EQ((std::vector<std::int32_t>{4194304, 65535, 300}), sizes) << "super, text, character varying";
}
} // namespace catalog_engine_service_test
