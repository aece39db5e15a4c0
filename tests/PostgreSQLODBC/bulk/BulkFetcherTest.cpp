// VUDBulkFetcher over copied rows and protocol results with recording processors: which sets are accepted, the
// worker count, blocks and limits, failures of builders and processors, and the pool's threads.
#include "DriverSupport/DSPlatformUtils.h"
#include "PostgreSQLODBC/DataEngine/Bulk/BuildColumnSegment.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDBulkFetcher.h"
#include "PostgreSQLODBC/bulk/BulkTestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ovrin::PostgreSQLODBC;
using Ovrin::DSI::IBulkProcessor;

namespace bulk_fetcher_test
{
// The factory and the builders it makes hold in_rows by reference or address, not as a copy, so
// the rows must outlive each fetcher that accepted them. The tests declare the rows before the
// fetcher for that reason.
VUDBulkFetcher::BuilderFactory CopiedFactory(const VUDCopiedRows& in_rows)
{
    return [&in_rows](std::uint16_t in_column)
    {
        VUDRowSource source;
        source.copied = &in_rows;
        // A new builder for each call. The tests never delete the raw pointer, so it is handed
        // over to whoever calls the factory.
        return BuildColumnSegment(source, Ovrin::Support::TDW_SQL_VARCHAR, 12, in_column);
    };
}

/// Fails when populating the block numbered in_throwAt (from 1).
class ThrowingBuilder : public ColumnSegmentBuilder
{
public:
    ThrowingBuilder(const VUDCopiedRows& in_rows, std::uint16_t in_column, int in_throwAt)
        : m_inner(StringVectorColumnarIterator(&in_rows, in_column)), m_throwAt(in_throwAt)
    {
    }
    // The segment lives in the inner builder, since this class only decides whether a call gets
    // that far.
    const Ovrin::Support::AbstractColumnSegment& GetPopulatedColumnSegment() const override
    {
        return m_inner.GetPopulatedColumnSegment();
    }
    void PopulateColumnSegment() override
    {
        // The count goes up before the comparison, so the failing call is counted too and the
        // failure happens once: with in_throwAt 2, call 1 fills, call 2 throws, call 3 fills
        // again. It throws before m_inner is touched, which still holds the previous block.
        if (++m_calls == m_throwAt)
            throw std::runtime_error("builder of a test failed");
        // The block's size and start row are set on this object, not on the inner builder. Without
        // passing them on, m_inner would not fill the block that was asked for.
        m_inner.SetRequestedRowCount(m_requestedRowCount);
        m_inner.SetStartRow(m_startRow);
        m_inner.PopulateColumnSegment();
        // Copied back because the row count is read from this object, not from m_inner.
        m_populatedRowCount = m_inner.GetPopulatedRowCount();
    }

private:
    StringColumnSegmentBuilder<StringVectorColumnarIterator, CellBuilder> m_inner;
    // Counted from 1; 0 would match no call, as m_calls is already 1 at the first comparison.
    int m_throwAt;
    int m_calls = 0;
};

// Gives the plain pointers that Fetch takes, in the same order. Ownership stays with
// in_processors, which must live until the fetch has returned.
std::vector<IBulkProcessor*> Pointers(std::vector<std::unique_ptr<bulk_test::RecordingProcessor>>& in_processors)
{
    std::vector<IBulkProcessor*> result;
    for (auto& p : in_processors)
        result.push_back(p.get());
    return result;
}

TEST(VUDBulkFetcher, WhichSetsAreAccepted)
{
    const VUDCopiedRows rows = bulk_test::MakeCopiedRows(3, 6);
    VUDBulkFetcher fetcher;
    EXPECT_FALSE(fetcher.Accept({}, false, CopiedFactory(rows)));    // nothing bound
    EXPECT_FALSE(fetcher.Accept({0, 1}, true, CopiedFactory(rows))); // a binary column in the result
    EXPECT_EQ(0u, fetcher.GetWorkerCount());
    // A column without builder refuses the whole set.
    EXPECT_FALSE(fetcher.Accept({0, 1}, false,
                                [&rows](std::uint16_t c) -> ColumnSegmentBuilder*
                                { return 1 == c ? nullptr : CopiedFactory(rows)(c); }));
    // Column 0 could be built, yet no slot may remain of a set that was refused because of column
    // 1.
    EXPECT_EQ(0u, fetcher.GetBuilderSlots());

    // The bound columns {2, 5}: six slots, builders only at 2 and 5.
    ASSERT_TRUE(fetcher.Accept({2, 5}, false, CopiedFactory(rows)));
    // Slots are indexed by column number, so their count is the highest bound column plus one, 5 +
    // 1 = 6, while the bulk column count below is the number of bound columns.
    EXPECT_EQ(6u, fetcher.GetBuilderSlots());
    EXPECT_EQ(2u, fetcher.GetBulkColumnCount());
    for (std::uint16_t c = 0; c < 6; ++c)
        EXPECT_EQ(2 == c || 5 == c, nullptr != fetcher.GetBuilder(c)) << c;
    // A refused set after an accepted one leaves nothing behind.
    EXPECT_FALSE(fetcher.Accept({}, false, CopiedFactory(rows)));
    EXPECT_EQ(0u, fetcher.GetBuilderSlots());
    EXPECT_EQ(0u, fetcher.GetWorkerCount());
}

// Workers: the smaller of the bound columns and the processors this process may run on.
TEST(VUDBulkFetcher, WorkersFollowTheBoundColumnsAndTheProcessors)
{
    // One row is enough because nothing is fetched here; the 40 columns cover the largest set
    // tried below.
    const VUDCopiedRows rows = bulk_test::MakeCopiedRows(1, 40);
    const std::size_t cores = static_cast<std::size_t>(Ovrin::DriverSupport::DSPlatformUtils::GetNumberOfCores());
    VUDBulkFetcher fetcher;
    // With 4 processors, for example, the expected workers are 1, 2, 3, 4 and 4. The one fetcher
    // takes the sets in turn, so each Accept has to size its pool anew.
    for (std::size_t columns : {1, 2, 3, 20, 40})
    {
        std::set<unsigned int> set;
        for (unsigned int c = 0; c < columns; ++c)
            set.insert(c);
        ASSERT_TRUE(fetcher.Accept(set, false, CopiedFactory(rows)));
        EXPECT_EQ(std::min(columns, cores), fetcher.GetWorkerCount()) << columns << " columns, " << cores << " cores";
    }

    // Restricted to one processor, three columns get one worker.
    cpu_set_t saved;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(saved), &saved));
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first processor of the saved mask rather than number 0, because the process may
    // not be allowed to run on 0 and setting the mask would then fail.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &saved))
        {
            CPU_SET(cpu, &one);
            break;
        }
    }
    // Process id 0 means the calling thread, which is the one that calls Accept. The processors
    // must be counted again in that call, as this fetcher has already seen the full mask.
    ASSERT_EQ(0, sched_setaffinity(0, sizeof(one), &one));
    // Both results are kept in locals and checked after the mask is restored. A failing ASSERT
    // returns from the test at once and would leave later tests running on one processor.
    const bool accepted = fetcher.Accept({0, 1, 2}, false, CopiedFactory(rows));
    const std::size_t workers = fetcher.GetWorkerCount();
    ASSERT_EQ(0, sched_setaffinity(0, sizeof(saved), &saved));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(1u, workers);
}

