// The error marshaller of JSON protocols: the name from the "x-nrvn-ErrorType" header or "__type", the message from
// "Message" or "message", the request id from "x-nrvn-RequestId".
#pragma once

#include "kiv-sdk-core/client/KIVErrorMarshaller.h"

namespace Kiv
{
namespace Client
{
class JsonErrorMarshaller : public KIVErrorMarshaller
{
public:
    using KIVErrorMarshaller::Marshall;
    /// A body that does not parse gives UNKNOWN with the body in its message, retryable for the retryable statuses.
    KIVError<CoreErrors> Marshall(const Http::HttpResponse& response) const override;
    KIVError<CoreErrors> BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const override;
};
} // namespace Client
} // namespace Kiv
