// The token service's error codes (the core's, then the service's own from 129) and its error record.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"

#include <cstdint>

namespace Kiv
{
namespace Vrel
{
enum class VrelErrors : int32_t
{
#define CORE_ERROR(NAME, VALUE) NAME = VALUE,
#include "kiv-sdk-core/client/CoreErrors.def"
#define VREL_ERROR(NAME, CODE, ERROR_NAME, RETRYABLE) NAME = CODE,
#include "kiv-vrel/VrelErrors.def"
};

using VrelError = Client::KIVError<VrelErrors>;

namespace VrelErrorMapper
{
/// The service's error of that Code text, with empty names and message; UNKNOWN, not retryable, for any other.
Client::KIVError<Client::CoreErrors> GetErrorForName(const char* errorName);
} // namespace VrelErrorMapper
} // namespace Vrel
} // namespace Kiv
