// Credentials from the environment.
#include "kiv-sdk-core/auth/EnvironmentKIVCredentialsProvider.h"

#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const ENVIRONMENT_LOG_TAG = "EnvironmentKIVCredentialsProvider";
} // namespace

KIVCredentials EnvironmentKIVCredentialsProvider::GetKIVCredentials()
{
    // No expiration is set in this method, so the one given by the default constructor stays.
    KIVCredentials credentials;
    std::string accessKey = Environment::GetEnv("KIV_ACCESS_KEY_ID");
    // The access key id alone decides: without it the other two variables are not even read.
    if (accessKey.empty())
        return credentials;
    credentials.SetKIVAccessKeyId(accessKey);
    KIV_LOGSTREAM_DEBUG(ENVIRONMENT_LOG_TAG, "Found credential in environment with access key id " << accessKey);

    std::string secretKey = Environment::GetEnv("KIV_SECRET_ACCESS_KEY");
    // An empty secret does not end the search. The caller then gets credentials with an id and no
    // secret.
    if (!secretKey.empty())
    {
        credentials.SetKIVSecretKey(secretKey);
        // Unlike the access key id, the secret and the token are logged only as found, without
        // their values.
        KIV_LOGSTREAM_DEBUG(ENVIRONMENT_LOG_TAG, "Found secret key");
    }
    std::string sessionToken = Environment::GetEnv("KIV_SESSION_TOKEN");
    if (!sessionToken.empty())
    {
        credentials.SetSessionToken(sessionToken);
        KIV_LOGSTREAM_DEBUG(ENVIRONMENT_LOG_TAG, "Found sessionToken");
    }
    return credentials;
}
} // namespace Auth
} // namespace Kiv
