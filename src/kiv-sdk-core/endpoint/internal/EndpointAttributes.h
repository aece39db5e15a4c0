// The properties of a resolved endpoint that the SDK reads: the chosen auth scheme, the backend and the session-auth
// flag, built from the rule engine's properties text.
#pragma once

#include "kiv-sdk-core/endpoint/internal/EndpointAuthScheme.h"

#include <string>

namespace Kiv
{
namespace Internal
{
namespace Endpoint
{
class EndpointAttributes
{
public:
    EndpointAuthScheme authScheme;
    std::string backend;
    bool useBlobraExpressSessionAuth = false;

    /// Never fails: text that is not JSON gives empty attributes and an Error line; unknown members and types give
    /// Warn lines and are skipped. Among the "authSchemes" the first of the highest priority above 0 is chosen.
    static EndpointAttributes BuildEndpointAttributesFromJson(const std::string& json);
};
} // namespace Endpoint
} // namespace Internal
} // namespace Kiv
