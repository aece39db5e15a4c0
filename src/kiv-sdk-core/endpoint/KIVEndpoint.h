// A resolved endpoint: its URI, the optional signing attributes and the headers the rule set asks for.
#pragma once

#include "kiv-sdk-core/endpoint/internal/EndpointAttributes.h"
#include "kiv-sdk-core/http/URI.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Kiv
{
namespace Endpoint
{
class KIVEndpoint
{
public:
    const Http::URI& GetURI() const { return m_uri; }
    void SetURI(const Http::URI& uri) { m_uri = uri; }
    const std::string GetURL() const { return m_uri.GetURIString(); }

    const std::optional<Internal::Endpoint::EndpointAttributes>& GetAttributes() const { return m_attributes; }
    /// Replaces earlier attributes.
    void SetAttributes(Internal::Endpoint::EndpointAttributes&& attributes) { m_attributes = std::move(attributes); }

    /// Header name to its values joined with ";".
    const std::map<std::string, std::string>& GetHeaders() const { return m_headers; }
    std::map<std::string, std::string>& AccessHeaders() { return m_headers; }

private:
    Http::URI m_uri;
    std::optional<Internal::Endpoint::EndpointAttributes> m_attributes;
    std::map<std::string, std::string> m_headers;
};
} // namespace Endpoint
} // namespace Kiv
