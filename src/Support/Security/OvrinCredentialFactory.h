// OvrinCredentialFactory: the process user's Kerberos credentials, and the accepting side of an exchange.
#pragma once

#include "Support/Security/GSSAPITypes.h"
#include "Support/Security/ICredentialFactory.h"

namespace Ovrin
{
namespace Support
{
class GSSAPIWrapper;
class ILogger;
class OvrinLocalCredentials;

/// Runs one accepting exchange at a time: the tokens of two peers go to two factories. One thread at a time.
class OvrinCredentialFactory : public ICredentialFactory
{
public:
    /// Makes no GSSAPI call.
    OvrinCredentialFactory(ILogger* in_log, GSSAPIWrapper* in_binding);

    /// Deletes an accepting context in progress; a failure ends the process.
    ~OvrinCredentialFactory() override;

    /// New local credentials for initiating; nothing is acquired before their first use.
    AutoPtr<ICredentials> GetLocalCredentials() override;

    /// The first step acquires the default accepting credentials. A GSSAPI error throws SupportException
    /// "IntegratedSecurityAuthFailed"; the factory keeps the context as GSSAPI left it.
    AutoPtr<ICredentials> GetAuthenticatedCredentials(AutoArrayPtr<unsigned char> in_token,
                                                      AutoArrayPtr<unsigned char>& io_replyToken) override;

private:
    ILogger* m_log;                                       // may be null
    GSSAPIWrapper* m_binding;                             // not owned
    AutoPtr<OvrinLocalCredentials> m_acceptorCredentials; // made on the first accepting step
    gss_ctx_id_t m_context;                               // the accepting exchange in progress, owned
};
} // namespace Support
} // namespace Ovrin
