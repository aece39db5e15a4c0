// The general-error and allocation-error records of the ODBC layer, and the posting of a handled exception.
#include "ODBC/Internal/CurrentException.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/LocalizableString.h"
#include "Support/LogAndOrTr4ce.h"

#include <new>

namespace Ovrin
{
namespace ODBC
{
namespace Internal
{
using namespace Support;

// Turns the exception being handled into a diagnostic record and a log line. PostCurrentException
// rethrows it to learn its type, takes the exception's own record or one from the two builders,
// posts it on the DiagManager and hands over to LogCurrentException. The exception is not passed
// as an argument but read from the runtime, so all but MemoryAllocationError need a catch block
// around the call.
ErrorException GeneralErrorOfCurrentException()
{
    return ErrorException(
        DIAG_GENERAL_ERROR,
        MakeDiagnostic(Msg::ODBC::GenErr1,
                       LocalizableString(ErrorException::GetCurrentExceptionLocalizableDiagnostic())));
}

ErrorException MemoryAllocationError()
{
    return ErrorException(DIAG_MEM_ALLOC_ERR, ODBC_ERROR, Msg::ODBC::MemAllocErr);
}

void PostCurrentException(DiagManager& io_diagnostics, ILogger* in_log, const char* in_class, const char* in_function,
                          bool in_badAllocAsHY001)
{
    try
    {
        // Without an exception being handled, this rethrow would end in std::terminate.
        throw;
    }
    catch (const ErrorException& e)
    {
        OVRIN_ODBC_SAFE_LOG("POST", io_diagnostics.PostError(e));
    }
    catch (const std::bad_alloc&)
    {
        OVRIN_ODBC_SAFE_LOG("POST", io_diagnostics.PostError(in_badAllocAsHY001 ? MemoryAllocationError()
                                                                                : GeneralErrorOfCurrentException()));
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("POST", io_diagnostics.PostError(GeneralErrorOfCurrentException()));
    }
    // Runs after the inner handlers have ended, when the caller's exception is the current one
    // again; a post that failed above does not stop the logging.
    LogCurrentException(in_log, in_class, in_function);
}

void LogCurrentException(ILogger* in_log, const char* in_class, const char* in_function)
{
    OVRIN_ERROR_TRACE();
    OVRIN_ODBC_SAFE_LOG("ERROR_LOG", ErrorException::LogCurrentException(in_log, __FILE__, LOG_NAMESPACE, in_class,
                                                                         in_function, __LINE__));
}
} // namespace Internal
} // namespace ODBC
} // namespace Ovrin
