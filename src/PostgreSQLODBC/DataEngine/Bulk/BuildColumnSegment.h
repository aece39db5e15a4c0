// BuildColumnSegment: the segment builder for one result column, chosen by its type, over the result's rows.
#pragma once

#include "PostgreSQLODBC/DataEngine/Bulk/VUDColumnarIterators.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class ColumnSegmentBuilder;

/// Where a result's rows are: the copied rows when set, else the protocol result.
struct VUDRowSource
{
    const pg_result* result = nullptr;     // whole protocol result in memory
    const VUDCopiedRows* copied = nullptr; // rows copied out of the protocol results
};

/// The data-source type of a bool column shown as character data.
constexpr std::int16_t VUD_BOOL_AS_CHAR_SOURCE_TYPE = 16;

/// A new builder (owned by the caller) for the column, or null for a type without builder (tiny integers,
/// intervals, codes outside the SQL types).
ColumnSegmentBuilder* BuildColumnSegment(const VUDRowSource& in_rows, Support::TDWType in_type,
                                         std::int16_t in_dataSourceType, std::uint16_t in_column);
} // namespace PostgreSQLODBC
} // namespace Ovrin
