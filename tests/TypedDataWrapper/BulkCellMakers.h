// The bulk converters of the cells of the character, BIT and binary rows (SQL types 39 to 48), made as every bulk table
// makes them, for the conversion tests to run each case in bulk too. Three sources instantiate the rows apart.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/TDWType.h"

#include <array>

namespace Ovrin
{
namespace Support
{
class IConversionFlagsSource;
class ISqlToCBulkConverter;
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support
} // namespace Ovrin

namespace OvrinTest
{
typedef Ovrin::Support::AutoPtr<Ovrin::Support::ISqlToCBulkConverter> (*BulkCellMakeFunc)(
    const Ovrin::Support::SqlTypeMetadata& in_source, const Ovrin::Support::SqlCTypeMetadata& in_target,
    Ovrin::Support::IConversionFlagsSource* in_flags);

/// The first and last SQL types of the rows.
constexpr Ovrin::Support::TDWType FIRST_BULK_CELL_ROW = Ovrin::Support::TDW_SQL_CHAR;
constexpr Ovrin::Support::TDWType LAST_BULK_CELL_ROW = Ovrin::Support::TDW_SQL_LONGVARBINARY;

/// Whether the bulk tables have the cell: the SQL-to-C table's cells of the rows, without C LONG from SQL CHAR.
bool HasCharacterBitBinaryBulkCell(Ovrin::Support::TDWType in_sqlType, Ovrin::Support::TDWType in_cType);

/// The maker of the cell (in_sqlType, in_cType): C CHAR and C WCHAR of the character rows by the
/// character-to-character choice, every other cell as the loop over MakeSqlToCFunctor of SqlToCFunctor<S, C> with the
/// flags source as the connection's options. Null for a pair without a cell and outside rows 39 to 48.
BulkCellMakeFunc CharacterBitBinaryBulkCell(Ovrin::Support::TDWType in_sqlType, Ovrin::Support::TDWType in_cType);

namespace Impl
{
/// One SQL type's makers by C type.
typedef std::array<BulkCellMakeFunc, Ovrin::Support::TDW_LAST_C_TYPE + 1> BulkCellRow;

/// The rows of each source file, from its first SQL type on.
extern const std::array<BulkCellRow, 3> NARROW_CHARACTER_BULK_CELLS;
extern const std::array<BulkCellRow, 3> WIDE_CHARACTER_BULK_CELLS;
extern const std::array<BulkCellRow, 4> BIT_BINARY_BULK_CELLS;
} // namespace Impl
} // namespace OvrinTest
