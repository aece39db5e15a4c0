// The management service's error names: one binary search over their hashes, sorted at compile time.
#include "kiv-zelvane/ZelvaneErrors.h"

#include "kiv-sdk-core/client/ServiceErrorTable.h"

namespace Kiv
{
namespace Zelvane
{
namespace ZelvaneErrorMapper
{
namespace
{
constexpr Client::ServiceErrorTable kErrors(std::array{
#define ZELVANE_ERROR(CODE, WIRE_NAME, NAME) Client::ServiceErrorRow{NAME##_HASH, CODE, false},
#include "kiv-zelvane/ZelvaneErrors.def"
});
static_assert(kErrors.COUNT == 142, "142 management service errors");
static_assert(kErrors.WellFormed(), "codes from 129 without gaps, distinct non-zero hashes, none of a core name");
} // namespace

Client::KIVError<Client::CoreErrors> GetErrorForName(const char* errorName)
{
    return kErrors.ErrorForName(errorName);
}
} // namespace ZelvaneErrorMapper
} // namespace Zelvane
} // namespace Kiv
