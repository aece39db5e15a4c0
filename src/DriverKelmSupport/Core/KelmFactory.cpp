// KelmFactory: the creators of the cloud SDK's own providers.
#include "DriverKelmSupport/Core/KelmFactory.h"

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "kiv-sdk-core/auth/DefaultKIVCredentialsProviderChain.h"
#include "kiv-sdk-core/auth/InstanceProfileCredentialsProvider.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr long INSTANCE_PROFILE_REFRESH_MS = 300000; // 5 minutes
} // namespace

std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>
KelmFactory::CreateStaticCredentialsProvider(const KelmConfiguration& in_config)
{
    return std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(in_config.GetAccessId(), in_config.GetSecretKey(),
                                                                     in_config.GetSessionToken());
}

std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> KelmFactory::CreateInstanceProfileCredentialsProvider()
{
    return std::make_shared<Kiv::Auth::InstanceProfileCredentialsProvider>(INSTANCE_PROFILE_REFRESH_MS);
}

std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> KelmFactory::CreateDefaultCredentialsProvider()
{
    return std::make_shared<Kiv::Auth::DefaultKIVCredentialsProviderChain>();
}
} // namespace DriverKelmSupport
} // namespace Ovrin
