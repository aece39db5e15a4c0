// The admission of an execution and the turn of a call against the test service (also under ThreadSanitizer): an
// admission holds the semaphore and the owner record, or it does not run, whatever ends on other threads meanwhile (the
// semaphore's count says so after every step of many threads opening, closing and preparing on one connection); a
// statement's turn never waits for the statement's own execution, and keeps the lock should that end meanwhile.
#include "PostgreSQLODBC/threads/ClientSharedStateSupport.h"

namespace client_shared_state_test
{
namespace
{
/// How long a turn may take before it counts as waiting for ever.
constexpr std::chrono::seconds TURN_BOUND{30};

/// The hook's part of the test below: on the first admission of the thread it names, another thread ends the
/// execution it names, and the admission goes on once that has returned.
std::atomic<VUDClient*> g_client{nullptr};
std::atomic<std::int32_t> g_holder{-1};
std::atomic<std::thread::id> g_admitting{};
std::atomic<bool> g_ended{false};

void EndTheHolderElsewhere()
{
    if (std::this_thread::get_id() != g_admitting.load() || g_ended.exchange(true))
        return;
    std::thread([] { g_client.load()->AbandonExecution(g_holder.load()); }).join();
}

/// Installs the hook for its scope.
class AdmissionWindowHook
{
public:
    AdmissionWindowHook(VUDClient& io_client, std::int32_t in_holder)
    {
        g_client = &io_client;
        g_holder = in_holder;
        g_admitting = std::this_thread::get_id();
        g_ended = false;
        VUDClient::s_admissionWindowHookForTesting = &EndTheHolderElsewhere;
    }
    ~AdmissionWindowHook() { VUDClient::s_admissionWindowHookForTesting = nullptr; }

