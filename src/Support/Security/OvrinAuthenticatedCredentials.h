// OvrinAuthenticatedCredentials: a peer authenticated by an accepted Kerberos exchange.
#pragma once

#include "Support/Security/OvrinCredentials.h"

namespace Ovrin
{
namespace Support
{
/// Reports the peer's name; every other operation is refused with InvalidOperationException "InvalidOperation".
class OvrinAuthenticatedCredentials : public OvrinCredentials
{
public:
    /// Takes ownership of the accepted context.
    OvrinAuthenticatedCredentials(ILogger* in_log, GSSAPIWrapper* in_binding, gss_ctx_id_t in_context);

    /// Deletes the context; a failure ends the process.
    ~OvrinAuthenticatedCredentials() override;

    AutoPtr<ISecurityContext> GetSecurityContext(const ovrin_wstring& in_targetName) override;
    AutoPtr<ISecurityContext> GetSecurityContext(const ovrin_wstring& in_principalName,
                                                 const ovrin_wstring& in_targetName) override;

    /// The peer's display name; failures throw SupportException "FailedToAcquireCredentials".
    ovrin_wstring GetName() override;

    void ExecuteAs(PrivilegedAction& in_action) override;
    gss_cred_id_t GetCredentialHandle() override;
    gss_cred_id_t GetCredentialHandle(const ovrin_wstring& in_principalName) override;

private:
    gss_ctx_id_t m_context; // owned
};
} // namespace Support
} // namespace Ovrin