// 250 rows in blocks of 100: 100, 100, 50, then 0; every column's rows arrive in order, none lost or repeated.
// With a limit of 120: 100, then 20, then nothing is asked.
TEST(VUDBulkFetcher, BlocksAndLimits)
{
    const VUDCopiedRows rows = bulk_test::MakeCopiedRows(250, 4, 3);
    struct Case
    {
        // 0 means no limit.
        std::uint64_t maxRows;
        // The rows expected from each fetch; the length of the list also sets how many fetches are
        // made.
        std::vector<std::uint64_t> delivered;
    };
    // A limit of 250 equals the number of rows and changes nothing. With 300 the rows run out
    // before the limit does, so the third block still gives 50 and the fourth 0.
    const Case cases[] = {
        {0, {100, 100, 50, 0}},
        {120, {100, 20, 0}},
        {250, {100, 100, 50, 0}},
        {300, {100, 100, 50, 0}},
    };
    for (const Case& c : cases)
    {
        VUDBulkFetcher fetcher;
        // Column 2 is left unbound, so the slots have a gap. The processors below come in the
        // order 3, 0, 1, which passes only if they are matched by column index and not by
        // position.
        ASSERT_TRUE(fetcher.Accept({0, 1, 3}, false, CopiedFactory(rows)));
        std::vector<std::unique_ptr<bulk_test::RecordingProcessor>> processors;
        for (std::uint16_t column : {3, 0, 1})
            processors.push_back(std::make_unique<bulk_test::RecordingProcessor>(column));
        std::uint64_t consumed = 0;
        std::vector<std::uint64_t> delivered;
        for (std::size_t block = 0; block < c.delivered.size(); ++block)
        {
            // The limit covers the whole result, not one block, so the rows already consumed go
            // into the calculation.
            const std::uint64_t n = VUDBulkFetcher::BlockRowCount(100, consumed, c.maxRows);
            const std::uint64_t got = fetcher.Fetch(n, consumed, Pointers(processors));
            delivered.push_back(got);
            consumed += got;
        }
        EXPECT_EQ(c.delivered, delivered) << "limit " << c.maxRows;
        for (const auto& processor : processors)
        {
            // An ASSERT, because the loop below indexes rows up to consumed and must not run past
            // the end.
            ASSERT_EQ(consumed, processor->rows.size());
            for (std::uint64_t r = 0; r < consumed; ++r)
            {
                // Column 3 is NULL in odd rows: row 7 gives "<NULL>" there and "7:1" in column 1,
                // while row 8 gives "8:3".
                const std::string expected =
                    3 == processor->GetColumnIndex() && 1 == r % 2
                        ? "<NULL>"
                        : std::to_string(r) + ":" + std::to_string(processor->GetColumnIndex());
                ASSERT_EQ(expected, processor->rows[r]) << "row " << r << " limit " << c.maxRows;
            }
        }
    }
}

