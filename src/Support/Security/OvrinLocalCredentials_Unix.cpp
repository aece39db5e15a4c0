// OvrinLocalCredentials: acquisition of GSSAPI credentials, the per-principal cache and credential names.
#include "Support/Security/OvrinLocalCredentials.h"

#include "Support/Assertions.h"
#include "Support/NumberCast.h"
#include "Support/Security/GSSAPIBufferGuard.h"
#include "Support/Security/KerberosLogging.h"
#include "Support/Security/OvrinSecurityContext.h"
#include "Support/ovrin_throw.h"

#include <string>

namespace Ovrin
{
namespace Support
{
OvrinLocalCredentials::OvrinLocalCredentials(ILogger* in_log, GSSAPIWrapper* in_binding, bool in_isAcceptor)
    : OvrinCredentials(in_log, in_binding), m_isAcceptor(in_isAcceptor), m_defaultCredentialHandle(GSS_C_NO_CREDENTIAL)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinLocalCredentials", "OvrinLocalCredentials");
}

OvrinLocalCredentials::~OvrinLocalCredentials()
{
    for (auto& entry : m_credentialCache)
    {
        OM_uint32 minorStatus = 0;
        m_binding->gss_release_cred(&minorStatus, &entry.second);
    }
}

AutoPtr<ISecurityContext> OvrinLocalCredentials::GetSecurityContext(const ovrin_wstring& in_targetName)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinLocalCredentials", "GetSecurityContext(Default)");
    return AutoPtr<ISecurityContext>(new OvrinSecurityContext(m_log, m_binding, GetCredentialHandle(), in_targetName));
}

AutoPtr<ISecurityContext> OvrinLocalCredentials::GetSecurityContext(const ovrin_wstring& in_principalName,
                                                                    const ovrin_wstring& in_targetName)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinLocalCredentials", "GetSecurityContext");
    return AutoPtr<ISecurityContext>(
        new OvrinSecurityContext(m_log, m_binding, GetCredentialHandle(in_principalName), in_targetName));
}

ovrin_wstring OvrinLocalCredentials::GetName()
{
    return GetName(GetCredentialHandle());
}

void OvrinLocalCredentials::ExecuteAs(PrivilegedAction& in_action)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinLocalCredentials", "ExecuteAs");
    in_action.Run();
}

gss_cred_id_t OvrinLocalCredentials::GetCredentialHandle()
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinLocalCredentials", "GetCredentialHandle(Default)");
    if (GSS_C_NO_CREDENTIAL == m_defaultCredentialHandle)
        DelayAcquireCredentials(ovrin_wstring());
    OVRIN_ASSERT(m_defaultCredentialHandle);
    return m_defaultCredentialHandle;
}

gss_cred_id_t OvrinLocalCredentials::GetCredentialHandle(const ovrin_wstring& in_principalName)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinLocalCredentials", "GetCredentialHandle");
    const CredentialCache::const_iterator cached = m_credentialCache.find(in_principalName);
    const gss_cred_id_t credHandle =
        m_credentialCache.end() != cached ? cached->second : DelayAcquireCredentials(in_principalName);
    OVRIN_ASSERT(credHandle);
    return credHandle;
}

ovrin_wstring OvrinLocalCredentials::GetName(gss_cred_id_t in_credentialHandle)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinLocalCredentials", "GetName");
    OM_uint32 minorStatus = 0;
    gss_name_t name = GSS_C_NO_NAME;
    const OM_uint32 majorStatus =
        m_binding->gss_inquire_cred(&minorStatus, in_credentialHandle, &name, nullptr, nullptr, nullptr);
    if (GSS_ERROR(majorStatus))
    {
        Internal::ThrowKerberosFailure(m_log, *m_binding, majorStatus, minorStatus, SI_ERR_FAILED_GET_USERNAME,
                                       Internal::KERBEROS_LOG_AND_TRACE, "OvrinLocalCredentials", "GetName",
                                       "Failed to inquire credentials for name: %s");
    }

    return TakeDisplayName(name, SI_ERR_FAILED_GET_USERNAME, "OvrinLocalCredentials");
}

gss_cred_id_t OvrinLocalCredentials::DelayAcquireCredentials(const ovrin_wstring& in_principalName)
{
    const gss_cred_usage_t usage = m_isAcceptor ? GSS_C_ACCEPT : GSS_C_INITIATE;
    gss_cred_id_t credHandle = GSS_C_NO_CREDENTIAL;
    OM_uint32 minorStatus = 0;
    OM_uint32 majorStatus;
    OM_uint32 lifetime = 0;
    if (!in_principalName.IsNull())
    {
        std::string name = in_principalName.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
        gss_buffer_desc nameBuffer{name.size(), name.data()};
        gss_name_t desiredName = GSS_C_NO_NAME;
        majorStatus = m_binding->gss_import_name(&minorStatus, &nameBuffer, GSS_C_NO_OID, &desiredName);
        if (GSS_ERROR(majorStatus))
        {
            Internal::ThrowKerberosFailure(m_log, *m_binding, majorStatus, minorStatus, SI_ERR_IS_ACQUIRE_CRED_FAILED,
                                           Internal::KERBEROS_LOGGER_ONLY, "OvrinLocalCredentials",
                                           "DelayAcquireCredentials", "Failed to import name: %s");
        }
        majorStatus = m_binding->gss_acquire_cred(&minorStatus, desiredName, GSS_C_INDEFINITE, GSS_C_NO_OID_SET, usage,
                                                  &credHandle, nullptr, &lifetime);
        OM_uint32 releaseMinorStatus = 0;
        m_binding->gss_release_name(&releaseMinorStatus, &desiredName);
    }
    else
    {
        majorStatus = m_binding->gss_acquire_cred(&minorStatus, GSS_C_NO_NAME, GSS_C_INDEFINITE, GSS_C_NO_OID_SET,
                                                  usage, &credHandle, nullptr, &lifetime);
    }
    if (GSS_ERROR(majorStatus))
    {
        Internal::ThrowKerberosFailure(m_log, *m_binding, majorStatus, minorStatus, SI_ERR_IS_ACQUIRE_CRED_FAILED,
                                       Internal::KERBEROS_LOGGER_ONLY, "OvrinLocalCredentials",
                                       "DelayAcquireCredentials", "Failed to acquire credentials: %s");
    }
    OVRIN_LOG_INFO(m_log, "Ovrin::Support", "OvrinLocalCredentials", "DelayAcquireCredentials",
                   "Successfully acquired credentials for current user.");

    // Until the handle is recorded, a failure releases it and leaves the cache as it was.
    try
    {
        if (!in_principalName.IsNull())
        {
            m_credentialCache.emplace(in_principalName, credHandle);
            return credHandle;
        }
        const ovrin_wstring displayName = GetName(credHandle);
        const CredentialCache::const_iterator cached = m_credentialCache.find(displayName);
        if (m_credentialCache.end() != cached)
        {
            ReleaseHandle(credHandle);
            m_defaultCredentialHandle = cached->second;
            return m_defaultCredentialHandle;
        }
        m_credentialCache.emplace(displayName, credHandle);
        m_defaultCredentialHandle = credHandle;
        return credHandle;
    }
    catch (...)
    {
        ReleaseHandle(credHandle);
        OVRIN_RETHROW();
    }
}

void OvrinLocalCredentials::ReleaseHandle(gss_cred_id_t in_credentialHandle) noexcept
{
    OM_uint32 minorStatus = 0;
    m_binding->gss_release_cred(&minorStatus, &in_credentialHandle);
}
} // namespace Support
} // namespace Ovrin
