// DSISqlToCBulkConverterFactoryForSqlRange: a default bulk converter factory for one range of SQL source types: a
// table of builder functions, one row per SQL type code of the range and one column per type code.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/TDWType.h"

#include <array>

namespace Ovrin
{
namespace DSI
{
class IConnection;

/// A bulk converter for a pair of types, or null when there is none.
typedef Support::AutoPtr<Support::ISqlToCBulkConverter> (*DSISqlToCBulkBuilderFunc)(
    IConnection& in_connection, const Support::SqlTypeMetadata& in_source, const Support::SqlCTypeMetadata& in_target);

/// The number of type codes (C and SQL share one code space): the columns of every default bulk table.
constexpr int DSI_BULK_TABLE_COLUMN_COUNT = Support::TDW_LAST_SQL_TYPE + 1;

/// The SQL types StartSqlType to EndSqlType; a cell without a builder makes Create answer null, so the cursor
/// converts that pair row by row.
template <Support::TDWType StartSqlType, Support::TDWType EndSqlType>
class DSISqlToCBulkConverterFactoryForSqlRange : public Support::ISqlToCBulkConverterFactory
{
public:
    static constexpr int ROW_COUNT = EndSqlType - StartSqlType + 1;
    typedef std::array<std::array<DSISqlToCBulkBuilderFunc, DSI_BULK_TABLE_COLUMN_COUNT>, ROW_COUNT> BuilderTable;

    /// The table is indexed by SQL type code minus StartSqlType, then by C type code.
    DSISqlToCBulkConverterFactoryForSqlRange(IConnection& in_connection, const BuilderTable& in_builders)
        : m_connection(in_connection), m_builders(in_builders)
    {
    }

    /// The C default type takes the SQL type's default C type first. A SQL type outside the range raises the
    /// assertion exception ("sourceType >= StartSqlType" below it).
    Support::AutoPtr<Support::ISqlToCBulkConverter> Create(const Support::SqlTypeMetadata& in_source,
                                                           const Support::SqlCTypeMetadata& in_target,
                                                           Support::IWarningListener& in_listener) override;

private:
    IConnection& m_connection;
    const BuilderTable m_builders;
};

/// The default factory for SQL_CHAR to SQL_FLOAT (type codes 39 to 60), owned by the caller.
Support::AutoPtr<Support::ISqlToCBulkConverterFactory>
InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(IConnection& in_connection);

/// The default factory for SQL_DOUBLE to the last SQL type (type codes 61 to 80), owned by the caller.
Support::AutoPtr<Support::ISqlToCBulkConverterFactory>
InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(IConnection& in_connection);
} // namespace DSI
} // namespace Ovrin