// The same rows through a protocol result and through copied rows, in blocks of 7, give the same texts.
TEST(VUDBulkFetcher, ProtocolResultAndCopiedRowsAgree)
{
    const VUDCopiedRows rows = bulk_test::MakeCopiedRows(30, 2, 1);
    std::vector<std::vector<std::optional<std::string>>> cells;
    for (const auto& row : rows)
    {
        cells.emplace_back();
        // The second member of a copied cell tells whether it has a value; a cell without one
        // becomes nullopt, so both sources hold the same NULLs.
        for (const auto& cell : row)
            cells.back().push_back(cell.second ? std::optional<std::string>(cell.first) : std::nullopt);
    }
    pg_result* result = bulk_test::MakeBulkResult(2, cells);
    std::vector<std::vector<std::string>> seen;
    for (const bool copied : {false, true})
    {
        VUDRowSource source;
        if (copied)
            source.copied = &rows;
        else
            source.result = result;
        VUDBulkFetcher fetcher;
        // The lambda refers to source, which is declared before the fetcher and so is still there
        // when the fetcher is destroyed.
        ASSERT_TRUE(fetcher.Accept({0, 1}, false,
                                   [&source](std::uint16_t c)
                                   { return BuildColumnSegment(source, Ovrin::Support::TDW_SQL_VARCHAR, 12, c); }));
        std::vector<std::unique_ptr<bulk_test::RecordingProcessor>> processors;
        processors.push_back(std::make_unique<bulk_test::RecordingProcessor>(0));
        processors.push_back(std::make_unique<bulk_test::RecordingProcessor>(1));
        std::uint64_t consumed = 0;
        // Blocks of 7, 7, 7, 7 and 2 make the 30 rows; the next fetch returns 0 and ends the loop.
        while (const std::uint64_t got = fetcher.Fetch(7, consumed, Pointers(processors)))
            consumed += got;
        EXPECT_EQ(30u, consumed);
        seen.push_back(processors[0]->rows);
        seen.push_back(processors[1]->rows);
    }
    // The protocol pass filled entries 0 and 1, the copied pass 2 and 3, so equal columns lie two
    // apart.
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[3]);
    // Cleared after the loop, when the fetcher whose builders read from the result is gone.
    PQclear(result);
}

