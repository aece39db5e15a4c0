// DSCharDoubleType: parsing and formatting of its text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharDoubleType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
DSCharDoubleType::DSCharDoubleType(const Support::SqlTypeMetadata& in_metadata) : DSCharBaseDataType(in_metadata)
{
    // The size of the typed double, not of the text, whose length is kept in m_charBufferLength.
    m_length = sizeof(m_value);
}

DSCharDoubleType::~DSCharDoubleType() = default;

unsigned char* DSCharDoubleType::GetBuffer()
{
    return AccessValue(&m_value,
                       [this]
                       {
                           // The assignment happens only after the parse returns. If it throws,
                           // the old value stays and the text is still marked newer, so the next
                           // call parses it again.
                           m_value =
                               m_isParameterText
                                   ? VUDParameterText::ReadDouble(m_charBuffer, m_charBufferLength)
                                   : Support::NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
                                         m_charBuffer, m_charBufferLength, true, nullptr);
                       });
}

void DSCharDoubleType::InitializeCharBuffer()
{
    // The size requested here and the limit given to the formatter must stay equal, or it could
    // write past the buffer.
    char* text = OwnedCharBuffer(26);
    m_charBufferLength =
        static_cast<std::uint32_t>(Support::NumberConverter::ConvertDouble64ToRoundTripCharArray(m_value, text, 26));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
