// The factory installed by InitHttp when none is: libcurl clients and standard requests.
#pragma once

#include "kiv-sdk-core/http/HttpClientFactory.h"

namespace Kiv
{
namespace Http
{
class DefaultHttpClientFactory : public HttpClientFactory
{
public:
    /// A CurlHttpClient; never empty.
    std::shared_ptr<HttpClient> CreateHttpClient(const Client::ClientConfiguration& clientConfiguration) const override;
    /// Parses the text and asks the URI form, so that a subclass overriding that form serves both.
    std::shared_ptr<HttpRequest> CreateHttpRequest(const std::string& uri, HttpMethod method,
                                                   const IOStreamFactory& streamFactory) const override;
    std::shared_ptr<HttpRequest> CreateHttpRequest(const URI& uri, HttpMethod method,
                                                   const IOStreamFactory& streamFactory) const override;
    /// libcurl's global state when the curl switch is on; the SIGPIPE handler when that switch is on.
    void InitStaticState() override;
    void CleanupStaticState() override;
};

/// The SIGPIPE handler the default factory may install: returns at once, so the signal is swallowed.
void LogAndSwallowHandler(int signal);
} // namespace Http
} // namespace Kiv
