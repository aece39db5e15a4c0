// The body of a serialisable request.
#include "kiv-sdk-core/NorviaSerializableWebServiceRequest.h"

#include <sstream>

namespace Kiv
{
NorviaSerializableWebServiceRequest::~NorviaSerializableWebServiceRequest() = default;

std::shared_ptr<std::iostream> NorviaSerializableWebServiceRequest::GetBody() const
{
    std::string payload = SerializePayload();
    if (payload.empty())
        return nullptr;
    auto body = std::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    *body << payload;
    return body;
}
} // namespace Kiv
