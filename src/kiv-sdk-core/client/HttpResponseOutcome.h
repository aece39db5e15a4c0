// The outcome of one HTTP attempt: the response, or the core error it ended with.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"
#include "kiv-sdk-core/utils/Outcome.h"

#include <memory>

namespace Kiv
{
namespace Http
{
class HttpResponse;
} // namespace Http

namespace Client
{
using HttpResponseOutcome = Utils::Outcome<std::shared_ptr<Http::HttpResponse>, KIVError<CoreErrors>>;
} // namespace Client
} // namespace Kiv
