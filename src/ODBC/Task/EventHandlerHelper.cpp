// The start and end events of the data-store driver's event handler.
#include "ODBC/Task/EventHandlerHelper.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

EventHandlerHelper::~EventHandlerHelper()
{
    if (!m_handler)
        return;
    try
    {
        m_handler(static_cast<ThreadEventID>(EVENT_FUNCTION_END), reinterpret_cast<void*>(m_functionId));
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                            ErrorException::LogCurrentException(Internal::GetDriverLogIfSet(), __FILE__, "",
                                                                "EventHandlerHelper", "~EventHandlerHelper", __LINE__));
    }
}

void EventHandlerHelper::StartEnvironmentFunction(DSI::IEnvironment* in_environment)
{
    OVRIN_ASSERT(in_environment);
    Start(EVENT_ENVIRONMENT_FUNCTION, in_environment);
}

void EventHandlerHelper::StartConnectionFunction(DSI::IConnection* in_connection)
{
    OVRIN_ASSERT(in_connection);
    Start(EVENT_CONNECTION_FUNCTION, in_connection);
}

void EventHandlerHelper::StartStatementFunction(DSI::IStatement* in_statement)
{
    OVRIN_ASSERT(in_statement);
    Start(EVENT_STATEMENT_FUNCTION, in_statement);
}

void EventHandlerHelper::Start(EventKind in_kind, void* in_object)
{
    m_handler = Internal::GetDriverEventHandler();
    if (m_handler)
        m_handler(static_cast<ThreadEventID>(in_kind), in_object);
}
} // namespace ODBC
} // namespace Ovrin
