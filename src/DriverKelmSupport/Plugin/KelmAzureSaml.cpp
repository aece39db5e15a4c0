// KelmAzureSaml: base64url to Base64, decoded, wrapped into a SAML response, encoded again.
#include "DriverKelmSupport/Plugin/KelmAzureSaml.h"

#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/base64/Base64.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char RESPONSE_START[] = "<samlp:Response xmlns:samlp=\"urn:oasis:names:tc:SAML:2.0:protocol\">"
                                  "<samlp:Status><samlp:StatusCode "
                                  "Value=\"urn:oasis:names:tc:SAML:2.0:status:Success\"/></samlp:Status>";
constexpr char RESPONSE_END[] = "</samlp:Response>";
} // namespace

std::string KelmAzureSaml::ResponseFromAccessToken(const std::string& in_token)
{
    std::string text = in_token;
    Kiv::Utils::StringUtils::Replace(text, "-", "+");
    Kiv::Utils::StringUtils::Replace(text, "_", "/");
    Kiv::Utils::StringUtils::Replace(text, "&#x3d;", "=");
    text.append((4 - text.size() % 4) % 4, '=');

    const Kiv::Utils::Base64::Base64 base64;
    const Kiv::Utils::ByteBuffer assertion = base64.Decode(text);
    std::string document = RESPONSE_START;
    document.append(reinterpret_cast<const char*>(assertion.GetUnderlyingData()), assertion.GetLength());
    document += RESPONSE_END;
    return base64.Encode(
        Kiv::Utils::ByteBuffer(reinterpret_cast<const unsigned char*>(document.data()), document.size()));
}
} // namespace DriverKelmSupport
} // namespace Ovrin
