// How a resolved endpoint wants its requests signed: the SDK signer name and the optional signing service, region
// and region set, with the rule-set name mapping and the priorities that choose one scheme out of several.
#pragma once

#include <optional>
#include <string>

namespace Kiv
{
namespace Internal
{
namespace Endpoint
{
class EndpointAuthScheme
{
public:
    EndpointAuthScheme() = default;
    EndpointAuthScheme(const EndpointAuthScheme&) = default;
    EndpointAuthScheme& operator=(const EndpointAuthScheme&) = default;
    virtual ~EndpointAuthScheme();

    std::string name;                            // the SDK signer name; empty when no scheme was chosen
    std::optional<std::string> signingName;      // the service name to sign for
    std::optional<std::string> signingRegion;    // already expanded by the rule engine
    std::optional<std::string> signingRegionSet; // the first region of the rule set's region list
    std::optional<bool> disableDoubleEncoding;
};

/// The SDK signer name of a rule-set scheme name (compared exactly); an unknown name logs a Warn line and gives
/// "NullSigner".
std::string CrtToSdkSignerName(const std::string& crtSignerName);
/// 3 for "BlobraExpressSigner", 2 for "AsymmetricSignatureV4" and "Bearer", 1 for "SignatureV4", 0 for the rest.
int GetAuthSchemePriority(const std::string& sdkSignerName);
} // namespace Endpoint
} // namespace Internal
} // namespace Kiv
