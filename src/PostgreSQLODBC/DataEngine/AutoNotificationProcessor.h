// AutoNotificationProcessor: routes the server's notices to a statement's diagnostics while its executions run, and
// to the connection's otherwise.
#pragma once

#include "PostgreSQLODBC/API/VUDNotices.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IWarningListener;
}

namespace PostgreSQLODBC
{
class VUDClient;

class AutoNotificationProcessor
{
public:
    /// From now on the notices that arrive while the execution number holds the client's lock go to
    /// in_statementListener, and those of the connection's other moments to in_connectionListener; the routing ends
    /// when this object is destroyed. Another statement's execution never reaches in_statementListener.
    AutoNotificationProcessor(VUDClient& io_client, std::int32_t in_executionNumber,
                              Support::IWarningListener* in_statementListener,
                              Support::IWarningListener* in_connectionListener);
    ~AutoNotificationProcessor();

    AutoNotificationProcessor(const AutoNotificationProcessor&) = delete;
    AutoNotificationProcessor& operator=(const AutoNotificationProcessor&) = delete;

    /// The notices the statement's executions received so far, read by the thread that runs them.
    std::uint64_t GetStatementNoticeCount() const { return m_statementSink.received; }

private:
    VUDClient& m_client;
    std::int32_t m_executionNumber;
    VUDNoticeSink m_statementSink;  // the statement's diagnostics and the connection's log
    VUDNoticeSink m_connectionSink; // the connection's diagnostics and its log
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
