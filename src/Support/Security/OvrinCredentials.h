// OvrinCredentials: GSSAPI credentials: the logger and the binding that every Kerberos credential class uses.
#pragma once

#include "Support/Security/GSSAPITypes.h"
#include "Support/Security/ICredentials.h"

namespace Ovrin
{
namespace Support
{
class GSSAPIWrapper;
class ILogger;

class OvrinCredentials : public ICredentials
{
public:
    ~OvrinCredentials() override;

    /// The GSSAPI handle of the default credentials, or of a principal's.
    virtual gss_cred_id_t GetCredentialHandle() = 0;
    virtual gss_cred_id_t GetCredentialHandle(const ovrin_wstring& in_principalName) = 0;

protected:
    OvrinCredentials(ILogger* in_log, GSSAPIWrapper* in_binding);

    ILogger* m_log;           // may be null
    GSSAPIWrapper* m_binding; // not owned
};
} // namespace Support
} // namespace Ovrin
