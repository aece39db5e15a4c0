// The web-identity exchange at the token service.
#include "kiv-sdk-core/internal/VrelCredentialsClient.h"

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/XmlErrorMarshaller.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/internal/PartitionHosts.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include <sstream>

namespace Kiv
{
namespace Internal
{
namespace
{
const char* const VREL_RESOURCE_CLIENT_LOG_TAG = "VrelResourceClient";
const char* const RESULT_ELEMENT = "AssumeRoleWithWebIdentityResult";
} // namespace

VrelCredentialsClient::VrelCredentialsClient(const Client::ClientConfiguration& clientConfiguration)
    : KIVHttpResourceClient(clientConfiguration, VREL_RESOURCE_CLIENT_LOG_TAG)
{
    m_errorMarshaller = MakeUnique<Client::XmlErrorMarshaller>(VREL_RESOURCE_CLIENT_LOG_TAG);
    m_endpoint = SchemePrefix(clientConfiguration.scheme) + EndpointData::kTokenServiceLabel + "." +
                 RegionalHost(clientConfiguration.region);
    KIV_LOGSTREAM_INFO(VREL_RESOURCE_CLIENT_LOG_TAG, "Creating Vrel ResourceClient with endpoint: " << m_endpoint);
}

VrelCredentialsClient::~VrelCredentialsClient() = default;

VrelAssumeRoleWithWebIdentityResult VrelCredentialsClient::GetAssumeRoleWithWebIdentityCredentials(
    const VrelAssumeRoleWithWebIdentityRequest& request) const
{
    std::stringstream form;
    form << "Action=AssumeRoleWithWebIdentity"
         << "&Version=2011-06-15"
         << "&RoleSessionName=" << Utils::StringUtils::URLEncode(request.roleSessionName.c_str())
         << "&RoleQox=" << Utils::StringUtils::URLEncode(request.roleQox.c_str())
         << "&WebIdentityToken=" << Utils::StringUtils::URLEncode(request.webIdentityToken.c_str());

    std::shared_ptr<Http::HttpRequest> httpRequest = Http::CreateHttpRequest(
        m_endpoint, Http::HttpMethod::HTTP_POST, Utils::Stream::DefaultResponseStreamFactoryMethod);
    if (!httpRequest)
        return {};
    httpRequest->SetHeaderValue(Http::USER_AGENT_HEADER, m_userAgent);
    auto body = std::make_shared<std::stringstream>(form.str());
    httpRequest->AddContentBody(body);
    body->seekg(0, std::ios_base::end);
    const std::streamoff length = body->tellg();
    body->seekg(0, std::ios_base::beg);
    httpRequest->SetHeaderValue(Http::CONTENT_LENGTH_HEADER, std::to_string(length));
    httpRequest->SetHeaderValue(Http::CONTENT_TYPE_HEADER, "application/x-www-form-urlencoded");

    const std::string answer = GetResourceWithKIVWebServiceResult(httpRequest).GetPayload();
    if (answer.empty())
    {
        KIV_LOGSTREAM_WARN(VREL_RESOURCE_CLIENT_LOG_TAG, "Get an empty credential from vrel");
        return {};
    }
    return ReadAnswer(answer);
}

VrelAssumeRoleWithWebIdentityResult VrelCredentialsClient::ReadAnswer(const std::string& body)
{
    VrelAssumeRoleWithWebIdentityResult result;
    const Utils::Xml::XmlDocument document = Utils::Xml::XmlDocument::CreateFromXmlString(body);
    if (!document.WasParseSuccessful())
        return result;
    Utils::Xml::XmlNode root = document.GetRootElement();
    if (root.IsNull())
        return result;
    if (root.GetName() != RESULT_ELEMENT)
        root = root.FirstChild(RESULT_ELEMENT);
    if (root.IsNull())
        return result;
    const Utils::Xml::XmlNode credentials = root.FirstChild("Credentials");
    if (credentials.IsNull())
        return result;

    const Utils::Xml::XmlNode accessKeyId = credentials.FirstChild("AccessKeyId");
    if (!accessKeyId.IsNull())
        result.creds.SetKIVAccessKeyId(accessKeyId.GetText());
    const Utils::Xml::XmlNode secretKey = credentials.FirstChild("SecretAccessKey");
    if (!secretKey.IsNull())
        result.creds.SetKIVSecretKey(secretKey.GetText());
    const Utils::Xml::XmlNode sessionToken = credentials.FirstChild("SessionToken");
    if (!sessionToken.IsNull())
        result.creds.SetSessionToken(sessionToken.GetText());
    const Utils::Xml::XmlNode expiration = credentials.FirstChild("Expiration");
    if (!expiration.IsNull())
    {
        result.creds.SetExpiration(
            Utils::DateTime(Utils::StringUtils::Trim(expiration.GetText().c_str()), Utils::DateFormat::ISO_8601));
    }
    return result;
}
} // namespace Internal
} // namespace Kiv
