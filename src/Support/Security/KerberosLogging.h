// Logging of the Kerberos classes: their function-entry lines and the report and exception of a GSSAPI error.
#pragma once

#include "Support/Exceptions/SupportError.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/Security/GSSAPITypes.h"

namespace Ovrin
{
namespace Support
{
class GSSAPIWrapper;

namespace Internal
{
/// Where the line of a GSSAPI error goes.
enum KerberosFailureLog
{
    KERBEROS_LOGGER_ONLY,  // the logger's error level only
    KERBEROS_LOG_AND_TRACE // the combined logging, and an error line of the low-level trace
};

/// Writes in_format (one "%s") with the binding's text of the two codes, then throws SupportException of the
/// support error with that text as its one parameter.
[[noreturn]] void ThrowKerberosFailure(ILogger* in_log, GSSAPIWrapper& in_binding, OM_uint32 in_majorStatus,
                                       OM_uint32 in_minorStatus, SupportErrorType in_error, KerberosFailureLog in_where,
                                       const char* in_className, const char* in_functionName, const char* in_format);
} // namespace Internal
} // namespace Support
} // namespace Ovrin

/// The SDK's function-entry line of a Kerberos class.
#define OVRIN_KERBEROS_ENTRANCE(log, className, functionName)                                                          \
    OVRIN_LOG_AT((log), ::Ovrin::Support::LOG_TRACE, ::Ovrin::Support::Impl::LAT_FUNCTION_ENTRANCE, "Ovrin::Support",  \
                 (className), (functionName), "+++++ enter +++++")
