// The single-sign-on portal and OIDC token calls.
#include "kiv-sdk-core/internal/SSOCredentialsClient.h"

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/JsonErrorMarshaller.h"
#include "kiv-sdk-core/client/UserAgent.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/internal/PartitionHosts.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include <sstream>

namespace Kiv
{
namespace Internal
{
namespace
{
const char* const SSO_RESOURCE_CLIENT_LOG_TAG = "SSOResourceClient";
const char* const SSO_BEARER_TOKEN_HEADER = "x-nrv-sso_bearer_token";
} // namespace

SSOCredentialsClient::SSOCredentialsClient(const Client::ClientConfiguration& clientConfiguration, Http::Scheme scheme,
                                           const std::string& region)
    : KIVHttpResourceClient(clientConfiguration, SSO_RESOURCE_CLIENT_LOG_TAG)
{
    m_errorMarshaller = MakeUnique<Client::JsonErrorMarshaller>(SSO_RESOURCE_CLIENT_LOG_TAG);
    m_endpoint = BuildEndpoint(scheme, region, EndpointData::kSsoPortalHostPrefix, "federation/credentials");
    m_oidcEndpoint = BuildEndpoint(scheme, region, EndpointData::kSsoOidcHostPrefix, "token");
    KIV_LOGSTREAM_INFO(SSO_RESOURCE_CLIENT_LOG_TAG, "Creating SSO ResourceClient with endpoint: " << m_endpoint);
}

SSOCredentialsClient::~SSOCredentialsClient() = default;

std::string SSOCredentialsClient::BuildEndpoint(Http::Scheme scheme, const std::string& region, const char* hostPrefix,
                                                const char* path)
{
    std::string endpoint = SchemePrefix(scheme);
    KIV_LOGSTREAM_DEBUG(SSO_RESOURCE_CLIENT_LOG_TAG, "Preparing SSO client for region: " << region);
    endpoint += hostPrefix + RegionalHost(region);
    endpoint += "/";
    endpoint += path;
    return endpoint;
}

SSOGetRoleCredentialsResult SSOCredentialsClient::GetSSOCredentials(const SSOGetRoleCredentialsRequest& request) const
{
    std::shared_ptr<Http::HttpRequest> httpRequest = Http::CreateHttpRequest(
        m_endpoint, Http::HttpMethod::HTTP_GET, Utils::Stream::DefaultResponseStreamFactoryMethod);
    if (!httpRequest)
        return {};
    httpRequest->SetHeaderValue(SSO_BEARER_TOKEN_HEADER, request.accessToken);
    httpRequest->SetHeaderValue(Http::USER_AGENT_HEADER, m_userAgent);
    httpRequest->GetUri().AddQueryStringParameter("account_id", request.ssoAccountId);
    httpRequest->GetUri().AddQueryStringParameter("role_name", request.ssoRoleName);
    const NorviaWebServiceResult<std::string> answer = GetResourceWithKIVWebServiceResult(httpRequest);
    return ReadRoleCredentials(answer.GetPayload(), static_cast<int>(answer.GetResponseCode()));
}

SSOGetRoleCredentialsResult SSOCredentialsClient::ReadRoleCredentials(const std::string& body, int status)
{
    SSOGetRoleCredentialsResult result;
    const Utils::Json::JsonValue document(body);
    if (!document.WasParseSuccessful())
    {
        // A body that almost parses can still hold the secret key and session token: only its size is written.
        KIV_LOGSTREAM_ERROR(SSO_RESOURCE_CLIENT_LOG_TAG, "Failed to load credential from running. Error: status "
                                                             << status << ", a body of " << body.size()
                                                             << " bytes that is not JSON");
        return result;
    }
    const Utils::Json::JsonView root = document.View();
    if (!root.ValueExists("roleCredentials"))
    {
        KIV_LOGSTREAM_ERROR(SSO_RESOURCE_CLIENT_LOG_TAG, "The single-sign-on answer holds no roleCredentials");
        return result;
    }
    const Utils::Json::JsonView roleCredentials = root.GetObject("roleCredentials");
    if (!roleCredentials.ValueExists("expiration"))
    {
        KIV_LOGSTREAM_ERROR(SSO_RESOURCE_CLIENT_LOG_TAG,
                            "The single-sign-on answer's roleCredentials hold no expiration");
        return result;
    }
    result.creds.SetKIVAccessKeyId(roleCredentials.GetString("accessKeyId"));
    result.creds.SetKIVSecretKey(roleCredentials.GetString("secretAccessKey"));
    result.creds.SetSessionToken(roleCredentials.GetString("sessionToken"));
    result.creds.SetExpiration(Utils::DateTime(static_cast<long long>(roleCredentials.GetInt64("expiration"))));
    return result;
}

SSOCreateTokenResult SSOCredentialsClient::CreateToken(const SSOCreateTokenRequest& request) const
{
    std::shared_ptr<Http::HttpRequest> httpRequest = Http::CreateHttpRequest(
        m_oidcEndpoint, Http::HttpMethod::HTTP_POST, Utils::Stream::DefaultResponseStreamFactoryMethod);
    if (!httpRequest)
    {
        KIV_LOGSTREAM_FATAL(SSO_RESOURCE_CLIENT_LOG_TAG, "Failed to CreateHttpRequest: nullptr returned");
        return {};
    }
    httpRequest->SetHeaderValue(Http::USER_AGENT_HEADER, Client::ComputeUserAgentString(nullptr));

    Utils::Json::JsonValue document;
    if (!request.clientId.empty())
        document.WithString("clientId", request.clientId);
    if (!request.clientSecret.empty())
        document.WithString("clientSecret", request.clientSecret);
    if (!request.grantType.empty())
        document.WithString("grantType", request.grantType);
    if (!request.refreshToken.empty())
        document.WithString("refreshToken", request.refreshToken);
    const std::string body = document.View().WriteReadable(true);
    httpRequest->AddContentBody(std::make_shared<std::stringstream>(body));
    httpRequest->SetHeaderValue(Http::CONTENT_LENGTH_HEADER, std::to_string(body.size()));
    httpRequest->SetHeaderValue(Http::CONTENT_TYPE_HEADER, "application/json");

    return ReadCreateTokenAnswer(GetResourceWithKIVWebServiceResult(httpRequest).GetPayload());
}

SSOCreateTokenResult SSOCredentialsClient::ReadCreateTokenAnswer(const std::string& body)
{
    SSOCreateTokenResult result;
    const Utils::Json::JsonValue document(body);
    const Utils::Json::JsonView root = document.View();
    if (root.ValueExists("accessToken"))
        result.accessToken = root.GetString("accessToken");
    if (root.ValueExists("tokenType"))
        result.tokenType = root.GetString("tokenType");
    if (root.ValueExists("expiresIn"))
        result.expiresIn = root.GetInteger("expiresIn");
    if (root.ValueExists("idToken"))
        result.idToken = root.GetString("idToken");
    if (root.ValueExists("refreshToken"))
        result.refreshToken = root.GetString("refreshToken");
    return result;
}
} // namespace Internal
} // namespace Kiv
