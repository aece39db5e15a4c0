// OvrinSecurityContext: the initiating side of a Kerberos exchange through the GSSAPI binding.
#pragma once

#include "Support/Security/GSSAPITypes.h"
#include "Support/Security/ISecurityContext.h"

namespace Ovrin
{
namespace Support
{
class GSSAPIWrapper;
class ILogger;
class ovrin_wstring;

/// Borrows the credential handle: the credentials that made the context must outlive it. One thread at a time.
class OvrinSecurityContext : public ISecurityContext
{
public:
    /// Imports the target service's name (the mechanism's default syntax, for Kerberos a principal name). A name
    /// GSSAPI refuses throws SupportException "IntegratedSecurityAuthFailed"; a missing library "GSSAPILoadFailed".
    OvrinSecurityContext(ILogger* in_log, GSSAPIWrapper* in_binding, gss_cred_id_t in_credentialHandle,
                         const ovrin_wstring& in_targetName);

    /// Deletes the context and releases the target name; a failure ends the process.
    ~OvrinSecurityContext() override;

    AutoArrayPtr<unsigned char> GetToken() override;

    /// A GSSAPI error throws "IntegratedSecurityAuthFailed" with the library's text; the context keeps its handle.
    AutoArrayPtr<unsigned char> UpdateToken(AutoArrayPtr<unsigned char> in_token) override;

    /// After the first step: SupportException "SecurityContextInProgress", the switch unchanged.
    void SetRequestMutualAuthentication(bool in_request) override;
    bool GetRequestMutualAuthentication() override;
    void SetRequestDelegation(bool in_request) override;
    bool GetRequestDelegation() override;

private:
    void CheckNotStarted() const;

    ILogger* m_log;                   // may be null
    GSSAPIWrapper* m_binding;         // not owned
    gss_cred_id_t m_credentialHandle; // borrowed
    gss_name_t m_targetName;          // owned
    gss_ctx_id_t m_context;           // owned; none until the first step
    bool m_requestMutualAuthentication;
    bool m_requestDelegation;
};
} // namespace Support
} // namespace Ovrin
