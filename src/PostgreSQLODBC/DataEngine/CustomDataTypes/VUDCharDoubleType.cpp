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
                           constexpr std::size_t maxLength = sizeof(ZELVANE_MAX_DOUBLE) - 1;
                           if (maxLength == m_charBufferLength &&
                               0 == std::memcmp(m_charBuffer, ZELVANE_MAX_DOUBLE, maxLength))
                               m_value = std::numeric_limits<double>::max();
                           else
                               m_value = Support::NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType(
                                   m_charBuffer, m_charBufferLength, true);
                       });
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
