// The query-protocol form body of a request, written from a table of field descriptions: "Action=<operation>&", every
// set field in declaration order, "Version=<version>" last. Texts are URL-encoded up to their first NUL, keys written
// as they are; integers in decimal, booleans as "true" or "false"; a list writes ".member.<n>" entries from 1, and a
// text or list set but empty writes "<key>=&".
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kiv
{
namespace Utils
{
namespace Query
{
/// One field of a record: its form key and where the record keeps it.
template <typename Record, typename Value> struct FormField
{
    const char* key;
    FlaggedValue<Value> Record::*member;
};

template <typename Record, typename Value>
constexpr FormField<Record, Value> Field(const char* key, FlaggedValue<Value> Record::*member)
{
    return FormField<Record, Value>{key, member};
}

/// Closes a table written by KIV_FORM_MEMBERS; writes nothing.
struct FormEnd
{
};

class FormWriter
{
public:
    /// Starts the body with "Action=<action>&".
    explicit FormWriter(const char* action);

    /// Each writes nothing when the value's flag is down.
    void Write(const std::string& key, const FlaggedValue<std::string>& value);
    void Write(const std::string& key, const FlaggedValue<int32_t>& value);
    void Write(const std::string& key, const FlaggedValue<bool>& value);
    void Write(const std::string& key, const FlaggedValue<std::vector<std::string>>& value);
    /// A list of records, each describing itself with a static FormFields() table.
    template <typename Shape> void Write(const std::string& key, const FlaggedValue<std::vector<Shape>>& value)
    {
        if (!value.IsSet())
            return;
        if (value.Get().empty())
        {
            WriteEmpty(key);
            return;
        }
        for (size_t i = 0; i < value.Get().size(); ++i)
            WriteRecord(key + ".member." + std::to_string(i + 1) + ".", value.Get()[i]);
    }

    /// Every field of the record's table, in table order, each key after the prefix.
    template <typename Record> void WriteRecord(const std::string& prefix, const Record& record)
    {
        std::apply([&](const auto&... field) { (WriteField(prefix, record, field), ...); }, Record::FormFields());
    }

    /// Ends the body with "Version=<version>" and returns it.
    std::string Finish(const char* version);

private:
    template <typename Record, typename Value>
    void WriteField(const std::string& prefix, const Record& record, const FormField<Record, Value>& field)
    {
        Write(prefix + field.key, record.*(field.member));
    }
    template <typename Record> void WriteField(const std::string&, const Record&, FormEnd) {}
    void WriteEmpty(const std::string& key);

    std::ostringstream m_body;
};

/// The whole body of a request whose FormFields() table lists its fields.
template <typename Request> std::string SerializeForm(const char* action, const Request& request, const char* version)
{
    FormWriter writer(action);
    writer.WriteRecord("", request);
    return writer.Finish(version);
}
} // namespace Query
} // namespace Utils
} // namespace Kiv

// A request's members from one list, a macro of two parameters that names each member once, in form order:
//     MEMBER(<kind>, <name>, "<key>")                 kinds String, Int32, Bool
//     LIST(<kind>, <name>, "<key>"[, <type>])         kinds String, Record (a shape with its own FormFields())
// KIV_FORM_MEMBERS(SELF, LIST) expands it into flagged members, Get<name>(), <name>HasBeenSet() and Set<name>()
// (Add<name>() for lists, which raises the flag too) and the FormFields() table the writer walks.
#define KIV_FORM_TYPE_String(...) std::string
#define KIV_FORM_TYPE_Int32(...) int32_t
#define KIV_FORM_TYPE_Bool(...) bool
#define KIV_FORM_TYPE_Record(TYPE) TYPE
#define KIV_FORM_ACCESSORS(TYPE, NAME)                                                                                 \
    const TYPE& Get##NAME() const                                                                                      \
    {                                                                                                                  \
        return m_##NAME.Get();                                                                                         \
    }                                                                                                                  \
    bool NAME##HasBeenSet() const                                                                                      \
    {                                                                                                                  \
        return m_##NAME.IsSet();                                                                                       \
    }                                                                                                                  \
    void Set##NAME(TYPE value)                                                                                         \
    {                                                                                                                  \
        m_##NAME.Set(std::move(value));                                                                                \
    }
#define KIV_FORM_GET(KIND, NAME, KEY, ...) KIV_FORM_ACCESSORS(KIV_FORM_TYPE_##KIND(__VA_ARGS__), NAME)
#define KIV_FORM_LIST_GET(KIND, NAME, KEY, ...)                                                                        \
    KIV_FORM_ACCESSORS(std::vector<KIV_FORM_TYPE_##KIND(__VA_ARGS__)>, NAME)                                           \
    void Add##NAME(KIV_FORM_TYPE_##KIND(__VA_ARGS__) value)                                                            \
    {                                                                                                                  \
        m_##NAME.Access().push_back(std::move(value));                                                                 \
    }
#define KIV_FORM_DATA(KIND, NAME, KEY, ...) ::Kiv::Utils::FlaggedValue<KIV_FORM_TYPE_##KIND(__VA_ARGS__)> m_##NAME;
#define KIV_FORM_LIST_DATA(KIND, NAME, KEY, ...)                                                                       \
    ::Kiv::Utils::FlaggedValue<std::vector<KIV_FORM_TYPE_##KIND(__VA_ARGS__)>> m_##NAME;
#define KIV_FORM_FIELD(KIND, NAME, KEY, ...) ::Kiv::Utils::Query::Field(KEY, &Self::m_##NAME),
#define KIV_FORM_MEMBERS(SELF, LIST)                                                                                   \
public:                                                                                                                \
    LIST(KIV_FORM_GET, KIV_FORM_LIST_GET)                                                                              \
    static constexpr auto FormFields()                                                                                 \
    {                                                                                                                  \
        using Self = SELF;                                                                                             \
        return std::make_tuple(LIST(KIV_FORM_FIELD, KIV_FORM_FIELD)::Kiv::Utils::Query::FormEnd{});                    \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    LIST(KIV_FORM_DATA, KIV_FORM_LIST_DATA)
