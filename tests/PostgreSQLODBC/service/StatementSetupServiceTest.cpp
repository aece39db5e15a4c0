// What every new statement sets up, in-process against the test service: the escape rewriter of each statement's
// data engine matches through the patterns the process compiled once, on one connection and on two connections in
// two threads, and rewrites as it always did.
#include "DSI/IDataEngine.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IStatement.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/service/DriverServiceSupport.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/SafeRegex.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using namespace Ovrin;
using Ovrin::Support::ovrin_wstring;
using namespace ClientServiceTest;

namespace statement_setup_service_test
{
struct RewriteCase
{
    const char* query; // as the application gives it
    const char* text;  // what the executor sends
};

const RewriteCase REWRITE_CASES[] = {
    // markers numbered, a literal clause, a scalar function
    {"SELECT {fn UCASE(?)} WHERE {d '2024-01-02'} < ?", "SELECT UPPER(($1)) WHERE DATE '2024-01-02'< ($2)"},
    // LIKE with its escape in braces, a timestamp literal, a bare CONVERT
    {"SELECT CONVERT(?, SQL_INTEGER) WHERE 'a' LIKE ? {escape '!'} AND {ts '2024-01-02 10:00:00'} IS NOT NULL",
     "SELECT CONVERT(($1), SQL_INTEGER) WHERE 'a' LIKE ($2) ESCAPE '!' AND TIMESTAMP '2024-01-02 10:00:00'IS NOT NULL"},
    // opaque text left alone, a nested clause
    {"SELECT '{fn x(?)}', {fn CONCAT({fn LCASE('A')}, ?)} -- {d ?}",
     "SELECT '{fn x(?)}', TEXTCAT((LOWER('A'))::text, (($1))::text) -- {d ?}"},
};

/// The executors' texts of every case, prepared for direct execution on a new statement of the connection each.
std::vector<std::string> Rewrite(DSI::IConnection& in_connection)
{
    std::vector<std::string> texts;
    for (const RewriteCase& c : REWRITE_CASES)
    {
        Support::AutoPtr<DSI::IStatement> statement = in_connection.CreateStatement();
        Support::AutoPtr<DSI::IDataEngine> engine = statement->CreateDataEngine();
        engine->SetDirectExecute();
        Support::AutoPtr<DSI::IQueryExecutor> executor = engine->Prepare(ovrin_wstring::CreateFromUTF8(c.query), false);
        texts.push_back(dynamic_cast<PostgreSQLODBC::VUDQueryExecutor&>(*executor).GetText());
    }
    return texts;
}

using StatementSetup = DriverService;

// Two statements of one connection, then statements of two connections on two threads at the same time: no pattern
// is compiled for any of them once the process has its patterns, and each rewrites every case to the same text.
TEST_F(StatementSetup, StatementsShareTheCompiledEscapePatterns)
{
    std::vector<std::string> expected;
    for (const RewriteCase& c : REWRITE_CASES)
        expected.emplace_back(c.text);
    ASSERT_EQ(expected, Rewrite(*m_connection)); // the process's patterns exist from here on
    const std::uint64_t compiled = Support::SafeRegex::GetCompileCount();
    EXPECT_EQ(expected, Rewrite(*m_connection));

    Support::AutoPtr<DSI::IConnection> other = Connect({}, 3);
    std::vector<std::string> there;
    std::string failure;
    std::thread second(
        [&]
        {
            try
            {
                for (int round = 0; round < 5 && failure.empty(); ++round)
                    there = Rewrite(*other);
            }
            catch (const Support::ErrorException& e)
            {
                failure = e.GetMessageKeyOrText().GetAsUTF8();
            }
        });
    std::vector<std::string> here;
    for (int round = 0; round < 5; ++round)
        here = Rewrite(*m_connection);
    second.join();
    EXPECT_EQ("", failure);
    EXPECT_EQ(expected, here);
    EXPECT_EQ(expected, there);
    EXPECT_EQ(compiled, Support::SafeRegex::GetCompileCount()) << "a statement compiled patterns of its own";
}
} // namespace statement_setup_service_test
