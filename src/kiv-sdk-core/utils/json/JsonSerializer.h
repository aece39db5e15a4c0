// The SDK core's JSON document: JsonValue owns a tree of the SDK's JSON library and remembers whether its text
// parsed; JsonView is a one-pointer read-only view into such a tree. Integers outside 32 bits survive exactly: their
// decimal text is kept beside the double, read by GetInt64 and printed back. Member lookups compare keys byte for
// byte and find the first member with the key.
#pragma once

#include "kiv-sdk-core/utils/Array.h"

#include <iosfwd>
#include <map>
#include <string>

namespace Kiv
{
struct cJSON;

namespace Utils
{
namespace Json
{
class JsonView;

class JsonValue
{
public:
    /// No tree; counts as parsed.
    JsonValue();
    /// The text must be one JSON value followed only by white space; otherwise no tree, WasParseSuccessful() false
    /// and the message "Failed to parse JSON at: " followed by the text from the failure position.
    explicit JsonValue(const std::string& value);
    /// Reads the whole stream; the message is "Failed to parse JSON. Invalid input at: " and the rest.
    explicit JsonValue(std::istream& istream);
    /// A deep copy of the tree, the flag and the message.
    JsonValue(const JsonValue& value);
    JsonValue(JsonValue&& value) noexcept;
    JsonValue& operator=(const JsonValue& other);
    /// Exchanges the trees and messages (the former tree goes with the source) and copies the flag.
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    /// Each makes the value an object when it has no tree, then replaces the member with that key in place or
    /// appends it. An allocation failure changes nothing.
    JsonValue& WithString(const char* key, const std::string& value);
    JsonValue& WithString(const std::string& key, const std::string& value);
    /// A number without kept text.
    JsonValue& WithInteger(const char* key, int value);
    /// A value outside 32 bits keeps its exact decimal text.
    JsonValue& WithInt64(const char* key, long long value);
    JsonValue& WithInt64(const std::string& key, long long value);
    /// A deep copy of the value's tree (an object, an array, a string, a number, a boolean or null); a value without a
    /// tree sets nothing.
    JsonValue& WithValue(const char* key, const JsonValue& value);

    JsonView View() const;
    bool WasParseSuccessful() const { return m_wasParseSuccessful; }
    const std::string& GetErrorMessage() const { return m_errorMessage; }

private:
    void Parse(const std::string& text, const char* messagePrefix);
    JsonValue& With(const char* key, cJSON* item);

    cJSON* m_value;
    bool m_wasParseSuccessful;
    std::string m_errorMessage;

    friend class JsonView;
};

class JsonView
{
public:
    /// A null view.
    JsonView();
    /// A view of the value's root (null when it has none).
    JsonView(const JsonValue& value);

    /// "" when the member is absent, null or not a string.
    std::string GetString(const std::string& key) const;
    std::string AsString() const;
    /// True only for JSON true.
    bool GetBool(const std::string& key) const;
    bool AsBool() const;
    /// A number truncated toward zero and saturated to 32 bits, 1 for JSON true, 0 for anything else.
    int GetInteger(const std::string& key) const;
    int AsInteger() const;
    /// A kept decimal text (of a number outside 32 bits, or a string's text) as its exact integer; otherwise the
    /// double truncated toward zero (saturated to 64 bits); 0 for an absent member.
    int64_t GetInt64(const std::string& key) const;
    /// 0.0 for anything but a number.
    double GetDouble(const std::string& key) const;
    double AsDouble() const;
    /// A view of the member; a null view when absent.
    JsonView GetObject(const std::string& key) const;
    JsonView AsObject() const;
    /// One view per child, in order; empty (no storage) for none or a null view.
    Array<JsonView> GetArray(const std::string& key) const;
    Array<JsonView> AsArray() const;
    /// Key to member; for repeated keys the first member is kept.
    std::map<std::string, JsonView> GetAllObjects() const;

    /// The item is an object with a member of this key that is not JSON null.
    bool ValueExists(const std::string& key) const;
    /// The item is an object with a member of this key, JSON null allowed.
    bool KeyExists(const std::string& key) const;

    /// All false for a null view.
    bool IsBool() const;
    bool IsString() const;
    bool IsListType() const;
    bool IsNull() const;
    /// A number with an integral value: a kept text of digits and signs only, or a double equal to its truncation
    /// (so 3.0 is, 3.5 and values beyond 64 bits are not).
    bool IsIntegerType() const;

    /// Without white space. A null view gives "{}" when treated as an object, else "" (and so does a failed print).
    std::string WriteCompact(bool treatAsObject = true) const;
    /// With line breaks and tab indentation. A null view gives "{\n}\n" when treated as an object, else "".
    std::string WriteReadable(bool treatAsObject = true) const;

private:
    explicit JsonView(cJSON* value);
    cJSON* Member(const std::string& key) const;
    Array<JsonView> ChildViews(cJSON* item) const;

    cJSON* m_value;
};
} // namespace Json
} // namespace Utils
} // namespace Kiv
