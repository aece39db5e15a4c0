// VUDKelmClient: the cloud-identity login's client: the check that the session will verify the server.
#pragma once

namespace Ovrin
{
namespace PostgreSQLODBC
{
struct VUDSettings;

class VUDKelmClient
{
public:
    /// Returns when the SSL mode verifies the server (verify-ca or verify-full); otherwise raises the connection
    /// error "VUDKelmRequiresVerifiedTls" naming the mode, before any credential or token is obtained or sent.
    static void RequireVerifiedTls(const VUDSettings& in_settings);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
