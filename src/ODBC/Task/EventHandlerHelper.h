// EventHandlerHelper: tells the data-store driver's event handler when an ODBC function starts and ends.
#pragma once

#include "ODBC/Internal/Upcalls.h"
#include "Support/PlatformAbstraction/Threading/ThreadPool.h"

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IConnection;
class IEnvironment;
class IStatement;
} // namespace DSI
namespace ODBC
{
/// One start operation per scope. A null data-store object raises the assertion exception ("in_environment",
/// "in_connection", "in_statement"). Without a handler nothing is sent; without a start no end event is sent.
class EventHandlerHelper
{
public:
    /// The events the frame sends (the handler's first argument).
    enum EventKind
    {
        EVENT_ENVIRONMENT_FUNCTION = 2, // argument: the data-store environment
        EVENT_CONNECTION_FUNCTION = 3,  // argument: the data-store connection
        EVENT_STATEMENT_FUNCTION = 4,   // argument: the data-store statement
        EVENT_FUNCTION_END = 5          // argument: the ODBC function id
    };

    explicit EventHandlerHelper(std::uint64_t in_functionId) : m_functionId(in_functionId), m_handler(nullptr) {}
    /// Sends the end event when a start fetched a handler; an exception of the handler is logged and dropped.
    ~EventHandlerHelper()
    {
        if (m_handler)
            End();
    }

    EventHandlerHelper(const EventHandlerHelper&) = delete;
    EventHandlerHelper& operator=(const EventHandlerHelper&) = delete;

    void StartEnvironmentFunction(DSI::IEnvironment* in_environment)
    {
        if (!in_environment)
            Missing("StartEnvironmentFunction", "in_environment");
        Start(EVENT_ENVIRONMENT_FUNCTION, in_environment);
    }
    void StartConnectionFunction(DSI::IConnection* in_connection)
    {
        if (!in_connection)
            Missing("StartConnectionFunction", "in_connection");
        Start(EVENT_CONNECTION_FUNCTION, in_connection);
    }
    void StartStatementFunction(DSI::IStatement* in_statement)
    {
        if (!in_statement)
            Missing("StartStatementFunction", "in_statement");
        Start(EVENT_STATEMENT_FUNCTION, in_statement);
    }

private:
    /// Fetches the driver's handler and, when there is one, sends the start event.
    void Start(EventKind in_kind, void* in_object)
    {
        m_handler = Internal::GetDriverEventHandler();
        if (m_handler)
            m_handler(static_cast<Support::ThreadEventID>(in_kind), in_object);
    }
    void End() noexcept;
    /// Raises the assertion exception of a missing data-store object (its text the argument's name).
    [[noreturn]] static void Missing(const char* in_function, const char* in_name);

    std::uint64_t m_functionId;
    Support::ThreadEventHandler m_handler; // fetched by a start; null until then
};
} // namespace ODBC
} // namespace Ovrin
