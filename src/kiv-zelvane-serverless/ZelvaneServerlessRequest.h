// The base of every serverless request: a JSON 1.1 POST with its target and the serverless API's version header.
#pragma once

#include "kiv-sdk-core/NorviaSerializableWebServiceRequest.h"

namespace Kiv
{
namespace ZelvaneServerless
{
/// The serverless API's version, sent in the version header.
inline constexpr char ZELVANE_SERVERLESS_API_VERSION[] = "2021-04-21";
/// The target header and the prefix of its value, followed by the operation's name.
inline constexpr char TARGET_HEADER[] = "X-Nrv-Target";
inline constexpr char TARGET_PREFIX[] = "ZelvaneServerless.";

class ZelvaneServerlessRequest : public NorviaSerializableWebServiceRequest
{
public:
    ~ZelvaneServerlessRequest() override;
    /// The request-specific headers, then "content-type" JSON 1.1 unless a header of exactly that name is there
    /// (another letter case does not count), then "x-nrv-api-version" unless present.
    Http::HeaderValueCollection GetHeaders() const override;

protected:
    /// The target header: TARGET_PREFIX followed by the operation's name.
    virtual Http::HeaderValueCollection GetRequestSpecificHeaders() const;
};
} // namespace ZelvaneServerless
} // namespace Kiv
