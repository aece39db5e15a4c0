// Fills records from XML elements through a table of field descriptions: each field from the first child element
// of its name (a missing element leaves the field alone); texts with their XML escapes decoded and not trimmed,
// integers trimmed and read like atol, dates trimmed and read as ISO 8601, records through their own tables, and a
// flagged value raises its flag whenever its element is there.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace Kiv
{
namespace Utils
{
namespace Xml
{
/// One field of a record: its element name and where the record keeps it.
template <typename Record, typename Value> struct XmlField
{
    const char* element;
    Value Record::*member;
};

template <typename Record, typename Value>
constexpr XmlField<Record, Value> Element(const char* element, Value Record::*member)
{
    return XmlField<Record, Value>{element, member};
}

namespace XmlRecord
{
/// The element's text with its escapes decoded.
void ReadValue(const XmlNode& node, std::string& value);
/// The decoded, trimmed text like atol: 0 for text that is not a number, the leading digits otherwise.
void ReadValue(const XmlNode& node, int32_t& value);
/// The decoded, trimmed text as ISO 8601; a text that does not parse gives an invalid date.
void ReadValue(const XmlNode& node, DateTime& value);

template <typename Record> void ReadRecord(const XmlNode& node, Record& record);

template <typename T> void ReadValue(const XmlNode& node, FlaggedValue<T>& value)
{
    T read = value.Get();
    ReadValue(node, read);
    value.Set(std::move(read));
}

/// A record with its own XmlFields() table.
template <typename Record> auto ReadValue(const XmlNode& node, Record& record) -> decltype(Record::XmlFields(), void())
{
    ReadRecord(node, record);
}

/// Every field of the record's table in table order; a null node changes nothing.
template <typename Record> void ReadRecord(const XmlNode& node, Record& record)
{
    if (node.IsNull())
        return;
    std::apply(
        [&](const auto&... field)
        {
            (
                [&]
                {
                    XmlNode child = node.FirstChild(field.element);
                    if (!child.IsNull())
                        ReadValue(child, record.*(field.member));
                }(),
                ...);
        },
        Record::XmlFields());
}

/// The result element of a response: the root itself when it has that name, else the root's first child of that
/// name; a null node when the document has no root or no such element.
XmlNode ResultNode(const XmlDocument& document, const char* resultElement);
} // namespace XmlRecord
} // namespace Xml
} // namespace Utils
} // namespace Kiv
