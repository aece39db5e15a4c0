// The one reader of generated XML model classes: a table of member descriptions per class (XmlFields(), declared by
// XmlModel.h and defined by the macros below) that ReadXml walks. Each member is the first direct child element of
// its name, case-sensitive; an absent element leaves the member and its flag alone, a present one raises the flag
// whatever it holds. Strings are the element's text with its escapes decoded, not trimmed; numbers, booleans,
// timestamps and enumerations are decoded and trimmed first (Int32 is the low 32 bits of the 64-bit value, true is
// "true" in any case or "1", timestamps ISO 8601); lists append their wrapper's item elements in document order
// (texts as printed, not decoded), maps their "entry" elements' "key" and "value" texts as printed, the last of a key
// winning; nested records merge. Nothing is ever cleared, and reading never fails.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kiv
{
namespace Utils
{
namespace Xml
{
enum class XmlKind : uint8_t
{
    String,
    Int32,
    Int64,
    Double,
    Bool,
    Timestamp,
    StringList,
    TimestampList,
    Map,
    Enum,       // through the field's reader
    Record,     // through the field's reader
    RecordList, // through the field's reader
};

/// One member of a record or result: its kind, element (a list's or map's wrapper), a list's item element, where the
/// class keeps it, and its has-been-set flag (null in results).
template <typename Record> struct XmlField
{
    /// Reads the member's element into the record.
    using Reader = void (*)(const XmlNode& element, const char* item, Record& record);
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
        std::map<std::string, std::string> Record::*map;
        Reader reader;
    };

    XmlKind kind;
    const char* element;
    const char* item;
    Target target;
    bool Record::*flag;
};

template <typename Record> using XmlFlag = std::type_identity_t<bool Record::*>;

template <typename Record>
constexpr XmlField<Record> Field(const char* element, const char*, std::string Record::*member, XmlFlag<Record> flag)
{
    return {XmlKind::String, element, nullptr, {.text = member}, flag};
}
template <typename Record>
constexpr XmlField<Record> Field(const char* element, const char*, int32_t Record::*member, XmlFlag<Record> flag)
{
    return {XmlKind::Int32, element, nullptr, {.int32 = member}, flag};
}
template <typename Record>
constexpr XmlField<Record> Field(const char* element, const char*, int64_t Record::*member, XmlFlag<Record> flag)
{
    return {XmlKind::Int64, element, nullptr, {.int64 = member}, flag};
}
template <typename Record>
constexpr XmlField<Record> Field(const char* element, const char*, double Record::*member, XmlFlag<Record> flag)
{
    return {XmlKind::Double, element, nullptr, {.real = member}, flag};
}
template <typename Record>
constexpr XmlField<Record> Field(const char* element, const char*, bool Record::*member, XmlFlag<Record> flag)
{
    return {XmlKind::Bool, element, nullptr, {.boolean = member}, flag};
}
template <typename Record>
constexpr XmlField<Record> Field(const char* element, const char*, DateTime Record::*member, XmlFlag<Record> flag)
{
    return {XmlKind::Timestamp, element, nullptr, {.timestamp = member}, flag};
}
template <typename Record>
constexpr XmlField<Record> Field(const char* element, const char* item, std::vector<std::string> Record::*member,
                                 XmlFlag<Record> flag)
{
    return {XmlKind::StringList, element, item, {.texts = member}, flag};
}
template <typename Record>
constexpr XmlField<Record> Field(const char* element, const char* item, std::vector<DateTime> Record::*member,
                                 XmlFlag<Record> flag)
{
    return {XmlKind::TimestampList, element, item, {.timestamps = member}, flag};
}
template <typename Record>
constexpr XmlField<Record> Field(const char* element, const char*, std::map<std::string, std::string> Record::*member,
                                 XmlFlag<Record> flag)
{
    return {XmlKind::Map, element, nullptr, {.map = member}, flag};
}
/// An enumeration, a nested record or a list of records, read by a function of the class.
template <typename Record>
constexpr XmlField<Record> Field(XmlKind kind, const char* element, const char* item,
                                 typename XmlField<Record>::Reader reader, XmlFlag<Record> flag)
{
    return {kind, element, item, {.reader = reader}, flag};
}

namespace XmlRecord
{
/// The element's text with its escapes decoded; the same trimmed.
std::string ReadText(const XmlNode& element);
std::string ReadTrimmedText(const XmlNode& element);
void ReadValue(const XmlNode& element, std::string& value);
void ReadValue(const XmlNode& element, int32_t& value);
void ReadValue(const XmlNode& element, int64_t& value);
void ReadValue(const XmlNode& element, double& value);
void ReadValue(const XmlNode& element, bool& value);
/// A text that does not parse gives an invalid timestamp.
void ReadValue(const XmlNode& element, DateTime& value);
/// The wrapper's item elements appended: their texts as printed (not decoded, not trimmed); timestamps trimmed,
/// not decoded, and appended also when invalid.
void AppendItems(const XmlNode& wrapper, const char* item, std::vector<std::string>& values);
void AppendItems(const XmlNode& wrapper, const char* item, std::vector<DateTime>& values);
/// The wrapper's "entry" elements: the texts as printed of their "key" and "value" ("" when missing).
void ReadEntries(const XmlNode& wrapper, std::map<std::string, std::string>& entries);

/// Each of the wrapper's item elements read into a fresh record at the end of the list.
template <typename Item> void AppendRecords(const XmlNode& wrapper, const char* item, std::vector<Item>& records)
{
    for (XmlNode node = wrapper.FirstChild(item); !node.IsNull(); node = node.NextNode(item))
        records.emplace_back(node);
}

/// Every member of the class's table, in table order; a null node changes nothing.
template <typename Record> void ReadXml(const XmlNode& node, Record& record)
{
    if (node.IsNull())
        return;
    for (const XmlField<Record>* entry = Record::XmlFields(); entry->element != nullptr; ++entry)
    {
        const XmlField<Record>& field = *entry;
        const XmlNode element = node.FirstChild(field.element);
        if (element.IsNull())
            continue;
        switch (field.kind)
        {
        case XmlKind::String:
            ReadValue(element, record.*field.target.text);
            break;
        case XmlKind::Int32:
            ReadValue(element, record.*field.target.int32);
            break;
        case XmlKind::Int64:
            ReadValue(element, record.*field.target.int64);
            break;
        case XmlKind::Double:
            ReadValue(element, record.*field.target.real);
            break;
        case XmlKind::Bool:
            ReadValue(element, record.*field.target.boolean);
            break;
        case XmlKind::Timestamp:
            ReadValue(element, record.*field.target.timestamp);
            break;
        case XmlKind::StringList:
            AppendItems(element, field.item, record.*field.target.texts);
            break;
        case XmlKind::TimestampList:
            AppendItems(element, field.item, record.*field.target.timestamps);
            break;
        case XmlKind::Map:
            ReadEntries(element, record.*field.target.map);
            break;
        case XmlKind::Enum:
        case XmlKind::Record:
        case XmlKind::RecordList:
            field.target.reader(element, field.item, record);
            break;
        }
        if (field.flag != nullptr)
            record.*field.flag = true;
    }
}

/// The result element of an answer: the root itself when it has exactly that name, else the root's first direct
/// child of that name; a null node when the document has no root or no such element.
XmlNode ResultNode(const XmlDocument& document, const char* resultElement);

/// Reads a result from an answer: its members from the result element, then, when the document has a root, the
/// root's "ResponseMetadata" into the metadata and a Debug line "x-nrvn-request-id: <id>" under the tag. Readers also
/// run on failed calls: an empty document changes nothing and logs nothing.
template <typename Result, typename Metadata>
void ReadResult(const XmlDocument& document, const char* resultElement, const char* logTag, Result& result,
                Metadata& metadata)
{
    const XmlNode root = document.GetRootElement();
    if (root.IsNull())
        return;
    ReadXml(ResultNode(document, resultElement), result);
    metadata = root.FirstChild("ResponseMetadata");
    KIV_LOGSTREAM_DEBUG(logTag, "x-nrvn-request-id: " << metadata.GetRequestId());
}
} // namespace XmlRecord
} // namespace Xml
} // namespace Utils
} // namespace Kiv

