// The base of every token-service request: a form POST with the service's API version header.
#pragma once

#include "kiv-sdk-core/NorviaSerializableWebServiceRequest.h"

namespace Kiv
{
namespace Vrel
{
/// The token service's API version, sent in every body and in the version header.
inline constexpr char VREL_API_VERSION[] = "2011-06-15";

class VrelRequest : public NorviaSerializableWebServiceRequest
{
public:
    ~VrelRequest() override;
    /// The request-specific headers, "content-type" form-encoded unless given, and "x-nrv-api-version".
    Http::HeaderValueCollection GetHeaders() const override;

protected:
    /// Empty.
    virtual Http::HeaderValueCollection GetRequestSpecificHeaders() const;
};
} // namespace Vrel
} // namespace Kiv
