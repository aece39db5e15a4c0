// The core error types, which every service's error enumeration continues, and the process-wide lookups of the error
// names all services share and of HTTP statuses.
#pragma once

#include "kiv-sdk-core/http/HttpResponseCode.h"

#include <cstdint>

namespace Kiv
{
namespace Client
{
enum class CoreErrors : int32_t
{
#define CORE_ERROR(NAME, VALUE) NAME = VALUE,
#include "kiv-sdk-core/client/CoreErrors.def"
};

/// Service error enumerations number their own errors from here.
inline constexpr int32_t SERVICE_EXTENSION_START_INDEX = 129;

template <typename ERROR_TYPE> class KIVError;

namespace CoreErrorsMapper
{
/// Builds the table of shared names once; a second call does nothing.
void InitCoreErrorsMapper();
/// Destroys it; a later InitCoreErrorsMapper builds it again.
void CleanupCoreErrorsMapper();
/// A copy of the error registered under exactly this name (case-sensitive); UNKNOWN, not retryable, for any other
/// name, a null one, and when the table does not exist.
KIVError<CoreErrors> GetErrorForName(const char* errorName);
/// The status's error with the status as its response code; needs no table.
KIVError<CoreErrors> GetErrorForHttpResponseCode(Http::HttpResponseCode code);
} // namespace CoreErrorsMapper
} // namespace Client
} // namespace Kiv