    AdmissionWindowHook(const AdmissionWindowHook&) = delete;
    AdmissionWindowHook& operator=(const AdmissionWindowHook&) = delete;
};
} // namespace

// This thread's execution holds the lock (its result open) when the thread admits a second one; in the window of that
// admission, after it found that it owns the semaphore, another thread ends the first execution (a pool thread closing
// its cursor), which gives the semaphore up. The admission must take the semaphore again as any other: it holds the
// lock with the count at 0 and this thread as the owner, so that its query time-out starts and cancels a statement past
// it; once it finishes, the count is 1 again. (It ran without either: the count 1 while it held the lock, 2 after, and
// a five-second statement under a limit of one second ran to its end.)
TEST_F(ClientSharedState, AnAdmissionWhoseSemaphoreGoesBackMeanwhileTakesItAgain)
{
    std::vector<DSI::IParameterSource*> none;
    const std::int32_t first = m_client->NextExecutionNumber();
    m_client->ExecuteDirect("SELECT 1", none, first);
    ASSERT_EQ(0, m_client->GetExecutionSemaphoreCount());
    const std::int32_t second = m_client->NextExecutionNumber();
    std::string admission;
    {
        AdmissionWindowHook hook(*m_client, first);
        admission = ErrorOf([&] { m_client->CheckForValidExecutionNumber(second); });
    }
    ASSERT_TRUE(g_ended) << "the hook did not run in the admission's window";
    EXPECT_EQ("", admission);
    EXPECT_FALSE(m_client->HoldsExecution(first));
    EXPECT_TRUE(m_client->HoldsExecution(second));
    EXPECT_EQ(0, m_client->GetExecutionSemaphoreCount())
        << "the admitted execution holds the lock without the semaphore";
    const auto started = std::chrono::steady_clock::now();
    const std::string timedOut = ErrorOf(
        [&]
        {
            m_client->RunWithTimeLimit(1,
                                       [&]
                                       {
                                           m_client->ExecuteDirect("SELECT pg_sleep(5)", none, second);
                                           while (m_client->GetNextResult(second))
                                           {
                                           }
                                       });
        });
    const auto took = std::chrono::steady_clock::now() - started;
    m_client->AbandonExecution(second);
    EXPECT_EQ("HYT00 VUDQueryTimeout", timedOut) << "the admitted execution's query time-out did not start";
    EXPECT_LT(took, std::chrono::seconds(4));
    EXPECT_EQ(1, m_client->GetExecutionSemaphoreCount());
}

// Threads open results on one connection, and close them on their own thread or hand the close to a thread of its own
// while they prepare a statement under a second number; the others wait for the lock meanwhile. After every step the
// semaphore's count agrees with what the thread holds: 0 while it holds the lock, never above 1 at any time; the lock
// is free with a count of 1 at the end. A prepare refused with HY014 (its thread's first execution not closed yet) is
// an outcome like the other; any other failure, or a row of another thread, fails.
TEST_F(ClientSharedState, TheExclusionHoldsUnderOpensClosesAndPreparesOfManyThreads)
{
    const std::vector<std::string> failures = OnThreads(
        [&](int t) -> std::string
        {
            std::vector<DSI::IParameterSource*> none;
            const auto checkFree = [&](const std::string& in_step) -> std::string
            {
                const int count = m_client->GetExecutionSemaphoreCount();
                return count < 0 || count > 1 ? in_step + ": count " + std::to_string(count) : std::string();
            };
            const auto checkHeld = [&](std::int32_t in_number, const std::string& in_step) -> std::string
            {
                const int count = m_client->GetExecutionSemaphoreCount();
                return !m_client->HoldsExecution(in_number) || count != 0
                           ? in_step + ": held with count " + std::to_string(count)
                           : std::string();
            };
            for (int i = 0; i < ITERATIONS; ++i)
            {
                const std::string step = "iteration " + std::to_string(i);
                const std::int32_t open = m_client->NextExecutionNumber();
                std::string row;
                const std::string opened = ErrorOf(
                    [&]
                    {
                        m_client->ExecuteDirect("SELECT " + std::to_string(t), none, open);
                        VUDResultSetPtr result = m_client->GetNextResult(open);
                        if (result && PQntuples(result->GetPGResult()) == 1)
                            row = PQgetvalue(result->GetPGResult(), 0, 0);
                    });
                if (!opened.empty() || row != std::to_string(t))
                    return step + ": read '" + row + "' " + opened;
                if (std::string held = checkHeld(open, step + " open"); !held.empty())
                    return held;
                if (i % 2 == 0)
                {
                    m_client->AbandonExecution(open);
                    if (std::string free = checkFree(step + " closed"); !free.empty())
                        return free;
                    continue;
                }
                const std::int32_t prepare = m_client->NextExecutionNumber();
                const std::string name = "admission_" + std::to_string(t);
                std::thread closer([&] { m_client->AbandonExecution(open); });
                std::string heldWhilePreparing;
                const std::string prepared = ErrorOf(
                    [&]
                    {
                        (void)m_client->Prepare("SELECT $1::int + " + std::to_string(t), nullptr, name, prepare);
                        heldWhilePreparing = checkHeld(prepare, step + " prepared");
                        m_client->ClosePreparedStatement(name, prepare);
                    });
                closer.join();
                m_client->FinishExecution(prepare);
                if (!prepared.empty() && prepared != "HY014 VUDConcurrentStatementError")
                    return step + ": prepare " + prepared;
                if (!heldWhilePreparing.empty())
                    return heldWhilePreparing;
                if (std::string free = checkFree(step + " prepare finished"); !free.empty())
                    return free;
            }
            return std::string();
        });
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(1, m_client->GetExecutionSemaphoreCount());
}

// A statement's execution holds the lock (its cursor open) on this thread; a call on the same statement from another
// thread takes its turn without waiting for that execution (its admission of the statement's number returns at once),
// and when the execution ends meanwhile on this thread the lock stays with the turn: a third thread waiting for the
// lock gets it only once the turn ends. (The turn waited for the statement's own execution, for ever.)
TEST_F(ClientSharedState, ATurnNeverWaitsForItsStatementsOwnExecution)
{
    std::vector<DSI::IParameterSource*> none;
    const std::int32_t statement = m_client->NextExecutionNumber();
    m_client->ExecuteDirect("SELECT 1", none, statement);
    std::promise<void> turnTaken;
    std::promise<void> executionEnded;
    std::string turn;
    std::thread caller(
        [&]
        {
            if (!m_client->TakeTurn(statement))
                turn = "no turn";
            turn += ErrorOf([&] { m_client->CheckForValidExecutionNumber(statement); });
            turnTaken.set_value();
            executionEnded.get_future().wait();
            m_client->EndTurn();
        });
    std::future<void> taken = turnTaken.get_future();
    if (taken.wait_for(TURN_BOUND) != std::future_status::ready)
    {
        std::fprintf(stderr, "the turn waited for its statement's own execution\n");
        std::_Exit(1);
    }
    EXPECT_EQ("", turn);
    const std::int32_t third = m_client->NextExecutionNumber();
    std::thread waiter(
        [&]
        {
            m_client->CheckForValidExecutionNumber(third);
            m_client->FinishExecution(third);
        });
    m_client->AbandonExecution(statement);
    EXPECT_FALSE(m_client->HoldsExecution(third)) << "the third thread took the lock inside the turn";
    EXPECT_EQ(0, m_client->GetExecutionSemaphoreCount()) << "the lock left the turn";
    executionEnded.set_value();
    caller.join();
    waiter.join();
    EXPECT_EQ(1, m_client->GetExecutionSemaphoreCount());
}
} // namespace client_shared_state_test
