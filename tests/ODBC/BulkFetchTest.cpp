// Bulk fetch against fetching row by row: with every length/indicator layout and with bulk converters that write
// ODBC length values and ones that write the column segments' conventions, the bound buffers, row statuses, rows
// fetched, return codes and diagnostics are those of the per-row path (a differential test over NULLs without and
// with indicators, string truncations and a conversion error in one row).
#include "ODBC/Cursor/ForwardOnlyCursor.h"

#include "ODBC/CursorTestSupport.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <sstream>
#include <string>
#include <vector>

using namespace CursorTestSupport;
using namespace Ovrin::ODBC;

namespace BulkFetchTestSupport
{
/// Where a column's lengths and indicators go.
enum class Layout
{
    SAME_BUFFER,    // one array for both
    SEPARATE,       // a length array and an indicator array
    LENGTH_ONLY,    // no indicator array
    INDICATOR_ONLY, // no length array
    NEITHER         // no array at all
};

const char* Name(Layout in_layout)
{
    switch (in_layout)
    {
    case Layout::SAME_BUFFER:
        return "same buffer";
    case Layout::SEPARATE:
        return "separate";
    case Layout::LENGTH_ONLY:
        return "length only";
    case Layout::INDICATOR_ONLY:
        return "indicator only";
    default:
        return "neither";
    }
}

class BulkFetchTest : public CursorFixture
{
protected:
    static constexpr std::size_t ROWS = 12;
    static constexpr std::uint64_t ROWSET = 5;

    /// Everything a fetch of "ROWS 12 VARCHAR(8)* INTEGER*" in rowsets of 5 leaves behind, with both columns bound
    /// as SQL_C_CHAR (3 and 2 bytes) in the layout: per rowset the return code, rows fetched, statuses, the cells,
    /// the length and indicator words (not of error rows, whose words ODBC leaves undefined) and the diagnostics.
    std::string FetchAll(Layout in_layout, bool& out_bulk)
    {
        Open("ROWS 12 VARCHAR(8)* INTEGER*");
        char texts[ROWSET][3];
        char numbers[ROWSET][2];
        long lengths[2][ROWSET];
        long indicators[2][ROWSET];
        auto bind = [&](unsigned short in_column, void* in_data, long in_size)
        {
            long* length = lengths[in_column - 1];
            long* indicator = indicators[in_column - 1];
            switch (in_layout)
            {
            case Layout::SAME_BUFFER:
                Bind(in_column, SQL_C_CHAR, in_data, in_size, length, length);
                break;
            case Layout::SEPARATE:
                Bind(in_column, SQL_C_CHAR, in_data, in_size, length, indicator);
                break;
            case Layout::LENGTH_ONLY:
                Bind(in_column, SQL_C_CHAR, in_data, in_size, length, nullptr);
                break;
            case Layout::INDICATOR_ONLY:
                Bind(in_column, SQL_C_CHAR, in_data, in_size, nullptr, indicator);
                break;
            case Layout::NEITHER:
                Bind(in_column, SQL_C_CHAR, in_data, in_size, nullptr, nullptr);
                break;
            }
        };
        bind(1, texts, 3);
        bind(2, numbers, 2);
        std::ostringstream out;
        out_bulk = false;
        for (int rowset = 0; rowset < 4; ++rowset)
        {
            std::memset(texts, '#', sizeof(texts));
            std::memset(numbers, '#', sizeof(numbers));
            for (int c = 0; c < 2; ++c)
            {
                for (std::uint64_t i = 0; i < ROWSET; ++i)
                {
                    lengths[c][i] = 777;
                    indicators[c][i] = 777;
                }
            }
            std::uint16_t statuses[ROWSET] = {9, 9, 9, 9, 9};
            std::uint64_t fetched = 99;
            const SQLRETURN rc = Fetch(ROWSET, statuses, &fetched);
            out_bulk = out_bulk || m_cursor->IsBulkInUse();
            out << "rowset " << rowset << ": rc " << rc << ", fetched " << fetched << "\n";
            for (std::uint64_t i = 0; i < ROWSET; ++i)
            {
                out << "  status " << statuses[i];
                if (i >= fetched || SQL_NO_DATA == rc)
                {
                    out << "\n";
                    continue;
                }
                out << " text " << std::string(texts[i], 3) << " number " << std::string(numbers[i], 2);
                if (SQL_ROW_ERROR != statuses[i])
                {
                    out << " words " << lengths[0][i] << "/" << indicators[0][i] << " " << lengths[1][i] << "/"
                        << indicators[1][i];
                }
                out << "\n";
            }
            for (const std::string& record : Records())
                out << "  " << record << "\n";
        }
        return out.str();
    }
};
} // namespace BulkFetchTestSupport

using namespace BulkFetchTestSupport;

namespace
{
// Every layout: bulk fetch with ODBC lengths and with the segments' conventions leaves what the per-row path leaves.
TEST_F(BulkFetchTest, SameResultsAsRowByRow)
{
    const Layout layouts[] = {Layout::SAME_BUFFER, Layout::SEPARATE, Layout::LENGTH_ONLY, Layout::INDICATOR_ONLY,
                              Layout::NEITHER};
    for (Layout layout : layouts)
    {
        bool bulk = true;
        Reconnect({{"BulkFetch", "0"}});
        const std::string rowByRow = FetchAll(layout, bulk);
        EXPECT_FALSE(bulk);
        Reconnect({{"BulkFetch", "1"}, {"BulkOdbcLengths", "1"}});
        EXPECT_EQ(rowByRow, FetchAll(layout, bulk)) << Name(layout) << ", ODBC lengths";
        EXPECT_TRUE(bulk);
        Reconnect({{"BulkFetch", "1"}, {"BulkOdbcLengths", "0"}});
        EXPECT_EQ(rowByRow, FetchAll(layout, bulk)) << Name(layout) << ", segment lengths";
        EXPECT_TRUE(bulk);
    }
}

// What the paths agree on, spelled out for the separate layout: NULL gives indicator -1, a truncated text its full
// length and 01004, a number too wide for its buffer 22003 with nothing written and an error row; rows 10 and 11
// have both.
TEST_F(BulkFetchTest, SeparateLayoutSpelledOut)
{
    bool bulk = false;
    const std::string result = FetchAll(Layout::SEPARATE, bulk);
    EXPECT_TRUE(bulk);
    EXPECT_NE(std::string::npos, result.find(" words 0/-1 0/-1")) << result; // row 3: NULL in both columns
    // Row 10 of the result is row 5 of the second rowset: its text cut (01004) and its number too wide (22003), which
    // leaves the number's buffer as it was (no digit of 10 written).
    const std::string row10 = std::string("  status 5 text r1") + '\0' + " number ##\n  22003 5 2\n  01004 5 1\n";
    EXPECT_NE(std::string::npos, result.find(row10)) << result;
    EXPECT_NE(std::string::npos, result.find("rowset 2: rc 1, fetched 2\n  status 5")) << result;
    EXPECT_NE(std::string::npos, result.find("rowset 3: rc 100, fetched 0")) << result;
}
} // namespace
