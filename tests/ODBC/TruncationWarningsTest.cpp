// Truncation warnings posted in one batch: every cell gets its 01004 record, in order, all sharing one text that
// the message source is asked for once; pooled records are reused by the next batch.
#include "ODBC/ODBCDiagnostics/DiagManager.h"

#include "ODBC/DescriptorTestSupport.h"
#include "ODBC/DiagTestSupport.h"
#include "Support/SupportTestDoubles.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace TruncationWarningsTestSupport
{
/// The SDK started, as the handles' diagnostics expect it.
class TruncationWarningsTest : public DescriptorTestSupport::WithConnection
{
};
} // namespace TruncationWarningsTestSupport

using namespace TruncationWarningsTestSupport;

namespace
{
TEST_F(TruncationWarningsTest, BatchOfCellsLoadsTheTextOnce)
{
    OvrinTest::RecordingMessageSource source;
    DiagManager manager(source, ovrin_wstring::Empty(), ovrin_wstring::Empty());
    constexpr std::size_t CELLS = 250;
    std::vector<DiagManager::CellCoordinate> cells;
    for (std::size_t i = 0; i < CELLS; ++i)
        cells.push_back({static_cast<std::int64_t>(i / 5 + 1), static_cast<std::uint16_t>(i % 5 + 1)});
    manager.PostTruncationWarnings(cells.data(), cells.size());
    EXPECT_TRUE(manager.HasWarning());
    EXPECT_EQ(1u, source.calls.size()) << "one message load for the whole batch";

    SQLINTEGER number = 0;
    ASSERT_EQ(SQL_SUCCESS, manager.SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &number, 0, nullptr));
    ASSERT_EQ(static_cast<SQLINTEGER>(CELLS), number);
    for (std::size_t i = 0; i < CELLS; ++i)
    {
        const SQLSMALLINT record = static_cast<SQLSMALLINT>(i + 1);
        SQLLEN row = 0;
        SQLINTEGER column = 0;
        ASSERT_EQ(SQL_SUCCESS, manager.SQLGetDiagFieldW(record, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr));
        ASSERT_EQ(SQL_SUCCESS, manager.SQLGetDiagFieldW(record, SQL_DIAG_COLUMN_NUMBER, &column, 0, nullptr));
        EXPECT_EQ(cells[i].m_rowNumber, row) << "record " << record;
        EXPECT_EQ(cells[i].m_columnNumber, column) << "record " << record;
        OvrinTest::WideBuffer state(5, ovrin_wstring::s_driverManagerEncoding);
        SQLSMALLINT length = 0;
        ASSERT_EQ(SQL_SUCCESS, manager.SQLGetDiagFieldW(record, SQL_DIAG_SQLSTATE, state.Get(), 6 * 4, &length));
        EXPECT_EQ("01004", state.Text()) << "record " << record;
    }

    // A second batch reuses the pooled records and the cached text.
    manager.Clear();
    EXPECT_EQ(CELLS, manager.GetPooledRecordCount());
    manager.PostTruncationWarnings(cells.data(), 10);
    EXPECT_EQ(CELLS - 10, manager.GetPooledRecordCount());
    EXPECT_EQ(1u, source.calls.size());
}
} // namespace
