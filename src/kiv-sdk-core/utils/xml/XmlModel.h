// The declarations of generated XML model classes from one member list each. A list is a macro of two parameters,
// MEMBER and LIST, that names every member once, in reading order:
//     MEMBER(<kind>, <name>, "<element>"[, <type>])       kinds String, Int32, Int64, Double, Bool, Timestamp, Map;
//                                                         Enum and Record name their type
//     LIST(<kind>, <name>, "<wrapper>", "<item>"[, <type>]) kinds String, Timestamp; Record names its type
// A record class (KIV_XML_RECORD) gets the members, a has-been-set flag per member, Get<name>() and
// <name>HasBeenSet() accessors, defaulted copy and move, a reader from an element and the table of its members
// (XmlFields(): the members in reading order, closed by an entry without element); a result class (KIV_XML_RESULT)
// the same without flags, with its response metadata and a reader from a whole answer. The readers and tables, and the
// constructors, assignments and destructor (defaulted, but out of line: code that only holds or moves a class does not
// compile its members' copies again), are defined in a .cpp with the macros of XmlRecordReader.h.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kiv
{
template <typename PAYLOAD_TYPE> class NorviaWebServiceResult;
namespace Utils
{
namespace Xml
{
class XmlNode;
class XmlDocument;
template <typename Record> struct XmlField;
} // namespace Xml
} // namespace Utils
} // namespace Kiv

// The C++ type of each kind, and of a list of it.
#define KIV_XML_TYPE_String(...) std::string
#define KIV_XML_TYPE_Int32(...) int32_t
#define KIV_XML_TYPE_Int64(...) int64_t
#define KIV_XML_TYPE_Double(...) double
#define KIV_XML_TYPE_Bool(...) bool
#define KIV_XML_TYPE_Timestamp(...) ::Kiv::Utils::DateTime
#define KIV_XML_TYPE_Map(...) std::map<std::string, std::string>
#define KIV_XML_TYPE_Enum(TYPE) TYPE
#define KIV_XML_TYPE_Record(TYPE) TYPE
#define KIV_XML_LIST_TYPE(KIND, ...) std::vector<KIV_XML_TYPE_##KIND(__VA_ARGS__)>

// What one member expands into.
#define KIV_XML_DATA(KIND, NAME, ELEMENT, ...) KIV_XML_TYPE_##KIND(__VA_ARGS__) m_##NAME{};
#define KIV_XML_LIST_DATA(KIND, NAME, ELEMENT, ITEM, ...) KIV_XML_LIST_TYPE(KIND, __VA_ARGS__) m_##NAME{};
#define KIV_XML_FLAG(KIND, NAME, ...) bool m_##NAME##HasBeenSet = false;
#define KIV_XML_GET(KIND, NAME, ELEMENT, ...)                                                                          \
    const KIV_XML_TYPE_##KIND(__VA_ARGS__) & Get##NAME() const                                                         \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }
#define KIV_XML_LIST_GET(KIND, NAME, ELEMENT, ITEM, ...)                                                               \
    const KIV_XML_LIST_TYPE(KIND, __VA_ARGS__) & Get##NAME() const                                                     \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }
#define KIV_XML_HAS_BEEN_SET(KIND, NAME, ...)                                                                          \
    bool NAME##HasBeenSet() const                                                                                      \
    {                                                                                                                  \
        return m_##NAME##HasBeenSet;                                                                                   \
    }

// The special members, declared; KIV_XML_SPECIAL_MEMBERS in XmlRecordReader.h defaults them. The moves leave texts,
// lists and maps of the source empty and copy the rest.
#define KIV_XML_SPECIAL_MEMBER_DECLARATIONS(SELF)                                                                      \
    SELF();                                                                                                            \
    SELF(const SELF&);                                                                                                 \
    SELF(SELF&&) noexcept;                                                                                             \
    SELF& operator=(const SELF&);                                                                                      \
    SELF& operator=(SELF&&) noexcept;                                                                                  \
    ~SELF();

/// The body of a record class read from one element. Its reader merges: members whose elements are absent keep
/// their values and flags, lists are appended to, nested records merged; a null node changes nothing.
#define KIV_XML_RECORD(SELF, LIST)                                                                                     \
public:                                                                                                                \
    KIV_XML_SPECIAL_MEMBER_DECLARATIONS(SELF)                                                                          \
    explicit SELF(const ::Kiv::Utils::Xml::XmlNode& node)                                                              \
    {                                                                                                                  \
        *this = node;                                                                                                  \
    }                                                                                                                  \
    SELF& operator=(const ::Kiv::Utils::Xml::XmlNode& node);                                                           \
    LIST(KIV_XML_GET, KIV_XML_LIST_GET)                                                                                \
    LIST(KIV_XML_HAS_BEEN_SET, KIV_XML_HAS_BEEN_SET)                                                                   \
    static const ::Kiv::Utils::Xml::XmlField<SELF>* XmlFields();                                                       \
                                                                                                                       \
private:                                                                                                               \
    LIST(KIV_XML_DATA, KIV_XML_LIST_DATA)                                                                              \
    LIST(KIV_XML_FLAG, KIV_XML_FLAG)

/// The body of a result class read from a whole answer: its members from the element named after the class (the
/// root itself or the root's child of that name), then the root's "ResponseMetadata" into METADATA.
#define KIV_XML_RESULT(SELF, LIST, METADATA)                                                                           \
public:                                                                                                                \
    KIV_XML_SPECIAL_MEMBER_DECLARATIONS(SELF)                                                                          \
    explicit SELF(const ::Kiv::NorviaWebServiceResult<::Kiv::Utils::Xml::XmlDocument>& result)                         \
    {                                                                                                                  \
        *this = result;                                                                                                \
    }                                                                                                                  \
    SELF& operator=(const ::Kiv::NorviaWebServiceResult<::Kiv::Utils::Xml::XmlDocument>& result);                      \
    LIST(KIV_XML_GET, KIV_XML_LIST_GET)                                                                                \
    const METADATA& GetResponseMetadata() const                                                                        \
    {                                                                                                                  \
        return m_responseMetadata;                                                                                     \
    }                                                                                                                  \
    static const ::Kiv::Utils::Xml::XmlField<SELF>* XmlFields();                                                       \
                                                                                                                       \
private:                                                                                                               \
    LIST(KIV_XML_DATA, KIV_XML_LIST_DATA)                                                                              \
    METADATA m_responseMetadata;
