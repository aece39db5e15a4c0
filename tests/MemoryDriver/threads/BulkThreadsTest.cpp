// Bulk fetch with the bulk processors run on worker threads, as the warehouse driver's conversion pool runs them: the
// same cells as the row-by-row path, and a converter failing at a row of a column on a worker: the fetching thread
// gets the failure once every task has ended, and a new execution gives the whole result.
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResults.h"
#include "MemoryDriver/support/MemTestSupport.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <set>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace bulk_threads_test
{
const char* const COLUMNS = "ROWS 300 INTEGER VARCHAR(16) WVARCHAR(8)* DOUBLE GUID BINARY(4)";
} // namespace bulk_threads_test

using namespace bulk_threads_test;

class MemBulkThreadsTest : public MemDriverTest
{
protected:
    /// Runs the text and fetches it in rowsets of 100 with a C CHAR processor per column; the processors, and the
    /// error that ended the fetch ("<nothing thrown>" when none did).
    std::pair<std::vector<std::unique_ptr<MemTestBulkProcessor>>, std::string> Fetch(const std::string& in_text)
    {
        AutoPtr<IQueryExecutor> executor = Execute(in_text);
        IResult& result = *executor->GetResults()->GetCurrentResult();
        std::vector<std::unique_ptr<MemTestBulkProcessor>> processors;
        std::vector<IBulkProcessor*> list;
        for (std::uint16_t column = 0; column < result.GetSelectColumns()->GetColumnCount(); ++column)
        {
            processors.push_back(std::make_unique<MemTestBulkProcessor>(*m_connection, result, column, SQL_C_CHAR, 48,
                                                                        300, *m_statementDiagnostics));
            list.push_back(processors.back().get());
        }
        const std::string error = ErrorOf(
            [&]
            {
                while (result.BulkFetch(100, list))
                {
                }
            });
        return {std::move(processors), error};
    }
};

TEST_F(MemBulkThreadsTest, WorkersGiveTheCellsOfTheRowByRowPath)
{
    Start();
    Connect(Settings({{"Database", "main"}, {"BulkThreads", "4"}}));
    AutoPtr<IQueryExecutor> executor = Execute(COLUMNS);
    const std::vector<std::vector<std::string>> expected = Rows(*executor->GetResults()->GetCurrentResult());
    const auto fetched = Fetch(COLUMNS);
    EXPECT_EQ("<nothing thrown>", fetched.second);
    for (const auto& processor : fetched.first)
    {
        EXPECT_TRUE(processor->RanOnOtherThread());
        ASSERT_EQ(300u, processor->RowsDone());
        for (std::size_t row = 0; row < 300; ++row)
            EXPECT_EQ(expected[row][processor->GetColumnIndex()], processor->Text(row))
                << "column " << processor->GetColumnIndex() << " row " << row;
    }
}

TEST_F(MemBulkThreadsTest, AFailureOnAWorkerReachesTheFetchingThreadAfterEveryTask)
{
    Start();
    Connect(Settings({{"Database", "main"}, {"BulkThreads", "4"}, {"BulkFailure", "2,150,22003,too big for C"}}));
    const auto failed = Fetch(COLUMNS);
    EXPECT_EQ("22003|9009|[MemoryStore][MemoryDriver] (9009) Bulk conversion failed as requested: too big for C",
              failed.second);
    // The second rowset (rows 101 to 200) failed in column 2's segment of rows 101 to 164, before converting it; the
    // other columns' tasks converted the whole rowset before the failure was rethrown.
    for (const auto& processor : failed.first)
        EXPECT_EQ(2 == processor->GetColumnIndex() ? 100u : 200u, processor->RowsDone()) << processor->GetColumnIndex();
    // the failure happens once: a new execution gives every row
    const auto again = Fetch(COLUMNS);
    EXPECT_EQ("<nothing thrown>", again.second);
    for (const auto& processor : again.first)
        EXPECT_EQ(300u, processor->RowsDone()) << processor->GetColumnIndex();
    EXPECT_EQ("r300", again.first[1]->Text(299));
}
