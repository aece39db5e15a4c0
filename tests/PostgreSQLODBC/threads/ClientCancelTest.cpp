// The cancel of one statement's execution against the test service (also under ThreadSanitizer), with the other
// statement's query held on the server by an advisory lock that a second session of the test holds: a cancel goes out
// only for the execution that holds the connection, never for another statement's query nor for a command of the
// session, and a cancel under way keeps its execution from ending until it is sent, so that it never reaches the next
// one. The test front records every cancel request it relays, by backend.
#include "PostgreSQLODBC/threads/ClientSharedStateSupport.h"

namespace client_shared_state_test
{
namespace
{
/// How long a step the test waits for (a query reaching its lock, a hook's signal) may take before the test fails.
constexpr std::chrono::seconds STEP_BOUND{30};
/// The advisory lock the test's second session holds while the other statement's query waits for it.
constexpr int LOCK_KEY = 930931;

/// The second session: holds the advisory lock and watches the first one's backend from outside.
class LockHolder
{
public:
    explicit LockHolder(VUDClient& io_client) : m_client(io_client) {}

    /// The first cell of the statement's result ("" for none).
    std::string Scalar(const std::string& in_sql)
    {
        const std::int32_t number = m_client.NextExecutionNumber();
        VUDResultSetPtr result = m_client.ExecuteDirect(in_sql, number, false);
        std::string cell;
        if (result && result->GetPGResult() != nullptr && PQntuples(result->GetPGResult()) > 0)
            cell = PQgetvalue(result->GetPGResult(), 0, 0);
        result.reset();
        m_client.AbandonExecution(number);
        return cell;
    }
    void Lock() { (void)Scalar("SELECT pg_advisory_lock(" + std::to_string(LOCK_KEY) + ")"); }
    void Unlock() { (void)Scalar("SELECT pg_advisory_unlock(" + std::to_string(LOCK_KEY) + ")"); }

    /// Whether the backend waits for the advisory lock now.
    bool Waits(const std::string& in_backend)
    {
        return Scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND pid = " +
                      in_backend) == "1";
    }

