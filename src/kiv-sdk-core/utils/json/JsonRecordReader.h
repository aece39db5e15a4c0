// The one reader of generated JSON result classes: a table of member descriptions per class (JsonFields(), declared by
// JsonModel.h and defined by the macros below) that ReadJson walks. A member is read only when the body is an object
// holding its key (exact, case-sensitive) with a value other than null; otherwise it keeps its value. Strings take
// the member's text ("" when it is not a string); timestamps take a number of seconds since the epoch, times 1000 and
// cut toward zero to whole milliseconds ("not a number" reads as 0, the epoch). Reading never fails.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <cstdint>
#include <string>

namespace Kiv
{
namespace Utils
{
namespace Json
{
enum class JsonKind : uint8_t
{
    String,
    Timestamp,
};

/// One member of a result: its kind, its key and where the class keeps it.
template <typename Record> struct JsonField
{
    union Target
    {
        std::string Record::*text;
        DateTime Record::*timestamp;
    };

    JsonKind kind;
    const char* key;
    Target target;
};

template <typename Record> constexpr JsonField<Record> Field(const char* key, std::string Record::*member)
{
    return {JsonKind::String, key, {.text = member}};
}
template <typename Record> constexpr JsonField<Record> Field(const char* key, DateTime Record::*member)
{
    return {JsonKind::Timestamp, key, {.timestamp = member}};
}

namespace JsonRecord
{
/// The request id header of every answer.
inline constexpr char REQUEST_ID_HEADER[] = "x-nrvn-requestid";

void ReadValue(const JsonView& object, const char* key, std::string& value);
void ReadValue(const JsonView& object, const char* key, DateTime& value);

/// Every member of the class's table, in table order.
template <typename Record> void ReadJson(const JsonView& object, Record& record)
{
    for (const JsonField<Record>* field = Record::JsonFields(); field->key != nullptr; ++field)
    {
        if (!object.ValueExists(field->key))
            continue;
        switch (field->kind)
        {
        case JsonKind::String:
            ReadValue(object, field->key, record.*field->target.text);
            break;
        case JsonKind::Timestamp:
            ReadValue(object, field->key, record.*field->target.timestamp);
            break;
        }
    }
}

/// The request id from the answer's headers (names are lower case), when present.
void ReadRequestId(const Http::HeaderValueCollection& headers, std::string& requestId);
} // namespace JsonRecord
} // namespace Json
} // namespace Utils
} // namespace Kiv

#define KIV_JSON_FIELD(KIND, NAME, KEY) ::Kiv::Utils::Json::Field<Self>(KEY, &Self::m_##NAME),

/// The table and reader of a result class declared with KIV_JSON_RESULT. Readers also run on failed calls: an empty
/// answer changes nothing.
#define KIV_JSON_RESULT_READER(SELF, LIST)                                                                             \
    const ::Kiv::Utils::Json::JsonField<SELF>* SELF::JsonFields()                                                      \
    {                                                                                                                  \
        using Self = SELF;                                                                                             \
        static constexpr ::Kiv::Utils::Json::JsonField<Self> fields[] = {LIST(KIV_JSON_FIELD){}};                      \
        return fields;                                                                                                 \
    }                                                                                                                  \
    SELF& SELF::operator=(const ::Kiv::NorviaWebServiceResult<::Kiv::Utils::Json::JsonValue>& result)                  \
    {                                                                                                                  \
        ::Kiv::Utils::Json::JsonRecord::ReadJson(result.GetPayload().View(), *this);                                   \
        ::Kiv::Utils::Json::JsonRecord::ReadRequestId(result.GetResponseHeaders(), m_requestId);                       \
        return *this;                                                                                                  \
    }
