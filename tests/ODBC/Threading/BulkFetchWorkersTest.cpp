// Bulk fetch with the bulk processors run on the in-memory test driver's worker threads (also under ThreadSanitizer):
// the columns converted concurrently give the rows of the per-row path, and a conversion failing on a worker ends
// the fetch with that one diagnostic, without a hang, after which closing, re-executing and fetching work.
#include "ODBC/Cursor/ForwardOnlyCursor.h"

#include "ODBC/CursorTestSupport.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>
#include <vector>

using namespace CursorTestSupport;
using namespace Ovrin::ODBC;

namespace BulkFetchWorkersTestSupport
{
class BulkFetchTest : public CursorFixture
{
protected:
    static constexpr std::uint64_t ROWSET = 10;

    /// The columns of "ROWS <n> INTEGER VARCHAR(16) BIGINT DOUBLE" bound column-wise for a rowset.
    struct Buffers
    {
        int numbers[ROWSET];
        char texts[ROWSET][16];
        long long bigs[ROWSET];
        double doubles[ROWSET];
        long lengths[4][ROWSET];
    };

    void BindAll(Buffers& io_buffers)
    {
        Bind(1, SQL_C_SLONG, io_buffers.numbers, 0, io_buffers.lengths[0], io_buffers.lengths[0]);
        Bind(2, SQL_C_CHAR, io_buffers.texts, 16, io_buffers.lengths[1], io_buffers.lengths[1]);
        Bind(3, SQL_C_SBIGINT, io_buffers.bigs, 0, io_buffers.lengths[2], io_buffers.lengths[2]);
        Bind(4, SQL_C_DOUBLE, io_buffers.doubles, 0, io_buffers.lengths[3], io_buffers.lengths[3]);
    }

    /// Each fetched row's cells all come from one row: the row number of each column, checked against the first.
    static void ExpectConsistentRows(const Buffers& in_buffers, std::uint64_t in_fetched, int in_firstRow)
    {
        for (std::uint64_t i = 0; i < in_fetched; ++i)
        {
            const int row = in_buffers.numbers[i];
            if (in_firstRow > 0)
            {
                EXPECT_EQ(in_firstRow + static_cast<int>(i), row);
            }
            EXPECT_EQ("r" + std::to_string(row), std::string(in_buffers.texts[i])) << i;
            EXPECT_EQ(row, in_buffers.bigs[i]) << i;
            EXPECT_EQ(row + 0.25, in_buffers.doubles[i]) << i;
        }
    }

    /// Fetches every rowset of the result, checking each row; the rows fetched.
    int FetchEverything()
    {
        Buffers buffers{};
        BindAll(buffers);
        int rows = 0;
        for (;;)
        {
            std::uint64_t fetched = 0;
            const SQLRETURN rc = Fetch(ROWSET, nullptr, &fetched);
            if (SQL_NO_DATA == rc)
                return rows;
            EXPECT_EQ(SQL_SUCCESS, rc);
            ExpectConsistentRows(buffers, fetched, rows + 1);
            rows += static_cast<int>(fetched);
        }
    }
};

/// Four workers.
class BulkFetchWorkersTest : public BulkFetchTest
{
protected:
    std::map<std::string, std::string> Switches() const override { return {{"BulkThreads", "4"}}; }
};
} // namespace BulkFetchWorkersTestSupport

using namespace BulkFetchWorkersTestSupport;

namespace
{
// Four columns converted concurrently on four workers, over 2,000 rows in rowsets of 10: every row as generated.
TEST_F(BulkFetchWorkersTest, ColumnsConvertedConcurrently)
{
    Open("ROWS 2000 INTEGER VARCHAR(16) BIGINT DOUBLE");
    EXPECT_EQ(2000, FetchEverything());
    EXPECT_TRUE(m_cursor->IsBulkInUse());
}

// A bulk conversion that fails on a worker (column c, row k of the result): the fetch returns SQL_ERROR with exactly
// that diagnostic; no hang (the CTest time-out guards it); a later fetch on the same cursor delivers rows whose
// cells come from one row; after closing and re-executing, the full fetch gives every row. One line per case.
TEST_F(BulkFetchTest, WorkerFailureRaisedOnTheFetchingThread)
{
    struct Case
    {
        const char* failure; // BulkFailure: column (from 0), row (from 1), SQLSTATE, text
        const char* record;  // the one diagnostic
    };
    const Case cases[] = {
        {"1,5,22018,bad text", "22018 5 2"},    // a middle row of the first rowset
        {"0,1,22018,bad first", "22018 1 1"},   // the first row, first block
        {"3,10,22003,bad last", "22003 10 4"},  // the last row of the first rowset
        {"2,37,HY000,bad later", "HY000 37 3"}, // the last block of the result
    };
    for (const Case& c : cases)
    {
        Reconnect({{"BulkThreads", "3"}, {"BulkFailure", c.failure}});
        Open("ROWS 40 INTEGER VARCHAR(16) BIGINT DOUBLE");
        Buffers buffers{};
        BindAll(buffers);
        SQLRETURN rc = SQL_SUCCESS;
        std::uint64_t fetched = 0;
        int rowsets = 0;
        while (SQL_ERROR != rc && rowsets < 10)
        {
            rc = FetchPosting(ROWSET, nullptr, &fetched);
            ++rowsets;
        }
        ASSERT_EQ(SQL_ERROR, rc) << c.failure;
        const std::vector<std::string> records = Records();
        EXPECT_EQ(std::vector<std::string>{c.record}, records) << c.failure;
        EXPECT_NE(std::string::npos, RecordOf(*m_diag).find(c.failure + std::string(c.failure).rfind(',') + 1))
            << RecordOf(*m_diag);

        // The same cursor goes on with whole rows.
        rc = Fetch(ROWSET, nullptr, &fetched);
        if (SQL_NO_DATA != rc)
        {
            EXPECT_EQ(SQL_SUCCESS, rc) << c.failure;
            ExpectConsistentRows(buffers, fetched, 0);
        }

        // Closed and executed again: every row, as the per-row path gives them.
        m_cursor.reset();
        Open("ROWS 40 INTEGER VARCHAR(16) BIGINT DOUBLE");
        EXPECT_EQ(40, FetchEverything()) << c.failure;
    }
}
} // namespace
