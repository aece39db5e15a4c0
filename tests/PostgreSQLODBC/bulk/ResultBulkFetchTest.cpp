// The result sets' bulk fetch over protocol results of a scripted backend: which results accept a set of bound
// columns, blocks with and without a row limit, moves mixed with blocks, the pool's workers and threads, and
// failures on a worker reaching the statement's thread.
#include "DSI/Client/DSIResults.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/bulk/BulkTestSupport.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "PostgreSQLODBC/support/ScriptedClientFixture.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "libpq/support/WireBuilder.h"

#include "TypedDataWrapper/BulkSegmentRunner.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <sched.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using bulk_test::CountSteadyThreads;
using bulk_test::CountThreads;
using bulk_test::CountThreadsSettledAt;
using bulk_test::RecordingProcessor;
using OvrinTest::FakeBackend;
using OvrinTest::FakeColumn;
using OvrinTest::FakeRows;

namespace result_bulk_test
{
/// Rows of text columns: row r (from 1), column c holds "r<r>c<c>".
std::string RowTexts(int in_rows, int in_columns)
{
    // The replies are built in three passes: the column list, then all texts, then rows of
    // pointers into those texts. A call with in_rows 0 still yields the columns, with an empty row
    // list, which the tests use for a result without rows.
    std::vector<FakeColumn> columns;
    for (int c = 0; c < in_columns; ++c)
        columns.push_back({"c" + std::to_string(c), 25});
    std::vector<std::string> texts;
    // The final size is in_rows * in_columns, so the vector never reallocates while it is being
    // filled.
    texts.reserve(static_cast<std::size_t>(in_rows * in_columns));
    std::vector<std::vector<const char*>> rows;
    for (int r = 1; r <= in_rows; ++r)
    {
        for (int c = 0; c < in_columns; ++c)
            texts.push_back("r" + std::to_string(r) + "c" + std::to_string(c));
    }
    // Pointers are taken only now that texts has stopped growing. A short string keeps its
    // characters inside the string object, so a reallocation after c_str() would leave the pointer
    // dangling.
    for (int r = 0; r < in_rows; ++r)
    {
        std::vector<const char*> row;
        // Here r counts from 0 while the texts count from 1: with two columns, r = 3 and c = 1
        // give index 7, which holds "r4c1".
        for (int c = 0; c < in_columns; ++c)
            row.push_back(texts[static_cast<std::size_t>(r * in_columns + c)].c_str());
        rows.push_back(std::move(row));
    }
    // The reply is returned as a string by value, so texts and the pointers into it are needed
    // only until this call returns.
    return FakeRows(columns, rows);
}

/// The texts of rows [in_first, in_last] (from 1) of a column of RowTexts.
std::vector<std::string> ExpectedTexts(int in_first, int in_last, int in_column)
{
    // A range whose last row is below its first gives an empty list. The tests rely on this when
    // nothing was delivered: ExpectedTexts(1, 0, 0) equals the rows of a processor that was never
    // given any.
    std::vector<std::string> texts;
    for (int r = in_first; r <= in_last; ++r)
        texts.push_back("r" + std::to_string(r) + "c" + std::to_string(in_column));
    return texts;
}

/// A bound column as the cursor converts it: the cell the driver's table gives for the column and C type, into a
/// scratch buffer of 8 bytes a row, on whichever thread the fetch runs it.
class CellProcessor : public DSI::IBulkProcessor
{
public:
    CellProcessor(std::uint16_t in_column, AutoPtr<ISqlToCBulkConverter> in_converter)
        : m_column(in_column), m_converter(std::move(in_converter))
    {
    }

    std::uint16_t GetColumnIndex() const override { return m_column; }

    std::uint64_t Process(const AbstractColumnSegment& in_segment) override
    {
        // Written on the thread that runs the conversion and read by the test after BulkFetch has
        // returned, so the field needs no lock as long as one processor is not run by two threads
        // at once.
        thread = std::this_thread::get_id();
        // Both buffers are local to the call, so processors running at the same time on different
        // workers share no output memory. They are sized by this segment, not by the whole block.
        std::vector<std::int64_t> values(in_segment.rowCount);
        std::vector<long> lengths(in_segment.rowCount);
        unsigned long row = 1;
        OvrinTest::RecordingBulkListener listener(row);
        // Both 8s match the size of one std::int64_t in values, and sizeof(long) matches one entry
        // of lengths. Changing an element type means changing these arguments too, or the
        // converter would write past its row's place.
        m_converter->Convert(in_segment, values.data(), 8, 8, lengths.data(), sizeof(long), listener);
        // Adds up over segments, so the total is right whether a block arrives as one segment or
        // as several.
        rows += in_segment.rowCount;
        // The whole segment is reported as processed, even if some cells in it were reported to
        // the listener as errors. A bad cell therefore does not shorten the block.
        return in_segment.rowCount;
    }

