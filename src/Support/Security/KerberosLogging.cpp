// The report and exception of a GSSAPI error in the Kerberos classes.
#include "Support/Security/KerberosLogging.h"

#include "Support/Exceptions/SupportException.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
void ThrowKerberosFailure(ILogger* in_log, GSSAPIWrapper& in_binding, OM_uint32 in_majorStatus,
                          OM_uint32 in_minorStatus, SupportErrorType in_error, KerberosFailureLog in_where,
                          const char* in_className, const char* in_functionName, const char* in_format)
{
    const ovrin_wstring text = in_binding.GetErrorMessage(in_majorStatus, in_minorStatus);
    if (KERBEROS_LOGGER_ONLY == in_where)
    {
        if (in_log && in_log->GetLogLevel() >= LOG_ERROR)
        {
            const std::string ansi = text.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
            in_log->LogError("Ovrin::Support", in_className, in_functionName, in_format, ansi.c_str());
        }
    }
    else if (Impl::WillLogOrTr4ce(in_log, LOG_ERROR))
    {
        const std::string ansi = text.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
        Impl::LogAndOrTr4ce(in_log, Impl::LAT_ERROR, false, __FILE__, "Ovrin::Support", in_className, in_functionName,
                            __LINE__, in_format, ansi.c_str());
        Impl::TraceError(in_log ? in_log->GetLoggerContext().c_str() : "", in_functionName, __FILE__, __LINE__,
                         in_format, ansi.c_str());
    }
    std::vector<ovrin_wstring> params;
    params.push_back(text);
    OVRIN_THROW(SupportException(SupportError(in_error), params));
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
