// VUDBulkFetcher: a result's bulk fetch of bound columns: the columns' segment builders and the worker pool that
// builds and converts the columns of one block in parallel.
#pragma once

#include "PostgreSQLODBC/DataEngine/Bulk/BulkConversionTask.h"
#include "PostgreSQLODBC/DataEngine/Bulk/ColumnSegmentBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IBulkProcessor;
}
namespace DriverSupport
{
template <typename T> class SizeBoundedThreadPool;
}

namespace PostgreSQLODBC
{
/// Used on the statement's thread only; the rows the builders read must not change while a block runs.
class VUDBulkFetcher
{
public:
    /// A new builder (owned by the caller) for the 0-based column, or null when the column has none.
    using BuilderFactory = std::function<ColumnSegmentBuilder*(std::uint16_t)>;

    VUDBulkFetcher();

    /// Destroys the pool (joining its workers) before the builders.
    ~VUDBulkFetcher();

    VUDBulkFetcher(const VUDBulkFetcher&) = delete;
    VUDBulkFetcher& operator=(const VUDBulkFetcher&) = delete;

    /// Rows x columns up to which a result's blocks are built and converted on the fetching thread, without a pool:
    /// starting and joining the workers would cost more than the whole work.
    static constexpr std::uint64_t INLINE_CELL_LIMIT = 4096;

    /// Refuses (false, nothing kept) an empty set, a result with a binary column (bound or not) and a set with a
    /// column the factory has no builder for. Otherwise replaces the builders and the pool: one builder per column
    /// at its number, min(columns, processors of the process) workers; no pool when in_rowsLeft (the rows that
    /// blocks may still deliver) times the columns is at most INLINE_CELL_LIMIT. A failure to make the factory's
    /// builders or the first worker propagates and leaves nothing.
    bool Accept(const std::set<unsigned int>& in_columns, bool in_hasBinaryColumn, const BuilderFactory& in_factory,
                std::uint64_t in_rowsLeft = UINT64_MAX);

    /// Rows to ask for in a block: in_rowCount, cut to what the limit leaves from in_position (0: no limit).
    static std::uint64_t BlockRowCount(std::uint64_t in_rowCount, std::uint64_t in_position, std::uint64_t in_maxRows);

    /// Builds and converts up to in_rowCount rows from in_startRow, one task per processor (each for an accepted
    /// column), and returns the rows delivered; 0 rows asked queue nothing. After every task has ended, the first
    /// failure of a builder or a processor is rethrown here as it was thrown; the workers and builders stay usable.
    std::uint64_t Fetch(std::uint64_t in_rowCount, std::uint64_t in_startRow,
                        const std::vector<DSI::IBulkProcessor*>& in_processors);

    /// The builder vector's size (largest accepted column + 1), its builder for a column (null if none).
    std::size_t GetBuilderSlots() const { return m_builders.size(); }
    ColumnSegmentBuilder* GetBuilder(std::uint16_t in_column) const;

    std::uint32_t GetBulkColumnCount() const { return m_bulkColumnCount; }

    /// Workers of the current pool, 0 without one.
    std::size_t GetWorkerCount() const;

    /// The accepted set's blocks run on the fetching thread.
    bool IsInline() const { return m_inline; }

    /// Destroys the pool, then the builders.
    void Reset();

private:
    /// Runs the block's tasks on this thread, deleting each.
    static void RunInline(std::vector<BulkConversionTask*>& io_tasks);

    std::vector<std::unique_ptr<ColumnSegmentBuilder>> m_builders;
    std::unique_ptr<DriverSupport::SizeBoundedThreadPool<BulkConversionTask>> m_pool;
    std::uint32_t m_bulkColumnCount = 0;
    bool m_inline = false;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
