// OvrinLocalCredentials: the process user's Kerberos credentials, acquired on first use and kept per principal.
#pragma once

#include "Support/Security/OvrinCredentials.h"
#include "Support/ovrin_wstring.h"

#include <map>

namespace Ovrin
{
namespace Support
{
/// Owns every credential handle it acquired; the contexts it makes borrow one, so the credentials must outlive
/// them. One thread at a time.
class OvrinLocalCredentials : public OvrinCredentials
{
public:
    /// Acquires nothing yet; in_isAcceptor makes credentials for accepting instead of initiating.
    OvrinLocalCredentials(ILogger* in_log, GSSAPIWrapper* in_binding, bool in_isAcceptor);

    /// Releases every handle; a failure ends the process.
    ~OvrinLocalCredentials() override;

    AutoPtr<ISecurityContext> GetSecurityContext(const ovrin_wstring& in_targetName) override;
    AutoPtr<ISecurityContext> GetSecurityContext(const ovrin_wstring& in_principalName,
                                                 const ovrin_wstring& in_targetName) override;

    /// The display name of the default credentials.
    ovrin_wstring GetName() override;

    void ExecuteAs(PrivilegedAction& in_action) override;

    /// The default credentials, acquired once; when their name is already cached (in any letter case) the cached
    /// handle is used. A failed acquisition throws SupportException "FailedToAcquireCredentials" and is tried
    /// again on the next call.
    gss_cred_id_t GetCredentialHandle() override;

    /// The principal's credentials, looked up without regard to case and acquired once.
    gss_cred_id_t GetCredentialHandle(const ovrin_wstring& in_principalName) override;

    /// The display name of a credential handle; failures throw "FailedToGetUsername".
    virtual ovrin_wstring GetName(gss_cred_id_t in_credentialHandle);

private:
    /// Acquires the principal's credentials (NULL: the default ones) and records them.
    gss_cred_id_t DelayAcquireCredentials(const ovrin_wstring& in_principalName);

    /// Releases a handle that is not recorded.
    void ReleaseHandle(gss_cred_id_t in_credentialHandle) noexcept;

    typedef std::map<ovrin_wstring, gss_cred_id_t, ovrin_wstring::CaseInsensitiveComparator> CredentialCache;

    bool m_isAcceptor;
    gss_cred_id_t m_defaultCredentialHandle; // also held, and owned, by the cache
    CredentialCache m_credentialCache;       // principal name -> handle
};
} // namespace Support
} // namespace Ovrin
