// OvrinCredentials: GSSAPI credentials: the logger and the binding that every Kerberos credential class uses.
#pragma once

#include "Support/Exceptions/SupportError.h"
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

    /// The display name of a GSSAPI name, decoded as latin1; the name is released in every case. A failure is
    /// logged as "Failed to get display name: %s" and throws SupportException of the support error.
    ovrin_wstring TakeDisplayName(gss_name_t& io_name, SupportErrorType in_error, const char* in_className);

    ILogger* m_log;           // may be null
    GSSAPIWrapper* m_binding; // not owned
};
} // namespace Support
} // namespace Ovrin
