// The one concrete HTTP request: a lower-cased, trimmed header map, a shared body and the response-stream factory.
// It is born with its "host" header.
#pragma once

#include "kiv-sdk-core/http/HttpRequest.h"

namespace Kiv
{
namespace Http
{
namespace Standard
{
class StandardHttpRequest : public HttpRequest
{
public:
    /// Sets "host": the authority, with ":" and the port unless the port is the scheme's default.
    StandardHttpRequest(const URI& uri, HttpMethod method);
    ~StandardHttpRequest() override;

    HeaderValueCollection GetHeaders() const override;
    const std::string& GetHeaderValue(const char* headerName) const override;
    void SetHeaderValue(const char* headerName, const std::string& headerValue) override;
    void SetHeaderValue(const std::string& headerName, const std::string& headerValue) override;
    void DeleteHeader(const char* headerName) override;
    void AddContentBody(const std::shared_ptr<std::iostream>& strContent) override { m_bodyStream = strContent; }
    const std::shared_ptr<std::iostream>& GetContentBody() const override { return m_bodyStream; }
    bool HasHeader(const char* headerName) const override;
    uint64_t GetSize() const override;
    const IOStreamFactory& GetResponseStreamFactory() const override { return m_responseStreamFactory; }
    void SetResponseStreamFactory(const IOStreamFactory& factory) override { m_responseStreamFactory = factory; }

private:
    HeaderValueCollection m_headerMap;
    std::shared_ptr<std::iostream> m_bodyStream;
    IOStreamFactory m_responseStreamFactory;
};
} // namespace Standard
} // namespace Http
} // namespace Kiv
