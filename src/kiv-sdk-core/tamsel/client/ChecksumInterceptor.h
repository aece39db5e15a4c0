// Adds the body checksum a request asks for before signing, arms the response hashes it wants validated, and compares
// them with the response's checksum headers before the response is parsed. Stateless; shared by all calls.
#pragma once

#include "kiv-sdk-core/tamsel/interceptor/Interceptor.h"

#include <iosfwd>
#include <memory>

namespace Kiv
{
class NorviaWebServiceRequest;
} // namespace Kiv

namespace tamsel
{
namespace client
{
inline constexpr char CHECKSUM_CONTENT_MD5_HEADER[] = "content-md5";

class ChecksumInterceptor : public interceptor::Interceptor
{
public:
    ~ChecksumInterceptor() override;

    /// VALIDATION "Checksum request validation missing request" without an HTTP request; otherwise never fails.
    interceptor::ModifyRequestOutcome ModifyBeforeSigning(interceptor::InterceptorContext& context) override;
    /// VALIDATION for a missing request or response, and for the first present checksum header that does not match.
    interceptor::ModifyResponseOutcome ModifyBeforeDeserialization(interceptor::InterceptorContext& context) override;

    /// The request's body, or a new empty stream when it has none.
    static std::shared_ptr<std::iostream> GetBodyStream(const Kiv::NorviaWebServiceRequest& request);
};
} // namespace client
} // namespace tamsel
