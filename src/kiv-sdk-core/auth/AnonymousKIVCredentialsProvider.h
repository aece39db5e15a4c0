// Empty credentials: a request signed with them goes out without a signature.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

namespace Kiv
{
namespace Auth
{
class AnonymousKIVCredentialsProvider : public KIVCredentialsProvider
{
public:
    /// Empty and never expiring.
    KIVCredentials GetKIVCredentials() override;
};
} // namespace Auth
} // namespace Kiv
