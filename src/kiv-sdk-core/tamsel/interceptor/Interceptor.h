// A step the core client runs around every attempt: on the built HTTP request before signing, and on the received
// response before it is parsed. A failed outcome ends the attempt with its error.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"
#include "kiv-sdk-core/utils/Outcome.h"

#include <memory>

namespace Kiv
{
namespace Http
{
class HttpRequest;
class HttpResponse;
} // namespace Http
} // namespace Kiv

namespace tamsel
{
namespace interceptor
{
class InterceptorContext;

using ModifyRequestOutcome =
    Kiv::Utils::Outcome<std::shared_ptr<Kiv::Http::HttpRequest>, Kiv::Client::KIVError<Kiv::Client::CoreErrors>>;
using ModifyResponseOutcome =
    Kiv::Utils::Outcome<std::shared_ptr<Kiv::Http::HttpResponse>, Kiv::Client::KIVError<Kiv::Client::CoreErrors>>;

class Interceptor
{
public:
    virtual ~Interceptor();
    virtual ModifyRequestOutcome ModifyBeforeSigning(InterceptorContext& context) = 0;
    virtual ModifyResponseOutcome ModifyBeforeDeserialization(InterceptorContext& context) = 0;
};
} // namespace interceptor
} // namespace tamsel
