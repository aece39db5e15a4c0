// Fuzz target: any text as the serverless service's JSON answer to GetCredentials, with and without its request id
// header. Reading never fails: a text member only comes from its key, a timestamp from a number (else the epoch), the
// request id only from the header, and reading the same answer twice gives the same result.
#include "../FuzzRequire.h"
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-zelvane-serverless/model/GetCredentialsResult.h"

#include <stdint.h>

#include <string>

namespace
{
bool mentions(const std::string& text, const char* name)
{
    return text.find(name) != std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Kiv::ZelvaneServerless::Model::GetCredentialsResult;
    std::string text(reinterpret_cast<const char*>(data), size);
    const Kiv::Utils::Json::JsonValue body(text);
    for (bool withHeader : {false, true})
    {
        Kiv::Http::HeaderValueCollection headers;
        if (withHeader)
            headers["x-nrvn-requestid"] = "rid";
        const Kiv::NorviaWebServiceResult<Kiv::Utils::Json::JsonValue> answer(body, headers);
        GetCredentialsResult result(answer);
        OvrinFuzz::Require(result.GetDbUser().empty() || mentions(text, "dbUser"), "a user only from dbUser");
        OvrinFuzz::Require(result.GetDbPassword().empty() || mentions(text, "dbPassword"),
                           "a password only from dbPassword");
        OvrinFuzz::Require(result.GetExpiration().WasParseSuccessful(), "the expiration is always valid");
        OvrinFuzz::Require(result.GetExpiration().Millis() == 0 || mentions(text, "expiration"),
                           "an expiration only from expiration");
        OvrinFuzz::Require(result.GetNextRefreshTime().Millis() == 0 || mentions(text, "nextRefreshTime"),
                           "a refresh time only from nextRefreshTime");
        OvrinFuzz::Require(result.GetRequestId() == (withHeader ? "rid" : ""), "the request id only from its header");
        GetCredentialsResult again;
        again = answer;
        OvrinFuzz::Require(again.GetDbUser() == result.GetDbUser() && again.GetDbPassword() == result.GetDbPassword() &&
                               again.GetExpiration().Millis() == result.GetExpiration().Millis(),
                           "reading is repeatable");
    }
    return 0;
}
