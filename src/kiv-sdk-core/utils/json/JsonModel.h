// The declarations of generated JSON model classes from one member list each. A list is a macro of two parameters,
// MEMBER and LIST, that names every member once, in reading order:
//     MEMBER(<kind>, <name>, "<key>"[, <argument>])   kinds String, Int32, Int64, Double, Bool; Timestamp with its
//                                                     form (Text: a timestamp text; Seconds: a number of seconds
//                                                     since the epoch); Enum and Record name their type
//     LIST(<kind>, <name>, "<key>"[, <argument>])     kinds String; Timestamp with its form; Enum and Record name
//                                                     their type
// A record class (KIV_JSON_RECORD) gets the members, a has-been-set flag per member, Get<name>(), Set<name>() and
// <name>HasBeenSet() accessors, defaulted copy and move, a reader from a JSON view and the table of its members
// (JsonFields(): the members in reading order, closed by an entry without key); a result class (KIV_JSON_RESULT) the
// members without flags or setters, Get<name>() accessors, GetRequestId(), a reader from a whole answer and its table.
// The readers and tables are defined in a .cpp with the macros of JsonRecordReader.h.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Kiv
{
template <typename PAYLOAD_TYPE> class NorviaWebServiceResult;
namespace Utils
{
namespace Json
{
class JsonValue;
class JsonView;
template <typename Record> struct JsonField;
} // namespace Json
} // namespace Utils
} // namespace Kiv

// The C++ type of each kind, and of a list of it.
#define KIV_JSON_TYPE_String(...) std::string
#define KIV_JSON_TYPE_Int32(...) int32_t
#define KIV_JSON_TYPE_Int64(...) int64_t
#define KIV_JSON_TYPE_Double(...) double
#define KIV_JSON_TYPE_Bool(...) bool
#define KIV_JSON_TYPE_Timestamp(...) ::Kiv::Utils::DateTime
#define KIV_JSON_TYPE_Enum(TYPE) TYPE
#define KIV_JSON_TYPE_Record(TYPE) TYPE
#define KIV_JSON_LIST_TYPE(KIND, ...) std::vector<KIV_JSON_TYPE_##KIND(__VA_ARGS__)>

// What one member expands into.
#define KIV_JSON_DATA(KIND, NAME, KEY, ...) KIV_JSON_TYPE_##KIND(__VA_ARGS__) m_##NAME{};
#define KIV_JSON_LIST_DATA(KIND, NAME, KEY, ...) KIV_JSON_LIST_TYPE(KIND, __VA_ARGS__) m_##NAME{};
#define KIV_JSON_FLAG(KIND, NAME, ...) bool m_##NAME##HasBeenSet = false;
#define KIV_JSON_GET(KIND, NAME, KEY, ...)                                                                             \
    const KIV_JSON_TYPE_##KIND(__VA_ARGS__) & Get##NAME() const                                                        \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }
#define KIV_JSON_LIST_GET(KIND, NAME, KEY, ...)                                                                        \
    const KIV_JSON_LIST_TYPE(KIND, __VA_ARGS__) & Get##NAME() const                                                    \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }
#define KIV_JSON_SET(KIND, NAME, KEY, ...)                                                                             \
    void Set##NAME(KIV_JSON_TYPE_##KIND(__VA_ARGS__) value)                                                            \
    {                                                                                                                  \
        m_##NAME = std::move(value);                                                                                   \
        m_##NAME##HasBeenSet = true;                                                                                   \
    }
#define KIV_JSON_LIST_SET(KIND, NAME, KEY, ...)                                                                        \
    void Set##NAME(KIV_JSON_LIST_TYPE(KIND, __VA_ARGS__) value)                                                        \
    {                                                                                                                  \
        m_##NAME = std::move(value);                                                                                   \
        m_##NAME##HasBeenSet = true;                                                                                   \
    }
#define KIV_JSON_HAS_BEEN_SET(KIND, NAME, ...)                                                                         \
    bool NAME##HasBeenSet() const                                                                                      \
    {                                                                                                                  \
        return m_##NAME##HasBeenSet;                                                                                   \
    }

/// The body of a record class read from a JSON view. Its reader merges: members whose keys are absent or null keep
/// their values and flags, lists are appended to, nested records merged; a view of anything but an object changes
/// nothing. A setter stores the value and raises the member's flag.
#define KIV_JSON_RECORD(SELF, LIST)                                                                                    \
public:                                                                                                                \
    SELF() = default;                                                                                                  \
    explicit SELF(const ::Kiv::Utils::Json::JsonView& view)                                                            \
    {                                                                                                                  \
        *this = view;                                                                                                  \
    }                                                                                                                  \
    SELF& operator=(const ::Kiv::Utils::Json::JsonView& view);                                                         \
    LIST(KIV_JSON_GET, KIV_JSON_LIST_GET)                                                                              \
    LIST(KIV_JSON_SET, KIV_JSON_LIST_SET)                                                                              \
    LIST(KIV_JSON_HAS_BEEN_SET, KIV_JSON_HAS_BEEN_SET)                                                                 \
    static const ::Kiv::Utils::Json::JsonField<SELF>* JsonFields();                                                    \
                                                                                                                       \
private:                                                                                                               \
    LIST(KIV_JSON_DATA, KIV_JSON_LIST_DATA)                                                                            \
    LIST(KIV_JSON_FLAG, KIV_JSON_FLAG)

/// The body of a result class read from a whole answer: its members from the body's object (nothing from a body that
/// did not parse), its request id from the response header "x-nrvn-requestid" when present.
#define KIV_JSON_RESULT(SELF, LIST)                                                                                    \
public:                                                                                                                \
    SELF() = default;                                                                                                  \
    explicit SELF(const ::Kiv::NorviaWebServiceResult<::Kiv::Utils::Json::JsonValue>& result)                          \
    {                                                                                                                  \
        *this = result;                                                                                                \
    }                                                                                                                  \
    SELF& operator=(const ::Kiv::NorviaWebServiceResult<::Kiv::Utils::Json::JsonValue>& result);                       \
    LIST(KIV_JSON_GET, KIV_JSON_LIST_GET)                                                                              \
    const std::string& GetRequestId() const                                                                            \
    {                                                                                                                  \
        return m_requestId;                                                                                            \
    }                                                                                                                  \
    static const ::Kiv::Utils::Json::JsonField<SELF>* JsonFields();                                                    \
                                                                                                                       \
private:                                                                                                               \
    LIST(KIV_JSON_DATA, KIV_JSON_LIST_DATA)                                                                            \
    std::string m_requestId;
