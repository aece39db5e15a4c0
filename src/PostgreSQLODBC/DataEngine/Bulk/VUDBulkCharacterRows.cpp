// The driver's character rows of the bulk table: every cell the default one, but an interval column's text into a C
// interval type, which reads the service's interval texts as the single-value converter does.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"

#include "DSI/SqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerInterval.h"
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
using Support::TDWType;

/// The cell (S, C): the interval reader for an interval column and a C interval type, else the default row's cell.
template <TDWType S, TDWType C>
Support::AutoPtr<Support::ISqlToCBulkConverter> BuildCharacterCell(DSI::IConnection& in_connection,
                                                                   const Support::SqlTypeMetadata& in_source,
                                                                   const Support::SqlCTypeMetadata& in_target)
{
    if constexpr (C >= Support::TDW_C_INTERVAL_DAY && C <= Support::TDW_C_INTERVAL_YEAR_TO_MONTH)
    {
        if (VUDColumnTypes::IsIntervalColumn(in_source))
            return BuildServerIntervalBulkConverter(in_connection, in_source, in_target);
    }
    return DSI::DSI_BULK_CHARACTER_ROWS[S - Support::TDW_SQL_CHAR][C](in_connection, in_source, in_target);
}

struct CharacterCells
{
    template <TDWType S, TDWType C> static constexpr DSI::DSISqlToCBulkBuilderFunc Builder()
    {
        return &BuildCharacterCell<S, C>;
    }
};
} // namespace

constexpr std::array<DSI::DSISqlToCBulkBuilderRow, 6> VUD_BULK_CHARACTER_ROWS =
    DSI::MakeSqlToCBulkBuilderRows<CharacterCells, Support::TDW_SQL_CHAR, Support::TDW_SQL_VARCHAR,
                                   Support::TDW_SQL_LONGVARCHAR, Support::TDW_SQL_WCHAR, Support::TDW_SQL_WVARCHAR,
                                   Support::TDW_SQL_WLONGVARCHAR>();
} // namespace PostgreSQLODBC
} // namespace Ovrin
