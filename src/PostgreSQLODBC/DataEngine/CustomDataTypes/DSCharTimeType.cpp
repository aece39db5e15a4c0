// DSCharTimeType: parsing and formatting of its text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharTimeType.h"

#include <cstdio>
namespace Ovrin
{
namespace PostgreSQLODBC
{
DSCharTimeType::DSCharTimeType(const Support::SqlTypeMetadata& in_metadata) : DSCharBaseDataType(in_metadata)
{
    m_length = sizeof(m_value);
}

DSCharTimeType::~DSCharTimeType() = default;

unsigned char* DSCharTimeType::GetBuffer()
{
    return AccessValue(&m_value,
                       [this] { m_value.Set(m_charBuffer, m_charBufferLength < 8 ? m_charBufferLength : 8, true); });
}

void DSCharTimeType::InitializeCharBuffer()
{
    char* text = OwnedCharBuffer(9);
    std::snprintf(text, 9, "%02u:%02u:%02u", static_cast<unsigned>(m_value.Hour % 100),
                  static_cast<unsigned>(m_value.Minute % 100), static_cast<unsigned>(m_value.Second % 100));
    m_charBufferLength = 8;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
