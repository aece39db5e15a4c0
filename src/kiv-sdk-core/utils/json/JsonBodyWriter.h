// The JSON 1.1 body of a request, written from the same member table a form request has (KIV_FORM_MEMBERS in
// query/FormWriter.h): one object of the set members in table order, texts as strings and 32-bit integers as numbers,
// printed readable; "{", newline, "}", newline when no member is set. A member's flag, not its value, decides.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace Kiv
{
namespace Utils
{
namespace Json
{
namespace JsonBody
{
/// Each puts nothing when the value's flag is down; the first member put makes the value an object.
void Put(JsonValue& body, const char* key, const FlaggedValue<std::string>& value);
void Put(JsonValue& body, const char* key, const FlaggedValue<int32_t>& value);

template <typename Record, typename Value>
void PutField(JsonValue& body, const Record& record, const Query::FormField<Record, Value>& field)
{
    Put(body, field.key, record.*(field.member));
}
template <typename Record> void PutField(JsonValue&, const Record&, Query::FormEnd) {}
} // namespace JsonBody

/// The whole body of a request whose FormFields() table lists its members.
template <typename Request> std::string SerializeJsonBody(const Request& request)
{
    JsonValue body;
    std::apply([&](const auto&... field) { (JsonBody::PutField(body, request, field), ...); }, Request::FormFields());
    return body.View().WriteReadable();
}
} // namespace Json
} // namespace Utils
} // namespace Kiv
