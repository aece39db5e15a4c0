// The management service's error codes (the core's, then the service's own from 129), its error record, and the
// name-hash constants and lookup of its error mapper, expanded from ZelvaneErrors.def.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"
#include "kiv-sdk-core/utils/HashingUtils.h"

#include <cstdint>

namespace Kiv
{
namespace Zelvane
{
enum class ZelvaneErrors : int32_t
{
#define CORE_ERROR(NAME, VALUE) NAME = VALUE,
#include "kiv-sdk-core/client/CoreErrors.def"
#define ZELVANE_ERROR(CODE, WIRE_NAME, NAME) NAME = CODE,
#include "kiv-zelvane/ZelvaneErrors.def"
};

using ZelvaneError = Client::KIVError<ZelvaneErrors>;

namespace ZelvaneErrorMapper
{
#define ZELVANE_ERROR(CODE, WIRE_NAME, NAME)                                                                           \
    inline constexpr int NAME##_HASH = Utils::HashingUtils::HashString(WIRE_NAME);
#include "kiv-zelvane/ZelvaneErrors.def"

/// The service error whose name has the same hash as errorName (exact and case-sensitive), not retryable, with empty
/// names and message; UNKNOWN, not retryable, for any other name and for null. No allocation, no lock.
Client::KIVError<Client::CoreErrors> GetErrorForName(const char* errorName);
} // namespace ZelvaneErrorMapper
} // namespace Zelvane
} // namespace Kiv