    std::uint64_t rows = 0;
    // Holds the default id, which stands for no thread, until the first segment arrives.
    std::thread::id thread; // of the last segment

private:
    std::uint16_t m_column;
    // Owned by the processor, which is why the constructor moves it in. It has to live until the
    // last fetch that uses this processor.
    AutoPtr<ISqlToCBulkConverter> m_converter;
};

// Every execution in these tests follows one order: set m_settings and the variables the script
// captured, call Run with a new number, fetch, then call DiscardPendingResults and FinishExecution
// for that number before the next Run. Settings changed by a test are put back at its end.
class ResultBulkFetch : public OvrinTest::ScriptedClientFixture<OvrinTest::DriverFixture>
{
protected:
    void TearDown() override
    {
        // The client goes before the backend it talks to, and both go before the base class tears
        // down what they were built on.
        m_client.reset(); // before the driver and the platform go
        m_backend.reset();
        OvrinTest::DriverFixture::TearDown();
    }

    /// Column 0's text in the current row.
    std::string Cell(VUDResultSet& in_result)
    {
        // The buffer is created from the column's own metadata, so its type is the one the result
        // set gives for column 0.
        AutoPtr<SqlData> value =
            m_dataFactory.CreateNewSqlData(*in_result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        (void)in_result.RetrieveData(0, value.Get(), 0, -1);
        // The text is built from the pointer and the length, so it needs no terminator. NULL gets
        // a visible marker so that it cannot pass for an empty text.
        return value->IsNull() ? std::string("<NULL>")
                               : std::string(reinterpret_cast<const char*>(value->GetBuffer()), value->GetLength());
    }
};

// Blocks of a result with and without a limit, in both kinds that accept: the counts delivered, the rows each
// processor converted, and (kind 2) the later result filed with the short block, none looked for again.
TEST_F(ResultBulkFetch, BlocksAndLimits)
{
    struct Case
    {
        // Copied into m_useMultipleStatements before Run: true gives the result of kind 3, false
        // that of kind 2.
        bool copiedRows;
        int rows;
        // 0 means no limit.
        std::uint64_t maxRows;
        unsigned long block;
        // The number of entries also decides how many blocks the test fetches. A final 0 checks
        // that a fetch after the end delivers nothing and does not fail.
        std::vector<unsigned long> deliveries; // one block each
        bool pool;                             // more cells than the fetching thread converts alone
        const char* pins;
    };
    // Each result has two bound columns, so 250 rows are 500 cells and stay on the fetching
    // thread, while 5000 rows are 10000 cells and go to the pool. The limit counts as well: 2040
    // rows leave 4080 cells, just under the 4096 that are still converted without workers, but
    // 4000 rows leave 8000 cells and use the pool.
    const Case cases[] = {
        {false, 250, 0, 100, {100, 100, 50, 0}, false, "kind 2: 100, 100, 50, then none"},
        {false, 250, 120, 100, {100, 20, 0}, false, "kind 2, limit 120: the second block stops at the limit"},
        {false, 200, 0, 100, {100, 100, 0}, false, "kind 2, whole blocks: the third finds the rows ended"},
        {false, 0, 0, 100, {0, 0}, false, "kind 2 without rows"},
        {true, 250, 0, 100, {100, 100, 50, 0}, false, "kind 3: 100, 100, 50, then none"},
        {true, 250, 120, 100, {100, 20, 0}, false, "kind 3, limit 120"},
        {true, 0, 0, 100, {0}, false, "kind 3 without rows"},
        {false, 5000, 0, 2000, {2000, 2000, 1000, 0}, true, "kind 2 through the pool"},
        {false, 5000, 2040, 2000, {2000, 40, 0}, false, "kind 2, limit 2040: the limit leaves a small result"},
        {false, 5000, 4000, 2000, {2000, 2000, 0}, true, "kind 2, limit 4000 through the pool"},
        {true, 5000, 0, 2000, {2000, 2000, 1000, 0}, true, "kind 3 through the pool"},
        {true, 5000, 4500, 2000, {2000, 2000, 500, 0}, true, "kind 3, limit 4500 through the pool"},
    };
    int rows = 0;
    // The script captures rows by reference, so one Start serves all cases, and each reply has the
    // row count set just before its Run. The reply carries three results: the rows under test, a
    // later result set and a command's completion.
    Start(
        [&rows](const std::string&) {
            return RowTexts(rows, 2) + FakeRows({{"later", 25}}, {{"x"}}) + LibpqTest::commandComplete("UPDATE 4");
        });
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        m_settings.m_useMultipleStatements = c.copiedRows;
        rows = c.rows;
        // Declared before result, so it is destroyed after it. The result keeps working with this
        // list through the pointer set below.
        DSI::DSIResults list;
        VUDResultSetPtr result = Run("select", ++number, c.maxRows);
        ASSERT_TRUE(result) << c.pins;
        result->SetOwningResults(&list);
        std::set<std::uint32_t> columns{0, 1};
        // Acceptance comes before the first block and also decides between inline conversion and
        // the pool, which the next two checks read.
        ASSERT_TRUE(result->IsBulkFetchSupported(columns)) << c.pins;
        EXPECT_EQ(c.pool, !result->GetBulkFetcher().IsInline()) << c.pins;
        EXPECT_EQ(c.pool, 0 != result->GetBulkFetcher().GetWorkerCount()) << c.pins;
        RecordingProcessor first(0), second(1);
        const std::vector<DSI::IBulkProcessor*> processors{&first, &second};
        std::vector<unsigned long> deliveries;
        std::vector<std::size_t> filed;
        for (std::size_t block = 0; block < c.deliveries.size(); ++block)
        {
            deliveries.push_back(result->BulkFetch(c.block, processors));
            // The size of the list is noted after each block and not once at the end, because the
            // test has to tell which block caused the later result to be filed.
            filed.push_back(list.GetResultsCount());
        }
        EXPECT_EQ(c.deliveries, deliveries) << c.pins;
        // Taken from what was delivered, so the two checks below show that the processors' rows
        // are exactly 1 to total, without gaps or repeats across the block borders.
        unsigned long total = 0;
        for (unsigned long delivered : deliveries)
            total += delivered;
        EXPECT_EQ(ExpectedTexts(1, static_cast<int>(total), 0), first.rows) << c.pins;
        EXPECT_EQ(ExpectedTexts(1, static_cast<int>(total), 1), second.rows) << c.pins;
        if (!c.copiedRows)
        {
            // The later result set is filed with the first block that comes short, and the execution goes on
            // with it; the blocks after look again and file nothing more.
            for (std::size_t block = 0; block < filed.size(); ++block)
            {
                // True from the first block that delivered fewer rows than asked. For deliveries
                // 100, 100, 50, 0 the blocks 0 and 1 give false, and 2 and 3 give true. For 200
                // rows in whole blocks, only the third block, with 0 rows, is short.
                const bool shortBlock =
                    std::find_if(deliveries.begin(), deliveries.begin() + static_cast<long>(block) + 1,
                                 [&c](unsigned long in_delivered) { return in_delivered < c.block; }) !=
                    deliveries.begin() + static_cast<long>(block) + 1;
                // The expected count stays at 1 after the short block. A 2 would mean that a
                // further fetch had filed a result again.
                EXPECT_EQ(shortBlock ? 1u : 0u, filed[block]) << c.pins << ", block " << block;
            }
        }
        // The unread remainder of the reply is dropped before the execution ends, and the check
        // after it confirms that the connection can be used again.
        m_client->DiscardPendingResults(number);
        m_client->FinishExecution(number);
        EXPECT_TRUE(ConnectionIsFree(1000 + number)) << c.pins;
    }
    m_settings.m_useMultipleStatements = false;
}

// Moves and blocks mixed in one result (an application changing its rowset size between fetches): every row is
// handed out once, in order, whichever of the two reads it, and the limit counts both.
TEST_F(ResultBulkFetch, MovesAndBlocksMixed)
{
    struct Case
    {
        bool copiedRows;
        std::uint64_t maxRows;
        // A block size is a single character, so a block here asks for at most 9 rows.
        const char* steps;            // m: a move; a: the set accepted again; digits: a block of that many rows
        std::vector<std::string> got; // each move's row, each block's rows, in order; "-" for a move that ended
        const char* pins;
    };
    // The trailing "-" belongs to a move past the last row. A block that finds no rows adds
    // nothing to the list, so sequences ending in a block have no "-" of their own.
    const std::vector<std::string> kind2all = {"r1c0", "r2c0", "r3c0", "r4c0",  "r5c0", "r6c0",
                                               "r7c0", "r8c0", "r9c0", "r10c0", "-"};
    // Traced for "mm5m9m": the moves read r1 and r2, the block r3 to r7, the next move r8, the
    // block of 9 gets only r9 and r10, and the last move ends. With limit 6, "m4mm" reads r1, then
    // r2 to r5, then r6, and the last move ends although the backend sent ten rows.
    const Case cases[] = {
        {false, 0, "mm5m9m", kind2all, "kind 2: two moves, a block, a move, a block of the rest"},
        {true, 0, "mm5m9m", kind2all, "kind 3: the same"},
        {false,
         0,
         "3mmmmmmmm",
         {"r1c0", "r2c0", "r3c0", "r4c0", "r5c0", "r6c0", "r7c0", "r8c0", "r9c0", "r10c0", "-"},
         "kind 2: a block first, then moves to the end"},
        {false,
         6,
         "m4mm",
         {"r1c0", "r2c0", "r3c0", "r4c0", "r5c0", "r6c0", "-"},
         "kind 2, limit 6: moves after the block"},
        {true,
         6,
         "m9m",
         {"r1c0", "r2c0", "r3c0", "r4c0", "r5c0", "r6c0", "-"},
         "kind 3, limit 6: the block stops at it"},
        {false, 6, "mmmmm9", {"r1c0", "r2c0", "r3c0", "r4c0", "r5c0", "r6c0"}, "kind 2, limit 6: moves count"},
        {false, 0, "mmmmmmmmmmma9", kind2all,
         "kind 2 accepted again once its rows ended and the client went on: the builders read no released rows"},
        {false,
         0,
         "mmma9m",
         {"r1c0", "r2c0", "r3c0", "r4c0", "r5c0", "r6c0", "r7c0", "r8c0", "r9c0", "r10c0", "-"},
         "kind 2 accepted again after moves: the block goes on from the next row"},
    };
    Start([](const std::string&) { return RowTexts(10, 1); });
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        m_settings.m_useMultipleStatements = c.copiedRows;
        VUDResultSetPtr result = Run("select", ++number, c.maxRows);
        ASSERT_TRUE(result) << c.pins;
        std::set<std::uint32_t> columns{0};
        ASSERT_TRUE(result->IsBulkFetchSupported(columns)) << c.pins;
        std::vector<std::string> got;
        for (const char* step = c.steps; *step != '\0'; ++step)
        {
            if ('m' == *step)
            {
                // The cell is read at once, while the cursor stands on the row, because the next
                // step may move on or fetch a block.
                got.push_back(result->Move(DSI::DSI_DIR_NEXT, 0) ? Cell(*result) : std::string("-"));
                continue;
            }
            if ('a' == *step)
            {
                // Accepting again in the middle of a result must keep the position: in "mmma9m"
                // the block after it starts at r4, not at r1.
                EXPECT_TRUE(result->IsBulkFetchSupported(columns)) << c.pins;
                continue;
            }
            // A new processor for each block, so its rows are those of this block alone and can be
            // compared with the count returned.
            RecordingProcessor processor(0);
            const unsigned long delivered = result->BulkFetch(static_cast<unsigned long>(*step - '0'),
                                                              std::vector<DSI::IBulkProcessor*>{&processor});
            EXPECT_EQ(processor.rows.size(), delivered) << c.pins;
            got.insert(got.end(), processor.rows.begin(), processor.rows.end());
        }
        EXPECT_EQ(c.got, got) << c.pins;
        m_client->DiscardPendingResults(number);
        m_client->FinishExecution(number);
    }
    m_settings.m_useMultipleStatements = false;
}

