// VUDCharDateType: parsing and formatting of the service's date text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDateType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharTextFields.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// Keeps a date in two forms, the service's text and a date structure, and derives one from the
// other. Reading chooses its parser by m_isParameterText; writing lays out the padded fields first
// and the era last, because the era overwrites the NUL that the fields end with.
constexpr std::size_t DATE_TEXT_BYTES = 15; // "YYYYY-MM-DD BC" and a NUL
} // namespace

VUDCharDateType::VUDCharDateType(const Support::SqlTypeMetadata& in_metadata) : DSCharBaseDataType(in_metadata)
{
    m_length = sizeof(m_value);
}

VUDCharDateType::~VUDCharDateType() = default;

unsigned char* VUDCharDateType::GetBuffer()
{
    return AccessValue(&m_value,
                       [this]
                       {
                           // The service parser fills m_value only after every field has passed,
                           // so a throw leaves the earlier date.
                           if (m_isParameterText)
                               VUDParameterText::ReadDate(m_charBuffer, m_charBufferLength, m_value);
                           else
                               VUDConverterUtilities::ConvertStringToDate(m_charBuffer, m_charBufferLength, m_value,
                                                                          true);
                       });
}

void VUDCharDateType::InitializeCharBuffer()
{
    char* text = OwnedCharBuffer(DATE_TEXT_BYTES);
    const std::uint32_t length = VUDCharTextFields::WriteDate(text, m_value.Year, m_value.Month, m_value.Day);
    // Year -44 gives 0044-03-15 (10 characters), then 13 with the era; the NUL is not counted.
    m_charBufferLength = VUDCharTextFields::EndWithEra(text, length, m_value.Year < 0);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
