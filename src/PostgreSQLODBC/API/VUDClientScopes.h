// The scopes and limits of the protocol client's exchanges: an admitted operation, a query time-out, a held exchange.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDClient;

/// The lock for one operation of an execution: admits the number (waiting, or HY014, as admission does) and, unless
/// the number held the lock already when the scope began (its results are still being read), gives it back when the
/// scope ends, normally or by an exception.
class VUDAdmittedScope
{
public:
    VUDAdmittedScope(VUDClient& io_client, std::int32_t in_executionNumber);
    ~VUDAdmittedScope();

    VUDAdmittedScope(const VUDAdmittedScope&) = delete;
    VUDAdmittedScope& operator=(const VUDAdmittedScope&) = delete;

private:
    VUDClient& m_client;
    std::int32_t m_executionNumber;
    bool m_release;
};

/// A query time-out on the exchanges made while it lives (0 seconds: none): once the limit passes, the server is
/// asked, through a cancel request sent from another thread, to cancel what runs on the connection. A server that
/// then answers nothing for a few seconds more (stopped, unreachable) loses the connection: the exchange fails at
/// once and every later call on the connection says 08S01.
///
/// A limit is its execution's: it starts only on the thread that holds the execution lock (another thread's
/// exchanges wait for the connection first, and the holder's are not its own), and it ends at the latest when the
/// execution gives the lock back (FinishExecution, also on the failure paths), so that its end never touches the
/// next execution's limit and its cancel never reaches the next execution's statement. A limit made while another
/// one runs (an exchange inside a fetch, a fetch inside an execution) starts none of its own: the running one
/// bounds its exchanges, and it reports that one's passing.
class VUDTimeLimit
{
public:
    VUDTimeLimit(VUDClient& io_client, std::uint64_t in_seconds);
    ~VUDTimeLimit();

    VUDTimeLimit(const VUDTimeLimit&) = delete;
    VUDTimeLimit& operator=(const VUDTimeLimit&) = delete;

    /// Ends the limit (waiting for a cancel under way) unless the execution ended it already; true when the limit
    /// that bounded the exchanges had passed (this one's, or the running one it was made inside), or an earlier
    /// limit of the same execution had: its cancel ended the statement after that limit's exchange completed (a
    /// stream's row that came as the cancel went out), so the next failure of the execution is the time-out's.
    bool End();

    /// Ends the limit and raises HYT00 when it had passed: "VUDQueryTimeout", or "VUDQueryTimeoutConnectionClosed"
    /// when the server did not answer in time and the connection was given up.
    void ThrowIfExpired();

private:
    friend class VUDClient;

    /// Under the client's lock, while this limit runs: disarms it and keeps whether it had passed and whether the
    /// connection was lost, for End.
    void Stop();

    VUDClient& m_client;
    std::uint64_t m_seconds;
    VUDTimeLimit* m_outer = nullptr; // the running limit this one was made inside (it outlives this one)
    bool m_running = false;          // this limit is the client's running one
    bool m_expired = false;          // known once it stopped (or, for one made inside another, once it ended)
    bool m_connectionLost = false;
};

/// Holds the connection's exchange across several exchanges of an execution, so that no command of the session
/// falls between them (a server cursor's declaration and the record of it, the check of that record and the fetch
/// it lets go out), when the number holds the lock; otherwise it holds nothing, and the operations inside wait for
/// their admission as they do without it: nothing waits for the semaphore inside the exchange. An operation inside
/// that gives the lock back (a failure) ends what the scope is for: leave it before anything is admitted again.
class VUDExchangeScope
{
public:
    VUDExchangeScope(VUDClient& io_client, std::int32_t in_executionNumber);
    ~VUDExchangeScope();

    VUDExchangeScope(const VUDExchangeScope&) = delete;
    VUDExchangeScope& operator=(const VUDExchangeScope&) = delete;

private:
    VUDClient& m_client;
    const bool m_held;
};

/// Under the exchange, for a command of the session: while it lives, the running execution's time limit (if any)
/// neither bounds the connection's waits nor cancels, and Cancel sends nothing; at its end the wait limit runs on
/// to its own end and a limit that passed meanwhile cancels.
class VUDOutsideRunningLimit
{
public:
    explicit VUDOutsideRunningLimit(VUDClient& io_client);
    ~VUDOutsideRunningLimit();

    VUDOutsideRunningLimit(const VUDOutsideRunningLimit&) = delete;
    VUDOutsideRunningLimit& operator=(const VUDOutsideRunningLimit&) = delete;

private:
    VUDClient& m_client;
    bool m_suspended = false;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
