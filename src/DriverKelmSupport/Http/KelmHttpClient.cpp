// KelmHttpClient: the request bodies and the status check.
#include "DriverKelmSupport/Http/KelmHttpClient.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmMessageKeys.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "kiv-sdk-core/http/SecretMask.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char HTTP_CLIENT_LOG_CLASS[] = "KelmHttpClient";
} // namespace

KelmHttpClient::~KelmHttpClient() = default;

HttpResponse KelmHttpClient::MakeHttpRequest(const std::string& in_url, Kiv::Http::HttpMethod in_method,
                                             const std::map<std::string, std::string>& in_headers,
                                             const std::string& in_body) const
{
    return DoMakeHttpRequest(in_url, in_method, in_headers, in_body);
}

std::string KelmHttpClient::CreateHttpJsonRequestBody(const std::map<std::string, std::string>& in_entries)
{
    Kiv::Utils::Json::JsonValue json;
    for (const auto& [key, value] : in_entries)
        json.WithString(key, value);
    return json.View().WriteReadable(true);
}

std::string KelmHttpClient::CreateHttpFormRequestBody(const std::map<std::string, std::string>& in_entries)
{
    std::string body;
    const char* separator = "";
    for (const auto& [key, value] : in_entries)
    {
        body += separator;
        separator = "&";
        body +=
            Kiv::Utils::StringUtils::URLEncode(key.c_str()) + "=" + Kiv::Utils::StringUtils::URLEncode(value.c_str());
    }
    // A "%" of the input is encoded as "%25", so only encoded spaces change.
    Kiv::Utils::StringUtils::Replace(body, "%20", "+");
    return body;
}

void KelmHttpClient::CheckHttpResponseStatus(Support::ILogger* in_log, const HttpResponse& in_response,
                                             const std::string& in_message)
{
    if (200 == in_response.m_responseCode)
        return;
    const std::string status = " Response code: " + std::to_string(in_response.m_responseCode);
    OVRIN_LOG_TRACE(in_log, KELM_LOG_NAMESPACE, HTTP_CLIENT_LOG_CLASS, "CheckHttpResponseStatus",
                    "%s\nClientErrorType: %d\nClientErrorMessage: %s\nReponse header: %s\nReponse body: %s",
                    status.c_str(), in_response.m_clientErrorType, in_response.m_clientErrorMessage.c_str(),
                    Kiv::Http::MaskSecrets(in_response.m_responseHeader).c_str(),
                    Kiv::Http::MaskPage(in_response.m_responseBody, KELM_LOGGED_PAGE_BYTES).c_str());
    KelmUtils::ThrowConnectionExceptionWithInfo(Support::ovrin_wstring::CreateFromUTF8(in_message + status),
                                                Msg::DriverKelmSupport::KelmConnectionError);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