    /// Waits until the backend waits for the lock, or until in_also says so; false when neither came in time.
    bool AwaitWaiting(const std::string& in_backend, const std::function<bool()>& in_also = {})
    {
        const auto until = std::chrono::steady_clock::now() + STEP_BOUND;
        while (std::chrono::steady_clock::now() < until)
        {
            if ((in_also && in_also()) || Waits(in_backend))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    VUDClient& m_client;
};

/// The backend of the client's session.
std::string BackendOf(VUDClient& io_client)
{
    return LockHolder(io_client).Scalar("SELECT pg_backend_pid()");
}

/// How many cancel requests the test front relayed for the backend (in the service's life: an ended session's process
/// id may come again).
std::size_t CancelsSentTo(const std::string& in_recordFile, const std::string& in_backend)
{
    std::size_t count = 0;
    for (const std::string& line : RecordsOfKind(in_recordFile, "cancel"))
        count += line.find("\"pid\":" + in_backend + "}") != std::string::npos ? 1 : 0;
    return count;
}

/// Runs the statement on a thread of its own, reading its result: its first cell, or the error's "<SQLSTATE> <key>".
std::future<std::string> RunElsewhere(VUDClient& io_client, std::int32_t in_number, const std::string& in_sql)
{
    return std::async(std::launch::async,
                      [&io_client, in_number, in_sql]
                      {
                          std::string cell;
                          const std::string error = ErrorOf(
                              [&]
                              {
                                  std::vector<DSI::IParameterSource*> none;
                                  io_client.ExecuteDirect(in_sql, none, in_number);
                                  VUDResultSetPtr result = io_client.GetNextResult(in_number);
                                  if (result && PQntuples(result->GetPGResult()) > 0)
                                      cell = PQgetvalue(result->GetPGResult(), 0, 0);
                              });
                          io_client.AbandonExecution(in_number);
                          return error.empty() ? cell : error;
                      });
}

std::string HeldQuery(int in_value)
{
    return "SELECT " + std::to_string(in_value) + " FROM pg_advisory_xact_lock(" + std::to_string(LOCK_KEY) + ")";
}

class ClientCancel : public ClientSharedState
{
protected:
    void SetUp() override
    {
        ClientSharedState::SetUp();
        ASSERT_TRUE(m_haveService) << "no test service";
        m_second = std::make_unique<VUDClient>(m_settings, &m_log, nullptr);
        m_holder = std::make_unique<LockHolder>(*m_second);
        m_backend = BackendOf(*m_client);
        m_records = Env("ZELVANE_RECORD_FILE");
        m_cancelsBefore = CancelsSentTo(m_records, m_backend);
    }
    void TearDown() override
    {
        m_holder.reset();
        m_second.reset();
        ClientSharedState::TearDown();
    }

    /// The cancel requests relayed for the session since the test began.
    std::size_t CancelsSent() const { return CancelsSentTo(m_records, m_backend) - m_cancelsBefore; }

    std::unique_ptr<VUDClient> m_second;
    std::unique_ptr<LockHolder> m_holder;
    std::string m_backend; // of m_client's session
    std::string m_records;
    std::size_t m_cancelsBefore = 0;
};

/// The hooks of the window test: the cancel's hook, once, ends the execution being cancelled on another thread, which
/// then starts the next one; it returns once that end waits for the cancel, or once the next query waits on the
/// server (the cancel would then cancel it).
std::atomic<bool> g_endWaited{false};
void NoteTheEndWaits()
{
    g_endWaited = true;
}
std::function<void()> g_inWindow;
void RunInWindow()
{
    if (g_inWindow)
        std::exchange(g_inWindow, {})();
}
} // namespace

// While one statement's query waits on the server for a lock the test holds, cancels of executions that hold no lock
// send nothing: -1 (no execution), a statement never executed, an execution that ended with its result read, one
// waiting for the lock on another thread. The query then completes with its row once the lock is given; the running
// statement's own cancel still ends its query with 57014. (Each of them cancelled the running query.)
TEST_F(ClientCancel, OnlyTheExecutionThatHoldsTheConnectionIsCancelled)
{
    const std::int32_t ended = m_client->NextExecutionNumber();
    std::vector<DSI::IParameterSource*> none;
    m_client->ExecuteDirect("SELECT 1", none, ended);
    ASSERT_TRUE(m_client->GetNextResult(ended));
    m_client->AbandonExecution(ended);
    const std::int32_t idle = m_client->NextExecutionNumber();
    const std::int32_t waiting = m_client->NextExecutionNumber();
    const std::int32_t running = m_client->NextExecutionNumber();
    m_holder->Lock();
    std::future<std::string> query = RunElsewhere(*m_client, running, HeldQuery(7));
    ASSERT_TRUE(m_holder->AwaitWaiting(m_backend)) << "the query never waited for the lock";
    std::future<void> admission = std::async(std::launch::async,
                                             [&]
                                             {
                                                 m_client->CheckForValidExecutionNumber(waiting);
                                                 m_client->FinishExecution(waiting);
                                             });
    const struct
    {
        const char* what;
        std::int32_t number;
    } cases[] = {
        {"no execution (-1)", -1},
        {"a statement never executed", idle},
        {"an execution that ended, its result read", ended},
        {"an execution waiting for the lock on another thread", waiting},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ("", ErrorOf([&] { m_client->Cancel(c.number); })) << c.what;
        EXPECT_EQ(0u, CancelsSent()) << c.what << ": a cancel request was sent";
        EXPECT_TRUE(m_holder->Waits(m_backend)) << c.what << ": the running query no longer waits";
    }
    m_holder->Unlock();
    ASSERT_EQ(std::future_status::ready, query.wait_for(STEP_BOUND));
    EXPECT_EQ("7", query.get()) << "the running query was cancelled";
    ASSERT_EQ(std::future_status::ready, admission.wait_for(STEP_BOUND));

    m_holder->Lock();
    const std::int32_t own = m_client->NextExecutionNumber();
    query = RunElsewhere(*m_client, own, HeldQuery(8));
    ASSERT_TRUE(m_holder->AwaitWaiting(m_backend)) << "the query never waited for the lock";
    EXPECT_EQ("", ErrorOf([&] { m_client->Cancel(own); }));
    ASSERT_EQ(std::future_status::ready, query.wait_for(STEP_BOUND));
    EXPECT_EQ("57014 VUDExecuteError", query.get()) << "the statement's own cancel";
    EXPECT_EQ(1u, CancelsSent());
    m_holder->Unlock();
    EXPECT_EQ(1, m_client->GetExecutionSemaphoreCount());
}

// The cancel of an execution whose query has completed (its result not read yet) is decided while the execution holds
// the lock; in the window before its request goes out, another thread reads the result, ends the execution and starts
// the next one, whose query waits on the server for a lock the test holds. The end waits for the request under way,
// so the next query is sent after it and completes with its row once the lock is given. (The next query was cancelled:
// 57014.)
TEST_F(ClientCancel, ACancelUnderWayNeverReachesTheNextExecution)
{
    const std::int32_t first = m_client->NextExecutionNumber();
    const std::int32_t next = m_client->NextExecutionNumber();
    std::vector<DSI::IParameterSource*> none;
    m_client->ExecuteDirect("SELECT 1", none, first);
    m_holder->Lock();
    std::future<std::string> nextQuery;
    bool signalled = false;
    g_endWaited = false;
    g_inWindow = [&]
    {
        nextQuery = std::async(std::launch::async,
                               [&]
                               {
                                   m_client->AbandonExecution(first);
                                   return RunElsewhere(*m_client, next, HeldQuery(2)).get();
                               });
        signalled = m_holder->AwaitWaiting(m_backend, [] { return g_endWaited.load(); });
    };
    VUDClient::s_cancelWindowHookForTesting = &RunInWindow;
    VUDClient::s_cancelWaitHookForTesting = &NoteTheEndWaits;
    const std::string cancelled = ErrorOf([&] { m_client->Cancel(first); });
    VUDClient::s_cancelWindowHookForTesting = nullptr;
    VUDClient::s_cancelWaitHookForTesting = nullptr;
    m_holder->Unlock();
    ASSERT_TRUE(nextQuery.valid()) << "the cancel went out without its window";
    ASSERT_EQ(std::future_status::ready, nextQuery.wait_for(STEP_BOUND));
    EXPECT_EQ("", cancelled);
    EXPECT_TRUE(signalled) << "neither the end waited nor the next query reached the server";
    EXPECT_EQ("2", nextQuery.get()) << "the cancel reached the next execution";
    EXPECT_TRUE(g_endWaited) << "the end of the execution did not wait for the cancel under way";
    EXPECT_EQ(1, m_client->GetExecutionSemaphoreCount());
}

// An execution holds the lock with its result read when another thread's command of the session (outside the lock)
// waits on the server for a lock the test holds: a cancel of that execution meanwhile sends nothing, and the command
// completes once the lock is given. Afterwards the execution's cancel goes out again. (The command was cancelled.)
TEST_F(ClientCancel, ACancelWhileACommandOfTheSessionRunsSendsNothing)
{
    const std::int32_t holding = m_client->NextExecutionNumber();
    std::vector<DSI::IParameterSource*> none;
    m_client->ExecuteDirect("SELECT 1", none, holding);
    VUDResultSetPtr result = m_client->GetNextResult(holding);
    ASSERT_TRUE(m_client->HoldsExecution(holding));
    m_holder->Lock();
    std::future<std::string> command = std::async(
        std::launch::async, [&] { return ErrorOf([&] { (void)m_client->ExecuteTransaction(HeldQuery(3)); }); });
    ASSERT_TRUE(m_holder->AwaitWaiting(m_backend)) << "the command never waited for the lock";
    EXPECT_EQ("", ErrorOf([&] { m_client->Cancel(holding); }));
    EXPECT_EQ(0u, CancelsSent()) << "a cancel request was sent";
    m_holder->Unlock();
    ASSERT_EQ(std::future_status::ready, command.wait_for(STEP_BOUND));
    EXPECT_EQ("", command.get()) << "the command was cancelled";
    EXPECT_EQ("", ErrorOf([&] { m_client->Cancel(holding); }));
    EXPECT_EQ(1u, CancelsSent()) << "the execution's own cancel after the command";
    result.reset();
    m_client->AbandonExecution(holding);
}
} // namespace client_shared_state_test
