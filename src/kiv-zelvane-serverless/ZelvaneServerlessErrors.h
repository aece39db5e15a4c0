// The serverless service's error codes (the core's, then the service's own from 129), its error record, and the
// name-hash constants and lookup of its error mapper, expanded from ZelvaneServerlessErrors.def.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"
#include "kiv-sdk-core/utils/HashingUtils.h"

#include <cstdint>

namespace Kiv
{
namespace ZelvaneServerless
{
enum class ZelvaneServerlessErrors : int32_t
{
#define CORE_ERROR(NAME, VALUE) NAME = VALUE,
#include "kiv-sdk-core/client/CoreErrors.def"
#define ZELVANE_SERVERLESS_ERROR(CODE, WIRE_NAME, NAME, RETRYABLE) NAME = CODE,
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.def"
};

using ZelvaneServerlessError = Client::KIVError<ZelvaneServerlessErrors>;

namespace ZelvaneServerlessErrorMapper
{
#define ZELVANE_SERVERLESS_ERROR(CODE, WIRE_NAME, NAME, RETRYABLE)                                                     \
    inline constexpr int NAME##_HASH = Utils::HashingUtils::HashString(WIRE_NAME);
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.def"

/// The service error whose name has the same hash as errorName (exact and case-sensitive), retryable as its row says,
/// with empty names and message; UNKNOWN, not retryable, for any other name and for null. No allocation, no lock.
Client::KIVError<Client::CoreErrors> GetErrorForName(const char* errorName);
} // namespace ZelvaneServerlessErrorMapper
} // namespace ZelvaneServerless
} // namespace Kiv
