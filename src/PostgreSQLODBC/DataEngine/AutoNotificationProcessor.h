// AutoNotificationProcessor: routes the server's notices to a statement's diagnostics while its executions run, and
// to the connection's otherwise.
#pragma once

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

    /// The protocol library's notice callback: posts the text unchanged as a 01000 warning to the listener given
    /// as its argument (none: dropped).
    static void PostLibPQWarning(void* in_listener, const char* in_message);

private:
    VUDClient& m_client;
    std::int32_t m_executionNumber;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
