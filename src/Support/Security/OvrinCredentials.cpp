// OvrinCredentials: the shared members of the Kerberos credential classes.
#include "Support/Security/OvrinCredentials.h"

#include "Support/NumberCast.h"
#include "Support/Security/GSSAPIBufferGuard.h"
#include "Support/Security/KerberosLogging.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace Support
{
OvrinCredentials::OvrinCredentials(ILogger* in_log, GSSAPIWrapper* in_binding) : m_log(in_log), m_binding(in_binding) {}

OvrinCredentials::~OvrinCredentials() = default;

ovrin_wstring OvrinCredentials::TakeDisplayName(gss_name_t& io_name, SupportErrorType in_error,
                                                const char* in_className)
{
    GSSAPIWrapper::auto_gss_buffer_desc displayName(*m_binding);
    OM_uint32 minorStatus = 0;
    const OM_uint32 majorStatus = m_binding->gss_display_name(&minorStatus, io_name, displayName.Get(), nullptr);
    OM_uint32 releaseMinorStatus = 0;
    m_binding->gss_release_name(&releaseMinorStatus, &io_name);
    if (GSS_ERROR(majorStatus))
    {
        Internal::ThrowKerberosFailure(m_log, *m_binding, majorStatus, minorStatus, in_error,
                                       Internal::KERBEROS_LOG_AND_TRACE, in_className, "GetName",
                                       "Failed to get display name: %s");
    }
    return ovrin_wstring(displayName.GetValue(), OVRIN_NUMBER_CAST_THROW(int, displayName.GetLength()), ENC_LATIN1);
}
} // namespace Support
} // namespace Ovrin