// Which results accept a set of bound columns, and the builder slots of an accepted set.
TEST_F(ResultBulkFetch, WhichResultsAccept)
{
    struct Case
    {
        std::vector<int> oids;
        bool singleRow, copiedRows, byteaAsLongVarBinary;
        // Indexes into oids. Columns outside this set still matter, since one of an unsupported
        // type makes the whole result refuse.
        std::set<std::uint32_t> columns;
        bool accepted;
        // For an accepted set this is the highest bound index plus one, because builders are found
        // by column index: {2, 5} needs slots 0 to 5. A refused set has 0.
        std::size_t slots;
        const char* pins;
    };
    // The refusals cover an empty set, single row mode, and a bytea, geometry, geography or
    // varbyte column anywhere in the result. In {25, 17} with {0} bound, for example, the bytea
    // column is not bound and still leads to a refusal.
    const Case cases[] = {
        {{25, 25, 25, 25, 25, 25}, false, false, true, {2, 5}, true, 6, "columns {2, 5}: six slots, four empty"},
        {{25, 25, 25, 25, 25, 25}, false, true, true, {2, 5}, true, 6, "the same over copied rows"},
        {{25, 25}, false, false, true, {}, false, 0, "an empty set"},
        {{25, 25}, true, false, true, {0, 1}, false, 0, "kind 0 refuses every set"},
        {{25, 17}, false, false, true, {0}, false, 0, "a bytea column, not bound"},
        {{25, 17}, false, false, false, {0}, false, 0, "a bytea column without ByteaAsLongVarBinary"},
        {{17}, false, true, true, {0}, false, 0, "a bytea column over copied rows"},
        {{25, 3000}, false, false, true, {0}, false, 0, "a geometry column"},
        {{3001, 25}, false, false, true, {1}, false, 0, "a geography column"},
        {{25, 6551}, false, false, true, {0}, false, 0, "a varbyte column"},
        {{16, 1082, 1114, 23, 1700, 2950}, false, false, true, {0, 1, 2, 3, 4, 5}, true, 6, "every typed column"},
    };
    std::vector<int> oids;
    Start(
        [&oids](const std::string&)
        {
            std::vector<FakeColumn> columns;
            for (std::size_t c = 0; c < oids.size(); ++c)
                columns.push_back({"c" + std::to_string(c), oids[c]});
            return FakeRows(columns, {});
        });
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        // All three settings are assigned for every case, so nothing carries over from the case
        // before, and this happens before Run because the result is created under them.
        m_settings.m_singleRowMode = c.singleRow;
        m_settings.m_useMultipleStatements = c.copiedRows;
        m_settings.m_byteaAsLongVarBinary = c.byteaAsLongVarBinary;
        oids = c.oids;
        VUDResultSetPtr result = Run("select", ++number);
        ASSERT_TRUE(result) << c.pins;
        std::set<std::uint32_t> columns = c.columns;
        EXPECT_EQ(c.accepted, result->IsBulkFetchSupported(columns)) << c.pins;
        const VUDBulkFetcher& fetcher = result->GetBulkFetcher();
        EXPECT_EQ(c.slots, fetcher.GetBuilderSlots()) << c.pins;
        EXPECT_EQ(c.accepted ? c.columns.size() : 0u, fetcher.GetBulkColumnCount()) << c.pins;
        // A slot has a builder exactly when its column is bound. After a refusal there are no
        // slots and the loop does not run.
        for (std::uint16_t slot = 0; slot < fetcher.GetBuilderSlots(); ++slot)
            EXPECT_EQ(c.columns.count(slot) == 1, nullptr != fetcher.GetBuilder(slot)) << c.pins << ", slot " << slot;
        result.reset();
        m_client->DiscardPendingResults(number);
        m_client->FinishExecution(number);
    }
    m_settings.m_singleRowMode = false;
    m_settings.m_useMultipleStatements = false;
    m_settings.m_byteaAsLongVarBinary = true;

    // Kind 1 (a server cursor's block) refuses too.
    pg_result* block = bulk_test::MakeBulkResult(2, {{std::string("a"), std::string("b")}});
    {
        // The inner scope ends the cursor before PQclear releases the block it was created over.
        VUDResultSetPtr cursor(
            VUDResultSet::CreateVUDResultSet(EXEC_DECLARE_FETCH, *m_client, block, nullptr, false, true, 99, 0));
        std::set<std::uint32_t> columns{0, 1};
        EXPECT_FALSE(cursor->IsBulkFetchSupported(columns)) << "kind 1";
        EXPECT_EQ(0u, cursor->GetBulkFetcher().GetWorkerCount()) << "kind 1";
    }
    PQclear(block);
}

