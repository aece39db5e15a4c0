// OvrinAuthenticatedCredentials: the peer's name of an accepted context; the refused operations.
#include "Support/Security/OvrinAuthenticatedCredentials.h"

#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Security/GSSAPIBufferGuard.h"
#include "Support/Security/ISecurityContext.h"
#include "Support/Security/KerberosLogging.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <cstring>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace
{
/// InvalidOperationException "InvalidOperation" with the operation, this source file's name and the line.
[[noreturn]] void RefuseOperation(const char* in_operation)
{
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR), std::vector<ovrin_wstring>{in_operation}));
}
} // namespace

OvrinAuthenticatedCredentials::OvrinAuthenticatedCredentials(ILogger* in_log, GSSAPIWrapper* in_binding,
                                                             gss_ctx_id_t in_context)
    : OvrinCredentials(in_log, in_binding), m_context(in_context)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinAuthenticatedCredentials", "OvrinAuthenticatedCredentials");
}

OvrinAuthenticatedCredentials::~OvrinAuthenticatedCredentials()
{
    if (GSS_C_NO_CONTEXT != m_context)
    {
        OM_uint32 minorStatus = 0;
        m_binding->gss_delete_sec_context(&minorStatus, &m_context, GSS_C_NO_BUFFER);
    }
}

AutoPtr<ISecurityContext> OvrinAuthenticatedCredentials::GetSecurityContext(const ovrin_wstring&)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinAuthenticatedCredentials", "GetSecurityContext(Default)");
    RefuseOperation("OvrinAuthenticatedCredentials::GetSecurityContext");
}

AutoPtr<ISecurityContext> OvrinAuthenticatedCredentials::GetSecurityContext(const ovrin_wstring&, const ovrin_wstring&)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinAuthenticatedCredentials", "GetSecurityContext");
    RefuseOperation("OvrinAuthenticatedCredentials::GetSecurityContext");
}

ovrin_wstring OvrinAuthenticatedCredentials::GetName()
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinAuthenticatedCredentials", "GetName");
    OM_uint32 minorStatus = 0;
    gss_name_t sourceName = GSS_C_NO_NAME;
    const OM_uint32 majorStatus = m_binding->gss_inquire_context(&minorStatus, m_context, &sourceName, nullptr, nullptr,
                                                                 nullptr, nullptr, nullptr, nullptr);
    if (GSS_ERROR(majorStatus))
    {
        Internal::ThrowKerberosFailure(m_log, *m_binding, majorStatus, minorStatus, SI_ERR_IS_ACQUIRE_CRED_FAILED,
                                       Internal::KERBEROS_LOG_AND_TRACE, "OvrinAuthenticatedCredentials", "GetName",
                                       "Failed to inquire context for name: %s");
    }

    return TakeDisplayName(sourceName, SI_ERR_IS_ACQUIRE_CRED_FAILED, "OvrinAuthenticatedCredentials");
}

void OvrinAuthenticatedCredentials::ExecuteAs(PrivilegedAction&)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinAuthenticatedCredentials", "ExecuteAs");
    RefuseOperation("OvrinAuthenticatedCredentials::ExecuteAs");
}

gss_cred_id_t OvrinAuthenticatedCredentials::GetCredentialHandle()
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinAuthenticatedCredentials", "GetCredentialHandle(Default)");
    RefuseOperation("OvrinAuthenticatedCredentials::GetCredentialHandle");
}

gss_cred_id_t OvrinAuthenticatedCredentials::GetCredentialHandle(const ovrin_wstring&)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinAuthenticatedCredentials", "GetCredentialHandle");
    RefuseOperation("OvrinAuthenticatedCredentials::GetCredentialHandle");
}
} // namespace Support
} // namespace Ovrin
