// The token service's error names, compared by hash in table order.
#include "kiv-vrel/VrelErrors.h"

#include "kiv-sdk-core/utils/HashingUtils.h"

namespace Kiv
{
namespace Vrel
{
namespace VrelErrorMapper
{
namespace
{
struct NamedError
{
    int hash;
    int32_t code;
    bool retryable;
};

/// The hashes are computed once, at program start.
const NamedError kNamedErrors[] = {
#define VREL_ERROR(NAME, CODE, ERROR_NAME, RETRYABLE) {Utils::HashingUtils::HashString(ERROR_NAME), CODE, RETRYABLE},
#include "kiv-vrel/VrelErrors.def"
};
static_assert(sizeof(kNamedErrors) / sizeof(kNamedErrors[0]) == 8, "eight token-service error names");
} // namespace

Client::KIVError<Client::CoreErrors> GetErrorForName(const char* errorName)
{
    const int hash = Utils::HashingUtils::HashString(errorName ? errorName : "");
    for (const NamedError& named : kNamedErrors)
        if (named.hash == hash)
            return Client::KIVError<Client::CoreErrors>(static_cast<Client::CoreErrors>(named.code), named.retryable);
    return Client::KIVError<Client::CoreErrors>(Client::CoreErrors::UNKNOWN, false);
}
} // namespace VrelErrorMapper
} // namespace Vrel
} // namespace Kiv
