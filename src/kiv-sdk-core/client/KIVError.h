// The error of a cloud-SDK call: type, names, message, where it came from, the response's headers and status, the
// parsed error document and whether the call may be retried. A template over the error enumeration: the core's, or
// a service's that continues it.
#pragma once

#include "kiv-sdk-core/http/HttpResponseCode.h"
#include "kiv-sdk-core/http/HttpTypes.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace Kiv
{
namespace Client
{
enum class RetryableType : int32_t
{
    NOT_RETRYABLE = 0,
    RETRYABLE = 1,
    THROTTLING = 2,
};

enum class ErrorPayloadType : int32_t
{
    NOT_SET = 0,
    XML = 1,
    JSON = 2,
};

template <typename ERROR_TYPE> class KIVError
{
public:
    KIVError() = default;
    KIVError(ERROR_TYPE errorType, bool isRetryable)
        : m_errorType(errorType), m_retryableType(ToRetryableType(isRetryable))
    {
    }
    KIVError(ERROR_TYPE errorType, RetryableType retryableType) : m_errorType(errorType), m_retryableType(retryableType)
    {
    }
    KIVError(ERROR_TYPE errorType, const std::string& exceptionName, const std::string& message, bool isRetryable)
        : m_errorType(errorType), m_exceptionName(exceptionName), m_message(message),
          m_retryableType(ToRetryableType(isRetryable))
    {
    }
    KIVError(ERROR_TYPE errorType, RetryableType retryableType, const std::string& exceptionName,
             const std::string& message)
        : m_errorType(errorType), m_exceptionName(exceptionName), m_message(message), m_retryableType(retryableType)
    {
    }

    /// Copies duplicate the documents.
    KIVError(const KIVError&) = default;
    KIVError(KIVError&&) = default;
    KIVError& operator=(const KIVError&) = default;
    KIVError& operator=(KIVError&&) = default;

    /// From an error over another enumeration: every field, the type's number carried unchanged.
    template <typename OTHER_ERROR_TYPE>
    KIVError(const KIVError<OTHER_ERROR_TYPE>& other)
        : m_errorType(static_cast<ERROR_TYPE>(static_cast<int32_t>(other.GetErrorType()))),
          m_exceptionName(other.GetExceptionName()), m_message(other.GetMessage()),
          m_remoteHostIpAddress(other.GetRemoteHostIpAddress()), m_requestId(other.GetRequestId()),
          m_responseHeaders(other.GetResponseHeaders()), m_responseCode(other.GetResponseCode()),
          m_errorPayloadType(other.GetErrorPayloadType()), m_xmlPayload(other.GetXmlPayload()),
          m_jsonPayload(other.GetJsonPayload()), m_retryableType(other.GetRetryableType())
    {
    }

    ERROR_TYPE GetErrorType() const { return m_errorType; }
    const std::string& GetExceptionName() const { return m_exceptionName; }
    void SetExceptionName(const std::string& exceptionName) { m_exceptionName = exceptionName; }
    const std::string& GetMessage() const { return m_message; }
    void SetMessage(const std::string& message) { m_message = message; }
    const std::string& GetRemoteHostIpAddress() const { return m_remoteHostIpAddress; }
    void SetRemoteHostIpAddress(const std::string& address) { m_remoteHostIpAddress = address; }
    const std::string& GetRequestId() const { return m_requestId; }
    void SetRequestId(const std::string& requestId) { m_requestId = requestId; }
    const Http::HeaderValueCollection& GetResponseHeaders() const { return m_responseHeaders; }
    /// Replaces the whole map.
    void SetResponseHeaders(const Http::HeaderValueCollection& headers) { m_responseHeaders = headers; }
    bool ResponseHeaderExists(const std::string& headerName) const
    {
        return m_responseHeaders.find(headerName) != m_responseHeaders.end();
    }
    Http::HttpResponseCode GetResponseCode() const { return m_responseCode; }
    void SetResponseCode(Http::HttpResponseCode responseCode) { m_responseCode = responseCode; }
    ErrorPayloadType GetErrorPayloadType() const { return m_errorPayloadType; }
    const Utils::Xml::XmlDocument& GetXmlPayload() const { return m_xmlPayload; }
    /// Also marks the payload as XML.
    void SetXmlPayload(Utils::Xml::XmlDocument&& xmlPayload)
    {
        m_xmlPayload = std::move(xmlPayload);
        m_errorPayloadType = ErrorPayloadType::XML;
    }
    const Utils::Json::JsonValue& GetJsonPayload() const { return m_jsonPayload; }
    /// Also marks the payload as JSON.
    void SetJsonPayload(Utils::Json::JsonValue&& jsonPayload)
    {
        m_jsonPayload = std::move(jsonPayload);
        m_errorPayloadType = ErrorPayloadType::JSON;
    }
    RetryableType GetRetryableType() const { return m_retryableType; }
    bool ShouldRetry() const
    {
        return m_retryableType == RetryableType::RETRYABLE || m_retryableType == RetryableType::THROTTLING;
    }
    bool ShouldThrottle() const { return m_retryableType == RetryableType::THROTTLING; }

private:
    static RetryableType ToRetryableType(bool isRetryable)
    {
        return isRetryable ? RetryableType::RETRYABLE : RetryableType::NOT_RETRYABLE;
    }

    ERROR_TYPE m_errorType{};
    std::string m_exceptionName;
    std::string m_message;
    std::string m_remoteHostIpAddress;
    std::string m_requestId;
    Http::HeaderValueCollection m_responseHeaders;
    Http::HttpResponseCode m_responseCode = Http::HttpResponseCode::REQUEST_NOT_MADE;
    ErrorPayloadType m_errorPayloadType = ErrorPayloadType::NOT_SET;
    Utils::Xml::XmlDocument m_xmlPayload;
    Utils::Json::JsonValue m_jsonPayload;
    RetryableType m_retryableType = RetryableType::NOT_RETRYABLE;
};

/// Status, remote address, request id, exception name and message on lines of their own, then the header count and
/// one line per header in name order; no line feed after the last header.
template <typename ERROR_TYPE> std::ostream& operator<<(std::ostream& s, const KIVError<ERROR_TYPE>& e)
{
    s << "HTTP response code: " << static_cast<int32_t>(e.GetResponseCode()) << "\n"
      << "Resolved remote host IP address: " << e.GetRemoteHostIpAddress() << "\n"
      << "Request ID: " << e.GetRequestId() << "\n"
      << "Exception name: " << e.GetExceptionName() << "\n"
      << "Error message: " << e.GetMessage() << "\n"
      << e.GetResponseHeaders().size() << " response headers:";
    for (const auto& [name, value] : e.GetResponseHeaders())
        s << "\n" << name << " : " << value;
    return s;
}
} // namespace Client
} // namespace Kiv
