// Procedure calls against the test service: markers typed from the procedure catalog, names looked up as the server
// stores them, literals kept as written, overloads refused, names that carry SQL run nothing, the lookup waits for
// the connection like any execution, and a lookup the server refuses is no error.
#include "DSI/IParameterSet.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "PostgreSQLODBC/support/EmptyParameterSet.h"
#include "PostgreSQLODBC/support/FakeParameterSource.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>
#include <unistd.h>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using namespace ClientServiceTest;
using OvrinTest::FakeParameterSource;

namespace call_service_test
{
/// One parameter set over the given sources.
class OneSet : public DSI::IParameterSetIter, public DSI::IParameterSet
{
public:
    explicit OneSet(std::vector<DSI::IParameterSource*> in_sources) : m_sources(std::move(in_sources)) {}
    bool Next() override { return !m_done && (m_done = true); }
    DSI::IParameterSet* GetParameterSet() override { return this; }
    std::uint64_t GetParameterSetIndex() override { return 1; }
    std::uint64_t GetParameterSetCount() override { return 1; }
    bool IsEmpty() override { return m_sources.empty(); }
    void GetParamSources(std::vector<DSI::IParameterSource*>& out_sources) override { out_sources = m_sources; }
    std::uint16_t GetTotalNumParams() override { return static_cast<std::uint16_t>(m_sources.size()); }

private:
    std::vector<DSI::IParameterSource*> m_sources;
    bool m_done = false;
};

class CallService : public ClientService
{
protected:
    void SetUp() override
    {
        ClientService::SetUp();
        InstallTypeTables();
        m_settings.m_enforceSingleStatement = true;
        m_client.reset(new VUDClient(m_settings, &m_log, nullptr));
        m_schema = "vud_call_" + std::to_string(getpid());
        Run("drop schema if exists " + m_schema + " cascade");
        Run("create schema " + m_schema);
        Run("set search_path = " + m_schema + ", public");
        Run("create table guard (v int)");
        Run("create procedure typed(a refcursor, b varchar) language plpgsql as $$ begin insert into guard "
            "values (length(a::text)); end $$");
        Run("create procedure twice(a int4) language plpgsql as $$ begin null; end $$");
        Run("create procedure twice(a text) language plpgsql as $$ begin null; end $$");
        Run("create procedure \"MixedP\"(a refcursor) language plpgsql as $$ begin insert into guard values "
            "(length(a::text)); end $$");
        Run("create procedure echo(a text, inout b text) language plpgsql as $$ begin b := a || b; end $$");
    }

    void TearDown() override
    {
        m_executors.clear();
        if (m_client)
        {
            m_client->DiscardPendingResults(-1);
            Run("reset search_path");
            Run("drop schema if exists " + m_schema + " cascade");
        }
        m_sources.clear();
        m_client.reset();
        RemoveTypeTables();
    }

    void Run(const std::string& in_sql)
    {
        (void)m_client->ExecuteDirect(in_sql, 1000, true);
        m_client->FinishExecution(1000);
    }

    /// The first cell of a one-cell query ("" when none).
    std::string Scalar(const std::string& in_sql)
    {
        VUDResultSetPtr result = m_client->ExecuteDirect(in_sql, 1001, false);
        std::string cell;
        if (result && result->GetPGResult() != nullptr && PQntuples(result->GetPGResult()) == 1)
            cell = PQgetvalue(result->GetPGResult(), 0, 0);
        result.reset();
        m_client->DiscardPendingResults(1001);
        m_client->FinishExecution(1001);
        return cell;
    }

    FakeParameterSource& Varchar(std::uint16_t in_number, const std::string& in_text)
    {
        m_sources.emplace_back(
            new FakeParameterSource(SQL_VARCHAR, in_number, m_factory.CreateNewSqlTypeMetadata(SQL_VARCHAR)));
        m_sources.back()->SetBytes(in_text);
        return *m_sources.back();
    }

    /// A directly executed executor of the escape-rewritten text with its marker count.
    VUDQueryExecutor& Make(const std::string& in_text, std::uint16_t in_markers, std::int32_t in_number)
    {
        VUDExecutorSetup setup;
        setup.text = in_text;
        setup.directExecute = true;
        setup.paramCount = in_markers;
        setup.statementName = "PGODBCStmt-call-" + std::to_string(in_number);
        setup.executionNumber = in_number;
        m_executors.push_back(std::make_unique<VUDQueryExecutor>(std::move(setup), *m_client, nullptr, &m_log));
        return *m_executors.back();
    }

    static void Execute(VUDQueryExecutor& in_executor, std::vector<DSI::IParameterSource*> in_sources)
    {
        OneSet set(std::move(in_sources));
        in_executor.Execute(nullptr, &set, nullptr, nullptr);
    }

