// The one concrete HTTP response: a lower-cased header map and the body, owned through a ResponseStream made from
// the originating request's response-stream factory.
#pragma once

#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include <utility>

namespace Kiv
{
namespace Http
{
namespace Standard
{
class StandardHttpResponse : public HttpResponse
{
public:
    /// The request must carry a response-stream factory.
    explicit StandardHttpResponse(const std::shared_ptr<const HttpRequest>& originatingRequest);
    ~StandardHttpResponse() override;

    HeaderValueCollection GetHeaders() const override;
    bool HasHeader(const char* headerName) const override;
    const std::string& GetHeader(const std::string& headerName) const override;
    std::iostream& GetResponseBody() const override { return m_bodyStream.GetUnderlyingStream(); }
    Utils::Stream::ResponseStream&& SwapResponseStreamOwnership() override { return std::move(m_bodyStream); }
    void AddHeader(const std::string& headerName, const std::string& headerValue) override;
    void AddHeader(const std::string& headerName, std::string&& headerValue) override;

private:
    HeaderValueCollection m_headerMap;
    Utils::Stream::ResponseStream m_bodyStream;
};
} // namespace Standard
} // namespace Http
} // namespace Kiv