// The pool of an accepted set has min(bound columns, processors allowed to the process) workers, which are its
// only threads; accepting again replaces them, and none is left once the result is gone.
TEST_F(ResultBulkFetch, WorkersFollowTheProcessorsAndEndWithTheResult)
{
    // The mask of the calling thread is saved first, since the cases narrow it and the last line
    // of the test puts it back.
    cpu_set_t original;
    CPU_ZERO(&original);
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(original), &original));
    // The allowed processors need not be numbered from 0 without gaps, so their numbers are
    // collected and the cases take the first few of them.
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &original))
            allowed.push_back(cpu);
    }
    // With a single processor every pool would have one worker, and the minimum of columns and
    // processors could not be told from a constant.
    ASSERT_GE(allowed.size(), 2u) << "the test needs two processors to tell the bound from the column count";

    int rows = 0;
    Start([&rows](const std::string&) { return RowTexts(rows, 4); });
    struct Case
    {
        std::size_t processors;
        std::set<std::uint32_t> columns;
        int rows;
        std::size_t workers;
        const char* pins;
    };
    // The last two cases sit on both sides of the inline bound: 4 columns of 1024 rows are 4096
    // cells and need no worker, and one row more makes 4100 cells and starts the pool.
    const Case cases[] = {
        {1, {0, 1, 2}, 5000, 1, "one processor: one worker"},
        {2, {0, 1, 2}, 5000, 2, "two processors, three columns: two workers"},
        {2, {3}, 5000, 1, "one column: one worker"},
        {allowed.size(), {0, 1, 2, 3}, 5000, std::min<std::size_t>(4, allowed.size()), "every processor"},
        {allowed.size(), {0, 1, 2, 3}, 30, 0, "a small result: converted on the fetching thread, no worker"},
        {allowed.size(), {0, 1, 2, 3}, 1024, 0, "4096 cells: still on the fetching thread"},
        {allowed.size(), {0, 1, 2, 3}, 1025, std::min<std::size_t>(4, allowed.size()), "4100 cells: the pool"},
    };
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        for (std::size_t i = 0; i < c.processors; ++i)
            CPU_SET(allowed[i], &narrowed);
        // Narrowed before the set is accepted, because the worker count is settled at acceptance.
        // Threads started afterwards inherit this mask.
        ASSERT_EQ(0, sched_setaffinity(0, sizeof(narrowed), &narrowed)) << c.pins;
        rows = c.rows;
        // Counted before the result exists, so that each later difference is made up of this
        // result's workers. The scope that follows ends the result before the last count.
        const int before = CountThreads();
        {
            VUDResultSetPtr result = Run("select", ++number);
            std::set<std::uint32_t> columns = c.columns;
            ASSERT_TRUE(result->IsBulkFetchSupported(columns)) << c.pins;
            EXPECT_EQ(c.workers, result->GetBulkFetcher().GetWorkerCount()) << c.pins;
            EXPECT_EQ(before + static_cast<int>(c.workers), CountThreadsSettledAt(before + static_cast<int>(c.workers)))
                << c.pins;
            // Accepting again joins the old workers before the new ones start.
            ASSERT_TRUE(result->IsBulkFetchSupported(columns)) << c.pins;
            // The same number as before: with two workers the count is before + 2. A count of
            // before + 4 would mean that the first pool was still alive.
            EXPECT_EQ(before + static_cast<int>(c.workers), CountThreadsSettledAt(before + static_cast<int>(c.workers)))
                << c.pins;
            std::vector<RecordingProcessor> processors;
            for (std::uint32_t column : c.columns)
                processors.emplace_back(static_cast<std::uint16_t>(column));
            // A second loop, after all processors are in place, because a growing vector moves its
            // elements and would leave earlier pointers dangling.
            std::vector<DSI::IBulkProcessor*> pointers;
            for (RecordingProcessor& processor : processors)
                pointers.push_back(&processor);
            // The case with 30 rows delivers 30, the others a full block of 50.
            EXPECT_EQ(std::min(50, c.rows), static_cast<int>(result->BulkFetch(50, pointers))) << c.pins;
            // A set is walked in ascending order, so processors[0] belongs to the lowest bound
            // column. For the set {3} the first text expected is "r1c3".
            EXPECT_EQ(ExpectedTexts(1, std::min(50, c.rows), *c.columns.begin()), processors[0].rows) << c.pins;
            m_client->DiscardPendingResults(number);
            m_client->FinishExecution(number);
        }
        EXPECT_EQ(before, CountThreadsSettledAt(before)) << c.pins << ": a worker outlived the result";
    }
    ASSERT_EQ(0, sched_setaffinity(0, sizeof(original), &original));
}

