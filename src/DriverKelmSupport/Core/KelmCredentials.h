// KelmCredentials: the cloud credentials of one login with the database user, groups and flags it yields.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentials.h"

#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// Every accessor is virtual: a caller's derived record (the driver's temporary credentials) may replace any of
/// them, and providers write into a caller's record only through these setters.
class KelmCredentials
{
public:
    /// Never-expiring cloud credentials of the three texts; no database user or groups, both flags false.
    KelmCredentials(const std::string& in_accessId, const std::string& in_secretKey,
                    const std::string& in_sessionToken);
    KelmCredentials(const KelmCredentials& in_other) = default;
    KelmCredentials& operator=(const KelmCredentials& in_other) = default;

    virtual Kiv::Auth::KIVCredentials GetKIVCredentials() const;
    /// Replaces all four parts, the expiration included.
    virtual void SetKIVCredentials(const Kiv::Auth::KIVCredentials& in_credentials);
    virtual std::string GetAccessId() const;
    virtual void SetAccessId(const std::string& in_accessId);
    virtual std::string GetSecretKey() const;
    virtual void SetSecretKey(const std::string& in_secretKey);
    virtual std::string GetSessionToken() const;
    virtual void SetSessionToken(const std::string& in_sessionToken);
    virtual std::string GetDbUser() const;
    virtual void SetDbUser(const std::string& in_dbUser);
    /// Comma-separated group names.
    virtual std::string GetDbGroups() const;
    virtual void SetDbGroups(const std::string& in_dbGroups);
    virtual bool GetForceLowercase() const;
    virtual void SetForceLowercase(bool in_forceLowercase);
    virtual bool GetAutoCreate() const;
    virtual void SetAutoCreate(bool in_autoCreate);
    virtual ~KelmCredentials();

private:
    Kiv::Auth::KIVCredentials m_kivCredentials;
    std::string m_dbUser;
    std::string m_dbGroups;
    bool m_forceLowercase = false;
    bool m_autoCreate = false;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
