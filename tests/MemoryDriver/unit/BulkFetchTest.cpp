// Bulk fetch on the fetching thread: column segments converted by the driver's bulk converters give the cells the
// row-by-row path gives, in rowsets and segments of their sizes; the column segments' own length conventions; the
// switch that refuses bulk fetch; an error at a row; the SDK's default tables in place of the driver's converters.
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResults.h"
#include "MemoryDriver/Driver/MemBulkConverterFactory.h"
#include "MemoryDriver/support/MemTestSupport.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <set>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace bulk_fetch_test
{
// The row count is repeated as a number in the test that runs this text, in its rowset sizes,
// segment count and loops, so both must change together.
const char* const MANY_TYPES = "ROWS 200 INTEGER VARCHAR(16) WVARCHAR(8) DOUBLE GUID DATE BINARY(4) BIT NUMERIC(10,2) "
                               "SMALLINT* TIMESTAMP INTERVAL_DAY_TO_SECOND";
} // namespace bulk_fetch_test

using namespace bulk_fetch_test;

// Each test connects with its own settings, executes a text, gives the columns processors and
// compares what the processors hold with the row-by-row cells or with fixed values. SetUp only
// starts the driver, because the settings of a connection differ from test to test.
class MemBulkFetchTest : public MemDriverTest
{
protected:
    void SetUp() override { Start(); }

    /// A C CHAR processor of every column.
    std::vector<std::unique_ptr<MemTestBulkProcessor>> CharProcessors(IResult& in_result, std::size_t in_rows,
                                                                      long in_bufferLength = 64)
    {
        // in_rows is the room for the whole result, not for one rowset: a test that fetches 200
        // rows by 70 passes 200 and afterwards reads Text(0) to Text(199) from the same processor.
        std::vector<std::unique_ptr<MemTestBulkProcessor>> processors;
        for (std::uint16_t column = 0; column < in_result.GetSelectColumns()->GetColumnCount(); ++column)
        {
            processors.push_back(std::make_unique<MemTestBulkProcessor>(
                *m_connection, in_result, column, SQL_C_CHAR, in_bufferLength, in_rows, *m_statementDiagnostics));
        }
        return processors;
    }

    /// Fetches rowsets until the result ends; the rows each call delivered.
    std::vector<unsigned long> FetchAll(IResult& io_result,
                                        const std::vector<std::unique_ptr<MemTestBulkProcessor>>& in_processors,
                                        unsigned long in_rowsetSize)
    {
        // BulkFetch takes plain pointers; in_processors keeps the ownership and has to stay alive
        // through the loop, and after it for the checks of the cells.
        std::vector<IBulkProcessor*> processors;
        std::set<std::uint32_t> columns;
        for (const auto& processor : in_processors)
        {
            processors.push_back(processor.get());
            columns.insert(processor->GetColumnIndex());
        }
        // A refusal is recorded as a failure but does not stop the fetch, so the rowset sizes are
        // still reported.
        EXPECT_TRUE(io_result.IsBulkFetchSupported(columns));
        std::vector<unsigned long> fetched;
        for (;;)
        {
            // The closing 0 is kept in the list too, so a caller's expected sizes end with it and
            // a result without rows gives {0}.
            fetched.push_back(io_result.BulkFetch(in_rowsetSize, processors));
            if (0 == fetched.back())
                return fetched;
        }
    }

    /// The rows of a fresh execution of the text, read row by row as C CHAR text.
    std::vector<std::vector<std::string>> RowByRow(const std::string& in_text)
    {
        // The executor is held in a local while its result is read; what goes back to the caller
        // are plain strings that outlive it.
        AutoPtr<IQueryExecutor> executor = Execute(in_text);
        return Rows(*executor->GetResults()->GetCurrentResult());
    }
};

