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
        std::apply([&](const auto&... field) { (Write(prefix + field.key, record.*(field.member)), ...); },
                   Record::FormFields());
    }

    /// Ends the body with "Version=<version>" and returns it.
    std::string Finish(const char* version);

private:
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
