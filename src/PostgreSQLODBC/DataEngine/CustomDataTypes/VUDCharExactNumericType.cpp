// VUDCharExactNumericType: parsing of the service's numeric and money texts.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharExactNumericType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
constexpr std::int16_t MONEY_OID = 790;
// Room for every money text the service prints (at most 28 bytes) without an allocation.
constexpr std::size_t MONEY_COPY_BYTES = 64;
} // namespace

VUDCharExactNumericType::VUDCharExactNumericType(const Support::SqlTypeMetadata& in_metadata)
    : DSCharExactNumericType(in_metadata)
{
}

VUDCharExactNumericType::~VUDCharExactNumericType() = default;

unsigned char* VUDCharExactNumericType::GetBuffer()
{
    return AccessValue(&m_value,
                       [this]
                       {
                           if (MONEY_OID != m_metadata->GetDataSourceType())
                           {
                               m_value.Set(m_charBuffer, m_charBufferLength, true);
                               return;
                           }
                           // The borrowed text may be the application's parameter bytes: normalise a copy.
                           char local[MONEY_COPY_BYTES];
                           std::string large;
                           char* copy = local;
                           if (m_charBufferLength > sizeof(local))
                           {
                               large.assign(m_charBuffer, m_charBufferLength);
                               copy = large.data();
                           }
                           else if (m_charBufferLength > 0)
                           {
                               std::memcpy(local, m_charBuffer, m_charBufferLength);
                           }
                           m_value =
                               VUDConverterUtilities::ConvertCurrencyStringToNumeric(copy, m_charBufferLength, true);
                       });
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
