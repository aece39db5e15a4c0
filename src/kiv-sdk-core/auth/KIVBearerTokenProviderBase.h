// The interface of bearer-token sources.
#pragma once

#include "kiv-sdk-core/auth/KIVBearerToken.h"

namespace Kiv
{
namespace Auth
{
class KIVBearerTokenProviderBase
{
public:
    KIVBearerTokenProviderBase() = default;
    virtual ~KIVBearerTokenProviderBase();
    KIVBearerTokenProviderBase(const KIVBearerTokenProviderBase&) = delete;
    KIVBearerTokenProviderBase& operator=(const KIVBearerTokenProviderBase&) = delete;

    /// A valid token, or an empty one expiring at the epoch.
    virtual KIVBearerToken GetKIVBearerToken() = 0;
};
} // namespace Auth
} // namespace Kiv
