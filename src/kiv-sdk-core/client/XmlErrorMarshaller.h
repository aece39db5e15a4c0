// The error marshaller of XML protocols: the "Error" element (the root, a child of the root, or a child of
// "Errors") with its "Code" and "Message", and the request id of the root or, failing that, of the error element.
#pragma once

#include "kiv-sdk-core/client/KIVErrorMarshaller.h"

namespace Kiv
{
namespace Client
{
class XmlErrorMarshaller : public KIVErrorMarshaller
{
public:
    using KIVErrorMarshaller::Marshall;
    /// Without an error element holding a "Code", the status decides and the error has no request id.
    KIVError<CoreErrors> Marshall(const Http::HttpResponse& response) const override;
    /// Rewinds the body before reading it.
    KIVError<CoreErrors> BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const override;
};
} // namespace Client
} // namespace Kiv