// A processor or builder failing on a worker reaches the statement's thread after the whole block, as thrown (a
// processor's own SQLSTATE and text, or a cell's); no count moves, so the block's rows come again on the next fetch,
// and the next execution on the connection works.
TEST_F(ResultBulkFetch, AFailureOnAWorkerReachesTheFetchingThread)
{
    int rows = 0;
    Start([&rows](const std::string&) { return RowTexts(rows, 3); });
    struct Case
    {
        bool copiedRows;
        // True asks for a block of ~0UL rows, false lets the processor of column 1 throw.
        bool builderFails; // a block too large for a builder's vector
        int rows;          // 250: on the fetching thread; 5000: through the pool
        const char* pins;
    };
    const Case cases[] = {
        {false, false, 250, "kind 2, a processor fails in the second block"},
        {true, false, 250, "kind 3, a processor fails in the second block"},
        {false, true, 250, "kind 2, the builders fail"},
        {true, true, 250, "kind 3, the builders fail"},
        {false, false, 5000, "kind 2 through the pool, a processor fails in the second block"},
        {true, false, 5000, "kind 3 through the pool, a processor fails in the second block"},
        {false, true, 5000, "kind 2 through the pool, the builders fail"},
        {true, true, 5000, "kind 3 through the pool, the builders fail"},
    };
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        m_settings.m_useMultipleStatements = c.copiedRows;
        rows = c.rows;
        VUDResultSetPtr result = Run("select", ++number);
        std::set<std::uint32_t> columns{0, 1, 2};
        ASSERT_TRUE(result->IsBulkFetchSupported(columns)) << c.pins;
        // The second argument picks the block in which the processor throws: 2 for the second one,
        // 0 for none. The first block therefore succeeds in every case and moves the position to
        // row 101.
        RecordingProcessor first(0), failing(1, c.builderFails ? 0 : 2), third(2);
        const std::vector<DSI::IBulkProcessor*> processors{&first, &failing, &third};
        ASSERT_EQ(100u, result->BulkFetch(100, processors)) << c.pins;
        // Taken after a successful block, when the workers, if there are any, are running. The
        // same count is expected after the failure.
        const int threads = CountSteadyThreads();
        if (c.builderFails)
        {
            // ~0UL is the largest unsigned long, more elements than a vector can hold, so the
            // builder's vector throws std::length_error before any memory is requested.
            EXPECT_THROW((void)result->BulkFetch(~0UL, processors), std::length_error) << c.pins;
        }
        else
        {
            try
            {
                (void)result->BulkFetch(100, processors);
                ADD_FAILURE() << c.pins << ": no failure reached the caller";
            }
            catch (const ErrorException& in_error)
            {
                // State and text are compared as well as the type, to show that the processor's
                // own exception arrives and not a general one put in its place.
                ASSERT_TRUE(in_error.HasCustomState()) << c.pins;
                EXPECT_STREQ("22018", in_error.GetCustomState().c_str()) << c.pins;
                EXPECT_STREQ("processor of a test failed", in_error.what()) << c.pins;
            }
        }
        EXPECT_EQ(threads, CountThreadsSettledAt(threads)) << c.pins << ": every worker stays";
        // The failed block's rows are delivered again, none lost or shifted.
        RecordingProcessor again(1);
        // Only column 1 is asked for this time, though three were accepted. The first block
        // counted and the failed one did not, so the rows expected are 101 to 200.
        EXPECT_EQ(100u, result->BulkFetch(100, std::vector<DSI::IBulkProcessor*>{&again})) << c.pins;
        EXPECT_EQ(ExpectedTexts(101, 200, 1), again.rows) << c.pins;
        result.reset();
        m_client->DiscardPendingResults(number);
        m_client->FinishExecution(number);

        // A second execution on the same client shows that the failure left nothing behind that
        // blocks the connection.
        VUDResultSetPtr next = Run("select", ++number);
        ASSERT_TRUE(next->IsBulkFetchSupported(columns)) << c.pins;
        RecordingProcessor a(0), b(1), d(2);
        // The smaller row count is below the block size, so this delivers 250 rows there and 300
        // rows in the cases with 5000.
        EXPECT_EQ(std::min(300, c.rows), static_cast<int>(next->BulkFetch(300, {&a, &b, &d})))
            << c.pins << ": the next execution";
        EXPECT_EQ(ExpectedTexts(1, std::min(300, c.rows), 2), d.rows) << c.pins;
        next.reset();
        m_client->DiscardPendingResults(number);
        m_client->FinishExecution(number);
    }
    m_settings.m_useMultipleStatements = false;

    // The driver's own cells on the pool's workers: an int4 text beyond the type, and a money column's text whose
    // plain form is no number, in the second block, raise nowhere: each is its row's error, and every row is fetched.
    m_settings.m_moneyAsDecimal = true;
    // Replaces the script: the query now returns an integer and a money column with 5000 rows,
    // 10000 cells, so the conversion runs on the pool.
    Start(
        [](const std::string&)
        {
            std::vector<std::string> texts;
            for (int r = 1; r <= 5000; ++r)
            {
                // 2147483648 is one more than the largest 32 bit signed integer, so row 150 has a
                // text that its column type cannot hold.
                texts.push_back(150 == r ? "2147483648" : std::to_string(r));
                // The normal rows are negative amounts such as "-$7.25" for row 7, so that the
                // sign and the currency mark have to be handled in every one of them.
                texts.push_back(150 == r ? "$x" : "-$" + std::to_string(r) + ".25");
            }
            std::vector<std::vector<const char*>> rows;
            // The texts lie in pairs: row r, from 0, has its integer at 2 * r and its amount at 2
            // * r + 1. The pointers are taken once the vector is complete.
            for (std::size_t r = 0; r < 5000; ++r)
                rows.push_back({texts[2 * r].c_str(), texts[2 * r + 1].c_str()});
            return FakeRows({{"i", 23}, {"m", 790}}, rows);
        });
    // Used only for its metadata and converter factories. The rows come through m_client.
    VUDConnection connection(m_environment.Get());
    std::vector<std::unique_ptr<CellProcessor>> processors;
    std::vector<DSI::IBulkProcessor*> bound;
    VUDResultSetPtr result = Run("select cells", ++number);
    std::set<std::uint32_t> columns{0, 1};
    ASSERT_TRUE(result->IsBulkFetchSupported(columns));
    for (std::uint16_t column = 0; column < 2; ++column)
    {
        // A double takes 8 bytes, which is the size of a row's place in the scratch buffer of
        // CellProcessor.
        AutoPtr<SqlCTypeMetadata> cType =
            connection.GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(SQL_C_DOUBLE);
        OvrinTest::RecordingWarningListener unused;
        AutoPtr<ISqlToCBulkConverter> converter = connection.GetSqlToCBulkConverterFactory()->Create(
            *result->GetSelectColumns()->GetColumn(column)->GetMetadata(), *cType, unused);
        ASSERT_FALSE(converter.IsNull());
        // Each processor is allocated separately, so the raw pointer put into bound stays valid
        // when the vector grows.
        processors.push_back(std::make_unique<CellProcessor>(column, std::move(converter)));
        bound.push_back(processors.back().get());
    }
    // One block covers all 5000 rows, including the bad row 150. Catching whatever is thrown lets
    // the next line report its key instead of ending the test.
    const OvrinTest::ThrownError error = OvrinTest::Thrown([&] { EXPECT_EQ(5000u, result->BulkFetch(5000, bound)); });
    EXPECT_FALSE(error.thrown) << error.key;
    // Both counts include row 150, so a cell that fails to convert does not cut its segment short.
    EXPECT_EQ(5000u, processors[0]->rows);
    EXPECT_EQ(5000u, processors[1]->rows);
    // Proves that the conversion really ran on a pool thread. Without this, the check for errors
    // could pass on the fetching thread alone.
    EXPECT_NE(std::this_thread::get_id(), processors[1]->thread) << "on a worker";
    result.reset();
    m_client->DiscardPendingResults(number);
    m_client->FinishExecution(number);
    m_settings.m_moneyAsDecimal = false;
}
} // namespace result_bulk_test
