// The member readers of generated JSON result classes.
#include "kiv-sdk-core/utils/json/JsonRecordReader.h"

namespace Kiv
{
namespace Utils
{
namespace Json
{
namespace JsonRecord
{
void ReadValue(const JsonView& object, const char* key, std::string& value)
{
    value = object.GetString(key);
}

void ReadValue(const JsonView& object, const char* key, DateTime& value)
{
    value = object.GetDouble(key);
}

void ReadRequestId(const Http::HeaderValueCollection& headers, std::string& requestId)
{
    auto found = headers.find(REQUEST_ID_HEADER);
    if (found != headers.end())
        requestId = found->second;
}
} // namespace JsonRecord
} // namespace Json
} // namespace Utils
} // namespace Kiv
