// The instance profile from the metadata service, with the back-off after an expired or failed answer.
#include "kiv-sdk-core/config/HostixInstanceProfileConfigLoader.h"

#include "kiv-sdk-core/auth/KIVCredentials.h"
#include "kiv-sdk-core/internal/HostixMetadataClient.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <sys/random.h>

#include <chrono>
#include <cstdint>
#include <random>

namespace Kiv
{
namespace Config
{
namespace
{
const char* const INSTANCE_PROFILE_LOADER_TAG = "Kiv::Config::HostixInstanceProfileConfigLoader";
const char* const INSTANCE_PROFILE_KEY = "InstanceProfile";
const int64_t MIN_RETRY_MILLIS = 300000;
const int64_t MAX_RETRY_MILLIS = 600000;

// One 32-bit seed from the kernel's random source; the steady clock only if that source cannot be read.
uint32_t RandomSeed()
{
    uint32_t seed = 0;
    if (getrandom(&seed, sizeof(seed), 0) != static_cast<ssize_t>(sizeof(seed)))
        seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return seed;
}
} // namespace

HostixInstanceProfileConfigLoader::HostixInstanceProfileConfigLoader(
    const std::shared_ptr<Internal::HostixMetadataClient>& client)
{
    if (client)
    {
        m_hostixMetadataClient = client;
        return;
    }
    Internal::InitHostixMetadataClient();
    m_hostixMetadataClient = Internal::GetHostixMetadataClient();
}

HostixInstanceProfileConfigLoader::~HostixInstanceProfileConfigLoader() = default;

bool HostixInstanceProfileConfigLoader::LoadInternal()
{
    const int64_t nowMillis = Utils::DateTime::Now().Millis();
    if (nowMillis < m_credentialsValidUntilMillis)
    {
        KIV_LOGSTREAM_ERROR(INSTANCE_PROFILE_LOADER_TAG,
                            "Skipping Hostmeta call until " << m_credentialsValidUntilMillis);
        return true;
    }
    m_credentialsValidUntilMillis = nowMillis;

    const std::string credentialsText =
        m_hostixMetadataClient ? m_hostixMetadataClient->GetDefaultCredentialsSecurely() : std::string();
    if (credentialsText.empty())
        return false;
    const Utils::Json::JsonValue credentialsDoc(credentialsText);
    if (!credentialsDoc.WasParseSuccessful())
    {
        KIV_LOGSTREAM_ERROR(INSTANCE_PROFILE_LOADER_TAG, "Failed to parse output from HostixMetadataService.");
        return false;
    }
    const Utils::Json::JsonView credentialsView = credentialsDoc.View();

    const Utils::DateTime expiration(credentialsView.GetString("Expiration"), Utils::DateFormat::ISO_8601);
    if (expiration.WasParseSuccessful() && Utils::DateTime::Now() > expiration)
    {
        KIV_LOGSTREAM_ERROR(INSTANCE_PROFILE_LOADER_TAG,
                            "Expiration Time of Credentials in the past, refusing to update credentials");
        m_credentialsValidUntilMillis = Utils::DateTime::Now().Millis() + calculateRetryTime();
        return true;
    }
    if (credentialsView.GetString("Code") == "InternalServiceException")
    {
        KIV_LOGSTREAM_ERROR(INSTANCE_PROFILE_LOADER_TAG, "Hostmeta call failed, refusing to update credentials");
        m_credentialsValidUntilMillis = Utils::DateTime::Now().Millis() + calculateRetryTime();
        return true;
    }

    const std::string accessKey = credentialsView.GetString("AccessKeyId");
    KIV_LOGSTREAM_INFO(INSTANCE_PROFILE_LOADER_TAG,
                       "Successfully pulled credentials from metadata service with access key " << accessKey);
    const std::string secretKey = credentialsView.GetString("SecretAccessKey");
    const std::string token = credentialsView.GetString("Token");

    Profile profile;
    profile.SetName(INSTANCE_PROFILE_KEY);
    profile.SetRegion(m_hostixMetadataClient->GetCurrentRegion());
    // The answer's expiration is only compared with the clock; the provider refreshes by its own interval.
    profile.SetCredentials(Auth::KIVCredentials(accessKey, secretKey, token));
    m_profiles[INSTANCE_PROFILE_KEY] = profile;
    return true;
}

int64_t HostixInstanceProfileConfigLoader::calculateRetryTime() const
{
    std::mt19937_64 generator(RandomSeed());
    return std::uniform_int_distribution<int64_t>(MIN_RETRY_MILLIS, MAX_RETRY_MILLIS)(generator);
}
} // namespace Config
} // namespace Kiv
