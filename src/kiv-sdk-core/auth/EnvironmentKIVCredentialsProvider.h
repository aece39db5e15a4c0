// Credentials from KIV_ACCESS_KEY_ID, KIV_SECRET_ACCESS_KEY and KIV_SESSION_TOKEN, read on every call.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

namespace Kiv
{
namespace Auth
{
class EnvironmentKIVCredentialsProvider : public KIVCredentialsProvider
{
public:
    /// Empty without an access key id; otherwise never expiring, with whatever secret and token are set.
    KIVCredentials GetKIVCredentials() override;
};
} // namespace Auth
} // namespace Kiv
