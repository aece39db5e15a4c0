// The cell builders of the bulk tables: a cell's converter over its single-value functor, the C CHAR and C WCHAR
// cells of the character rows, and the rows of the character, BIT, binary and interval sources that every table
// shares.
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
} // namespace DSI
} // namespace Ovrin
