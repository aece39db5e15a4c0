// A service request whose body is its serialised payload (form text or JSON text).
#pragma once

#include "kiv-sdk-core/NorviaWebServiceRequest.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace Kiv
{
/// The content types of the two serialised payloads.
inline constexpr char FORM_CONTENT_TYPE[] = "application/x-www-form-urlencoded";
inline constexpr char NRVN_JSON_CONTENT_TYPE_1_1[] = "application/x-nrv-json-1.1";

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
