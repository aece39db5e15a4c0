// The serverless service's error names: one binary search over their hashes, sorted at compile time.
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.h"

#include "kiv-sdk-core/client/ServiceErrorTable.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace ZelvaneServerlessErrorMapper
{
namespace
{
constexpr Client::ServiceErrorTable kErrors(std::array{
#define ZELVANE_SERVERLESS_ERROR(CODE, WIRE_NAME, NAME, RETRYABLE)                                                     \
    Client::ServiceErrorRow{NAME##_HASH, CODE, RETRYABLE},
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.def"
});
static_assert(kErrors.COUNT == 7, "7 serverless service errors");
static_assert(kErrors.WellFormed(), "codes from 129 without gaps, distinct non-zero hashes, none of a core name");
} // namespace

Client::KIVError<Client::CoreErrors> GetErrorForName(const char* errorName)
{
    return kErrors.ErrorForName(errorName);
}
} // namespace ZelvaneServerlessErrorMapper
} // namespace ZelvaneServerless
} // namespace Kiv
