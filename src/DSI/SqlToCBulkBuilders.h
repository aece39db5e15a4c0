// The cell builders of the bulk tables: a cell's converter over its single-value functor, the C CHAR and C WCHAR
// cells of the character rows, the rows of the character, BIT, binary and interval sources that every table
// shares, and the default tables' rows of native values.
#pragma once

#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"
#include "DSI/IConnection.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"

#include <array>

namespace Ovrin
{
namespace DSI
{
/// The converter over the functor F, which copies what it needs of the descriptions and of the connection's
/// conversion options (as the single-value converter of the same cell does).
template <typename F>
Support::AutoPtr<Support::ISqlToCBulkConverter> BuildSqlToCBulkConverter(IConnection& in_connection,
                                                                         const Support::SqlTypeMetadata& in_source,
                                                                         const Support::SqlCTypeMetadata& in_target)
{
    return Support::AutoPtr<Support::ISqlToCBulkConverter>(new Support::SqlToCBulkConverter<F>(
        Support::MakeSqlToCFunctor<F>(Support::SqlToCBuildContext(in_source, in_target, &in_connection))));
}

/// The C CHAR and C WCHAR cells of the character rows: identity copy, optimised pair or general converter, chosen
/// from the two encodings (the connection is not used).
Support::AutoPtr<Support::ISqlToCBulkConverter>
BuildCharacterToCharacterBulkConverter(IConnection& in_connection, const Support::SqlTypeMetadata& in_source,
                                       const Support::SqlCTypeMetadata& in_target);

/// The cells whose converter is the loop over the cell's single-value functor SqlToCFunctor<S, C> (instantiated only
/// where the rows are made, which includes the functors' headers).
struct SqlToCBulkFunctorCells
{
    template <Support::TDWType S, Support::TDWType C> static constexpr DSISqlToCBulkBuilderFunc Builder()
    {
        return &BuildSqlToCBulkConverter<Support::SqlToCFunctor<S, C>>;
    }
};

/// Rows 39 to 44 (CHARACTER): C CHAR and C WCHAR by the character-to-character choice, every other C type by its
/// functor; shared by the driver's table and the default tables.
extern const std::array<DSISqlToCBulkBuilderRow, 6> DSI_BULK_CHARACTER_ROWS;

/// Row 45 (BIT), shared by every table.
extern const std::array<DSISqlToCBulkBuilderRow, 1> DSI_BULK_BIT_ROWS;

/// Rows 46 to 48 (BINARY, VARBINARY, LONGVARBINARY), shared by every table.
extern const std::array<DSISqlToCBulkBuilderRow, 3> DSI_BULK_BINARY_ROWS;

/// Rows 65 to 77 (INTERVAL_DAY to INTERVAL_YEAR_TO_MONTH), shared by every table: each cell the loop over its
/// functor, the segment holding the native interval values.
extern const std::array<DSISqlToCBulkBuilderRow, 13> DSI_BULK_INTERVAL_ROWS;

/// Rows 49 and 50 (NUMERIC, DECIMAL) of the default tables: native exact values.
extern const std::array<DSISqlToCBulkBuilderRow, 2> DSI_BULK_EXACT_NUMERIC_ROWS;

/// Rows 51 to 58 (STINYINT to UBIGINT) of the default tables: native integers.
extern const std::array<DSISqlToCBulkBuilderRow, 8> DSI_BULK_INTEGER_ROWS;

/// Rows 59 to 61 (REAL, FLOAT, DOUBLE) of the default tables: native floats and doubles.
extern const std::array<DSISqlToCBulkBuilderRow, 3> DSI_BULK_APPROXIMATE_ROWS;

/// Rows 62 to 64 (TYPE_DATE, TYPE_TIME, TYPE_TIMESTAMP) of the default tables: native dates, times and timestamps.
extern const std::array<DSISqlToCBulkBuilderRow, 3> DSI_BULK_DATE_TIME_ROWS;

/// Row 78 (GUID) of the default tables: native GUIDs.
extern const std::array<DSISqlToCBulkBuilderRow, 1> DSI_BULK_GUID_ROWS;
} // namespace DSI
} // namespace Ovrin