// The table entry of one member, by kind; FLAG is the member's flag or nullptr.
#define KIV_XML_FIELD_MEMBER(NAME, ELEMENT, ITEM, FLAG, ...)                                                           \
    ::Kiv::Utils::Xml::Field<Self>(ELEMENT, ITEM, &Self::m_##NAME, FLAG)
#define KIV_XML_FIELD_String KIV_XML_FIELD_MEMBER
#define KIV_XML_FIELD_Int32 KIV_XML_FIELD_MEMBER
#define KIV_XML_FIELD_Int64 KIV_XML_FIELD_MEMBER
#define KIV_XML_FIELD_Double KIV_XML_FIELD_MEMBER
#define KIV_XML_FIELD_Bool KIV_XML_FIELD_MEMBER
#define KIV_XML_FIELD_Timestamp KIV_XML_FIELD_MEMBER
#define KIV_XML_FIELD_Map KIV_XML_FIELD_MEMBER
// An enumeration E is read by EMapper::GetEForName from the trimmed text (the models' convention).
#define KIV_XML_FIELD_Enum(NAME, ELEMENT, ITEM, FLAG, TYPE)                                                            \
    ::Kiv::Utils::Xml::Field<Self>(                                                                                    \
        ::Kiv::Utils::Xml::XmlKind::Enum, ELEMENT, nullptr,                                                            \
        [](const ::Kiv::Utils::Xml::XmlNode& element, const char*, Self& record) {                                     \
            record.m_##NAME =                                                                                          \
                TYPE##Mapper::Get##TYPE##ForName(::Kiv::Utils::Xml::XmlRecord::ReadTrimmedText(element));              \
        },                                                                                                             \
        FLAG)
#define KIV_XML_FIELD_Record(NAME, ELEMENT, ITEM, FLAG, TYPE)                                                          \
    ::Kiv::Utils::Xml::Field<Self>(                                                                                    \
        ::Kiv::Utils::Xml::XmlKind::Record, ELEMENT, nullptr,                                                          \
        [](const ::Kiv::Utils::Xml::XmlNode& element, const char*, Self& record) { record.m_##NAME = element; }, FLAG)
#define KIV_XML_LIST_FIELD_String KIV_XML_FIELD_MEMBER
#define KIV_XML_LIST_FIELD_Timestamp KIV_XML_FIELD_MEMBER
#define KIV_XML_LIST_FIELD_Record(NAME, ELEMENT, ITEM, FLAG, TYPE)                                                     \
    ::Kiv::Utils::Xml::Field<Self>(                                                                                    \
        ::Kiv::Utils::Xml::XmlKind::RecordList, ELEMENT, ITEM,                                                         \
        [](const ::Kiv::Utils::Xml::XmlNode& element, const char* item, Self& record)                                  \
        { ::Kiv::Utils::Xml::XmlRecord::AppendRecords(element, item, record.m_##NAME); },                              \
        FLAG)
#define KIV_XML_RECORD_FIELD(KIND, NAME, ELEMENT, ...)                                                                 \
    KIV_XML_FIELD_##KIND(NAME, ELEMENT, nullptr, &Self::m_##NAME##HasBeenSet, __VA_ARGS__),
#define KIV_XML_RECORD_LIST_FIELD(KIND, NAME, ELEMENT, ITEM, ...)                                                      \
    KIV_XML_LIST_FIELD_##KIND(NAME, ELEMENT, ITEM, &Self::m_##NAME##HasBeenSet, __VA_ARGS__),
#define KIV_XML_RESULT_FIELD(KIND, NAME, ELEMENT, ...)                                                                 \
    KIV_XML_FIELD_##KIND(NAME, ELEMENT, nullptr, nullptr, __VA_ARGS__),
#define KIV_XML_RESULT_LIST_FIELD(KIND, NAME, ELEMENT, ITEM, ...)                                                      \
    KIV_XML_LIST_FIELD_##KIND(NAME, ELEMENT, ITEM, nullptr, __VA_ARGS__),

// The member table of a class, closed by an entry without element (so a class without members has one too). A plain
// pointer, not a std::span: building a span per class costs as much compile time as the rest of its reader.
#define KIV_XML_FIELDS(SELF, LIST, FIELD, LIST_FIELD)                                                                  \
    const ::Kiv::Utils::Xml::XmlField<SELF>* SELF::XmlFields()                                                         \
    {                                                                                                                  \
        using Self = SELF;                                                                                             \
        static constexpr ::Kiv::Utils::Xml::XmlField<Self> fields[] = {LIST(FIELD, LIST_FIELD){}};                     \
        return fields;                                                                                                 \
    }

// The special members declared by KIV_XML_SPECIAL_MEMBER_DECLARATIONS, defaulted.
#define KIV_XML_SPECIAL_MEMBERS(SELF)                                                                                  \
    SELF::SELF() = default;                                                                                            \
    SELF::SELF(const SELF&) = default;                                                                                 \
    SELF::SELF(SELF&&) noexcept = default;                                                                             \
    SELF& SELF::operator=(const SELF&) = default;                                                                      \
    SELF& SELF::operator=(SELF&&) noexcept = default;                                                                  \
    SELF::~SELF() = default;

/// The table, reader and special members of a record class declared with KIV_XML_RECORD.
#define KIV_XML_RECORD_READER(SELF, LIST)                                                                              \
    KIV_XML_SPECIAL_MEMBERS(SELF)                                                                                      \
    KIV_XML_FIELDS(SELF, LIST, KIV_XML_RECORD_FIELD, KIV_XML_RECORD_LIST_FIELD)                                        \
    SELF& SELF::operator=(const ::Kiv::Utils::Xml::XmlNode& node)                                                      \
    {                                                                                                                  \
        ::Kiv::Utils::Xml::XmlRecord::ReadXml(node, *this);                                                            \
        return *this;                                                                                                  \
    }

/// The table, reader and special members of a result class declared with KIV_XML_RESULT; its result element is the
/// class's name and its log tag TAG_PREFIX followed by that name.
#define KIV_XML_RESULT_READER(SELF, LIST, TAG_PREFIX)                                                                  \
    KIV_XML_SPECIAL_MEMBERS(SELF)                                                                                      \
    KIV_XML_FIELDS(SELF, LIST, KIV_XML_RESULT_FIELD, KIV_XML_RESULT_LIST_FIELD)                                        \
    SELF& SELF::operator=(const ::Kiv::NorviaWebServiceResult<::Kiv::Utils::Xml::XmlDocument>& result)                 \
    {                                                                                                                  \
        ::Kiv::Utils::Xml::XmlRecord::ReadResult(result.GetPayload(), #SELF, TAG_PREFIX #SELF, *this,                  \
                                                 m_responseMetadata);                                                  \
        return *this;                                                                                                  \
    }