TEST_F(MemBulkFetchTest, GeneratedRowsGiveTheCellsOfTheRowByRowPath)
{
    Connect();
    // The expected cells come from an execution of their own, so the bulk fetch below starts at
    // the first row of a result that nothing has read yet. This needs the generated rows to be the
    // same at each execution.
    const std::vector<std::vector<std::string>> expected = RowByRow(MANY_TYPES);
    AutoPtr<IQueryExecutor> executor = Execute(MANY_TYPES);
    IResult& result = *executor->GetResults()->GetCurrentResult();
    const auto processors = CharProcessors(result, 200);
    // 200 rows by 70 leave 60 for the third call, and the fourth finds nothing. The two full
    // rowsets are larger than a segment and split into 64 and 6 rows, while the 60 fit into one
    // segment.
    EXPECT_EQ((std::vector<unsigned long>{70, 70, 60, 0}), FetchAll(result, processors, 70));
    for (const auto& processor : processors)
    {
        // Stops the test here when a type has no bulk converter, since the counts and cells
        // checked below come from its conversions.
        ASSERT_TRUE(processor->HasConverter()) << processor->GetColumnIndex();
        EXPECT_EQ(200u, processor->RowsDone());
        // segments of at most 64 rows: 2 + 2 + 1
        EXPECT_EQ(5u, processor->ProcessCalls());
        // This connection sets no "BulkThreads", and the conversions then stay on the thread that
        // calls BulkFetch.
        EXPECT_FALSE(processor->RanOnOtherThread());
        for (std::size_t row = 0; row < 200; ++row)
            EXPECT_EQ(expected[row][processor->GetColumnIndex()], processor->Text(row))
                << "column " << processor->GetColumnIndex() << " row " << row;
    }
}

TEST_F(MemBulkFetchTest, StoredRowsAndNativeTargets)
{
    Connect();
    const std::vector<std::vector<std::string>> expected = RowByRow("FIXTURE TYPES");
    AutoPtr<IQueryExecutor> executor = Execute("FIXTURE TYPES");
    IResult& result = *executor->GetResults()->GetCurrentResult();
    const auto processors = CharProcessors(result, 3);
    // A rowset larger than the result is cut to the rows there are: 3 of the 10 asked for, then
    // the 0 that ends it.
    EXPECT_EQ((std::vector<unsigned long>{3, 0}), FetchAll(result, processors, 10));
    for (const auto& processor : processors)
    {
        for (std::size_t row = 0; row < 3; ++row)
            EXPECT_EQ(expected[row][processor->GetColumnIndex()], processor->Text(row))
                << "column " << processor->GetColumnIndex() << " row " << row;
    }
    // the default C types: INTEGER's four bytes, GUID's sixteen
    AutoPtr<IQueryExecutor> again = Execute("ROWS 2 INTEGER GUID");
    // A reference into the executor's result, so "again" has to live until the fetch below is
    // done.
    IResult& native = *again->GetResults()->GetCurrentResult();
    std::vector<std::unique_ptr<MemTestBulkProcessor>> typed;
    typed.push_back(
        std::make_unique<MemTestBulkProcessor>(*m_connection, native, 0, SQL_C_SLONG, 4, 2, *m_statementDiagnostics));
    typed.push_back(
        std::make_unique<MemTestBulkProcessor>(*m_connection, native, 1, SQL_C_GUID, 16, 2, *m_statementDiagnostics));
    FetchAll(native, typed, 2);
    // For these targets Text gives the buffer's bytes as hex digits in memory order. Row index 1
    // holds the value 2, which as a four-byte integer with its low byte first reads 02 00 00 00;
    // the GUID's first field holds the same 2 and its other twelve bytes are zero.
    EXPECT_EQ("02000000", typed[0]->Text(1));
    EXPECT_EQ("02000000000000000000000000000000", typed[1]->Text(1));
}

TEST_F(MemBulkFetchTest, ConvertersCanWriteTheSegmentsLengthConventions)
{
    const struct
    {
        // Kept as text because it goes into the connection settings as it is; its first character
        // also tells which convention the processor must report.
        const char* odbcLengths;
        // -1 is ODBC's SQL_NULL_DATA; the column segments have a constant of their own for NULL.
        long nullLength;
        long cutLength; // "r100" into 4 bytes: no room for its terminator
    } cases[] = {
        {"1", -1, 4},
        {"0", COLUMN_SEGMENT_NULL_LENGTH, -4},
    };
    for (const auto& entry : cases)
    {
        // The convention is chosen by a connection setting, so each case needs a connection of its
        // own, and the Disconnect at the end of the loop body makes room for the next one.
        Connect(Settings({{"Database", "main"}, {"BulkOdbcLengths", entry.odbcLengths}}));
        AutoPtr<IQueryExecutor> executor = Execute("ROWS 100 VARCHAR(8)*");
        IResult& result = *executor->GetResults()->GetCurrentResult();
        // The 4-byte buffer holds "r1" with its terminator, but of "r100" only part. The cut
        // length is therefore 4, the full length, under the ODBC convention, and the same number
        // negated under the segments' own.
        const auto processors = CharProcessors(result, 100, 4);
        FetchAll(result, processors, 100);
        EXPECT_EQ('1' == entry.odbcLengths[0], processors[0]->UsesODBCLengths());
        // The "*" in the command gives the column NULLs, and the third row (index 2) is one of
        // them.
        EXPECT_EQ(entry.nullLength, processors[0]->Length(2)) << entry.odbcLengths;
        EXPECT_EQ(2, processors[0]->Length(0)) << entry.odbcLengths;
        EXPECT_EQ(entry.cutLength, processors[0]->Length(99)) << entry.odbcLengths;
        m_connection->Disconnect();
    }
}

