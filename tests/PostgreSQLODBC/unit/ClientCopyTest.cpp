// Statements that make the server begin a COPY, over a scripted backend: each kind of copy is ended with the server,
// the execution fails with HYC00 in every fetch mode, the connection stays usable, and a drain never spins. Each run
// goes in a child process bounded in time and memory, so that a drain that spins and grows ends there.
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/support/EmptyParameterSet.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "Support/ErrorException.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using LibpqTest::Body;
using LibpqTest::commandComplete;
using LibpqTest::message;
using OvrinTest::FakeBackend;
using OvrinTest::FakeRows;

namespace client_copy_test
{
/// How long and how much more memory a child may take before it is ended: far more than a copy that ends needs, far
/// less than a drain that spins (it grows by hundreds of megabytes a second).
constexpr int CHILD_SECONDS = 30;
constexpr long CHILD_GROWTH_BYTES = 256L << 20;

/// Resident bytes of the process (0 when it cannot be read).
long ResidentBytes(pid_t in_pid)
{
    std::ifstream statm("/proc/" + std::to_string(in_pid) + "/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

/// Runs in_body in a child process; its answer ("" when all went as expected, else what did not) comes back through
/// a pipe. The child is killed when it runs past CHILD_SECONDS or grows by more than CHILD_GROWTH_BYTES, and the
/// answer then says so.
std::string RunBounded(const std::function<std::string()>& in_body)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const long before = ResidentBytes(getpid());
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0)
        return "no child";
    if (child == 0)
    {
        close(channel[0]);
        std::string answer;
        try
        {
            answer = in_body();
        }
        catch (const std::exception& in_error)
        {
            answer = std::string("unexpected exception: ") + in_error.what();
        }
        const ssize_t written = write(channel[1], answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    close(channel[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(CHILD_SECONDS);
    std::string ended;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        const long growth = ResidentBytes(child) - before;
        if (growth > CHILD_GROWTH_BYTES || std::chrono::steady_clock::now() > deadline)
        {
            ended = growth > CHILD_GROWTH_BYTES ? "the child grew by " + std::to_string(growth >> 20) + " MB"
                                                : "the child ran past " + std::to_string(CHILD_SECONDS) + " s";
            kill(child, SIGKILL);
            (void)waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof(buffer))) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    if (!ended.empty())
        return ended;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally (" + std::to_string(status) + "): " + answer;
    return answer;
}

/// The key and state of a failure, "key/state" ("" when nothing failed).
std::string Failure(const std::function<void()>& in_call)
{
    try
    {
        in_call();
        return "";
    }
    catch (const ErrorException& in_error)
    {
        const std::string state =
            in_error.HasCustomState() ? in_error.GetCustomState().c_str() : SQLState(in_error.GetStateKey()).c_str();
        return in_error.GetMessageKeyOrText().GetAsUTF8() + "/" + state;
    }
}

const std::string COPY_FAILED = "VUDCopyNotSupported/HYC00";
const std::string COPY_FAIL_SENT = "CopyFail: the ODBC driver does not send COPY data";

/// Copy responses: of one column in text, and of none.
std::string CopyOut()
{
    return message('H', Body().byte(0).i16(1).i16(0));
}
std::string CopyIn()
{
    return message('G', Body().byte(0).i16(1).i16(0));
}
std::string CopyBoth()
{
    return message('W', Body().byte(0).i16(0));
}
std::string CopyData(const std::string& in_row)
{
    return message('d', Body().raw(in_row + "\n"));
}
std::string CopyDone()
{
    return message('c', Body());
}

class CopyStatements : public ::testing::Test
{
protected:
    CopyStatements()
    {
        m_settings.m_boolsAsChar = true;
        m_settings.m_enforceSingleStatement = true;
    }

    /// The backend runs here; the client, made by in_body, in the bounded child.
    void Start(FakeBackend::Script in_script)
    {
        m_backend = std::make_unique<FakeBackend>(std::move(in_script));
        m_backend->Apply(m_settings);
    }

    /// A direct executor of the text on the client (through a cursor named in_cursor when that is not empty).
    static std::unique_ptr<VUDQueryExecutor> Direct(VUDClient& io_client, const std::string& in_text,
                                                    std::int32_t in_number, const std::string& in_cursor = "")
    {
        VUDExecutorSetup setup;
        setup.text = in_text;
        setup.directExecute = true;
        setup.readThroughCursor = !in_cursor.empty();
        setup.cursorName = in_cursor;
        setup.rowsPerFetch = "100";
        setup.statementName = "PGODBCStmt-" + std::to_string(in_number);
        setup.executionNumber = in_number;
        return std::make_unique<VUDQueryExecutor>(std::move(setup), io_client, nullptr, nullptr);
    }

    static void Execute(VUDQueryExecutor& in_executor)
    {
        OvrinTest::EmptyParameterSet parameters;
        in_executor.Execute(nullptr, &parameters, nullptr, nullptr);
    }

    static int Count(DSI::IResult* in_result)
    {
        auto* result = dynamic_cast<VUDResultSet*>(in_result);
        int rows = 0;
        while (result != nullptr && result->Move(DSI::DSI_DIR_NEXT, 0))
            ++rows;
        return rows;
    }

    /// After the statement: "select 7" runs on the same connection and gives its row.
    static std::string NextStatementRuns(VUDClient& io_client, std::int32_t in_number)
    {
        std::unique_ptr<VUDQueryExecutor> next = Direct(io_client, "select 7", in_number);
        const std::string failure = Failure([&] { Execute(*next); });
        if (!failure.empty())
            return "the next statement failed: " + failure;
        const int rows = Count(next->GetResults()->GetCurrentResult());
        return rows == 1 ? "" : "the next statement gave " + std::to_string(rows) + " rows";
    }

    VUDSettings m_settings;
    std::unique_ptr<FakeBackend> m_backend;
};

/// The scripted answers: "select 7" one row, "COMMIT;" its completion; everything else the copy answer of the case.
FakeBackend::Script Answering(const std::string& in_copyAnswer)
{
    return [in_copyAnswer](const std::string& in_sql)
    {
        if (in_sql == "select 7")
            return FakeRows({{"v", 23}}, {{"7"}});
        if (in_sql == "COMMIT;")
            return commandComplete("COMMIT");
        return in_copyAnswer;
    };
}

// Every kind of copy the server begins ends with HYC00 "VUDCopyNotSupported" in each fetch mode: a COPY FROM STDIN
// is failed with the driver's reason, a two-way copy ended with CopyDone, a COPY TO STDOUT read away; several copies
// of one text and the later statements' results are read away too; a server that goes away in the middle of a copy
// gives 08S01. Then the next statement runs (or, once the connection is gone, says 08S01).
TEST_F(CopyStatements, EachCopyEndsAndTheStatementFails)
{
    const std::string rows = CopyData("1") + CopyData("2") + CopyData("3");
    struct Case
    {
        const char* pins;
        std::string answer;
        std::vector<std::string> copyEnds; // how the client ended the copies that waited for it
        std::string failure;
    };
    const Case cases[] = {
        {"copy-out: read away", CopyOut() + rows + CopyDone() + commandComplete("COPY 3"), {}, COPY_FAILED},
        {"copy-in: CopyFail with the reason", CopyIn(), {COPY_FAIL_SENT}, COPY_FAILED},
        {"copy-both: CopyDone",
         CopyBoth() + rows + CopyDone() + commandComplete("START_STREAMING"),
         {"CopyDone"},
         COPY_FAILED},
        {"two copies out and one in, one text",
         CopyOut() + rows + CopyDone() + commandComplete("COPY 3") + CopyOut() + CopyDone() +
             commandComplete("COPY 0") + CopyIn(),
         {COPY_FAIL_SENT},
         COPY_FAILED},
        {"a later statement's rows after the copy",
         CopyOut() + rows + CopyDone() + commandComplete("COPY 3") + FakeRows({{"v", 23}}, {{"1"}, {"2"}}),
         {},
         COPY_FAILED},
        {"the server goes away in the copy", CopyOut() + rows + OvrinTest::FakeClose(), {}, "VUDConnectionDead/08S01"},
    };
    struct Mode
    {
        const char* name;
        bool singleRow;
        bool multipleStatements;
    };
    const Mode modes[] = {
        {"whole result", false, false}, {"single row", true, false}, {"multiple statements", false, true}};
    for (const Mode& mode : modes)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(mode.name) + ": " + c.pins);
            m_settings.m_singleRowMode = mode.singleRow;
            m_settings.m_useMultipleStatements = mode.multipleStatements;
            Start(Answering(c.answer));
            const bool lost = c.failure == "VUDConnectionDead/08S01";
            const std::string answer = RunBounded(
                [&]
                {
                    VUDClient client(m_settings, nullptr, nullptr);
                    std::unique_ptr<VUDQueryExecutor> copy = Direct(client, "copy t to stdout", 1);
                    const std::string failure = Failure([&] { Execute(*copy); });
                    if (failure != c.failure)
                        return "the copy failed with \"" + failure + "\"";
                    if (lost)
                    {
                        const std::string after = Failure([&] { Execute(*Direct(client, "select 7", 2)); });
                        return after == "VUDConnectionDead/08S01" ? "" : "after the lost copy: " + after;
                    }
                    return NextStatementRuns(client, 2);
                });
            EXPECT_EQ("", answer);
            EXPECT_EQ(c.copyEnds, m_backend->CopyEnds());
        }
    }
}

// A copy after a result set of the same text: the execution returns the first statement's rows; the move past them
// reads on, and the copy becomes an error result (HYC00) that SQLMoreResults meets, the results after it read away;
// the connection is free at once. A drain that meets the copy first (the statement closed before its rows ended)
// ends it as well, and so does a commit of the connection while the rows are read (which then runs: the copy no
// longer keeps the connection busy).
TEST_F(CopyStatements, ACopyAfterAResultSetOfTheSameText)
{
    const std::string answer = FakeRows({{"v", 23}}, {{"1"}}) + CopyIn() + FakeRows({{"v", 23}}, {{"2"}});
    enum class Then
    {
        ReadToTheEnd,
        CloseEarly,
        CommitMeanwhile
    };
    const std::pair<Then, const char*> variants[] = {{Then::ReadToTheEnd, "read to the end"},
                                                     {Then::CloseEarly, "closed before the rows ended"},
                                                     {Then::CommitMeanwhile, "a commit while the rows are read"}};
    for (const auto& variant : variants)
    {
        const Then then = variant.first;
        SCOPED_TRACE(variant.second);
        Start(Answering(answer));
        const std::string outcome = RunBounded(
            [&]
            {
                VUDClient client(m_settings, nullptr, nullptr);
                std::unique_ptr<VUDQueryExecutor> copy = Direct(client, "select 1; copy t from stdin; select 2", 1);
                const std::string failure = Failure([&] { Execute(*copy); });
                if (!failure.empty())
                    return "the execution failed: " + failure;
                if (then == Then::CloseEarly)
                {
                    copy->Reset(); // SQLCloseCursor before the rows were read
                    return NextStatementRuns(client, 2);
                }
                if (then == Then::CommitMeanwhile)
                {
                    const std::string commit = Failure([&] { (void)client.ExecuteTransaction("COMMIT;"); });
                    if (!commit.empty())
                        return "the commit failed: " + commit;
                }
                if (Count(copy->GetResults()->GetCurrentResult()) != 1)
                    return std::string("the first statement's row is missing");
                if (!copy->GetResults()->Next())
                    return std::string("no result after the first statement's");
                // The error result carries the text made from the message files (none here) and the state.
                const std::string later =
                    Failure([&] { (void)copy->GetResults()->GetCurrentResult()->GetResultType(); });
                if (later.size() < 6 || later.substr(later.size() - 6) != "/HYC00")
                    return "the result after the rows: \"" + later + "\"";
                return NextStatementRuns(client, 2);
            });
        EXPECT_EQ("", outcome);
        EXPECT_EQ(std::vector<std::string>{COPY_FAIL_SENT}, m_backend->CopyEnds());
    }
}

// A server cursor's fetch answered with a copy: the fetch fails with HYC00, the cursor (declared with hold, which a
// commit keeps) is closed and the transaction the driver began committed, and the connection runs the next statement.
TEST_F(CopyStatements, ACursorFetchAnsweredWithACopy)
{
    m_settings.m_useDeclareFetch = true;
    Start(
        [](const std::string& in_sql) -> std::string
        {
            if (in_sql.rfind("fetch", 0) == 0)
                return CopyOut() + CopyData("1") + CopyDone() + commandComplete("COPY 1");
            if (in_sql == "select 7")
                return FakeRows({{"v", 23}}, {{"7"}});
            return "";
        });
    const std::string outcome = RunBounded(
        [&]
        {
            VUDClient client(m_settings, nullptr, nullptr);
            std::unique_ptr<VUDQueryExecutor> select = Direct(client, "select v from t", 1, "c");
            const std::string failure = Failure([&] { Execute(*select); });
            if (failure != COPY_FAILED)
                return "the fetch failed with \"" + failure + "\"";
            return NextStatementRuns(client, 2);
        });
    EXPECT_EQ("", outcome);
    const std::vector<std::string> queries = m_backend->Queries();
    ASSERT_GE(queries.size(), 5u);
    EXPECT_EQ("begin;", queries[0]);
    EXPECT_EQ("close \"c\";", queries[3]);
    EXPECT_EQ("commit;", queries[4]);
}
} // namespace client_copy_test
