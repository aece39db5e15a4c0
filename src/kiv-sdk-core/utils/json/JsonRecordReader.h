// The one reader of generated JSON model classes: a table of member descriptions per class (JsonFields(), declared by
// JsonModel.h and defined by the macros below) that ReadJson walks. A member is read only when the view is an object
// holding its key (exact, case-sensitive) with a value other than null; otherwise the member and its flag stay as they
// are. A record member's flag rises whatever was read. Through the JsonView's conversions: strings take the text (""
// for a value that is not a string); 32-bit integers a number cut toward zero; 64-bit integers a number's own decimal
// text when the JSON reader kept it (integers beyond 32 bits), else its double cut toward zero, or a string's leading
// integer; doubles a number (0 for anything else); booleans true only for JSON true; a Text timestamp the text parsed
// as RFC 822, ISO 8601 or basic ISO 8601 (invalid when none fits, a number included); a Seconds timestamp a number of
// seconds times 1000 cut toward zero to whole milliseconds (the epoch for anything but a number); enumerations the
// exact text by name hash (Utils::EnumNames::ValueForName, through the type's Mapper::VALUE_HASHES); nested records
// merge in place. Lists append, never clear: each element's text, timestamp or enumeration, or a record constructed in
// place from the element (no flags for an element that is not an object). Reading never fails.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/EnumNames.h"
#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace Kiv
{
namespace Utils
{
namespace Json
{
enum class JsonKind : uint8_t
{
    String,
    Int32,
    Int64,
    Double,
    Bool,
    TextTimestamp,
    SecondsTimestamp,
    StringList,
    TextTimestampList,
    SecondsTimestampList,
    Enum,       // through the field's reader
    EnumList,   // through the field's reader
    Record,     // through the field's reader
    RecordList, // through the field's reader
};

/// The two forms of a timestamp, a property of each member.
enum class JsonTimestamp : uint8_t
{
    Text,    // a timestamp text, its format detected
    Seconds, // a number of seconds since the epoch
};

/// One member of a record or result: its kind, its key, where the class keeps it, and its has-been-set flag (null in
/// results).
template <typename Record> struct JsonField
{
    /// Reads the member under the key of the object into the record.
    using Reader = void (*)(const JsonView& object, const char* key, Record& record);
    union Target
    {
        std::string Record::*text;
        int32_t Record::*int32;
        int64_t Record::*int64;
        double Record::*real;
        bool Record::*boolean;
        DateTime Record::*timestamp;
        std::vector<std::string> Record::*texts;
        std::vector<DateTime> Record::*timestamps;
        Reader reader;
    };

    JsonKind kind;
    const char* key;
    Target target;
    bool Record::*flag;
};

template <typename Record> using JsonFlag = std::type_identity_t<bool Record::*>;

template <typename Record>
constexpr JsonField<Record> Field(const char* key, std::string Record::*member, JsonFlag<Record> flag)
{
    return {JsonKind::String, key, {.text = member}, flag};
}
template <typename Record>
constexpr JsonField<Record> Field(const char* key, int32_t Record::*member, JsonFlag<Record> flag)
{
    return {JsonKind::Int32, key, {.int32 = member}, flag};
}
template <typename Record>
constexpr JsonField<Record> Field(const char* key, int64_t Record::*member, JsonFlag<Record> flag)
{
    return {JsonKind::Int64, key, {.int64 = member}, flag};
}
template <typename Record>
constexpr JsonField<Record> Field(const char* key, double Record::*member, JsonFlag<Record> flag)
{
    return {JsonKind::Double, key, {.real = member}, flag};
}
template <typename Record>
constexpr JsonField<Record> Field(const char* key, bool Record::*member, JsonFlag<Record> flag)
{
    return {JsonKind::Bool, key, {.boolean = member}, flag};
}
template <typename Record>
constexpr JsonField<Record> Field(const char* key, DateTime Record::*member, JsonFlag<Record> flag, JsonTimestamp form)
{
    return {form == JsonTimestamp::Text ? JsonKind::TextTimestamp : JsonKind::SecondsTimestamp,
            key,
            {.timestamp = member},
            flag};
}
template <typename Record>
constexpr JsonField<Record> Field(const char* key, std::vector<std::string> Record::*member, JsonFlag<Record> flag)
{
    return {JsonKind::StringList, key, {.texts = member}, flag};
}
template <typename Record>
constexpr JsonField<Record> Field(const char* key, std::vector<DateTime> Record::*member, JsonFlag<Record> flag,
                                  JsonTimestamp form)
{
    return {form == JsonTimestamp::Text ? JsonKind::TextTimestampList : JsonKind::SecondsTimestampList,
            key,
            {.timestamps = member},
            flag};
}
/// An enumeration, a nested record or a list of either, read by a function of the class.
template <typename Record>
constexpr JsonField<Record> Field(JsonKind kind, const char* key, typename JsonField<Record>::Reader reader,
                                  JsonFlag<Record> flag)
{
    return {kind, key, {.reader = reader}, flag};
}

namespace JsonRecord
{
/// The request id header of every answer.
inline constexpr char REQUEST_ID_HEADER[] = "x-nrvn-requestid";

void ReadValue(const JsonView& object, const char* key, std::string& value);
void ReadValue(const JsonView& object, const char* key, int32_t& value);
void ReadValue(const JsonView& object, const char* key, int64_t& value);
void ReadValue(const JsonView& object, const char* key, double& value);
void ReadValue(const JsonView& object, const char* key, bool& value);
void ReadValue(const JsonView& object, const char* key, JsonTimestamp form, DateTime& value);
/// The elements of the array under the key appended: each one's text ("" for an element that is not a string), or
/// its timestamp in the given form.
void AppendItems(const JsonView& object, const char* key, std::vector<std::string>& values);
void AppendItems(const JsonView& object, const char* key, JsonTimestamp form, std::vector<DateTime>& values);

/// Each element of the array under the key appended as its enumeration value (by name hash, as an enumeration member
/// is read).
template <typename Enum>
void AppendEnums(const JsonView& object, const char* key, std::span<const int> hashes, std::vector<Enum>& values)
{
    const Array<JsonView> elements = object.GetArray(key);
    for (size_t i = 0; i < elements.GetLength(); ++i)
        values.push_back(static_cast<Enum>(EnumNames::ValueForName(elements[i].AsString(), hashes)));
}

/// Each element of the array under the key read into a record constructed in place at the end of the list.
template <typename Item> void AppendRecords(const JsonView& object, const char* key, std::vector<Item>& records)
{
    const Array<JsonView> elements = object.GetArray(key);
    for (size_t i = 0; i < elements.GetLength(); ++i)
        records.emplace_back(elements[i]);
}

/// Every member of the class's table, in table order.
template <typename Record> void ReadJson(const JsonView& object, Record& record)
{
    for (const JsonField<Record>* entry = Record::JsonFields(); entry->key != nullptr; ++entry)
    {
        const JsonField<Record>& field = *entry;
        if (!object.ValueExists(field.key))
            continue;
        switch (field.kind)
        {
        case JsonKind::String:
            ReadValue(object, field.key, record.*field.target.text);
            break;
        case JsonKind::Int32:
            ReadValue(object, field.key, record.*field.target.int32);
            break;
        case JsonKind::Int64:
            ReadValue(object, field.key, record.*field.target.int64);
            break;
        case JsonKind::Double:
            ReadValue(object, field.key, record.*field.target.real);
            break;
        case JsonKind::Bool:
            ReadValue(object, field.key, record.*field.target.boolean);
            break;
        case JsonKind::TextTimestamp:
        case JsonKind::SecondsTimestamp:
            ReadValue(object, field.key,
                      field.kind == JsonKind::TextTimestamp ? JsonTimestamp::Text : JsonTimestamp::Seconds,
                      record.*field.target.timestamp);
            break;
        case JsonKind::StringList:
            AppendItems(object, field.key, record.*field.target.texts);
            break;
        case JsonKind::TextTimestampList:
        case JsonKind::SecondsTimestampList:
            AppendItems(object, field.key,
                        field.kind == JsonKind::TextTimestampList ? JsonTimestamp::Text : JsonTimestamp::Seconds,
                        record.*field.target.timestamps);
            break;
        case JsonKind::Enum:
        case JsonKind::EnumList:
        case JsonKind::Record:
        case JsonKind::RecordList:
            field.target.reader(object, field.key, record);
            break;
        }
        if (field.flag != nullptr)
            record.*field.flag = true;
    }
}

/// The request id from the answer's headers (names are lower case), when present.
void ReadRequestId(const Http::HeaderValueCollection& headers, std::string& requestId);

/// Reads a result from an answer: its members from the body when the body parsed (a garbled answer of a successful
/// call has no tree and gives none), then the request id from the headers. Readers also run on failed calls: an empty
/// answer changes nothing.
template <typename Result>
void ReadResult(const NorviaWebServiceResult<JsonValue>& answer, Result& result, std::string& requestId)
{
    const JsonValue& body = answer.GetPayload();
    if (body.WasParseSuccessful())
        ReadJson(body.View(), result);
    ReadRequestId(answer.GetResponseHeaders(), requestId);
}
} // namespace JsonRecord
} // namespace Json
} // namespace Utils
} // namespace Kiv