    SqlTypeMetadataFactory m_factory{ENC_UTF_8, ENC_UTF_16LE};
    std::vector<std::unique_ptr<FakeParameterSource>> m_sources;
    std::unique_ptr<VUDClient> m_client;
    std::vector<std::unique_ptr<VUDQueryExecutor>> m_executors;
    std::string m_schema;
};

// Two VARCHAR values reach a procedure of (refcursor, varchar): the client declares the first with its argument's
// type, which the server needs to find the procedure at all (a text value does not become a refcursor).
TEST_F(CallService, InArgumentsTypeEveryMarker)
{
    const struct
    {
        const char* text;
        const char* pins;
    } cases[] = {
        {"CALL typed(($1), ($2))", "unqualified: the current schema"},
        {"call TYPED(($1), ($2))", "unquoted names are folded for the lookup"},
        {"CALL \"typed\"(($1), ($2))", "a quoted name as written"},
    };
    int calls = 0;
    for (const auto& c : cases)
    {
        VUDQueryExecutor& executor = Make(c.text, 2, 10 + calls);
        Execute(executor, {&Varchar(1, "41"), &Varchar(2, "x")});
        ++calls;
        ASSERT_EQ(2u, m_client->GetParamTypes().size()) << c.pins;
        EXPECT_EQ(1790u, m_client->GetParamTypes()[0]) << c.pins;
        executor.Reset();
        EXPECT_EQ(std::to_string(calls), Scalar("select count(*) from guard")) << c.pins;
    }
    VUDQueryExecutor& qualified = Make("CALL " + m_schema + ".typed(($1), ($2))", 2, 20);
    Execute(qualified, {&Varchar(1, "41"), &Varchar(2, "x")});
    EXPECT_EQ(1790u, m_client->GetParamTypes().at(0)) << "schema-qualified";
}

// A quoted mixed-case name is looked up as written; a literal keeps its letter case on its way to the procedure.
TEST_F(CallService, NamesAndLiteralsAsWritten)
{
    VUDQueryExecutor& mixed = Make("CALL \"MixedP\"(($1))", 1, 10);
    Execute(mixed, {&Varchar(1, "seven")});
    EXPECT_EQ((std::vector<Oid>{1790}), m_client->GetParamTypes());
    mixed.Reset();
    EXPECT_EQ("5", Scalar("select max(v) from guard"));

    VUDQueryExecutor& echo = Make("CALL echo('AbC', ($1))", 1, 11);
    Execute(echo, {&Varchar(1, "x")});
    auto* result = dynamic_cast<VUDResultSet*>(echo.GetResults()->GetCurrentResult());
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(result->Move(DSI::DSI_DIR_NEXT, 0));
    EXPECT_STREQ("AbCx", PQgetvalue(result->GetPGResult(), 0, 0));
}

// Two procedures of one name: the statement cannot be prepared, and the connection is free for the next one.
TEST_F(CallService, OverloadsAreRefused)
{
    try
    {
        (void)Make("CALL twice(($1))", 1, 10);
        ADD_FAILURE() << "no error";
    }
    catch (const ErrorException& e)
    {
        const ClientFailure failure = Describe(e);
        EXPECT_EQ("HY000", failure.state);
        EXPECT_EQ("VUDPrepareError", failure.key);
        ASSERT_EQ(1u, failure.params.size());
        EXPECT_EQ("[SQLState HY000] There is more than one procedures of different argument types but share the same "
                  "name.",
                  failure.params[0]);
    }
    EXPECT_NO_THROW(m_client->CheckForValidExecutionNumber(11));
    m_client->FinishExecution(11);
}

// Names that would close a quoted text and add a statement are only names: the guard table stays, under both
// settings of standard_conforming_strings.
TEST_F(CallService, NamesCarryingSqlRunNothing)
{
    const char* const names[] = {
        "\"x'; drop table guard; --\"",
        "\"x\\'; drop table guard; --\"",
        "\"\\\"",
        "\"x\\\"",
    };
    std::int32_t number = 10;
    for (const char* setting : {"on", "off"})
    {
        Run(std::string("set standard_conforming_strings = ") + setting);
        for (const char* name : names)
        {
            EXPECT_NO_THROW((void)Make(std::string("CALL ") + name + "(($1))", 1, number++)) << name;
            EXPECT_EQ("guard", Scalar("select relname from pg_class where relname = 'guard' and relnamespace = "
                                      "current_schema()::regnamespace"))
                << setting << " " << name;
        }
    }
    Run("set standard_conforming_strings = on");
}

// The lookup is an execution like any other: while another statement holds the connection with its rows still on it
// (single rows; a whole result holds it no more), it fails at once (EnforceSingleStatement) and the other statement's
// rows are all still there.
TEST_F(CallService, TheLookupWaitsForTheConnection)
{
    m_settings.m_singleRowMode = true;
    m_client.reset(new VUDClient(m_settings, &m_log, nullptr));
    Run("set search_path = " + m_schema + ", public");
    VUDQueryExecutor& reader = Make("select generate_series(1, 5)", 0, 10);
    Execute(reader, {});
    try
    {
        (void)Make("CALL typed(($1), ($2))", 2, 11);
        ADD_FAILURE() << "the lookup ran while another execution held the connection";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("HY014", Describe(e).state);
    }
    auto* result = dynamic_cast<VUDResultSet*>(reader.GetResults()->GetCurrentResult());
    ASSERT_NE(nullptr, result);
    int rows = 0;
    while (result->Move(DSI::DSI_DIR_NEXT, 0))
        ++rows;
    EXPECT_EQ(5, rows);
}

// A lookup the server refuses (here inside a failed transaction) leaves the call as written and is no error.
TEST_F(CallService, AFailedLookupIsNoError)
{
    Run("begin");
    Run("select 1/0");
    EXPECT_NO_THROW((void)Make("CALL typed(($1), ($2))", 2, 10));
    Run("rollback");
}
} // namespace call_service_test
