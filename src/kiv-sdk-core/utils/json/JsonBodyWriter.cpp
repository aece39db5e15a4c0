// The JSON 1.1 request body's members.
#include "kiv-sdk-core/utils/json/JsonBodyWriter.h"

namespace Kiv
{
namespace Utils
{
namespace Json
{
namespace JsonBody
{
void Put(JsonValue& body, const char* key, const FlaggedValue<std::string>& value)
{
    if (value.IsSet())
        body.WithString(key, value.Get());
}

void Put(JsonValue& body, const char* key, const FlaggedValue<int32_t>& value)
{
    if (value.IsSet())
        body.WithInteger(key, value.Get());
}
} // namespace JsonBody
} // namespace Json
} // namespace Utils
} // namespace Kiv
