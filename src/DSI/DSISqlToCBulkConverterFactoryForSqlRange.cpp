// DSISqlToCBulkConverterFactoryForSqlRange: the lookup of a pair in the table, for the driver's range and the two
// ranges of the default tables.
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"

#include "DSI/IConnection.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

constexpr DSISqlToCBulkBuilderRow DSI_EMPTY_BULK_BUILDER_ROW{};

template <TDWType StartSqlType, TDWType EndSqlType>
AutoPtr<ISqlToCBulkConverter> DSISqlToCBulkConverterFactoryForSqlRange<StartSqlType, EndSqlType>::Create(
    const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target, IWarningListener&)
{
    const TDWType sourceType = in_source.GetTDWType();
    TDWType targetType = in_target.GetTDWType();
    if (TDW_C_DEFAULT == targetType)
        targetType = m_connection.GetTypeConversionInfo()->GetCDefaultType(sourceType);
    OVRIN_ASSERT(sourceType >= StartSqlType);
    // The table has no row beyond its range.
    OVRIN_ASSERT(sourceType <= EndSqlType);
    if (targetType < 0 || targetType >= SQL_TO_C_BULK_COLUMN_COUNT)
        return AutoPtr<ISqlToCBulkConverter>();
    const DSISqlToCBulkBuilderFunc builder = (*m_builders[sourceType - StartSqlType])[targetType];
    if (!builder)
        return AutoPtr<ISqlToCBulkConverter>();
    return builder(m_connection, in_source, in_target);
}

template class DSISqlToCBulkConverterFactoryForSqlRange<TDW_SQL_CHAR, TDW_SQL_FLOAT>;
template class DSISqlToCBulkConverterFactoryForSqlRange<TDW_SQL_DOUBLE, TDW_LAST_SQL_TYPE>;
template class DSISqlToCBulkConverterFactoryForSqlRange<TDW_FIRST_SQL_TYPE, TDW_LAST_SQL_TYPE>;
} // namespace DSI
} // namespace Ovrin
