// DSCharGuidType: parsing and formatting of its text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharGuidType.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
DSCharGuidType::DSCharGuidType(const Support::SqlTypeMetadata& in_metadata) : DSCharBaseDataType(in_metadata)
{
    // The length is the typed value's, not the text's: GetBuffer gives out m_value.
    m_length = sizeof(m_value);
}

DSCharGuidType::~DSCharGuidType() = default;

unsigned char* DSCharGuidType::GetBuffer()
{
    return AccessValue(&m_value, [this] { m_value.Set(m_charBuffer, m_charBufferLength, true); });
}

void DSCharGuidType::InitializeCharBuffer()
{
    // 37 bytes hold the 36 characters and a terminator, which the length set below leaves out.
    char* text = OwnedCharBuffer(37);
    m_value.ToCharArray(text, true);
    m_charBufferLength = 36;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