TEST_F(MemBulkFetchTest, TheSwitchOrAnUnknownColumnRefusesBulkFetch)
{
    Connect(Settings({{"Database", "main"}, {"BulkFetch", "0"}}));
    AutoPtr<IQueryExecutor> refused = Execute("ROWS 3");
    std::set<std::uint32_t> first = {0};
    EXPECT_FALSE(refused->GetResults()->GetCurrentResult()->IsBulkFetchSupported(first));
    m_connection->Disconnect();
    Connect();
    AutoPtr<IQueryExecutor> accepted = Execute("ROWS 3");
    // Column 0 alone is accepted below on the same result, so it is index 2 that makes the whole
    // set refused: one unknown column is enough.
    std::set<std::uint32_t> beyond = {0, 2};
    EXPECT_FALSE(accepted->GetResults()->GetCurrentResult()->IsBulkFetchSupported(beyond));
    EXPECT_TRUE(accepted->GetResults()->GetCurrentResult()->IsBulkFetchSupported(first));
}

TEST_F(MemBulkFetchTest, ARowErrorEndsTheRowsetBeforeItsRow)
{
    Connect();
    AutoPtr<IQueryExecutor> executor = Execute("ROWS 10 INTEGER AT ROW 4 ERROR 22012 division by zero");
    IResult& result = *executor->GetResults()->GetCurrentResult();
    const auto processors = CharProcessors(result, 10);
    const std::vector<IBulkProcessor*> list = {processors[0].get()};
    // The error sits in row 4, so this call delivers the three rows before it and returns
    // normally. The error is held back until the next call, which throws it instead of returning a
    // count.
    EXPECT_EQ(3u, result.BulkFetch(10, list));
    EXPECT_EQ("22012|9001|[MemoryStore][MemoryDriver] (9001) Error requested by the command: division by zero",
              ErrorOf([&] { result.BulkFetch(10, list); }));
    // The cells delivered before the error are still in the processor after the throw.
    EXPECT_EQ("3", processors[0]->Text(2));
}

// With "DefaultBulkTables" the connection hands out the SDK's default tables, made once: the character and integer
// cells answer, a pair without a cell does not, and the driver's own converters are never asked.
TEST_F(MemBulkFetchTest, DefaultBulkTablesReplaceTheDriversConverters)
{
    Connect(Settings({{"Database", "main"}, {"DefaultBulkTables", "1"}}));
    ISqlToCBulkConverterFactory* factory = m_connection->GetSqlToCBulkConverterFactory();
    ASSERT_NE(nullptr, factory);
    // The cast gives null for a factory of another class, which tells the default tables from the
    // driver's own factory.
    EXPECT_EQ(nullptr, dynamic_cast<MemoryDriver::MemBulkConverterFactory*>(factory));
    EXPECT_EQ(factory, m_connection->GetSqlToCBulkConverterFactory());
    RecordingWarningListener warnings;
    AutoPtr<SqlCTypeMetadata> cChar = m_connection->GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    EXPECT_FALSE(factory
                     ->Create(*m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_VARCHAR), *cChar,
                              warnings)
                     .IsNull());
    EXPECT_FALSE(factory
                     ->Create(*m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_INTEGER), *cChar,
                              warnings)
                     .IsNull());
    // A pair the tables hold no cell for.
    AutoPtr<SqlCTypeMetadata> cDate =
        m_connection->GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(SQL_C_TYPE_DATE);
    // The same SQL type answered for C CHAR above, so the null result comes from the pair and not
    // from the source type.
    EXPECT_TRUE(factory
                    ->Create(*m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_INTEGER), *cDate,
                             warnings)
                    .IsNull());
}
