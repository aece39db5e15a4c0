// VUDCharDoubleType: parsing of the service's double text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDoubleType.h"

#include <cstring>
#include <limits>

namespace Ovrin
{
namespace PostgreSQLODBC
{
VUDCharDoubleType::VUDCharDoubleType(const Support::SqlTypeMetadata& in_metadata) : DSCharDoubleType(in_metadata) {}

VUDCharDoubleType::~VUDCharDoubleType() = default;

unsigned char* VUDCharDoubleType::GetBuffer()
{
    return AccessValue(&m_value,
                       [this]
                       {
                           // The largest double, and its negative (which would overflow the same way).
                           constexpr std::size_t maxLength = sizeof(ZELVANE_MAX_DOUBLE) - 1;
                           const bool isNegative = m_charBufferLength == maxLength + 1 && '-' == m_charBuffer[0];
                           const char* magnitude = isNegative ? m_charBuffer + 1 : m_charBuffer;
                           if (maxLength + (isNegative ? 1 : 0) == m_charBufferLength &&
                               0 == std::memcmp(magnitude, ZELVANE_MAX_DOUBLE, maxLength))
                               m_value = isNegative ? -std::numeric_limits<double>::max()
                                                    : std::numeric_limits<double>::max();
                           else
                               m_value = Support::NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType(
                                   m_charBuffer, m_charBufferLength, true);
                       });
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
