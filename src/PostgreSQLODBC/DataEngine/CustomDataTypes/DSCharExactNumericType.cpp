// DSCharExactNumericType: parsing and formatting of its text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharExactNumericType.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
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
                       [this] { m_value = Support::TDWExactNumericType(m_charBuffer, m_charBufferLength, true); });
}

void DSCharExactNumericType::InitializeCharBuffer()
{
    ReleaseCharBuffer();
    std::size_t length = 0;
    char* text = m_value.ToCharArray(length, true);
    m_charBuffer = text;
    m_charBufferLength = static_cast<std::uint32_t>(length);
    m_ownsCharBuffer = true;
    m_ownedCapacity = length + 1;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
