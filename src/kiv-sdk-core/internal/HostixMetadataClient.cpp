// The instance-metadata client, its token state machine and its process-wide instance.
#include "kiv-sdk-core/internal/HostixMetadataClient.h"

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

namespace Kiv
{
namespace Internal
{
namespace
{
const char* const HOSTIX_METADATA_LOG_TAG = "HostixMetadataClient";
const char* const TOKEN_RESOURCE_PATH = "/latest/api/token";
const char* const TOKEN_TTL_HEADER = "x-kiv-hostix-metadata-token-ttl-seconds";
const char* const TOKEN_DEFAULT_TTL = "21600";
const char* const TOKEN_HEADER = "x-kiv-hostix-metadata-token";
const char* const SECURITY_CREDENTIALS_RESOURCE = "/latest/meta-data/kelm/security-credentials";
const char* const REGION_RESOURCE = "/latest/meta-data/placement/availability-zone";

// The process-wide client. The SDK's start-up and shutdown write it under their own lock, but the instance-profile
// loader creates it from any thread, so the slot has a lock of its own.
std::mutex s_hostixMetadataClientLock;
std::shared_ptr<HostixMetadataClient> s_hostixMetadataClient;

// The metadata client's own configuration: the resource-client defaults and the switch against the token-less flow,
// which the configuration's default constructor reads only when it found no region.
Client::ClientConfiguration MetadataClientConfiguration()
{
    Client::ClientConfiguration config =
        KIVHttpResourceClient::MakeDefaultHttpResourceClientConfiguration(HOSTIX_METADATA_LOG_TAG);
    Client::setConfigFromEnvOrProfile(config);
    return config;
}

// The availability zone cut after its first run of ASCII digits: xx-east-1a gives xx-east-1.
std::string RegionOfAvailabilityZone(const std::string& zone)
{
    std::string region;
    bool digitSeen = false;
    for (char c : zone)
    {
        const bool isDigit = c >= '0' && c <= '9';
        if (digitSeen && !isDigit)
            break;
        digitSeen = digitSeen || isDigit;
        region.push_back(c);
    }
    return region;
}

// Sets a header of a request; without an installed HTTP client factory there is no request, and the fetch loop then
// answers as for a missing HTTP client.
void SetHeader(const std::shared_ptr<Http::HttpRequest>& request, const char* name, const std::string& value)
{
    if (request)
        request->SetHeaderValue(name, value);
}

std::string FirstLine(const std::string& trimmedText)
{
    std::vector<std::string> lines = Utils::StringUtils::Split(trimmedText, '\n');
    return lines.empty() ? std::string() : lines.front();
}
} // namespace

HostixMetadataClient::HostixMetadataClient(const char* endpoint)
    : HostixMetadataClient(endpoint, MetadataClientConfiguration())
{
}

HostixMetadataClient::HostixMetadataClient(const char* endpoint, const Client::ClientConfiguration& clientConfiguration)
    : KIVHttpResourceClient(clientConfiguration, HOSTIX_METADATA_LOG_TAG), m_endpoint(endpoint),
      m_disableV1(clientConfiguration.disableInstanceMetadataV1)
{
}

HostixMetadataClient::~HostixMetadataClient() = default;

std::string HostixMetadataClient::GetResource(const char* resourcePath) const
{
    return KIVHttpResourceClient::GetResource(GetEndpoint().c_str(), resourcePath, nullptr);
}

void HostixMetadataClient::SetEndpoint(const std::string& endpoint)
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    m_endpoint = endpoint;
}

std::string HostixMetadataClient::GetEndpoint() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_endpoint;
}

