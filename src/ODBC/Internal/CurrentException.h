// The records the ODBC layer posts for exceptions that are not its own (HY000 "GenErr1", HY001 "MemAllocErr"), and
// the posting and logging of a handled exception.
#pragma once

#include "Support/ErrorException.h"

namespace Ovrin
{
namespace Support
{
class ILogger;
} // namespace Support

namespace ODBC
{
class DiagManager;

namespace Internal
{
/// Inside a catch block: DIAG_GENERAL_ERROR "GenErr1" of ODBC_ERROR with the handled exception's message.
Support::ErrorException GeneralErrorOfCurrentException();

/// DIAG_MEM_ALLOC_ERR "MemAllocErr" of ODBC_ERROR.
Support::ErrorException MemoryAllocationError();

/// Inside a catch block: posts the handled exception's record (its own for an ErrorException; "MemAllocErr" for a
/// failed allocation when in_badAllocAsHY001, else "GenErr1"; "GenErr1" for anything else) and logs it at ERROR and
/// to the trace under the class and function given. A failure while posting or logging is dropped.
void PostCurrentException(DiagManager& io_diagnostics, Support::ILogger* in_log, const char* in_class,
                          const char* in_function, bool in_badAllocAsHY001 = true);

/// Inside a catch block: logs the handled exception at ERROR and to the trace; a failure while logging is dropped.
void LogCurrentException(Support::ILogger* in_log, const char* in_class, const char* in_function);
} // namespace Internal
} // namespace ODBC
} // namespace Ovrin
