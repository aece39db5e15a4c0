// The chain used when no particular source of credentials is configured: environment, profile file, credential
// process, web identity, single sign-on, then a container endpoint or the instance-metadata service.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentialsProviderChain.h"

namespace Kiv
{
namespace Auth
{
class DefaultKIVCredentialsProviderChain : public KIVCredentialsProviderChain
{
public:
    /// Reads the container and instance-metadata variables once, here.
    DefaultKIVCredentialsProviderChain();
};
} // namespace Auth
} // namespace Kiv
