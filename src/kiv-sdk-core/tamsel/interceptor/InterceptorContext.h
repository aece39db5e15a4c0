// What the interceptors of one attempt see: the service request, the HTTP request to send, the response received,
// and attributes they may share.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace Kiv
{
class NorviaWebServiceRequest;
namespace Http
{
class HttpRequest;
class HttpResponse;
} // namespace Http
} // namespace Kiv

namespace tamsel
{
namespace interceptor
{
class InterceptorContext
{
public:
    /// The request is not owned and must outlive the context.
    explicit InterceptorContext(const Kiv::NorviaWebServiceRequest* request) : m_request(request) {}
    virtual ~InterceptorContext();
    InterceptorContext(const InterceptorContext&) = delete;
    InterceptorContext& operator=(const InterceptorContext&) = delete;

    const Kiv::NorviaWebServiceRequest& GetModeledRequest() const { return *m_request; }
    std::shared_ptr<Kiv::Http::HttpRequest> GetTransmitRequest() const { return m_httpRequest; }
    void SetTransmitRequest(const std::shared_ptr<Kiv::Http::HttpRequest>& request) { m_httpRequest = request; }
    std::shared_ptr<Kiv::Http::HttpResponse> GetTransmitResponse() const { return m_httpResponse; }
    void SetTransmitResponse(const std::shared_ptr<Kiv::Http::HttpResponse>& response) { m_httpResponse = response; }
    /// Empty for a key never set.
    std::string GetAttribute(const std::string& key) const
    {
        auto found = m_attributes.find(key);
        return found == m_attributes.end() ? std::string() : found->second;
    }
    void SetAttribute(const std::string& key, const std::string& value) { m_attributes[key] = value; }

private:
    std::map<std::string, std::string> m_attributes;
    const Kiv::NorviaWebServiceRequest* m_request;
    std::shared_ptr<Kiv::Http::HttpRequest> m_httpRequest;
    std::shared_ptr<Kiv::Http::HttpResponse> m_httpResponse;
};
} // namespace interceptor
} // namespace tamsel
