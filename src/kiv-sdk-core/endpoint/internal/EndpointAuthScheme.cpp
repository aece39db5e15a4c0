// The rule-set signer names and the priorities of the SDK signers.
#include "kiv-sdk-core/endpoint/internal/EndpointAuthScheme.h"

#include "kiv-sdk-core/auth/KIVAuthSigner.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <string_view>

namespace Kiv
{
namespace Internal
{
namespace Endpoint
{
namespace
{
// Maps rule-set signer names to SDK signer names and ranks the latter, with one constant table
// behind both lookups. A name is translated first, and the resulting SDK name is then used to ask
// for its priority.
struct SignerRow
{
    std::string_view crtName;
    std::string_view sdkName;
    int priority;
};

// The rows come from the included list through the macro, so a new signer is added there, and the
// count asserted below must change with it.
constexpr SignerRow kSignerRows[] = {
#define AUTH_SCHEME_SIGNER(CRT_NAME, SDK_NAME, PRIORITY) {CRT_NAME, SDK_NAME, PRIORITY},
#include "kiv-sdk-core/endpoint/internal/AuthSchemeSigners.def"
};
static_assert(sizeof(kSignerRows) / sizeof(kSignerRows[0]) == 5, "five rule-set signer names");
} // namespace

EndpointAuthScheme::~EndpointAuthScheme() = default;

std::string CrtToSdkSignerName(const std::string& crtSignerName)
{
    for (const SignerRow& row : kSignerRows)
        if (row.crtName == crtSignerName)
            return std::string(row.sdkName);
    KIV_LOGSTREAM_WARN("EndpointAuthScheme::BuildEndpointAuthSchemeFromJson",
                       "Unknown Endpoint authSchemes signer: " << crtSignerName);
    return Auth::NULL_SIGNER;
}

int GetAuthSchemePriority(const std::string& sdkSignerName)
{
    for (const SignerRow& row : kSignerRows)
        if (row.sdkName == sdkSignerName)
            return row.priority;
    // An SDK name without a row, the null signer's fallback included, ranks lowest.
    return 0;
}
} // namespace Endpoint
} // namespace Internal
} // namespace Kiv
