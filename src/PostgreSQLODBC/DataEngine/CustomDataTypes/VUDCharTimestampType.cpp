// VUDCharTimestampType: parsing and formatting of the service's timestamp text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharTimestampType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharTextFields.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// Converts between timestamp text and a timestamp structure, with m_value as the typed side of
// both directions. Writing works from left to right, each part placed by the length of what
// precedes it, so the date must come first and the era last.
constexpr std::size_t TIMESTAMP_TEXT_BYTES = 31; // "YYYYY-MM-DD hh:mm:ss.ffffff BC" and a NUL
} // namespace

VUDCharTimestampType::VUDCharTimestampType(const Support::SqlTypeMetadata& in_metadata)
    : DSCharBaseDataType(in_metadata)
{
    m_length = sizeof(m_value);
}

VUDCharTimestampType::~VUDCharTimestampType() = default;

unsigned char* VUDCharTimestampType::GetBuffer()
{
    return AccessValue(&m_value,
                       [this]
                       {
                           if (m_isParameterText)
                               VUDParameterText::ReadTimestamp(m_charBuffer, m_charBufferLength, m_value);
                           else
                               VUDConverterUtilities::ConvertStringToTimestamp(m_charBuffer, m_charBufferLength,
                                                                               m_value, true);
                       });
}

void VUDCharTimestampType::InitializeCharBuffer()
{
    // The longest text takes 11 bytes of date, 9 of time, 7 of fraction, 3 of era and the NUL.
    char* text = OwnedCharBuffer(TIMESTAMP_TEXT_BYTES);
    // Returns 10 or 11, and the offsets below build on it, so a five-digit year moves the whole
    // time one place.
    const std::uint32_t date = VUDCharTextFields::WriteDate(text, m_value.Year, m_value.Month, m_value.Day);
    text[date] = ' ';
    VUDCharTextFields::WriteField(text + date + 1, 2, m_value.Hour);
    text[date + 3] = ':';
    VUDCharTextFields::WriteField(text + date + 4, 2, m_value.Minute);
    text[date + 6] = ':';
    VUDCharTextFields::WriteField(text + date + 7, 2, m_value.Second);
    std::uint32_t length = date + 9;
    if (m_value.Fraction != 0)
    {
        text[length] = '.';
        // Nanoseconds are cut to microseconds, not rounded: 123456789 gives .123456, and 500 still
        // gives .000000.
        VUDCharTextFields::WriteField(text + length + 1, 6, m_value.Fraction / 1000);
        length += 7;
    }
    // WriteField adds no NUL, and EndWithEra writes nothing for a positive year, so the text is
    // ended here.
    text[length] = '\0';
    m_charBufferLength = VUDCharTextFields::EndWithEra(text, length, m_value.Year < 0);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
