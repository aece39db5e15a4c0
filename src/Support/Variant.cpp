// Variant: construction from numbers and booleans, typed reads and the boolean rule of setting texts.
#include "Support/Variant.h"

#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/StringUtilities.h"
#include "Support/abort_helper.h"

namespace Ovrin
{
namespace Support
{
namespace VariantText
{
/// The single characters that read as false.
bool IsFalseCharacter(char32_t in_char)
{
    // Both cases are listed because this test does no folding; any other single character, such as
    // '1' or 'T', reads as true.
    return U'0' == in_char || U'F' == in_char || U'N' == in_char || U'f' == in_char || U'n' == in_char;
}
} // namespace VariantText

Variant::Variant(unsigned short in_value)
    : m_value(NumberConverter::ConvertUInt16ToWString(in_value)), m_type(TYPE_UINT16)
{
}

Variant::Variant(short in_value) : m_value(NumberConverter::ConvertInt16ToWString(in_value)), m_type(TYPE_INT16) {}

Variant::Variant(int in_value) : m_value(NumberConverter::ConvertInt32ToWString(in_value)), m_type(TYPE_INT32) {}

Variant::Variant(long long in_value) : m_value(NumberConverter::ConvertInt64ToWString(in_value)), m_type(TYPE_INT64) {}

// The texts fit the rule of StringToBool: "0" is one of the false characters and "1" is not, so
// GetBoolValue returns the original value.
Variant::Variant(bool in_value) : m_value(in_value ? L"1" : L"0"), m_type(TYPE_BOOL) {}

Variant& Variant::operator=(const ovrin_wstring& in_value)
{
    m_value = in_value;
    // The tag has to change with the text: left at TYPE_NULL, it would make GetBoolValue return
    // false whatever the new text says.
    m_type = TYPE_WSTRING;
    return *this;
}

bool Variant::GetBoolValue() const
{
    // The tag is tested first, so a null variant never reaches the parse. A moved-from variant
    // keeps its old tag but has a NULL text of length 0, which also reads as false.
    return TYPE_NULL != m_type && StringToBool(m_value);
}

unsigned short Variant::GetUInt16Value() const
{
    // Unlike GetBoolValue, the numeric reads do not test for TYPE_NULL; the NULL text goes to the
    // converter like any other.
    return NumberConverter::ConvertWStringToUInt16(m_value, true);
}

unsigned int Variant::GetUInt32Value() const
{
    return NumberConverter::ConvertWStringToUInt32(m_value, true);
}

unsigned long Variant::GetUIntNativeValue() const
{
    return NumberConverter::ConvertWStringToUIntNative(m_value, true);
}

short Variant::GetInt16Value() const
{
    return NumberConverter::ConvertWStringToInt16(m_value, true);
}

int Variant::GetInt32Value() const
{
    return NumberConverter::ConvertWStringToInt32(m_value, true);
}

long long Variant::GetInt64Value() const
{
    return NumberConverter::ConvertWStringToInt64(m_value, true);
}

bool Variant::StringToBool(const ovrin_wstring& in_string)
{
    const int length = in_string.GetLength();
    if (0 == length)
        return false;
    if (1 == length)
        return !VariantText::IsFalseCharacter(in_string.CharAt(0));
    // Built once, on the first call that gets this far, and from wide literals, so the application
    // encoding plays no part.
    static const ovrin_wstring s_false(L"false");
    static const ovrin_wstring s_no(L"no");
    // Only whole words count: "No" and "FALSE" give false, but "00" and "off" give true.
    return !in_string.IsEqual(s_false, ovrin_wstring::DEFAULT_CASE_FOLDING) &&
           !in_string.IsEqual(s_no, ovrin_wstring::DEFAULT_CASE_FOLDING);
}

bool Variant::StringToBool(const std::string& in_string)
{
    // c_str() is not null even for an empty string, so the abort check of the pointer overload
    // cannot fire from here.
    return StringToBool(in_string.c_str(), in_string.size());
}

bool Variant::StringToBool(const char* in_string, std::size_t in_length)
{
    OVRIN_ABORT_ASSERT(in_string);
    if (0 == in_length)
        return false;
    // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed: 0xE9
    // becomes U+00E9 and not 0xFFFFFFE9.
    if (1 == in_length)
        return !VariantText::IsFalseCharacter(static_cast<unsigned char>(in_string[0]));
    return !IsEqualCI(in_string, in_length, "false", 5) && !IsEqualCI(in_string, in_length, "no", 2);
}
} // namespace Support
} // namespace Ovrin
