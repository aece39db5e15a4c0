// The declarations of generated JSON result classes from one member list each. A list is a macro of one parameter,
// MEMBER, that names every member once, in reading order:
//     MEMBER(<kind>, <name>, "<key>")       kinds String, Timestamp (a number of seconds since the epoch)
// A result class (KIV_JSON_RESULT) gets the members, Get<name>() accessors, GetRequestId(), defaulted copy and move, a
// reader from a whole answer and the table of its members (JsonFields(): the members in reading order, closed by an
// entry without key). The readers and tables are defined in a .cpp with the macros of JsonRecordReader.h.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"

#include <string>

namespace Kiv
{
template <typename PAYLOAD_TYPE> class NorviaWebServiceResult;
namespace Utils
{
namespace Json
{
class JsonValue;
template <typename Record> struct JsonField;
} // namespace Json
} // namespace Utils
} // namespace Kiv

// The C++ type of each kind.
#define KIV_JSON_TYPE_String std::string
#define KIV_JSON_TYPE_Timestamp ::Kiv::Utils::DateTime

// What one member expands into.
#define KIV_JSON_DATA(KIND, NAME, KEY) KIV_JSON_TYPE_##KIND m_##NAME{};
#define KIV_JSON_GET(KIND, NAME, KEY)                                                                                  \
    const KIV_JSON_TYPE_##KIND& Get##NAME() const                                                                      \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }

/// The body of a result class read from a whole answer: its members from the body's object, its request id from the
/// response header "x-nrvn-requestid".
#define KIV_JSON_RESULT(SELF, LIST)                                                                                    \
public:                                                                                                                \
    SELF() = default;                                                                                                  \
    explicit SELF(const ::Kiv::NorviaWebServiceResult<::Kiv::Utils::Json::JsonValue>& result)                          \
    {                                                                                                                  \
        *this = result;                                                                                                \
    }                                                                                                                  \
    SELF& operator=(const ::Kiv::NorviaWebServiceResult<::Kiv::Utils::Json::JsonValue>& result);                       \
    LIST(KIV_JSON_GET)                                                                                                 \
    const std::string& GetRequestId() const                                                                            \
    {                                                                                                                  \
        return m_requestId;                                                                                            \
    }                                                                                                                  \
    static const ::Kiv::Utils::Json::JsonField<SELF>* JsonFields();                                                    \
                                                                                                                       \
private:                                                                                                               \
    LIST(KIV_JSON_DATA)                                                                                                \
    std::string m_requestId;
