// AutoNotificationProcessor: routes the server's notices to a statement's diagnostics while it lives, and back to
// the connection's afterwards.
#pragma once

struct pg_conn;

namespace Ovrin
{
namespace Support
{
class IWarningListener;
}

namespace PostgreSQLODBC
{
class AutoNotificationProcessor
{
public:
    /// Sends the notices of the connection to in_statementListener from now on; in_connectionListener receives
    /// them again when this object is destroyed.
    AutoNotificationProcessor(pg_conn* in_conn, Support::IWarningListener* in_statementListener,
                              Support::IWarningListener* in_connectionListener);
    ~AutoNotificationProcessor();

    AutoNotificationProcessor(const AutoNotificationProcessor&) = delete;
    AutoNotificationProcessor& operator=(const AutoNotificationProcessor&) = delete;

    /// The protocol library's notice callback: posts the text unchanged as a 01000 warning to the listener given
    /// as its argument (none: dropped).
    static void PostLibPQWarning(void* in_listener, const char* in_message);

private:
    pg_conn* m_conn;
    Support::IWarningListener* m_connectionListener;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
