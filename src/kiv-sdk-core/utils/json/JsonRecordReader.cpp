// The member readers of generated JSON model classes.
#include "kiv-sdk-core/utils/json/JsonRecordReader.h"

namespace Kiv
{
namespace Utils
{
namespace Json
{
namespace JsonRecord
{
namespace
{
// Converts one JSON value to a time, for single members and list elements alike. ReadJson picks
// among the readers below by the field's kind, and the type of the target member selects the
// overload. It has skipped absent and null keys by then, so the readers assign or append without
// checking again.
DateTime Timestamp(const JsonView& value, JsonTimestamp form)
{
    if (form == JsonTimestamp::Text)
        return DateTime(value.AsString(), DateFormat::AutoDetect);
    return DateTime(value.AsDouble());
}
} // namespace

void ReadValue(const JsonView& object, const char* key, std::string& value)
{
    value = object.GetString(key);
}

void ReadValue(const JsonView& object, const char* key, int32_t& value)
{
    value = object.GetInteger(key);
}

void ReadValue(const JsonView& object, const char* key, int64_t& value)
{
    value = object.GetInt64(key);
}

void ReadValue(const JsonView& object, const char* key, double& value)
{
    value = object.GetDouble(key);
}

void ReadValue(const JsonView& object, const char* key, bool& value)
{
    value = object.GetBool(key);
}

void ReadValue(const JsonView& object, const char* key, JsonTimestamp form, DateTime& value)
{
    // GetObject serves here to get a view of the value, which is a text or a number, not a nested
    // object.
    value = Timestamp(object.GetObject(key), form);
}

void AppendItems(const JsonView& object, const char* key, std::vector<std::string>& values)
{
    const Array<JsonView> elements = object.GetArray(key);
    // Earlier elements stay: reading ["a","b"] twice into one record leaves four entries.
    for (size_t i = 0; i < elements.GetLength(); ++i)
        values.push_back(elements[i].AsString());
}

void AppendItems(const JsonView& object, const char* key, JsonTimestamp form, std::vector<DateTime>& values)
{
    const Array<JsonView> elements = object.GetArray(key);
    // The one form applies to the whole list; it is not detected per element.
    for (size_t i = 0; i < elements.GetLength(); ++i)
        values.push_back(Timestamp(elements[i], form));
}

void ReadRequestId(const Http::HeaderValueCollection& headers, std::string& requestId)
{
    auto found = headers.find(REQUEST_ID_HEADER);
    // Without the header the previous id is kept, so a reused result can still hold that of an
    // earlier answer.
    if (found != headers.end())
        requestId = found->second;
}
} // namespace JsonRecord
} // namespace Json
} // namespace Utils
} // namespace Kiv
