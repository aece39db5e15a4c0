// DSCharIntervalDaySecondType: parsing and formatting of its text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntervalDaySecondType.h"

#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdio>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
/// The longest text: sign, ten day digits, blank, hh:mm:ss, point, nine fraction digits, terminator.
constexpr std::size_t LONGEST_DAY_SECOND_TEXT = 1 + 10 + 1 + 8 + 1 + 9 + 1;
} // namespace

DSCharIntervalDaySecondType::DSCharIntervalDaySecondType(const Support::SqlTypeMetadata& in_metadata)
    : DSCharBaseDataType(in_metadata)
{
    m_length = sizeof(m_value);
}

DSCharIntervalDaySecondType::~DSCharIntervalDaySecondType() = default;

unsigned char* DSCharIntervalDaySecondType::GetBuffer()
{
    return AccessValue(&m_value, [this] { m_value.Set(m_charBuffer, m_charBufferLength, true); });
}

void DSCharIntervalDaySecondType::InitializeCharBuffer()
{
    int precision = m_metadata->GetPrecision();
    precision = precision < 0 ? 0 : (precision > 9 ? 9 : precision);
    char* text = OwnedCharBuffer(LONGEST_DAY_SECOND_TEXT);
    int length = std::snprintf(text, LONGEST_DAY_SECOND_TEXT, "%s%u %02u:%02u:%02u", m_value.IsNegative ? "-" : "",
                               m_value.Day, m_value.Hour % 100, m_value.Minute % 100, m_value.Second % 100);
    if (m_value.Fraction != 0)
    {
        // "." and the fraction right-aligned in exactly p digits (the length the column's precision allows).
        text[length++] = '.';
        std::uint32_t fraction = m_value.Fraction;
        for (int digit = precision - 1; digit >= 0; --digit, fraction /= 10)
            text[length + digit] = static_cast<char>('0' + fraction % 10);
        length += precision;
        text[length] = '\0';
    }
    m_charBufferLength = static_cast<std::uint32_t>(length);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
