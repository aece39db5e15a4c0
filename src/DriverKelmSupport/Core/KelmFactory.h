// KelmFactory: where the driver's connection obtains the credentials provider of a cloud-identity login.
#pragma once

#include <memory>

namespace Kiv
{
namespace Auth
{
class KIVCredentialsProvider;
}
} // namespace Kiv

namespace Ovrin
{
namespace DriverKelmSupport
{
class KelmConfiguration;

/// All static; every call returns a new provider (two share no cache). Nothing is logged or checked here.
class KelmFactory
{
public:
    /// The SDK's fixed-credentials provider over the configuration's access key id, secret key and session token;
    /// empty keys give empty credentials.
    static std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>
    CreateStaticCredentialsProvider(const KelmConfiguration& in_config);

    /// The SDK's instance-metadata provider, refreshed every 5 minutes.
    static std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> CreateInstanceProfileCredentialsProvider();

    /// The SDK's default provider chain.
    static std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> CreateDefaultCredentialsProvider();
};
} // namespace DriverKelmSupport
} // namespace Ovrin
