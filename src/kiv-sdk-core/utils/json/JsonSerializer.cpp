// The JSON document over the SDK's JSON library.
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include "kiv-sdk-core/external/cjson/cJSON.h"
#include "kiv-sdk-core/utils/StringUtils.h"

#include <cmath>
#include <istream>
#include <iterator>
#include <limits>
#include <utility>

namespace Kiv
{
namespace Utils
{
namespace Json
{
namespace
{
// Wraps cJSON trees in an owning document, JsonValue, and borrowed views, JsonView. Text enters
// through Parse, edits go through With, and views read nodes in place without copying them. Keyed
// getters look up a node with Member and mostly hand it to the matching unkeyed getter, so an
// absent member becomes a null view and then a default value. A view must not be used after its
// node has been freed by destruction, assignment or replacement of the member.
constexpr const char* kParseErrorPrefix = "Failed to parse JSON at: ";
constexpr const char* kStreamParseErrorPrefix = "Failed to parse JSON. Invalid input at: ";

// A double truncated toward zero, saturated to the 64-bit range (NaN gives 0).
int64_t truncatedInt64(double value)
{
    // The largest int64_t has no exact double and would round up to 2^63, so the upper test uses
    // >=. The lower test uses < because -2^63 is itself a valid result. Both must come before the
    // cast, which is undefined for NaN or out-of-range input.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

std::string printed(cJSON* item, bool formatted)
{
    char* text = formatted ? cJSON_QORVEX_Print(item) : cJSON_QORVEX_PrintUnformatted(item);
    if (text == nullptr)
        return "";
    // The library allocated this buffer, so it is copied first and then given back through the
    // library's own free function.
    std::string result(text);
    cJSON_QORVEX_free(text);
    return result;
}
} // namespace

JsonValue::JsonValue() : m_value(nullptr), m_wasParseSuccessful(true) {}

JsonValue::JsonValue(const std::string& value) : m_value(nullptr), m_wasParseSuccessful(true)
{
    Parse(value, kParseErrorPrefix);
}

JsonValue::JsonValue(std::istream& istream) : m_value(nullptr), m_wasParseSuccessful(true)
{
    // Stream buffer iterators read raw characters, so white space inside JSON strings is kept. The
    // extra parentheses stop the line from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(istream)), std::istreambuf_iterator<char>());
    Parse(text, kStreamParseErrorPrefix);
}

JsonValue::JsonValue(const JsonValue& value)
    : m_value(cJSON_QORVEX_Duplicate(value.m_value, true)), m_wasParseSuccessful(value.m_wasParseSuccessful),
      m_errorMessage(value.m_errorMessage)
{
}

JsonValue::JsonValue(JsonValue&& value) noexcept
    : m_value(std::exchange(value.m_value, nullptr)), m_wasParseSuccessful(value.m_wasParseSuccessful),
      m_errorMessage(std::move(value.m_errorMessage))
{
    // A moved-from string has unspecified content; clearing it leaves the source with no tree and
    // no message.
    value.m_errorMessage.clear();
}

JsonValue& JsonValue::operator=(const JsonValue& other)
{
    // Without this test, self-assignment would delete the tree and then duplicate freed nodes.
    if (this == &other)
        return *this;
    cJSON_QORVEX_Delete(m_value);
    m_value = cJSON_QORVEX_Duplicate(other.m_value, true);
    m_wasParseSuccessful = other.m_wasParseSuccessful;
    m_errorMessage = other.m_errorMessage;
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept
{
    if (this == &other)
        return *this;
    // Swapping allocates nothing, which fits noexcept. The former tree is freed when the source is
    // destroyed or assigned over, not here.
    std::swap(m_value, other.m_value);
    m_errorMessage.swap(other.m_errorMessage);
    m_wasParseSuccessful = other.m_wasParseSuccessful;
    return *this;
}

JsonValue::~JsonValue()
{
    cJSON_QORVEX_Delete(m_value);
}

// Called only from constructors, while m_value is still null, because it overwrites the pointer
// without freeing a tree.
void JsonValue::Parse(const std::string& text, const char* messagePrefix)
{
    const char* parseEnd = nullptr;
    // The last argument demands that the text end after the value, so "{} x" fails and the message
    // ends in "x". parseEnd points into the text's own buffer, so the message has to be built
    // before the text goes away.
    m_value = cJSON_QORVEX_ParseWithOpts(text.c_str(), &parseEnd, true);
    if (m_value == nullptr || cJSON_QORVEX_IsInvalid(m_value))
    {
        cJSON_QORVEX_Delete(m_value);
        m_value = nullptr;
        m_wasParseSuccessful = false;
        m_errorMessage = messagePrefix;
        if (parseEnd != nullptr)
            m_errorMessage += parseEnd;
    }
}

// Takes ownership of the item: it ends up in the tree or is deleted here, and callers must not
// touch it afterwards. A null item means that creating it failed.
JsonValue& JsonValue::With(const char* key, cJSON* item)
{
    if (item == nullptr)
        return *this;
    if (m_value == nullptr)
    {
        m_value = cJSON_QORVEX_CreateObject();
        if (m_value == nullptr)
        {
            cJSON_QORVEX_Delete(item);
            return *this;
        }
    }
    // Keys are matched by case, so "Id" and "id" are separate members. Replacing keeps a repeated
    // key from adding a second member.
    bool placed = cJSON_QORVEX_GetObjectItemCaseSensitive(m_value, key) != nullptr
                      ? cJSON_QORVEX_ReplaceItemInObjectCaseSensitive(m_value, key, item)
                      : cJSON_QORVEX_AddItemToObject(m_value, key, item);
    if (!placed)
        cJSON_QORVEX_Delete(item);
    return *this;
}

JsonValue& JsonValue::WithString(const char* key, const std::string& value)
{
    return With(key, cJSON_QORVEX_CreateString(value.c_str()));
}

JsonValue& JsonValue::WithString(const std::string& key, const std::string& value)
{
    return WithString(key.c_str(), value);
}

JsonValue& JsonValue::WithInteger(const char* key, int value)
{
    // A double represents every 32-bit int exactly, so no kept text is needed.
    return With(key, cJSON_QORVEX_CreateNumber(static_cast<double>(value)));
}

JsonValue& JsonValue::WithInt64(const char* key, long long value)
{
    // A plain double is exact only up to 2^53: 9007199254740993 would turn into 9007199254740992.
    return With(key, cJSON_QORVEX_CreateInt64(value));
}

JsonValue& JsonValue::WithInt64(const std::string& key, long long value)
{
    return WithInt64(key.c_str(), value);
}

JsonValue& JsonValue::WithValue(const char* key, const JsonValue& value)
{
    // A node can belong to one tree only, hence the duplicate. It is made before the insertion, so
    // a document can also be added to itself.
    return value.m_value != nullptr ? With(key, cJSON_QORVEX_Duplicate(value.m_value, true)) : *this;
}

JsonView JsonValue::View() const
{
    return JsonView(*this);
}

JsonView::JsonView() : m_value(nullptr) {}

// Borrows the root pointer as it is now. A view taken before the first With call stays null even
// after that call creates an object.
JsonView::JsonView(const JsonValue& value) : m_value(value.m_value) {}

JsonView::JsonView(cJSON* value) : m_value(value) {}

cJSON* JsonView::Member(const std::string& key) const
{
    return cJSON_QORVEX_GetObjectItemCaseSensitive(m_value, key.c_str());
}

std::string JsonView::GetString(const std::string& key) const
{
    return JsonView(Member(key)).AsString();
}

std::string JsonView::AsString() const
{
    const char* text = cJSON_QORVEX_GetStringValue(m_value);
    // The library returns null for a non-string, and a std::string must not be built from null.
    return text != nullptr ? text : "";
}

bool JsonView::GetBool(const std::string& key) const
{
    return JsonView(Member(key)).AsBool();
}

bool JsonView::AsBool() const
{
    return cJSON_QORVEX_IsTrue(m_value);
}

int JsonView::GetInteger(const std::string& key) const
{
    return JsonView(Member(key)).AsInteger();
}

int JsonView::AsInteger() const
{
    return m_value != nullptr ? m_value->valueint : 0;
}

int64_t JsonView::GetInt64(const std::string& key) const
{
    cJSON* member = Member(key);
    if (member == nullptr)
        return 0;
    // Kept text comes first because the double may already be rounded. A JSON string takes this
    // path too, so "42" gives 42.
    if (member->valuestring != nullptr)
        return StringUtils::ConvertToInt64(member->valuestring);
    return truncatedInt64(member->valuedouble);
}

double JsonView::GetDouble(const std::string& key) const
{
    return JsonView(Member(key)).AsDouble();
}

double JsonView::AsDouble() const
{
    return cJSON_QORVEX_IsNumber(m_value) ? m_value->valuedouble : 0.0;
}

JsonView JsonView::GetObject(const std::string& key) const
{
    return JsonView(Member(key));
}

JsonView JsonView::AsObject() const
{
    return JsonView(m_value);
}

Array<JsonView> JsonView::ChildViews(cJSON* item) const
{
    // The array is sized by the same child list that the loop walks, so the index stays within it.
    // An object's children are its member values, returned without their keys.
    Array<JsonView> views(static_cast<size_t>(cJSON_QORVEX_GetArraySize(item)));
    size_t index = 0;
    for (cJSON* child = item != nullptr ? item->child : nullptr; child != nullptr; child = child->next)
        views[index++] = JsonView(child);
    return views;
}

Array<JsonView> JsonView::GetArray(const std::string& key) const
{
    return ChildViews(Member(key));
}

Array<JsonView> JsonView::AsArray() const
{
    return ChildViews(m_value);
}

std::map<std::string, JsonView> JsonView::GetAllObjects() const
{
    std::map<std::string, JsonView> members;
    for (cJSON* child = m_value != nullptr ? m_value->child : nullptr; child != nullptr; child = child->next)
        if (child->string != nullptr) // array elements have no key
            members.emplace(child->string, JsonView(child));
    return members;
}

bool JsonView::ValueExists(const std::string& key) const
{
    if (!cJSON_QORVEX_IsObject(m_value))
        return false;
    cJSON* member = Member(key);
    // For {"a":null} this is false, while KeyExists is true.
    return member != nullptr && !cJSON_QORVEX_IsNull(member);
}

bool JsonView::KeyExists(const std::string& key) const
{
    return cJSON_QORVEX_IsObject(m_value) && Member(key) != nullptr;
}

bool JsonView::IsBool() const
{
    return cJSON_QORVEX_IsBool(m_value);
}

bool JsonView::IsString() const
{
    return cJSON_QORVEX_IsString(m_value);
}

bool JsonView::IsListType() const
{
    return cJSON_QORVEX_IsArray(m_value);
}

bool JsonView::IsNull() const
{
    return cJSON_QORVEX_IsNull(m_value);
}

bool JsonView::IsIntegerType() const
{
    if (!cJSON_QORVEX_IsNumber(m_value))
        return false;
    if (m_value->valuestring != nullptr)
    {
        // Judges the text rather than the double: "12345678901" passes, while a '.' or an exponent
        // letter fails.
        for (const char* c = m_value->valuestring; *c != '\0'; ++c)
            if (!((*c >= '0' && *c <= '9') || *c == '+' || *c == '-'))
                return false;
        return true;
    }
    double value = m_value->valuedouble;
    constexpr double kLimit = 9223372036854775808.0; // 2^63: beyond the 64-bit range
    // Must precede the cast below, which is undefined outside the 64-bit range. NaN needs its own
    // test because its comparisons are false.
    if (std::isnan(value) || value >= kLimit || value < -kLimit)
        return false;
    return value == static_cast<double>(static_cast<int64_t>(value));
}

std::string JsonView::WriteCompact(bool treatAsObject) const
{
    if (m_value == nullptr)
        return treatAsObject ? "{}" : "";
    return printed(m_value, false);
}

std::string JsonView::WriteReadable(bool treatAsObject) const
{
    if (m_value == nullptr)
        return treatAsObject ? "{\n}\n" : "";
    return printed(m_value, true);
}
} // namespace Json
} // namespace Utils
} // namespace Kiv
