// The driver's bulk converter table over the family rows.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"

#include "DSI/SqlToCBulkBuilders.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using DSI::SqlToCBulkFamily;

// Pairs each SQL type family with the address of its first row, so one lookup table spans the
// shared DSI rows and the driver's own. Only addresses are taken: the driver's arrays are merely
// declared here, and their contents cannot be read in a constant expression. data() drops an
// array's length, so its rows must keep the count and type order the header gives, such as eight
// for 51 to 58. The header's extern declaration gives this constexpr table external linkage.
constexpr DSI::DSISqlToCBulkConverterFactory::BuilderTable VUD_SQL_TO_C_BULK_BUILDERS =
    DSI::MakeSqlToCBulkBuilderTable<Support::TDW_FIRST_SQL_TYPE, Support::TDW_LAST_SQL_TYPE>({
        {SqlToCBulkFamily::CHARACTER, VUD_BULK_CHARACTER_ROWS.data()},
        {SqlToCBulkFamily::BIT, DSI::DSI_BULK_BIT_ROWS.data()},
        {SqlToCBulkFamily::BINARY, DSI::DSI_BULK_BINARY_ROWS.data()},
        {SqlToCBulkFamily::EXACT_NUMERIC, VUD_BULK_EXACT_NUMERIC_ROWS.data()},
        {SqlToCBulkFamily::INTEGER, VUD_BULK_INTEGER_ROWS.data()},
        {SqlToCBulkFamily::APPROXIMATE, VUD_BULK_APPROXIMATE_ROWS.data()},
        {SqlToCBulkFamily::DATE_TIME, VUD_BULK_DATE_TIME_ROWS.data()},
        {SqlToCBulkFamily::INTERVAL, DSI::DSI_BULK_INTERVAL_ROWS.data()},
        {SqlToCBulkFamily::GUID, VUD_BULK_GUID_ROWS.data()},
    });
} // namespace PostgreSQLODBC
} // namespace Ovrin
