// Empty credentials.
#include "kiv-sdk-core/auth/AnonymousKIVCredentialsProvider.h"

namespace Kiv
{
namespace Auth
{
KIVCredentials AnonymousKIVCredentialsProvider::GetKIVCredentials()
{
    return KIVCredentials();
}
} // namespace Auth
} // namespace Kiv
