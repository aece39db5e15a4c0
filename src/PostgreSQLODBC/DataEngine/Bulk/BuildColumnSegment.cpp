// BuildColumnSegment: the builder table by type code, for either iterator.
#include "PostgreSQLODBC/DataEngine/Bulk/BuildColumnSegment.h"

#include "PostgreSQLODBC/DataEngine/Bulk/ColumnSegmentBuilder.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// Chooses, from a column's SQL type and server type, the cell builder that turns its rows into a
// segment. BuildColumnSegment first settles where the rows are and wraps them in an iterator for
// the one column; the template then runs the same switch for either iterator type. Both choices
// are made once per column, so filling a block no longer tests type or row source. A null result
// makes VUDBulkFetcher::Accept refuse the whole set of columns.
template <typename IteratorT>
ColumnSegmentBuilder* MakeBuilder(const IteratorT& in_iterator, Support::TDWType in_type,
                                  std::int16_t in_dataSourceType)
{
    using namespace Support;
    switch (in_type)
    {
    case TDW_SQL_CHAR:
    case TDW_SQL_VARCHAR:
    case TDW_SQL_LONGVARCHAR:
    case TDW_SQL_WCHAR:
    case TDW_SQL_WVARCHAR:
    case TDW_SQL_WLONGVARCHAR:
    case TDW_SQL_BINARY:
    case TDW_SQL_VARBINARY:
    case TDW_SQL_LONGVARBINARY:
    case TDW_SQL_NUMERIC:
    case TDW_SQL_DECIMAL:
    case TDW_SQL_SSMALLINT:
    case TDW_SQL_USMALLINT:
    case TDW_SQL_SINTEGER:
    case TDW_SQL_UINTEGER:
    case TDW_SQL_SBIGINT:
    case TDW_SQL_UBIGINT:
    case TDW_SQL_REAL:
    case TDW_SQL_FLOAT:
    case TDW_SQL_DOUBLE:
    case TDW_SQL_TYPE_TIME:
    case TDW_SQL_GUID:
        // Tested for every type in this group but not for TDW_SQL_BIT: a column of source type 16
        // delivered as bit gets one byte per row below instead of text.
        if (VUD_BOOL_AS_CHAR_SOURCE_TYPE == in_dataSourceType)
            return new StringColumnSegmentBuilder<IteratorT, BoolAsCharCellBuilder>(in_iterator);
        return new StringColumnSegmentBuilder<IteratorT, CellBuilder>(in_iterator);
    case TDW_SQL_BIT:
        return new BitColumnSegmentBuilder<IteratorT>(in_iterator);
    case TDW_SQL_TYPE_DATE:
        return new StringColumnSegmentBuilder<IteratorT, DateTimeCellBuilder<false>>(in_iterator);
    case TDW_SQL_TYPE_TIMESTAMP:
        return new StringColumnSegmentBuilder<IteratorT, DateTimeCellBuilder<true>>(in_iterator);
    default:
        return nullptr;
    }
}
} // namespace

ColumnSegmentBuilder* BuildColumnSegment(const VUDRowSource& in_rows, Support::TDWType in_type,
                                         std::int16_t in_dataSourceType, std::uint16_t in_column)
{
    // Copied rows win even when a protocol result is set too.
    if (nullptr != in_rows.copied)
        return MakeBuilder(StringVectorColumnarIterator(in_rows.copied, in_column), in_type, in_dataSourceType);
    return MakeBuilder(TupleColumnarIterator(in_rows.result, in_column), in_type, in_dataSourceType);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
