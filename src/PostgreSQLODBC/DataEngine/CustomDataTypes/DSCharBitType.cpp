// DSCharBitType: parsing and formatting of its text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBitType.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
DSCharBitType::DSCharBitType(const Support::SqlTypeMetadata& in_metadata) : DSCharBaseDataType(in_metadata)
{
    m_length = sizeof(m_value);
}

DSCharBitType::~DSCharBitType() = default;

unsigned char* DSCharBitType::GetBuffer()
{
    // Just the first character decides: "0" and "01" give 0, "1" and "f" give 1. An empty text
    // also gives 1, and the length test keeps its bytes unread.
    return AccessValue(&m_value, [this] { m_value = (m_charBufferLength > 0 && m_charBuffer[0] == '0') ? 0 : 1; });
}

void DSCharBitType::InitializeCharBuffer()
{
    // Borrowed text is dropped here, not written over.
    char* text = OwnedCharBuffer(2);
    text[0] = m_value != 0 ? '1' : '0';
    text[1] = '\0';
    m_charBufferLength = 1;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
