// VUDCredentials: temporary database credentials of the cloud-identity login, with the cloud keys and database
// settings of the identity record they extend.
#pragma once

#include "DriverKelmSupport/Core/KelmCredentials.h"

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// A plain value (copies are whole). The database user of the identity record is this record's user: a provider
/// that reports a database user fills it, and a credential request replaces it with the temporary user.
class VUDCredentials : public DriverKelmSupport::KelmCredentials
{
public:
    /// The three cloud texts; no user, password, expiry, host or port.
    VUDCredentials(const std::string& in_accessKeyId, const std::string& in_secretKey,
                   const std::string& in_sessionToken);
    VUDCredentials(const VUDCredentials& in_other) = default;
    VUDCredentials& operator=(const VUDCredentials& in_other) = default;
    ~VUDCredentials() override;

    std::string GetDbUser() const override { return m_user; }
    void SetDbUser(const std::string& in_user) override { m_user = in_user; }

    const std::string& GetDbPassword() const { return m_password; }
    void SetDbPassword(const std::string& in_password) { m_password = in_password; }
    /// Milliseconds since the Unix epoch; 0 = not set.
    std::int64_t GetExpirationTime() const { return m_expirationTime; }
    void SetExpirationTime(std::int64_t in_milliseconds) { m_expirationTime = in_milliseconds; }
    /// The cluster's endpoint address; empty keeps the configured server.
    const std::string& GetHost() const { return m_host; }
    void SetHost(const std::string& in_host) { m_host = in_host; }
    /// The cluster's endpoint port; 0 keeps the configured port.
    std::uint16_t GetPort() const { return m_port; }
    void SetPort(std::uint16_t in_port) { m_port = in_port; }

private:
    std::string m_user;
    std::string m_password;
    std::int64_t m_expirationTime = 0;
    std::string m_host;
    std::uint16_t m_port = 0;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