// A processor or builder that throws in a block: the fetch ends with that failure (the processor's own SQLSTATE
// and text), every other task of the block has run, the workers stay, and fetching the block again delivers its
// rows in place: none lost or shifted.
TEST(VUDBulkFetcher, AFailingTaskReachesTheFetchingThread)
{
    const VUDCopiedRows rows = bulk_test::MakeCopiedRows(20, 3);
    const int before = bulk_test::CountThreads();
    for (const bool builderFails : {false, true})
    {
        VUDBulkFetcher fetcher;
        ASSERT_TRUE(fetcher.Accept({0, 1, 2}, false,
                                   [&rows, builderFails](std::uint16_t c) -> ColumnSegmentBuilder*
                                   {
                                       // One source of failure per pass: either this builder
                                       // throws at its second block or the processor of column 1
                                       // does, whose argument is 0 in the builder's pass.
                                       if (builderFails && 1 == c)
                                           return new ThrowingBuilder(rows, c, 2);
                                       return CopiedFactory(rows)(c);
                                   }));
        const std::size_t workers = fetcher.GetWorkerCount();
        std::vector<std::unique_ptr<bulk_test::RecordingProcessor>> processors;
        processors.push_back(std::make_unique<bulk_test::RecordingProcessor>(0));
        processors.push_back(std::make_unique<bulk_test::RecordingProcessor>(1, builderFails ? 0 : 2));
        processors.push_back(std::make_unique<bulk_test::RecordingProcessor>(2));

        EXPECT_EQ(8u, fetcher.Fetch(8, 0, Pointers(processors)));
        try
        {
            fetcher.Fetch(8, 8, Pointers(processors));
            ADD_FAILURE() << "the failure of the block was not raised";
        }
        catch (const Ovrin::Support::ErrorException& e)
        {
            // The type of the exception must survive the change of thread, so each handler also
            // checks that it was reached in the right pass.
            EXPECT_FALSE(builderFails);
            EXPECT_STREQ("22018", e.GetCustomState().c_str());
            EXPECT_STREQ("processor of a test failed", e.what());
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_TRUE(builderFails);
            EXPECT_STREQ("builder of a test failed", e.what());
        }
        // 8 rows of the first block and 8 of the failed one.
        EXPECT_EQ(16u, processors[0]->rows.size()) << "the other columns of the block were converted";
        EXPECT_EQ(before + static_cast<int>(workers),
                  bulk_test::CountThreadsSettledAt(before + static_cast<int>(workers)))
            << "a worker ended";

        // The block again, and the rest.
        for (auto& processor : processors)
            processor->rows.resize(8);
        // Cutting the texts back to 8 rows dropped what the other columns took in the failed
        // block; otherwise they would hold rows 8 to 15 twice. The caller repeats start row 8
        // itself.
        EXPECT_EQ(8u, fetcher.Fetch(8, 8, Pointers(processors)));
        // Rows 16 to 19 are left, so 4 come back although 8 were asked for.
        EXPECT_EQ(4u, fetcher.Fetch(8, 16, Pointers(processors)));
        for (const auto& processor : processors)
        {
            ASSERT_EQ(20u, processor->rows.size());
            for (std::uint64_t r = 0; r < 20; ++r)
                EXPECT_EQ(std::to_string(r) + ":" + std::to_string(processor->GetColumnIndex()), processor->rows[r]);
        }
    }
    EXPECT_EQ(before, bulk_test::CountThreadsSettledAt(before));
}

// No thread of a pool outlives it: replaced by a new set, reset, or destroyed with the fetcher.
TEST(VUDBulkFetcher, NoPoolThreadOutlivesThePool)
{
    const VUDCopiedRows rows = bulk_test::MakeCopiedRows(5, 3);
    const int before = bulk_test::CountThreads();
    {
        VUDBulkFetcher fetcher;
        ASSERT_TRUE(fetcher.Accept({0, 1, 2}, false, CopiedFactory(rows)));
        // Read from the fetcher instead of assumed to be 3, since a machine with fewer processors
        // gets fewer workers.
        const int first = static_cast<int>(fetcher.GetWorkerCount());
        EXPECT_EQ(before + first, bulk_test::CountThreadsSettledAt(before + first));
        ASSERT_TRUE(fetcher.Accept({0}, false, CopiedFactory(rows)));
        // One column gives one worker on any machine, so a higher count would mean that threads of
        // the replaced pool are still running.
        EXPECT_EQ(before + 1, bulk_test::CountThreadsSettledAt(before + 1));
        fetcher.Reset();
        EXPECT_EQ(before, bulk_test::CountThreadsSettledAt(before));
        // The pool made here is left to the destructor at the end of the block, after which the
        // thread count must be back at its start.
        ASSERT_TRUE(fetcher.Accept({1, 2}, false, CopiedFactory(rows)));
    }
    EXPECT_EQ(before, bulk_test::CountThreadsSettledAt(before));
}

// A processor for a column that was not accepted, or two for one column, is refused before any task runs.
TEST(VUDBulkFetcher, ProcessorsMustMatchTheAcceptedColumns)
{
    const VUDCopiedRows rows = bulk_test::MakeCopiedRows(5, 3);
    VUDBulkFetcher fetcher;
    ASSERT_TRUE(fetcher.Accept({0, 2}, false, CopiedFactory(rows)));
    bulk_test::RecordingProcessor zero(0);
    bulk_test::RecordingProcessor one(1);
    bulk_test::RecordingProcessor again(0);
    EXPECT_THROW(fetcher.Fetch(5, 0, {&zero, &one}), std::runtime_error);
    EXPECT_THROW(fetcher.Fetch(5, 0, {&zero, &again}), std::runtime_error);
    // The processor for column 0 was valid and came first in both lists, yet it received nothing,
    // so the whole list is checked before work is given out.
    EXPECT_TRUE(zero.rows.empty());
    EXPECT_EQ(0u, fetcher.Fetch(0, 0, {&zero}));
    // The refused calls leave the fetcher usable, and column 2 may go without a processor although
    // it was accepted.
    EXPECT_EQ(5u, fetcher.Fetch(5, 0, {&zero}));
}
} // namespace bulk_fetcher_test
