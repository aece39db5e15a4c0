// OvrinSecurity: the process's security singleton: owns the GSSAPI binding and makes credential factories.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/Security/GSSAPIWrapper.h"

namespace Ovrin
{
namespace Support
{
class ICredentialFactory;
class ILogger;

/// Created by the SDK's start-up and destroyed by its shutdown, when no Kerberos object is in use any more: the
/// factories, credentials and contexts it makes borrow its binding.
class OvrinSecurity
{
public:
    /// Loads nothing.
    OvrinSecurity();

    /// Unloads the library; a failure ends the process.
    ~OvrinSecurity();

    OvrinSecurity(const OvrinSecurity&) = delete;
    OvrinSecurity& operator=(const OvrinSecurity&) = delete;

    /// A new factory that logs to the logger (may be null).
    AutoPtr<ICredentialFactory> CreateCredentialFactory(ILogger* in_log);

private:
    GSSAPIWrapper m_binding;
};
} // namespace Support
} // namespace Ovrin
