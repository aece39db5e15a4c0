// The management service's error names: one binary search over their hashes, sorted at compile time.
#include "kiv-zelvane/ZelvaneErrors.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Kiv
{
namespace Zelvane
{
namespace ZelvaneErrorMapper
{
namespace
{
struct HashedError
{
    int hash;
    int32_t code;
};

constexpr size_t kErrorCount = 0
#define ZELVANE_ERROR(CODE, WIRE_NAME, NAME) +1
#include "kiv-zelvane/ZelvaneErrors.def"
    ;
static_assert(kErrorCount == 142, "142 management service errors");

constexpr std::array<HashedError, kErrorCount> kByCode = {{
#define ZELVANE_ERROR(CODE, WIRE_NAME, NAME) {NAME##_HASH, CODE},
#include "kiv-zelvane/ZelvaneErrors.def"
}};

constexpr bool ConsecutiveFromExtensionStart()
{
    for (size_t i = 0; i < kByCode.size(); ++i)
        if (kByCode[i].code != Client::SERVICE_EXTENSION_START_INDEX + static_cast<int32_t>(i))
            return false;
    return true;
}
static_assert(ConsecutiveFromExtensionStart(), "the service's codes run from 129 without gaps");

constexpr std::array<HashedError, kErrorCount> kByHash = []
{
    std::array<HashedError, kErrorCount> sorted = kByCode;
    std::sort(sorted.begin(), sorted.end(), [](const HashedError& a, const HashedError& b) { return a.hash < b.hash; });
    return sorted;
}();

constexpr const HashedError* Find(int hash)
{
    const HashedError* found = std::lower_bound(kByHash.begin(), kByHash.end(), hash,
                                                [](const HashedError& row, int value) { return row.hash < value; });
    return found != kByHash.end() && found->hash == hash ? found : nullptr;
}

constexpr bool DistinctAndNonZero()
{
    for (size_t i = 0; i < kByHash.size(); ++i)
        if (kByHash[i].hash == 0 || (i > 0 && kByHash[i - 1].hash == kByHash[i].hash))
            return false;
    return true;
}
static_assert(DistinctAndNonZero(), "the service's error names have distinct, non-zero hashes");

// No name the core table knows may be taken by the service table first.
constexpr bool DisjointFromCoreNames()
{
    const char* const coreNames[] = {
#define CORE_ERROR_NAME(TEXT, TYPE, RETRYABLE) TEXT,
#include "kiv-sdk-core/client/CoreErrorNames.def"
    };
    for (const char* name : coreNames)
        if (Find(Utils::HashingUtils::HashString(name)) != nullptr)
            return false;
    return true;
}
static_assert(DisjointFromCoreNames(), "no service error name hashes like a core error name");
} // namespace

Client::KIVError<Client::CoreErrors> GetErrorForName(const char* errorName)
{
    const HashedError* found = errorName != nullptr ? Find(Utils::HashingUtils::HashString(errorName)) : nullptr;
    if (found == nullptr)
        return Client::KIVError<Client::CoreErrors>(Client::CoreErrors::UNKNOWN, false);
    return Client::KIVError<Client::CoreErrors>(static_cast<Client::CoreErrors>(found->code), false);
}
} // namespace ZelvaneErrorMapper
} // namespace Zelvane
} // namespace Kiv
