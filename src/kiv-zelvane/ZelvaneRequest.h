// The base of every management request: a form POST with the management API's version header.
#pragma once

#include "kiv-sdk-core/NorviaSerializableWebServiceRequest.h"

namespace Kiv
{
namespace Zelvane
{
/// The management API's version, sent in every body and in the version header.
inline constexpr char ZELVANE_API_VERSION[] = "2012-12-01";

class ZelvaneRequest : public NorviaSerializableWebServiceRequest
{
public:
    ~ZelvaneRequest() override;
    /// The request-specific headers, then "content-type" form-encoded unless a header of exactly that name is there
    /// (another letter case does not count), then "x-nrv-api-version" unless present.
    Http::HeaderValueCollection GetHeaders() const override;

protected:
    /// Empty.
    virtual Http::HeaderValueCollection GetRequestSpecificHeaders() const;
};
} // namespace Zelvane
} // namespace Kiv
