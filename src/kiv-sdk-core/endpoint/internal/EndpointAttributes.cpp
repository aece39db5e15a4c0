// Reads the auth schemes, backend and session-auth flag out of a resolved endpoint's properties.
#include "kiv-sdk-core/endpoint/internal/EndpointAttributes.h"

#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Internal
{
namespace Endpoint
{
namespace
{
// Converts the JSON properties of a resolved endpoint into typed attributes. The members of the
// document are walked once; each entry of the auth scheme list becomes a candidate, and the
// candidate with the highest signer priority is kept. Members that are unknown or of the wrong
// type are logged and passed over, so a newer rule set does not stop a request from being built.
constexpr char kEndpointAttributesTag[] = "EndpointAuthScheme::BuildEndpointAuthSchemeFromJson";

// Members that are absent leave their optional unset, so a user of the scheme can tell "not given"
// from an empty or false value.
EndpointAuthScheme BuildCandidate(const Utils::Json::JsonView& scheme)
{
    EndpointAuthScheme candidate;
    for (const auto& [member, value] : scheme.GetAllObjects())
    {
        // The name is translated to the SDK signer name at once, because the priorities are looked
        // up by that name.
        if (member == "name")
            candidate.name = CrtToSdkSignerName(value.AsString());
        else if (member == "signingName")
            candidate.signingName = value.AsString();
        else if (member == "signingRegion")
            candidate.signingRegion = value.AsString();
        else if (member == "signingRegionSet")
        {
            auto regions = value.AsArray();
            // Any size but 1 is logged, yet the first region is still taken when there is one: two
            // regions give a warning and the first, an empty list a warning and no region set.
            if (regions.GetLength() != 1)
                KIV_LOGSTREAM_WARN(kEndpointAttributesTag, "Signing region set size is not equal to 1");
            if (regions.GetLength() > 0)
                candidate.signingRegionSet = regions[0].AsString();
        }
        else if (member == "disableDoubleEncoding")
            candidate.disableDoubleEncoding = value.AsBool();
        else
            KIV_LOGSTREAM_WARN(kEndpointAttributesTag, "Unknown Endpoint authSchemes attribute property: " << member);
    }
    return candidate;
}
} // namespace

EndpointAttributes EndpointAttributes::BuildEndpointAttributesFromJson(const std::string& json)
{
    EndpointAttributes attributes;
    Utils::Json::JsonValue document(json);
    if (!document.WasParseSuccessful())
    {
        KIV_LOGSTREAM_ERROR(kEndpointAttributesTag, "Json Parse failed with message: " << document.GetErrorMessage());
        return attributes;
    }
    for (const auto& [member, value] : document.View().GetAllObjects())
    {
        // The type is part of each condition, so an "authSchemes" that is no list falls through to
        // the warning at the end.
        if (member == "authSchemes" && value.IsListType())
        {
            auto schemes = value.AsArray();
            for (size_t i = 0; i < schemes.GetLength(); ++i)
            {
                EndpointAuthScheme candidate = BuildCandidate(schemes[i]);
                // The strict comparison keeps the earlier of two equals. With "SignatureV4" (1),
                // "AsymmetricSignatureV4" (2) and "Bearer" (2) in this order, the second wins and
                // the third does not replace it. A signer of priority 0 is not chosen.
                if (GetAuthSchemePriority(candidate.name) > GetAuthSchemePriority(attributes.authScheme.name))
                    attributes.authScheme = candidate;
            }
        }
        else if (member == "backend" && value.IsString())
            attributes.backend = value.AsString();
        else if (member == "useBlobraExpressSessionAuth" && value.IsBool())
            attributes.useBlobraExpressSessionAuth = value.AsBool();
        else
            KIV_LOGSTREAM_WARN(kEndpointAttributesTag, "Unknown Endpoint Attribute: " << member);
    }
    return attributes;
}
} // namespace Endpoint
} // namespace Internal
} // namespace Kiv
