// KelmCredentials: plain accessors over the five fields.
#include "DriverKelmSupport/Core/KelmCredentials.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
KelmCredentials::KelmCredentials(const std::string& in_accessId, const std::string& in_secretKey,
                                 const std::string& in_sessionToken)
    : m_kivCredentials(in_accessId, in_secretKey, in_sessionToken)
{
}

KelmCredentials::~KelmCredentials() = default;

Kiv::Auth::KIVCredentials KelmCredentials::GetKIVCredentials() const
{
    return m_kivCredentials;
}

void KelmCredentials::SetKIVCredentials(const Kiv::Auth::KIVCredentials& in_credentials)
{
    m_kivCredentials = in_credentials;
}

std::string KelmCredentials::GetAccessId() const
{
    return m_kivCredentials.GetKIVAccessKeyId();
}

void KelmCredentials::SetAccessId(const std::string& in_accessId)
{
    m_kivCredentials.SetKIVAccessKeyId(in_accessId);
}

std::string KelmCredentials::GetSecretKey() const
{
    return m_kivCredentials.GetKIVSecretKey();
}

void KelmCredentials::SetSecretKey(const std::string& in_secretKey)
{
    m_kivCredentials.SetKIVSecretKey(in_secretKey);
}

std::string KelmCredentials::GetSessionToken() const
{
    return m_kivCredentials.GetSessionToken();
}

void KelmCredentials::SetSessionToken(const std::string& in_sessionToken)
{
    m_kivCredentials.SetSessionToken(in_sessionToken);
}

std::string KelmCredentials::GetDbUser() const
{
    return m_dbUser;
}

void KelmCredentials::SetDbUser(const std::string& in_dbUser)
{
    m_dbUser = in_dbUser;
}

std::string KelmCredentials::GetDbGroups() const
{
    return m_dbGroups;
}

void KelmCredentials::SetDbGroups(const std::string& in_dbGroups)
{
    m_dbGroups = in_dbGroups;
}

bool KelmCredentials::GetForceLowercase() const
{
    return m_forceLowercase;
}

void KelmCredentials::SetForceLowercase(bool in_forceLowercase)
{
    m_forceLowercase = in_forceLowercase;
}

bool KelmCredentials::GetAutoCreate() const
{
    return m_autoCreate;
}

void KelmCredentials::SetAutoCreate(bool in_autoCreate)
{
    m_autoCreate = in_autoCreate;
}
} // namespace DriverKelmSupport
} // namespace Ovrin