std::string HostixMetadataClient::GetDefaultCredentials() const
{
    const std::string endpoint = GetEndpoint();
    std::unique_lock<std::recursive_mutex> locker(m_tokenMutex);
    if (m_tokenRequired)
        return GetDefaultCredentialsSecurely();
    if (m_disableV1)
    {
        KIV_LOGSTREAM_INFO(HOSTIX_METADATA_LOG_TAG,
                           "The token-less instance metadata flow is disabled; no credentials without a token.");
        return std::string();
    }

    KIV_LOGSTREAM_TRACE(HOSTIX_METADATA_LOG_TAG, "Getting default credentials for hostix instance from " << endpoint);
    NorviaWebServiceResult<std::string> roles =
        GetResourceWithKIVWebServiceResult(endpoint.c_str(), SECURITY_CREDENTIALS_RESOURCE, nullptr);
    if (roles.GetResponseCode() == Http::HttpResponseCode::UNAUTHORIZED)
    {
        m_tokenRequired = true;
        return std::string();
    }
    locker.unlock();

    const std::string trimmedRoles = Utils::StringUtils::Trim(roles.GetPayload().c_str());
    if (trimmedRoles.empty())
        return std::string();
    const std::string role = FirstLine(trimmedRoles);
    KIV_LOGSTREAM_DEBUG(HOSTIX_METADATA_LOG_TAG, "Calling HostixMetadataService resource, "
                                                     << SECURITY_CREDENTIALS_RESOURCE << " returned credential string "
                                                     << trimmedRoles);
    if (role.empty())
    {
        KIV_LOGSTREAM_WARN(HOSTIX_METADATA_LOG_TAG, "Initial call to hostixMetadataservice to get credentials failed");
        return std::string();
    }
    const std::string credentialsPath = std::string(SECURITY_CREDENTIALS_RESOURCE) + "/" + role;
    KIV_LOGSTREAM_DEBUG(HOSTIX_METADATA_LOG_TAG, "Calling HostixMetadataService resource " << credentialsPath);
    return GetResource(credentialsPath.c_str());
}

std::string HostixMetadataClient::GetDefaultCredentialsSecurely() const
{
    const std::string endpoint = GetEndpoint();
    std::unique_lock<std::recursive_mutex> locker(m_tokenMutex);
    if (!m_tokenRequired)
        return GetDefaultCredentials();

    std::shared_ptr<Http::HttpRequest> tokenRequest = Http::CreateHttpRequest(
        endpoint + TOKEN_RESOURCE_PATH, Http::HttpMethod::HTTP_PUT, Utils::Stream::DefaultResponseStreamFactoryMethod);
    SetHeader(tokenRequest, TOKEN_TTL_HEADER, TOKEN_DEFAULT_TTL);
    SetHeader(tokenRequest, Http::USER_AGENT_HEADER, m_userAgent);
    KIV_LOGSTREAM_TRACE(HOSTIX_METADATA_LOG_TAG, "Calling HostixMetadataService to get token");
    NorviaWebServiceResult<std::string> tokenResult = GetResourceWithKIVWebServiceResult(tokenRequest);
    const std::string token = Utils::StringUtils::Trim(tokenResult.GetPayload().c_str());
    if (tokenResult.GetResponseCode() == Http::HttpResponseCode::BAD_REQUEST)
        return std::string();
    if (tokenResult.GetResponseCode() != Http::HttpResponseCode::OK || token.empty())
    {
        if (m_disableV1)
        {
            KIV_LOGSTREAM_INFO(HOSTIX_METADATA_LOG_TAG, "Calling HostixMetadataService to get token failed, and the "
                                                        "token-less flow is disabled.");
            return std::string();
        }
        m_tokenRequired = false;
        KIV_LOGSTREAM_TRACE(HOSTIX_METADATA_LOG_TAG,
                            "Calling HostixMetadataService to get token failed, falling back to less secure way.");
        return GetDefaultCredentials();
    }
    m_token = token;
    locker.unlock();

    const std::string rolesUri = endpoint + SECURITY_CREDENTIALS_RESOURCE;
    std::shared_ptr<Http::HttpRequest> rolesRequest = Http::CreateHttpRequest(
        rolesUri, Http::HttpMethod::HTTP_GET, Utils::Stream::DefaultResponseStreamFactoryMethod);
    SetHeader(rolesRequest, TOKEN_HEADER, token);
    SetHeader(rolesRequest, Http::USER_AGENT_HEADER, m_userAgent);
    const std::string trimmedRoles =
        Utils::StringUtils::Trim(GetResourceWithKIVWebServiceResult(rolesRequest).GetPayload().c_str());
    const std::string role = FirstLine(trimmedRoles);
    KIV_LOGSTREAM_DEBUG(HOSTIX_METADATA_LOG_TAG, "Calling HostixMetadataService resource, "
                                                     << SECURITY_CREDENTIALS_RESOURCE
                                                     << " with token returned profile string " << trimmedRoles);
    if (role.empty())
    {
        KIV_LOGSTREAM_WARN(HOSTIX_METADATA_LOG_TAG, "Calling HostixMetadataservice to get profiles failed");
        return std::string();
    }

    const std::string credentialsUri = rolesUri + "/" + role;
    std::shared_ptr<Http::HttpRequest> credentialsRequest = Http::CreateHttpRequest(
        credentialsUri, Http::HttpMethod::HTTP_GET, Utils::Stream::DefaultResponseStreamFactoryMethod);
    SetHeader(credentialsRequest, TOKEN_HEADER, token);
    SetHeader(credentialsRequest, Http::USER_AGENT_HEADER, m_userAgent);
    KIV_LOGSTREAM_DEBUG(HOSTIX_METADATA_LOG_TAG,
                        "Calling HostixMetadataService resource " << credentialsUri << " with token.");
    return GetResourceWithKIVWebServiceResult(credentialsRequest).GetPayload();
}

