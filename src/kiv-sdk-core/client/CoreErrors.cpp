// The process-wide table of the error names every cloud service shares, and the mapping of HTTP statuses.
#include "kiv-sdk-core/client/CoreErrors.h"

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/client/KIVError.h"

#include <map>
#include <string>

namespace Kiv
{
namespace Client
{
namespace
{
using CoreErrorsTable = std::map<std::string, KIVError<CoreErrors>>;

constexpr int CORE_ERROR_NAME_COUNT = 0
#define CORE_ERROR_NAME(TEXT, TYPE, RETRYABLE) +1
#include "kiv-sdk-core/client/CoreErrorNames.def"
    ;
static_assert(CORE_ERROR_NAME_COUNT == 56, "56 shared error names");

CoreErrorsTable* s_CoreErrorsMapper = nullptr;

bool IsRetryableStatus(int32_t status)
{
    switch (status)
    {
    case 408:
    case 419:
    case 429:
    case 440:
        return true;
    default:
        return status >= 500 && status < 600;
    }
}

CoreErrors TypeForStatus(int32_t status)
{
    switch (status)
    {
#define CORE_ERROR_STATUS(STATUS, TYPE, RETRYABLE)                                                                     \
    case STATUS:                                                                                                       \
        static_assert(RETRYABLE == (STATUS == 408 || STATUS == 419 || STATUS == 429 || STATUS == 440 ||                \
                                    (STATUS >= 500 && STATUS < 600)),                                                  \
                      "the status table agrees with the retryable rule");                                              \
        return CoreErrors::TYPE;
#include "kiv-sdk-core/client/CoreErrorStatuses.def"
    default:
        return CoreErrors::UNKNOWN;
    }
}
} // namespace

namespace CoreErrorsMapper
{
void InitCoreErrorsMapper()
{
    if (s_CoreErrorsMapper != nullptr)
        return;
    s_CoreErrorsMapper = New<CoreErrorsTable>("CoreErrorsMapper");
#define CORE_ERROR_NAME(TEXT, TYPE, RETRYABLE)                                                                         \
    s_CoreErrorsMapper->emplace(TEXT, KIVError<CoreErrors>(CoreErrors::TYPE, RETRYABLE));
#include "kiv-sdk-core/client/CoreErrorNames.def"
}

void CleanupCoreErrorsMapper()
{
    Delete(s_CoreErrorsMapper);
    s_CoreErrorsMapper = nullptr;
}

KIVError<CoreErrors> GetErrorForName(const char* errorName)
{
    if (s_CoreErrorsMapper != nullptr && errorName != nullptr)
    {
        auto found = s_CoreErrorsMapper->find(errorName);
        if (found != s_CoreErrorsMapper->end())
            return found->second;
    }
    return KIVError<CoreErrors>(CoreErrors::UNKNOWN, false);
}

KIVError<CoreErrors> GetErrorForHttpResponseCode(Http::HttpResponseCode code)
{
    auto status = static_cast<int32_t>(code);
    KIVError<CoreErrors> error(TypeForStatus(status), IsRetryableStatus(status));
    error.SetResponseCode(code);
    return error;
}
} // namespace CoreErrorsMapper
} // namespace Client
} // namespace Kiv
