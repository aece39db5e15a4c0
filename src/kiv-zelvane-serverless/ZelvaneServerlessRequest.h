// The base of every serverless request: a JSON 1.1 POST with its target and the serverless API's version header, and
// the bag of JSON members that the requests without members of their own send.
#pragma once

#include "kiv-sdk-core/NorviaSerializableWebServiceRequest.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <string>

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

    /// The members of the JSON body, each under its key in the order it was first set (setting a key again replaces
    /// its value in place): BodyMembers().WithString("workgroupName", "wg").WithValue("tags", JsonValue("[]")).
    Utils::Json::JsonValue& BodyMembers() { return m_bodyMembers; }
    const Utils::Json::JsonValue& BodyMembers() const { return m_bodyMembers; }
    /// The body members printed readable; "{", newline, "}", newline when none is set. A request with members of its
    /// own (GetCredentialsRequest) writes those instead.
    std::string SerializePayload() const override;

protected:
    /// The target header: TARGET_PREFIX followed by the operation's name.
    virtual Http::HeaderValueCollection GetRequestSpecificHeaders() const;

private:
    Utils::Json::JsonValue m_bodyMembers;
};
} // namespace ZelvaneServerless
} // namespace Kiv
