// BulkConversionTask: one bound column's work in one block: build its segment, hand it to its processor.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IBulkProcessor;
}

namespace PostgreSQLODBC
{
class ColumnSegmentBuilder;

struct BulkConversionTask
{
    ColumnSegmentBuilder* builder;  // the column's builder, owned by the result
    DSI::IBulkProcessor* processor; // the column's processor, owned by the caller of the fetch
    std::uint64_t rowCount;         // rows asked for in this block
    std::uint64_t startRow;         // the block's first row in the result's rows

    /// Populates the builder's segment for the block and has the processor convert it; exceptions of either pass.
    void Run();
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
