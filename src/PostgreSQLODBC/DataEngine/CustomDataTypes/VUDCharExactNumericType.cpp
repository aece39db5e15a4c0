// VUDCharExactNumericType: parsing of the service's numeric and money texts.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharExactNumericType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
constexpr std::int16_t MONEY_OID = 790;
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
                           if (m_isParameterText)
                           {
                               ReadParameterText();
                               return;
                           }
                           if (MONEY_OID != m_metadata->GetDataSourceType())
                           {
                               // A new value: a text that throws changes nothing, no earlier mark stays.
                               m_value = Support::TDWExactNumericType(m_charBuffer, m_charBufferLength, true);
                               return;
                           }
                           // The borrowed text may be the application's parameter bytes: normalised in a copy.
                           m_value = VUDConverterUtilities::ConvertCurrencyCopyToNumeric(m_charBuffer,
                                                                                         m_charBufferLength, true);
                       });
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
