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
    char* text = OwnedCharBuffer(25);
    m_charBufferLength =
        static_cast<std::uint32_t>(Support::NumberConverter::ConvertDouble32ToCharArray(m_value, text, 25));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
