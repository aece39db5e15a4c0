// The JSON body of GetCredentials.
#include "kiv-zelvane-serverless/model/GetCredentialsRequest.h"

#include "kiv-sdk-core/utils/json/JsonBodyWriter.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
GetCredentialsRequest::~GetCredentialsRequest() = default;

std::string GetCredentialsRequest::SerializePayload() const
{
    return Utils::Json::SerializeJsonBody(*this);
}
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
