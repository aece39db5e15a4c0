// A server cursor across the commits and rollbacks of another thread, against the test service (also under
// ThreadSanitizer): a commit keeps the cursor, a rollback closes it, whether the end of the transaction closes the
// cursor's statement or finds it inside a call and leaves it to its next move; nothing goes out for a cursor the
// rollback removed, and the close for one the server kept.
#include "PostgreSQLODBC/threads/ClientSharedStateSupport.h"

#include <fstream>

namespace client_shared_state_test
{
namespace
{
/// The rows of the cursor, and those read before the other thread's commands; a block holds seven.
constexpr int CURSOR_ROWS = 30;
constexpr int READ_BEFORE = 10;

/// The lines the server logged for the backend in_pid, from the line holding in_from to the one holding in_to, once
/// the log holds that one (at most ten seconds); empty when it never came.
std::vector<std::string> SessionLines(const std::string& in_logFile, const std::string& in_pid,
                                      const std::string& in_from, const std::string& in_to)
{
    const std::string prefix = "[" + in_pid + "]";
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        std::ifstream log(in_logFile);
        std::vector<std::string> lines;
        bool from = false;
        for (std::string line; std::getline(log, line);)
        {
            if (line.rfind(prefix, 0) != 0)
                continue;
            from = from || line.find(in_from) != std::string::npos;
            if (from)
                lines.push_back(line);
            if (from && line.find(in_to) != std::string::npos)
                return lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

/// How many of the lines hold the text.
std::size_t Count(const std::vector<std::string>& in_lines, const std::string& in_text)
{
    return static_cast<std::size_t>(std::count_if(in_lines.begin(), in_lines.end(),
                                                  [&](const std::string& in_line)
                                                  { return in_line.find(in_text) != std::string::npos; }));
}

std::string Joined(const std::vector<std::string>& in_lines)
{
    std::string text;
    for (const std::string& line : in_lines)
        text += line + "\n";
    return text;
}
} // namespace

// A cursor of 30 rows is read to row 10, then another thread's commands end the transaction: the end of the
// transaction closes the cursor's statement (its statement was free; the ODBC layer closes the cursor), or finds the
// statement inside a call and leaves it (it only tries the statement's lock), and the cursor's next move meets what
// the commands did. A commit keeps the cursor (declared with hold) and its rows read on; a rollback closes it, a
// move after it raises 24000 and fetches nothing; no fetch or close goes out for a cursor the rollback removed, and the
// close does for one a commit had kept; a transaction the driver began and a command ended is not committed again.
// Afterwards the connection runs the next statement and the server holds no cursor. (A move after a rollback fetched
// from the removed cursor: 34000 "cursor ... does not exist"; after a commit and a rollback it read on; the close
// after a rollback went out and failed with 34000 in the server's log.)
TEST_F(ClientSharedState, TheEndsOfTransactionsOfAnotherThreadKeepOrCloseTheServerCursor)
{
    using End = VUDClient::TransactionEnd;
    struct Command
    {
        const char* sql;
        End end;
    };
    struct Case
    {
        const char* name;
        bool ownTransaction;           // no transaction open: the driver begins the cursor's ("begin;")
        bool failingCommit;            // a deferred constraint fails the commit, which then rolls back
        std::vector<Command> commands; // the other thread's, after row 10
        bool statementClosed;          // the end of the transaction closed the cursor's statement
        bool rowsReadOn;               // the cursor reads to its end; else its next move raises 24000
        bool closeSent;                // a close of the cursor goes out after the commands
    };
    const std::vector<Case> cases = {
        // The rollback removes the cursor with its transaction: nothing of it goes out.
        {"rollback", false, false, {{"ROLLBACK;", End::ROLLBACK}}, false, false, false},
        {"rollback, the statement closed", false, false, {{"ROLLBACK;", End::ROLLBACK}}, true, false, false},
        // A commit keeps the cursor past its transaction: the rollback after it closes it, and the server has it.
        {"commit, then a rollback",
         false,
         false,
         {{"COMMIT;", End::COMMIT}, {"BEGIN;", End::NONE}, {"ROLLBACK;", End::ROLLBACK}},
         false,
         false,
         true},
        {"commit, then a rollback, the statement closed",
         false,
         false,
         {{"COMMIT;", End::COMMIT}, {"BEGIN;", End::NONE}, {"ROLLBACK;", End::ROLLBACK}},
         true,
         false,
         true},
        // A commit alone: the rows read on to the end, which closes the cursor.
        {"commit", false, false, {{"COMMIT;", End::COMMIT}}, false, true, true},
        // The transaction the driver began for the cursor, ended by the command: no commit of it follows.
        {"own transaction, rollback", true, false, {{"ROLLBACK;", End::ROLLBACK}}, false, false, false},
        {"own transaction, commit", true, false, {{"COMMIT;", End::COMMIT}}, false, true, true},
        // A commit that fails rolls back: the cursor is gone as after a rollback.
        {"failing commit", false, true, {{"COMMIT;", End::COMMIT}}, false, false, false},
    };
    VUDSettings settings = m_settings;
    settings.m_user = "zelvane_logged";
    settings.m_useDeclareFetch = true;
    settings.m_fetchSize = 7;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        VUDClient client(settings, &m_log, nullptr);
        std::string pid;
        ASSERT_EQ("", RunStatement(client, "SELECT pg_backend_pid()", &pid));
        if (test.failingCommit)
        {
            ASSERT_EQ("", RunStatement(client, "CREATE TEMP TABLE zv_deferred (v int UNIQUE DEFERRABLE INITIALLY "
                                               "DEFERRED)"));
        }
        if (!test.ownTransaction)
            client.ExecuteTransaction("BEGIN;");
        if (test.failingCommit)
        {
            ASSERT_EQ("", RunStatement(client, "INSERT INTO zv_deferred VALUES (1), (1)"));
        }
        const std::int32_t number = client.NextExecutionNumber();
        VUDQueryExecutor executor(
            StatementSetup("select g from generate_series(1, " + std::to_string(CURSOR_ROWS) + ") g", true, true,
                           "SQL_CUR_ends", number),
            client, nullptr, &m_log);
        OvrinTest::EmptyParameterSet parameters;
        ASSERT_EQ("", ErrorOf([&] { executor.Execute(nullptr, &parameters, nullptr, nullptr); }));
        auto* result = dynamic_cast<VUDResultSet*>(executor.GetResults()->GetCurrentResult());
        ASSERT_NE(nullptr, result);
        int rows = 0;
        for (; rows < READ_BEFORE && result->Move(DSI::DSI_DIR_NEXT, 0); ++rows)
        {
        }
        ASSERT_EQ(READ_BEFORE, rows);

        const std::string marker = UniqueMarker();
        std::async(std::launch::async,
                   [&]
                   {
                       client.ExecuteTransaction("SELECT 'commands-" + marker + "'");
                       for (const Command& command : test.commands)
                           (void)ErrorOf([&] { client.ExecuteTransaction(command.sql, command.end); });
                   })
            .get();
        if (test.statementClosed)
            result->CloseCursor();
        else
        {
            const std::string moved = ErrorOf(
                [&]
                {
                    while (result->Move(DSI::DSI_DIR_NEXT, 0))
                        ++rows;
                });
            if (test.rowsReadOn)
            {
                EXPECT_EQ("", moved);
                EXPECT_EQ(CURSOR_ROWS, rows);
            }
            else
            {
                EXPECT_EQ("24000 VUDCursorClosedByRollback", moved);
                EXPECT_EQ(READ_BEFORE, rows) << "rows read after the rollback";
                EXPECT_EQ("24000 VUDCursorClosedByRollback", ErrorOf([&] { (void)result->Move(DSI::DSI_DIR_NEXT, 0); }))
                    << "the move after";
            }
        }
        EXPECT_FALSE(client.HoldsExecution(number)) << "the cursor's execution kept the connection";
        std::string open;
        EXPECT_EQ("", RunStatement(client, "SELECT count(*) FROM pg_cursors", &open));
        EXPECT_EQ("0", open) << "a cursor left on the server";
        std::string end;
        EXPECT_EQ("", RunStatement(client, "SELECT 'end-" + marker + "'", &end));
        EXPECT_EQ("end-" + marker, end);

        const std::vector<std::string> lines =
            SessionLines(Env("ZELVANE_PG_LOG"), pid, "commands-" + marker, "end-" + marker);
        ASSERT_FALSE(lines.empty()) << "the session's lines were not logged";
        if (!test.rowsReadOn)
        {
            EXPECT_EQ(0u, Count(lines, "statement: fetch ")) << Joined(lines);
        }
        EXPECT_EQ(test.closeSent ? 1u : 0u, Count(lines, "statement: close ")) << Joined(lines);
        EXPECT_EQ(0u, Count(lines, "commit;")) << "a commit of the ended transaction\n" << Joined(lines);
        EXPECT_EQ(0u, Count(lines, "ERROR:  cursor")) << Joined(lines);
    }
}
} // namespace client_shared_state_test
