// A service request whose body is its serialised payload (form text or JSON text).
#pragma once

#include "kiv-sdk-core/NorviaWebServiceRequest.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace Kiv
{
class NorviaSerializableWebServiceRequest : public NorviaWebServiceRequest
{
public:
    ~NorviaSerializableWebServiceRequest() override;

    /// Null for an empty payload; otherwise a new in-memory stream holding it, read position at the start and
    /// write position at the end.
    std::shared_ptr<std::iostream> GetBody() const override;
    virtual std::string SerializePayload() const = 0;
};
} // namespace Kiv
