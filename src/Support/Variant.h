// Variant: a setting value held as wide text, with a tag that remembers what kind of value it was made from.
#pragma once

#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
/// Connection strings, DSN entries, ini files and connection settings map names to Variants; typed reads parse the
/// text on demand, whatever the tag.
class Variant
{
public:
    /// The tag: what the value was made from.
    enum Type : std::int32_t
    {
        TYPE_WSTRING = 0, // ovrin_wstring or wide C string
        TYPE_STRING = 1,  // 8-bit text in the application's ANSI encoding
        TYPE_UINT16 = 2,  // decimal text
        TYPE_UINT32 = 3,  // not made by any constructor
        TYPE_UINT64 = 4,  // not made by any constructor
        TYPE_INT16 = 5,   // decimal text
        TYPE_INT32 = 6,   // decimal text
        TYPE_INT64 = 7,   // decimal text
        TYPE_NULL = 8,    // no value: the NULL text, reads as false
        TYPE_BOOL = 9     // "1" or "0"
    };

    /// No value: the NULL text with TYPE_NULL (what a map makes for a missing key).
    Variant() : m_value(), m_type(TYPE_NULL) {}

    Variant(const ovrin_wstring& in_value) : m_value(in_value), m_type(TYPE_WSTRING) {}
    Variant(ovrin_wstring&& in_value) : m_value(std::move(in_value)), m_type(TYPE_WSTRING) {}
    Variant(const wchar_t* in_value) : m_value(in_value), m_type(TYPE_WSTRING) {}

    /// Converted from the application's ANSI encoding (the ASCII guard of ovrin_wstring applies).
    Variant(const std::string& in_value) : m_value(in_value), m_type(TYPE_STRING) {}
    Variant(const char* in_value) : m_value(in_value), m_type(TYPE_STRING) {}

    Variant(unsigned short in_value);
    Variant(short in_value);
    Variant(int in_value);
    Variant(long long in_value);
    Variant(bool in_value);

    Variant(const Variant& in_other) = default;

    /// Leaves the source's text NULL.
    Variant(Variant&& in_other) noexcept : m_value(std::move(in_other.m_value)), m_type(in_other.m_type) {}

    Variant& operator=(const Variant& in_other) = default;
    Variant& operator=(Variant&& in_other) noexcept
    {
        m_value.Swap(in_other.m_value);
        m_type = in_other.m_type;
        return *this;
    }

    /// Copies the text; the tag becomes TYPE_WSTRING.
    Variant& operator=(const ovrin_wstring& in_value);

    Type GetValueType() const { return m_type; }

    const ovrin_wstring& GetWStringValue() const { return m_value; }

    /// The text as UTF-8 (NULL gives "").
    std::string GetStringValue() const { return m_value.GetAsUTF8(); }

    /// TYPE_NULL gives false; otherwise StringToBool of the text.
    bool GetBoolValue() const;

    /// Strict parses of the text; text that is no number of the type raises the number-conversion exceptions.
    unsigned short GetUInt16Value() const;
    unsigned int GetUInt32Value() const;
    unsigned long GetUIntNativeValue() const;
    short GetInt16Value() const;
    int GetInt32Value() const;
    long long GetInt64Value() const;

    /// Compares the texts only: equal texts with different tags are not unequal.
    bool operator!=(const Variant& in_other) const { return m_value != in_other.m_value; }

    /// False for "", "false" and "no" in any case and for the single characters 0 F N f n; true otherwise.
    static bool StringToBool(const ovrin_wstring& in_string);
    static bool StringToBool(const std::string& in_string);

    /// A null pointer ends the process.
    static bool StringToBool(const char* in_string, std::size_t in_length);

private:
    ovrin_wstring m_value;
    Type m_type;
};
} // namespace Support
} // namespace Ovrin