std::string HostixMetadataClient::GetCurrentRegion() const
{
    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        if (!m_region.empty())
            return m_region;
    }
    KIV_LOGSTREAM_TRACE(HOSTIX_METADATA_LOG_TAG, "Getting current region for hostix instance");
    std::shared_ptr<Http::HttpRequest> regionRequest = Http::CreateHttpRequest(
        GetEndpoint() + REGION_RESOURCE, Http::HttpMethod::HTTP_GET, Utils::Stream::DefaultResponseStreamFactoryMethod);
    {
        std::lock_guard<std::recursive_mutex> locker(m_tokenMutex);
        if (m_tokenRequired)
        {
            // Run for its side effect: a fresh token, or the plain state when none can be had.
            GetDefaultCredentialsSecurely();
            if (m_disableV1 && m_token.empty())
            {
                KIV_LOGSTREAM_INFO(HOSTIX_METADATA_LOG_TAG,
                                   "No token for the region, and the token-less flow is disabled.");
                return std::string();
            }
            SetHeader(regionRequest, TOKEN_HEADER, m_token);
        }
    }
    SetHeader(regionRequest, Http::USER_AGENT_HEADER, m_userAgent);
    const std::string zone = GetResourceWithKIVWebServiceResult(regionRequest).GetPayload();
    if (zone.empty())
    {
        KIV_LOGSTREAM_INFO(HOSTIX_METADATA_LOG_TAG, "Unable to pull region from instance metadata service ");
        return std::string();
    }
    const std::string trimmedZone = Utils::StringUtils::Trim(zone.c_str());
    KIV_LOGSTREAM_DEBUG(HOSTIX_METADATA_LOG_TAG, "Calling HostixMetadataService resource "
                                                     << REGION_RESOURCE << " , returned credential string "
                                                     << trimmedZone);
    const std::string region = RegionOfAvailabilityZone(trimmedZone);
    KIV_LOGSTREAM_INFO(HOSTIX_METADATA_LOG_TAG, "Detected current region as " << region);
    std::lock_guard<std::mutex> locker(m_stateMutex);
    m_region = region;
    return region;
}

void InitHostixMetadataClient()
{
    {
        std::lock_guard<std::mutex> locker(s_hostixMetadataClientLock);
        if (s_hostixMetadataClient)
            return;
    }
    std::string endpoint = Environment::GetEnv("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT");
    if (endpoint.empty())
    {
        const std::string mode = Environment::GetEnv("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT_MODE");
        if (mode.empty() || Utils::StringUtils::CaselessCompare(mode.c_str(), "ipv4"))
            endpoint = std::string("http://") + EndpointData::kMetadataServiceIpv4;
        else if (Utils::StringUtils::CaselessCompare(mode.c_str(), "ipv6"))
            endpoint = std::string("http://[") + EndpointData::kMetadataServiceIpv6 + "]";
        else
            KIV_LOGSTREAM_ERROR(
                HOSTIX_METADATA_LOG_TAG,
                "KIV_HOSTIX_METADATA_SERVICE_ENDPOINT_MODE can only be set to ipv4 or ipv6, received: " << mode);
    }
    KIV_LOGSTREAM_INFO(HOSTIX_METADATA_LOG_TAG, "Using Hostmeta endpoint: " << endpoint);
    // Built outside the slot's lock: the client's configuration may itself ask for the process-wide client.
    auto client = std::make_shared<HostixMetadataClient>(endpoint.c_str());
    std::lock_guard<std::mutex> locker(s_hostixMetadataClientLock);
    if (!s_hostixMetadataClient)
        s_hostixMetadataClient = std::move(client);
}

void CleanupHostixMetadataClient()
{
    std::shared_ptr<HostixMetadataClient> dropped;
    {
        std::lock_guard<std::mutex> locker(s_hostixMetadataClientLock);
        dropped.swap(s_hostixMetadataClient);
    }
    // The last holder's reference, if this was it, is released outside the lock.
}

std::shared_ptr<HostixMetadataClient> GetHostixMetadataClient()
{
    std::lock_guard<std::mutex> locker(s_hostixMetadataClientLock);
    return s_hostixMetadataClient;
}
} // namespace Internal
} // namespace Kiv
