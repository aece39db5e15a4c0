// The reader of GetCredentials' result.
#include "kiv-zelvane-serverless/model/GetCredentialsResult.h"

#include "kiv-sdk-core/utils/json/JsonRecordReader.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
KIV_JSON_RESULT_READER(GetCredentialsResult, ZVS_GET_CREDENTIALS_RESULT)
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
