// DSCharExactNumericType: parsing and formatting of its text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharExactNumericType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDNumericFloatingConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"

#include <climits>
#include <cstring>
#include <limits>
#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
namespace ExactNumericWords
{
// A word travels as zero with an exponent that no text, number or arithmetic of the typed value gives (parsed
// exponents stay within a few times 32767): the largest for NaN, the one below it for the infinities, the sign
// telling which one. A zero of a non-negative exponent is "0" to every other reader.
constexpr std::int32_t NAN_EXPONENT = INT32_MAX;
constexpr std::int32_t INFINITY_EXPONENT = INT32_MAX - 1;

Support::TDWExactNumericType WordValue(VUDNumericWord in_word)
{
    const std::int32_t exponent = VUDNumericWord::NOT_A_NUMBER == in_word ? NAN_EXPONENT : INFINITY_EXPONENT;
    return Support::TDWExactNumericType(std::uint64_t{0}, -exponent,
                                        VUDNumericWord::NEGATIVE_INFINITY == in_word ? -1 : 1);
}

/// The server's text of the word a value carries (VUDNumericSpecials), empty for a number.
std::string_view WordText(const Support::TDWExactNumericType& in_value)
{
    if (!in_value.IsZero())
        return std::string_view();
    if (NAN_EXPONENT == in_value.GetExponent())
        return VUDNumericSpecials::TextOf(std::numeric_limits<double>::quiet_NaN());
    if (INFINITY_EXPONENT == in_value.GetExponent())
        return VUDNumericSpecials::TextOf(in_value.GetSign() < 0 ? -std::numeric_limits<double>::infinity()
                                                                 : std::numeric_limits<double>::infinity());
    return std::string_view();
}
} // namespace ExactNumericWords
} // namespace

DSCharExactNumericType::DSCharExactNumericType(const Support::SqlTypeMetadata& in_metadata)
    : DSCharBaseDataType(in_metadata)
{
    m_length = sizeof(m_value);
}

DSCharExactNumericType::~DSCharExactNumericType() = default;

unsigned char* DSCharExactNumericType::GetBuffer()
{
    // Parsed into a new value: a text that throws leaves the value as it was, and no mark of an earlier text stays.
    return AccessValue(&m_value,
                       [this]
                       {
                           if (m_isParameterText)
                               ReadParameterText();
                           else
                               m_value = Support::TDWExactNumericType(m_charBuffer, m_charBufferLength, true);
                       });
}

void DSCharExactNumericType::ReadParameterText()
{
    Support::TDWExactNumericType value;
    const VUDNumericWord word = VUDParameterText::ReadExactNumeric(m_charBuffer, m_charBufferLength, value);
    m_value = VUDNumericWord::NONE == word ? value : ExactNumericWords::WordValue(word);
}

void DSCharExactNumericType::SetSpecialValue(double in_value)
{
    SetValue(ExactNumericWords::WordValue(in_value != in_value ? VUDNumericWord::NOT_A_NUMBER
                                          : in_value > 0       ? VUDNumericWord::POSITIVE_INFINITY
                                                               : VUDNumericWord::NEGATIVE_INFINITY));
}

void DSCharExactNumericType::SetValue(const Support::TDWExactNumericType& in_value)
{
    m_value = in_value;
    // The value is newer than any text: the text is rebuilt before it is read.
    m_isCharBufferChanged = false;
    m_isValueAccessed = true;
}

void DSCharExactNumericType::InitializeCharBuffer()
{
    ReleaseCharBuffer();
    std::size_t length = 0;
    const std::string_view word = ExactNumericWords::WordText(m_value);
    char* text = nullptr;
    if (word.empty())
    {
        text = m_value.ToCharArray(length, true);
    }
    else
    {
        length = word.size();
        text = new char[length + 1];
        std::memcpy(text, word.data(), length);
        text[length] = '\0';
    }
    m_charBuffer = text;
    m_charBufferLength = static_cast<std::uint32_t>(length);
    m_ownsCharBuffer = true;
    m_ownedCapacity = length + 1;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
