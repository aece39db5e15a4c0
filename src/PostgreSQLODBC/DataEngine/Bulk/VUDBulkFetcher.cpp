// VUDBulkFetcher: accepting a set of bound columns and delivering blocks through the worker pool.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDBulkFetcher.h"

#include "DSI/Client/IBulkProcessor.h"
#include "DriverSupport/DSPlatformUtils.h"
#include "DriverSupport/SizeBoundedThreadPool.h"
#include "Support/Assertions.h"

#include <algorithm>
#include <exception>

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Delivers blocks of rows by building and converting each bound column as a separate task, on a
// worker pool or on the calling thread. Accept must succeed first: it makes one builder per column
// and decides between pool and inline for all later blocks. Each Fetch then points those same
// builders at a new row range, so their storage is reused from block to block. Reset returns to
// the empty state.
VUDBulkFetcher::VUDBulkFetcher() = default;

VUDBulkFetcher::~VUDBulkFetcher()
{
    Reset();
}

void VUDBulkFetcher::Reset()
{
    // Tasks carry raw pointers to the builders, so the pool goes first.
    m_pool.reset();
    m_builders.clear();
    m_bulkColumnCount = 0;
    m_inline = false;
}

bool VUDBulkFetcher::Accept(const std::set<unsigned int>& in_columns, bool in_hasBinaryColumn,
                            const BuilderFactory& in_factory, std::uint64_t in_rowsLeft)
{
    // Any refusal or exception below therefore leaves no columns accepted.
    Reset();
    if (in_columns.empty() || in_hasBinaryColumn)
        return false;

    // The set is ordered, so its last element is the highest column: columns 0 and 3 give four
    // slots, with 1 and 2 left null.
    std::vector<std::unique_ptr<ColumnSegmentBuilder>> builders(*in_columns.rbegin() + 1);
    for (const unsigned int column : in_columns)
    {
        builders[column].reset(in_factory(static_cast<std::uint16_t>(column)));
        // A column without builder cannot be delivered in bulk: the cursor fetches cell by cell instead.
        if (!builders[column])
            return false;
    }
    const std::uint32_t columns = static_cast<std::uint32_t>(in_columns.size());
    // Dividing the limit avoids the overflow that multiplying rows by columns could cause; columns
    // is at least 1 here.
    const bool small = in_rowsLeft <= INLINE_CELL_LIMIT / columns;
    if (!small)
    {
        const std::uint32_t cores = static_cast<std::uint32_t>(DriverSupport::DSPlatformUtils::GetNumberOfCores());
        // A block has at most one task per column, so further workers would have nothing to do.
        m_pool = std::make_unique<DriverSupport::SizeBoundedThreadPool<BulkConversionTask>>(std::min(columns, cores));
    }
    m_builders.swap(builders);
    m_bulkColumnCount = columns;
    m_inline = small;
    return true;
}

std::uint64_t VUDBulkFetcher::BlockRowCount(std::uint64_t in_rowCount, std::uint64_t in_position,
                                            std::uint64_t in_maxRows)
{
    if (0 == in_maxRows)
        return in_rowCount;
    if (in_position >= in_maxRows)
        return 0;
    // With a maximum of 100 and position 90, a request for 25 rows gives 10. The check above keeps
    // this unsigned subtraction from wrapping.
    return std::min(in_rowCount, in_maxRows - in_position);
}

void VUDBulkFetcher::RunInline(std::vector<BulkConversionTask*>& io_tasks)
{
    // As the workers do: every task runs and is deleted, failed or not; the first failure is raised after the last.
    std::exception_ptr failure;
    for (BulkConversionTask*& task : io_tasks)
    {
        try
        {
            task->Run();
        }
        catch (...)
        {
            if (!failure)
                failure = std::current_exception();
        }
        delete task;
        task = nullptr;
    }
    io_tasks.clear();
    if (failure)
        std::rethrow_exception(failure);
}

ColumnSegmentBuilder* VUDBulkFetcher::GetBuilder(std::uint16_t in_column) const
{
    // Null for a column past the end and for a gap between accepted columns; Fetch's assertion
    // relies on both.
    return in_column < m_builders.size() ? m_builders[in_column].get() : nullptr;
}

std::size_t VUDBulkFetcher::GetWorkerCount() const
{
    return m_pool ? m_pool->GetWorkerCount() : 0;
}

std::uint64_t VUDBulkFetcher::Fetch(std::uint64_t in_rowCount, std::uint64_t in_startRow,
                                    const std::vector<DSI::IBulkProcessor*>& in_processors)
{
    if (0 == in_rowCount || in_processors.empty())
        return 0;
    OVRIN_ASSERT(m_pool || m_inline);
    // Every processor's column must have been accepted, and no two processors may share a builder.
    std::vector<bool> seen(m_builders.size(), false);
    for (const DSI::IBulkProcessor* processor : in_processors)
    {
        const std::uint16_t column = processor->GetColumnIndex();
        OVRIN_ASSERT(nullptr != GetBuilder(column) && !seen[column]);
        seen[column] = true;
    }

    std::vector<BulkConversionTask*> tasks;
    // With the space reserved, push_back cannot throw and leak the task just allocated.
    tasks.reserve(in_processors.size());
    try
    {
        for (DSI::IBulkProcessor* processor : in_processors)
        {
            tasks.push_back(new BulkConversionTask{m_builders[processor->GetColumnIndex()].get(), processor,
                                                   in_rowCount, in_startRow});
        }
    }
    catch (...)
    {
        for (BulkConversionTask* task : tasks)
            delete task;
        throw;
    }
    if (m_pool)
        m_pool->Run(std::move(tasks));
    else
        RunInline(tasks);
    // Every task had the same start row and row count, so the last column's count stands for the
    // block. It is valid only once the run has ended.
    return m_builders[in_processors.back()->GetColumnIndex()]->GetPopulatedRowCount();
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
