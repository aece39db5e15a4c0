// The default chain's list, fixed at construction from the environment.
#include "kiv-sdk-core/auth/DefaultKIVCredentialsProviderChain.h"

#include "kiv-sdk-core/auth/EnvironmentKIVCredentialsProvider.h"
#include "kiv-sdk-core/auth/GeneralHTTPCredentialsProvider.h"
#include "kiv-sdk-core/auth/InstanceProfileCredentialsProvider.h"
#include "kiv-sdk-core/auth/ProcessCredentialsProvider.h"
#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"
#include "kiv-sdk-core/auth/SSOCredentialsProvider.h"
#include "kiv-sdk-core/auth/VrelAssumeRoleWebIdentityCredentialsProvider.h"
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const DefaultCredentialsProviderChainTag = "DefaultKIVCredentialsProviderChain";
const char* const KIV_HOSTIX_METADATA_DISABLED = "KIV_HOSTIX_METADATA_DISABLED";
// Five minutes. The profile file, container and instance-metadata providers share this interval.
const long CHAIN_RELOAD_INTERVAL_MS = 300000;

// Reads the variable and logs its value at Debug.
std::string ReadLogged(const char* name)
{
    const std::string value = Environment::GetEnv(name);
    KIV_LOGSTREAM_DEBUG(DefaultCredentialsProviderChainTag,
                        "The environment variable value " << name << " is " << value);
    return value;
}
} // namespace

DefaultKIVCredentialsProviderChain::DefaultKIVCredentialsProviderChain()
{
    // These five are added whatever the environment holds; only the last source depends on the
    // variables read below.
    AddProvider(std::make_shared<EnvironmentKIVCredentialsProvider>());
    AddProvider(std::make_shared<ProfileConfigFileKIVCredentialsProvider>(CHAIN_RELOAD_INTERVAL_MS));
    AddProvider(std::make_shared<ProcessCredentialsProvider>());
    AddProvider(std::make_shared<VrelAssumeRoleWebIdentityCredentialsProvider>());
    AddProvider(std::make_shared<SSOCredentialsProvider>(GetConfigProfileName(), nullptr));

    const std::string relativeUri = ReadLogged(GeneralHTTPCredentialsProvider::KIV_CONTAINER_CREDENTIALS_RELATIVE_URI);
    const std::string fullUri = ReadLogged(GeneralHTTPCredentialsProvider::KIV_CONTAINER_CREDENTIALS_FULL_URI);
    const std::string metadataDisabled = ReadLogged(KIV_HOSTIX_METADATA_DISABLED);

    // Either container variable rules out the instance-metadata service, even if the container
    // provider is then refused. With a full URI that fails its check, the chain ends at single
    // sign-on.
    if (!relativeUri.empty() || !fullUri.empty())
    {
        // Read without ReadLogged, which would write the token's value to the log.
        const std::string token =
            Environment::GetEnv(GeneralHTTPCredentialsProvider::KIV_CONTAINER_AUTHORIZATION_TOKEN);
        const std::string tokenFile =
            Environment::GetEnv(GeneralHTTPCredentialsProvider::KIV_CONTAINER_AUTHORIZATION_TOKEN_FILE);
        // The constructor runs the check at once. For a plain-HTTP full URI whose host is not
        // allowed as written, that means a host lookup, so building the chain can block for up to
        // a second.
        auto container = std::make_shared<GeneralHTTPCredentialsProvider>(
            relativeUri, fullUri, token, tokenFile, CHAIN_RELOAD_INTERVAL_MS,
            GeneralHTTPCredentialsProvider::ShouldCreateGeneralHTTPProvider);
        // IsValid reads the token file now. A file that is missing or empty at this moment keeps
        // the provider out of this chain for good, even if it appears later.
        if (container->IsValid())
        {
            AddProvider(container);
            // Tells only whether a token source exists, not its value; a named token file counts
            // as non-empty. The odd split completes the article: "a" and "n empty " give "an empty
            // authorization token."
            KIV_LOGSTREAM_INFO(DefaultCredentialsProviderChainTag,
                               "Added General HTTP / Contix credentials provider with ur: ["
                                   << (!relativeUri.empty() ? relativeUri : fullUri) << "] to the provider chain with a"
                                   << (token.empty() && tokenFile.empty() ? "n empty " : " non-empty ")
                                   << "authorization token.");
        }
        else
        {
            KIV_LOGSTREAM_ERROR(DefaultCredentialsProviderChainTag, "Unable to create GeneralHTTPCredentialsProvider");
        }
    }
    else if (Utils::StringUtils::ToLower(metadataDisabled.c_str()) != "true")
    {
        // Reached only when both container variables are empty. The comparison ignores case, so
        // "TRUE" disables this source too, while "1" or "yes" does not.
        AddProvider(std::make_shared<InstanceProfileCredentialsProvider>(CHAIN_RELOAD_INTERVAL_MS));
        KIV_LOGSTREAM_INFO(DefaultCredentialsProviderChainTag,
                           "Added Hostix metadata service credentials provider to the provider chain.");
    }
}
} // namespace Auth
} // namespace Kiv
