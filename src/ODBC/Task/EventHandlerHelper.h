// EventHandlerHelper: tells the data-store driver's event handler when an ODBC function starts and ends.
#pragma once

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
    ~EventHandlerHelper();

    EventHandlerHelper(const EventHandlerHelper&) = delete;
    EventHandlerHelper& operator=(const EventHandlerHelper&) = delete;

    void StartEnvironmentFunction(DSI::IEnvironment* in_environment);
    void StartConnectionFunction(DSI::IConnection* in_connection);
    void StartStatementFunction(DSI::IStatement* in_statement);

private:
    void Start(EventKind in_kind, void* in_object);

    std::uint64_t m_functionId;
    Support::ThreadEventHandler m_handler; // fetched by a start; null until then
};
} // namespace ODBC
} // namespace Ovrin