// The table entry of one member, by kind; FLAG is the member's flag or nullptr.
#define KIV_JSON_FIELD_MEMBER(NAME, KEY, FLAG, ...) ::Kiv::Utils::Json::Field<Self>(KEY, &Self::m_##NAME, FLAG)
#define KIV_JSON_FIELD_String KIV_JSON_FIELD_MEMBER
#define KIV_JSON_FIELD_Int32 KIV_JSON_FIELD_MEMBER
#define KIV_JSON_FIELD_Int64 KIV_JSON_FIELD_MEMBER
#define KIV_JSON_FIELD_Double KIV_JSON_FIELD_MEMBER
#define KIV_JSON_FIELD_Bool KIV_JSON_FIELD_MEMBER
#define KIV_JSON_FIELD_Timestamp(NAME, KEY, FLAG, FORM)                                                                \
    ::Kiv::Utils::Json::Field<Self>(KEY, &Self::m_##NAME, FLAG, ::Kiv::Utils::Json::JsonTimestamp::FORM)
// An enumeration E is read through the hashes of its texts in value order, EMapper::VALUE_HASHES.
#define KIV_JSON_FIELD_Enum(NAME, KEY, FLAG, TYPE)                                                                     \
    ::Kiv::Utils::Json::Field<Self>(                                                                                   \
        ::Kiv::Utils::Json::JsonKind::Enum, KEY,                                                                       \
        [](const ::Kiv::Utils::Json::JsonView& object, const char* key, Self& record)                                  \
        {                                                                                                              \
            record.m_##NAME = static_cast<TYPE>(                                                                       \
                ::Kiv::Utils::EnumNames::ValueForName(object.GetString(key), TYPE##Mapper::VALUE_HASHES));             \
        },                                                                                                             \
        FLAG)
#define KIV_JSON_FIELD_Record(NAME, KEY, FLAG, TYPE)                                                                   \
    ::Kiv::Utils::Json::Field<Self>(                                                                                   \
        ::Kiv::Utils::Json::JsonKind::Record, KEY,                                                                     \
        [](const ::Kiv::Utils::Json::JsonView& object, const char* key, Self& record)                                  \
        { record.m_##NAME = object.GetObject(key); },                                                                  \
        FLAG)
#define KIV_JSON_LIST_FIELD_String KIV_JSON_FIELD_MEMBER
#define KIV_JSON_LIST_FIELD_Timestamp KIV_JSON_FIELD_Timestamp
#define KIV_JSON_LIST_FIELD_Enum(NAME, KEY, FLAG, TYPE)                                                                \
    ::Kiv::Utils::Json::Field<Self>(                                                                                   \
        ::Kiv::Utils::Json::JsonKind::EnumList, KEY,                                                                   \
        [](const ::Kiv::Utils::Json::JsonView& object, const char* key, Self& record)                                  \
        { ::Kiv::Utils::Json::JsonRecord::AppendEnums(object, key, TYPE##Mapper::VALUE_HASHES, record.m_##NAME); },    \
        FLAG)
#define KIV_JSON_LIST_FIELD_Record(NAME, KEY, FLAG, TYPE)                                                              \
    ::Kiv::Utils::Json::Field<Self>(                                                                                   \
        ::Kiv::Utils::Json::JsonKind::RecordList, KEY,                                                                 \
        [](const ::Kiv::Utils::Json::JsonView& object, const char* key, Self& record)                                  \
        { ::Kiv::Utils::Json::JsonRecord::AppendRecords(object, key, record.m_##NAME); },                              \
        FLAG)
#define KIV_JSON_RECORD_FIELD(KIND, NAME, KEY, ...)                                                                    \
    KIV_JSON_FIELD_##KIND(NAME, KEY, &Self::m_##NAME##HasBeenSet, __VA_ARGS__),
#define KIV_JSON_RECORD_LIST_FIELD(KIND, NAME, KEY, ...)                                                               \
    KIV_JSON_LIST_FIELD_##KIND(NAME, KEY, &Self::m_##NAME##HasBeenSet, __VA_ARGS__),
#define KIV_JSON_RESULT_FIELD(KIND, NAME, KEY, ...) KIV_JSON_FIELD_##KIND(NAME, KEY, nullptr, __VA_ARGS__),
#define KIV_JSON_RESULT_LIST_FIELD(KIND, NAME, KEY, ...) KIV_JSON_LIST_FIELD_##KIND(NAME, KEY, nullptr, __VA_ARGS__),

// The member table of a class, closed by an entry without key (so a class without members has one too); a plain
// pointer, as the XML tables are.
#define KIV_JSON_FIELDS(SELF, LIST, FIELD, LIST_FIELD)                                                                 \
    const ::Kiv::Utils::Json::JsonField<SELF>* SELF::JsonFields()                                                      \
    {                                                                                                                  \
        using Self = SELF;                                                                                             \
        static constexpr ::Kiv::Utils::Json::JsonField<Self> fields[] = {LIST(FIELD, LIST_FIELD){}};                   \
        return fields;                                                                                                 \
    }

/// The table and reader of a record class declared with KIV_JSON_RECORD.
#define KIV_JSON_RECORD_READER(SELF, LIST)                                                                             \
    KIV_JSON_FIELDS(SELF, LIST, KIV_JSON_RECORD_FIELD, KIV_JSON_RECORD_LIST_FIELD)                                     \
    SELF& SELF::operator=(const ::Kiv::Utils::Json::JsonView& view)                                                    \
    {                                                                                                                  \
        ::Kiv::Utils::Json::JsonRecord::ReadJson(view, *this);                                                         \
        return *this;                                                                                                  \
    }

/// The table and reader of a result class declared with KIV_JSON_RESULT.
#define KIV_JSON_RESULT_READER(SELF, LIST)                                                                             \
    KIV_JSON_FIELDS(SELF, LIST, KIV_JSON_RESULT_FIELD, KIV_JSON_RESULT_LIST_FIELD)                                     \
    SELF& SELF::operator=(const ::Kiv::NorviaWebServiceResult<::Kiv::Utils::Json::JsonValue>& result)                  \
    {                                                                                                                  \
        ::Kiv::Utils::Json::JsonRecord::ReadResult(result, *this, m_requestId);                                        \
        return *this;                                                                                                  \
    }
