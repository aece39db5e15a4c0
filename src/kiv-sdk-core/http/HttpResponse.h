// The response of one exchange, shared between the HTTP client, the request loop and the error builders: status,
// headers (names lower-cased), body stream, and the client-side error of a transfer that failed before a status came.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/http/HttpResponseCode.h"
#include "kiv-sdk-core/http/HttpTypes.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace Kiv
{
namespace Utils
{
namespace Stream
{
class ResponseStream;
} // namespace Stream
} // namespace Utils

namespace Http
{
class HttpRequest;

class HttpResponse
{
public:
    explicit HttpResponse(const std::shared_ptr<const HttpRequest>& originatingRequest);
    virtual ~HttpResponse();

    virtual const HttpRequest& GetOriginatingRequest() const { return *m_httpRequest; }
    virtual void SetOriginatingRequest(const std::shared_ptr<const HttpRequest>& httpRequest)
    {
        m_httpRequest = httpRequest;
    }
    /// A copy of the header map.
    virtual HeaderValueCollection GetHeaders() const = 0;
    /// Lower-cases the name.
    virtual bool HasHeader(const char* headerName) const = 0;
    /// Lower-cases the name; for a missing name an Error line and a process-wide empty string.
    virtual const std::string& GetHeader(const std::string& headerName) const = 0;
    virtual HttpResponseCode GetResponseCode() const { return m_responseCode; }
    virtual void SetResponseCode(HttpResponseCode httpResponseCode) { m_responseCode = httpResponseCode; }
    virtual const std::string& GetContentType() const { return GetHeader(CONTENT_TYPE_HEADER); }
    /// Readable and writable; the HTTP client writes the body into it.
    virtual std::iostream& GetResponseBody() const = 0;
    /// The body's holder, for the caller to move the stream out of.
    virtual Utils::Stream::ResponseStream&& SwapResponseStreamOwnership() = 0;
    /// Inserts, or replaces the value of a name already present.
    virtual void AddHeader(const std::string& headerName, const std::string& headerValue) = 0;
    /// Inserts only when the name is absent: a repeated header keeps its first value.
    virtual void AddHeader(const std::string& headerName, std::string&& headerValue)
    {
        AddHeader(headerName, static_cast<const std::string&>(headerValue));
    }
    virtual void SetContentType(const std::string& contentType) { AddHeader(CONTENT_TYPE_HEADER, contentType); }

    bool HasClientError() const { return m_hasClientError; }
    Client::CoreErrors GetClientErrorType() const { return m_clientErrorType; }
    /// Also raises the has-client-error flag.
    void SetClientErrorType(Client::CoreErrors errorType)
    {
        m_hasClientError = true;
        m_clientErrorType = errorType;
    }
    const std::string& GetClientErrorMessage() const { return m_clientErrorMessage; }
    void SetClientErrorMessage(const std::string& error) { m_clientErrorMessage = error; }

private:
    std::shared_ptr<const HttpRequest> m_httpRequest;
    HttpResponseCode m_responseCode = HttpResponseCode::REQUEST_NOT_MADE;
    bool m_hasClientError = false;
    Client::CoreErrors m_clientErrorType = static_cast<Client::CoreErrors>(-1); // none
    std::string m_clientErrorMessage;
};
} // namespace Http
} // namespace Kiv
