// DSCharRealType: parsing and formatting of its text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharRealType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
DSCharRealType::DSCharRealType(const Support::SqlTypeMetadata& in_metadata) : DSCharBaseDataType(in_metadata)
{
    m_length = sizeof(m_value);
}

DSCharRealType::~DSCharRealType() = default;

unsigned char* DSCharRealType::GetBuffer()
{
    return AccessValue(&m_value,
                       [this]
                       {
                           m_value =
                               m_isParameterText
                                   ? VUDParameterText::ReadReal(m_charBuffer, m_charBufferLength)
                                   : Support::NumberConverter::Float_only_Impl<float>::ConvertStringToFloatingPoint(
                                         m_charBuffer, m_charBufferLength, true, nullptr);
                       });
}

void DSCharRealType::InitializeCharBuffer()
{
    // The text of the single widened: the server reads it back as this single into a real and as its exact value
    // into a double precision, whichever type it gave the parameter.
    char* text = OwnedCharBuffer(25);
    m_charBufferLength = static_cast<std::uint32_t>(
        Support::NumberConverter::ConvertDouble64ToRoundTripCharArray(static_cast<double>(m_value), text, 25));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
