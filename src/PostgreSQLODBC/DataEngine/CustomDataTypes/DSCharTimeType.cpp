// DSCharTimeType: parsing and formatting of its text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharTimeType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"

#include <cstdio>
namespace Ovrin
{
namespace PostgreSQLODBC
{
DSCharTimeType::DSCharTimeType(const Support::SqlTypeMetadata& in_metadata) : DSCharBaseDataType(in_metadata)
{
    // The size of the typed value that GetBuffer gives out, whatever length the text has.
    m_length = sizeof(m_value);
}

DSCharTimeType::~DSCharTimeType() = default;

unsigned char* DSCharTimeType::GetBuffer()
{
    return AccessValue(&m_value,
                       [this]
                       {
                           // A text that throws changes nothing.
                           Support::TDWTime value;
                           // The reader depends on where the text came from; both fill the local
                           // value, so m_value keeps its old time if either throws.
                           if (m_isParameterText)
                               VUDParameterText::ReadTime(m_charBuffer, m_charBufferLength, value);
                           else
                               VUDConverterUtilities::ConvertStringToTime(m_charBuffer, m_charBufferLength, value,
                                                                          true);
                           m_value = value;
                       });
}

void DSCharTimeType::InitializeCharBuffer()
{
    // Eight characters of hh:mm:ss and the terminator.
    char* text = OwnedCharBuffer(9);
    // The remainder by 100 holds each field to two digits and %02u pads it to two, so 7:05:09
    // gives "07:05:09" and the fixed length of 8 below stays true. The fraction is not printed.
    std::snprintf(text, 9, "%02u:%02u:%02u", static_cast<unsigned>(m_value.Hour % 100),
                  static_cast<unsigned>(m_value.Minute % 100), static_cast<unsigned>(m_value.Second % 100));
    m_charBufferLength = 8;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
