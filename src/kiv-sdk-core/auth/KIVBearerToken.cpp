// A bearer token.
#include "kiv-sdk-core/auth/KIVBearerToken.h"

#include "kiv-sdk-core/auth/KIVCredentials.h"

namespace Kiv
{
namespace Auth
{
KIVBearerToken::KIVBearerToken() : m_expiration(KIVCredentials::NeverExpires()) {}
} // namespace Auth
} // namespace Kiv
