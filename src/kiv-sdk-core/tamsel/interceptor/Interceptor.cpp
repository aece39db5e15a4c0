// The key functions of the interceptor interface and its context.
#include "kiv-sdk-core/tamsel/interceptor/Interceptor.h"

#include "kiv-sdk-core/tamsel/interceptor/InterceptorContext.h"

namespace tamsel
{
namespace interceptor
{
Interceptor::~Interceptor() = default;
InterceptorContext::~InterceptorContext() = default;
} // namespace interceptor
} // namespace tamsel
