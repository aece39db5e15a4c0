// DSISqlToCBulkConverterFactoryForSqlRange: a bulk converter factory for one range of SQL source types over a
// constant table of builder functions, one row per SQL type code of the range and one column per C type code; and
// the constant rows that the tables are made of.
#pragma once

#include "DSI/SqlToCBulkCells.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/TDWType.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace Ovrin
{
namespace DSI
{
class IConnection;

/// A new bulk converter of one cell; the builder copies what it needs of the two descriptions.
typedef Support::AutoPtr<Support::ISqlToCBulkConverter> (*DSISqlToCBulkBuilderFunc)(
    IConnection& in_connection, const Support::SqlTypeMetadata& in_source, const Support::SqlCTypeMetadata& in_target);

/// One SQL type's builders by C type code; null where the pair has no bulk converter.
typedef std::array<DSISqlToCBulkBuilderFunc, SQL_TO_C_BULK_COLUMN_COUNT> DSISqlToCBulkBuilderRow;

/// The SQL types StartSqlType to EndSqlType; a cell without a builder makes Create answer null, so the cursor
/// converts that pair row by row. The table is a process-wide constant that every factory of the range refers to.
template <Support::TDWType StartSqlType, Support::TDWType EndSqlType>
class DSISqlToCBulkConverterFactoryForSqlRange : public Support::ISqlToCBulkConverterFactory
{
public:
    static constexpr int ROW_COUNT = EndSqlType - StartSqlType + 1;
    typedef std::array<const DSISqlToCBulkBuilderRow*, ROW_COUNT> BuilderTable;

    /// The table is indexed by SQL type code minus StartSqlType, then by C type code; it must outlive the factory.
    DSISqlToCBulkConverterFactoryForSqlRange(IConnection& in_connection, const BuilderTable& in_builders)
        : m_connection(in_connection), m_builders(in_builders)
    {
    }

    /// C DEFAULT takes the SQL type's default C type first (an exception of that lookup passes unchanged); then a
    /// SQL type below the range raises the assertion exception ("sourceType >= StartSqlType"), as one above it does.
    /// A C type code without a column (above 37) answers null. The builder gets both descriptions unchanged; each
    /// call gives a new converter.
    Support::AutoPtr<Support::ISqlToCBulkConverter> Create(const Support::SqlTypeMetadata& in_source,
                                                           const Support::SqlCTypeMetadata& in_target,
                                                           Support::IWarningListener& in_listener) override;

private:
    IConnection& m_connection;
    const BuilderTable& m_builders;
};

/// The driver-table form: the whole SQL range.
typedef DSISqlToCBulkConverterFactoryForSqlRange<Support::TDW_FIRST_SQL_TYPE, Support::TDW_LAST_SQL_TYPE>
    DSISqlToCBulkConverterFactory;

extern template class DSISqlToCBulkConverterFactoryForSqlRange<Support::TDW_SQL_CHAR, Support::TDW_SQL_FLOAT>;
extern template class DSISqlToCBulkConverterFactoryForSqlRange<Support::TDW_SQL_DOUBLE, Support::TDW_LAST_SQL_TYPE>;
extern template class DSISqlToCBulkConverterFactoryForSqlRange<Support::TDW_FIRST_SQL_TYPE, Support::TDW_LAST_SQL_TYPE>;

/// A row without any builder (the rows of families whose builders do not exist yet, NOTYPE and CUSTOM).
extern const DSISqlToCBulkBuilderRow DSI_EMPTY_BULK_BUILDER_ROW;

/// The rows of one family from its first SQL type on, in SQL type order.
struct DSISqlToCBulkFamilyRows
{
    SqlToCBulkFamily family;
    const DSISqlToCBulkBuilderRow* rows;
};

/// The table of the range over the given family rows; the rows of a family not given are empty.
template <Support::TDWType StartSqlType, Support::TDWType EndSqlType>
constexpr typename DSISqlToCBulkConverterFactoryForSqlRange<StartSqlType, EndSqlType>::BuilderTable
MakeSqlToCBulkBuilderTable(std::initializer_list<DSISqlToCBulkFamilyRows> in_families)
{
    typename DSISqlToCBulkConverterFactoryForSqlRange<StartSqlType, EndSqlType>::BuilderTable table{};
    for (int sqlType = StartSqlType; sqlType <= EndSqlType; ++sqlType)
    {
        const SqlToCBulkFamily family = GetSqlToCBulkRow(static_cast<Support::TDWType>(sqlType)).family;
        int first = sqlType;
        while (first > Support::TDW_FIRST_SQL_TYPE &&
               GetSqlToCBulkRow(static_cast<Support::TDWType>(first - 1)).family == family)
            --first;
        table[sqlType - StartSqlType] = &DSI_EMPTY_BULK_BUILDER_ROW;
        for (const DSISqlToCBulkFamilyRows& rows : in_families)
        {
            if (rows.family == family)
                table[sqlType - StartSqlType] = rows.rows + (sqlType - first);
        }
    }
    return table;
}

namespace Impl
{
template <typename Cells, Support::TDWType S, int... C>
constexpr DSISqlToCBulkBuilderRow MakeSqlToCBulkBuilderRow(std::integer_sequence<int, C...>)
{
    return DSISqlToCBulkBuilderRow{[]() -> DSISqlToCBulkBuilderFunc
                                   {
                                       if constexpr (HasSqlToCBulkCell(S, static_cast<Support::TDWType>(C)))
                                           return Cells::template Builder<S, static_cast<Support::TDWType>(C)>();
                                       else
                                           return nullptr;
                                   }()...};
}
} // namespace Impl

/// The rows of the SQL types S...: Cells::Builder<S, C>() for each cell of the row (null while the family has no
/// builder for it); a C type the row lacks is never asked for.
template <typename Cells, Support::TDWType... S>
constexpr std::array<DSISqlToCBulkBuilderRow, sizeof...(S)> MakeSqlToCBulkBuilderRows()
{
    return {Impl::MakeSqlToCBulkBuilderRow<Cells, S>(std::make_integer_sequence<int, SQL_TO_C_BULK_COLUMN_COUNT>{})...};
}

/// The default factory for SQL_CHAR to SQL_FLOAT (type codes 39 to 60), owned by the caller.
Support::AutoPtr<Support::ISqlToCBulkConverterFactory>
InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(IConnection& in_connection);

/// The default factory for SQL_DOUBLE to the last SQL type (type codes 61 to 80), owned by the caller.
Support::AutoPtr<Support::ISqlToCBulkConverterFactory>
InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(IConnection& in_connection);
} // namespace DSI
} // namespace Ovrin
