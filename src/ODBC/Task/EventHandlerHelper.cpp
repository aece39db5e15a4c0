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

void EventHandlerHelper::End() noexcept
{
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

void EventHandlerHelper::Missing(const char* in_function, const char* in_name)
{
    Support::Impl::throw_assertion_exception(in_function, __FILE__, __LINE__, "%s", in_name);
}
} // namespace ODBC
} // namespace Ovrin
