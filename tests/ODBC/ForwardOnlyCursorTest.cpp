// The forward-only cursor over the in-memory test driver, row by row and in bulk: rowsets to the end of a result with
// their statuses and rows fetched, the row limit, an empty result, the row number, NULL without an indicator, the
// truncation batches, row-wise binding with a bind offset, the bound-column validation, the scroll orientations
// (refused, and emulated with strict orientation off) and a rowset size of 0.
#include "ODBC/Cursor/ForwardOnlyCursor.h"

#include "ODBC/CursorTestSupport.h"
#include "ODBC/Descriptor/ExplicitAppDescriptor.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

using namespace CursorTestSupport;
using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ForwardOnlyCursorTestSupport
{
/// The fetch paths: row by row (the driver refuses bulk fetch) and in bulk.
enum class FetchPath
{
    ROW_BY_ROW,
    BULK
};

class ForwardOnlyCursorTest : public CursorFixture
{
};

class ForwardOnlyCursorPathTest : public CursorFixture, public ::testing::WithParamInterface<FetchPath>
{
protected:
    std::map<std::string, std::string> Switches() const override
    {
        return {{"BulkFetch", FetchPath::BULK == GetParam() ? "1" : "0"}};
    }
};

/// Exposes the truncation cells of the per-row path.
class TruncationCursor : public ForwardOnlyCursor
{
public:
    using ForwardOnlyCursor::FlushTruncationWarnings;
    using ForwardOnlyCursor::ForwardOnlyCursor;
    using ForwardOnlyCursor::OnTruncation;
};

std::string Statuses(const std::uint16_t* in_statuses, std::size_t in_count)
{
    std::string text;
    for (std::size_t i = 0; i < in_count; ++i)
        text += std::to_string(in_statuses[i]);
    return text;
}
} // namespace ForwardOnlyCursorTestSupport

using namespace ForwardOnlyCursorTestSupport;

namespace
{
INSTANTIATE_TEST_SUITE_P(Paths, ForwardOnlyCursorPathTest, ::testing::Values(FetchPath::ROW_BY_ROW, FetchPath::BULK),
                         [](const ::testing::TestParamInfo<FetchPath>& in_info)
                         { return FetchPath::BULK == in_info.param ? "Bulk" : "RowByRow"; });

// 23 rows at rowset size 10: rowsets of 10, 10 and 3 (statuses 3 to 9 SQL_ROW_NOROW, rows fetched 3), then
// SQL_NO_DATA with rows fetched 0 and all ten statuses SQL_ROW_NOROW. Column-wise SQL_C_SLONG (stride 4) and
// SQL_C_CHAR of octet length 21 (stride 21).
TEST_P(ForwardOnlyCursorPathTest, RowsetsToTheEnd)
{
    Open("ROWS 23 INTEGER VARCHAR(32)");
    int numbers[10] = {};
    long numberLengths[10] = {};
    char texts[10][21] = {};
    long textLengths[10] = {};
    Bind(1, SQL_C_SLONG, numbers, 0, numberLengths, numberLengths);
    Bind(2, SQL_C_CHAR, texts, 21, textLengths, textLengths);
    std::uint16_t statuses[10] = {};
    std::uint64_t fetched = 99;
    const std::uint64_t expectedFetched[] = {10, 10, 3};
    int row = 1;
    for (int rowset = 0; rowset < 3; ++rowset)
    {
        ASSERT_EQ(SQL_SUCCESS, Fetch(10, statuses, &fetched)) << rowset;
        ASSERT_EQ(expectedFetched[rowset], fetched);
        for (std::uint64_t i = 0; i < fetched; ++i, ++row)
        {
            EXPECT_EQ(row, numbers[i]);
            EXPECT_EQ(4, numberLengths[i]);
            EXPECT_EQ("r" + std::to_string(row), std::string(texts[i]));
            EXPECT_EQ(static_cast<long>(std::to_string(row).size() + 1), textLengths[i]);
        }
        if (10 == fetched) // SQL_ATTR_ROW_NUMBER: 1, then 11; the short last rowset ends the result
        {
            EXPECT_EQ(static_cast<std::uint64_t>(rowset * 10 + 1), m_cursor->GetCurrentRow());
        }
    }
    EXPECT_EQ("0003333333", Statuses(statuses, 10));
    EXPECT_EQ(SQL_NO_DATA, Fetch(10, statuses, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ("3333333333", Statuses(statuses, 10));
    EXPECT_THROW(m_cursor->GetCurrentRow(), ErrorException);
}

// Max rows 5 at rowset size 2: rowsets of 2, 2 and 1, then SQL_NO_DATA that leaves rows fetched and the statuses.
TEST_P(ForwardOnlyCursorPathTest, RowLimit)
{
    Open("ROWS 9 INTEGER", false, 5);
    int numbers[2] = {};
    Bind(1, SQL_C_SLONG, numbers, 0, nullptr, nullptr);
    std::uint16_t statuses[2] = {};
    std::uint64_t fetched = 0;
    ASSERT_EQ(SQL_SUCCESS, Fetch(2, statuses, &fetched));
    ASSERT_EQ(SQL_SUCCESS, Fetch(2, statuses, &fetched));
    EXPECT_EQ(4, numbers[1]);
    ASSERT_EQ(SQL_SUCCESS, Fetch(2, statuses, &fetched));
    EXPECT_EQ(1u, fetched);
    EXPECT_EQ(5, numbers[0]);
    statuses[1] = 77;
    EXPECT_EQ(SQL_NO_DATA, Fetch(2, statuses, &fetched));
    EXPECT_EQ(1u, fetched);
    EXPECT_EQ(77, statuses[1]);
    EXPECT_EQ(SQL_NO_DATA, Fetch(2, statuses, &fetched));
}

// An empty result: SQL_NO_DATA with rows fetched 0; row by row the statuses are not written, in bulk they become
// SQL_ROW_NOROW.
TEST_P(ForwardOnlyCursorPathTest, EmptyResult)
{
    Open("FIXTURE EMPTY");
    int numbers[3] = {};
    Bind(1, SQL_C_SLONG, numbers, 0, nullptr, nullptr);
    std::uint16_t statuses[3] = {7, 7, 7};
    std::uint64_t fetched = 9;
    EXPECT_EQ(SQL_NO_DATA, Fetch(3, statuses, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(FetchPath::BULK == GetParam() ? "333" : "777", Statuses(statuses, 3));
}

// A NULL in a column bound without an indicator: 22002 for that row and column, that row SQL_ROW_ERROR, the fetch
// SQL_SUCCESS_WITH_INFO; a rowset of only that row SQL_ERROR.
TEST_P(ForwardOnlyCursorPathTest, NullWithoutIndicator)
{
    Open("ROWS 4 INTEGER*");
    int numbers[3] = {};
    long lengths[3] = {};
    Bind(1, SQL_C_SLONG, numbers, 0, lengths, nullptr);
    std::uint16_t statuses[3] = {};
    std::uint64_t fetched = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Fetch(3, statuses, &fetched));
    EXPECT_EQ("005", Statuses(statuses, 3));
    EXPECT_EQ(std::vector<std::string>{"22002 3 1"}, Records());
    Open("ROWS 3 INTEGER*");
    ASSERT_EQ(SQL_SUCCESS, Fetch(2, statuses, &fetched));
    EXPECT_EQ(SQL_ERROR, Fetch(2, statuses, &fetched));
    EXPECT_EQ(1u, fetched);
    EXPECT_EQ(std::vector<std::string>{"22002 1 1"}, Records());
}

// Row-wise binding with SQL_DESC_BIND_TYPE 64 and bind offset 16: row r at data + 16 + 64 (r - 1), its length at
// length + 16 + 64 (r - 1).
TEST_P(ForwardOnlyCursorPathTest, RowWiseBindingWithOffset)
{
    struct Row
    {
        long length;
        int number;
        char text[12];
        char padding[64 - sizeof(long) - sizeof(int) - 12];
    };
    static_assert(64 == sizeof(Row));
    std::vector<unsigned char> memory(16 + 5 * 64, 0xEE);
    Open("ROWS 5 INTEGER VARCHAR(32)");
    std::uint64_t bindType = 64;
    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLSetDescFieldW(0, SQL_DESC_BIND_TYPE, reinterpret_cast<void*>(bindType), 0));
    long bindOffset = 16;
    ASSERT_EQ(SQL_SUCCESS, m_ard->SQLSetDescFieldW(0, SQL_DESC_BIND_OFFSET_PTR, &bindOffset, 0));
    Row* rows = reinterpret_cast<Row*>(memory.data()); // before the offset is applied
    Bind(1, SQL_C_SLONG, &rows->number, 0, &rows->length, nullptr);
    Bind(2, SQL_C_CHAR, rows->text, sizeof(rows->text), nullptr, nullptr);
    std::uint64_t fetched = 0;
    ASSERT_EQ(SQL_SUCCESS, Fetch(5, nullptr, &fetched));
    ASSERT_EQ(5u, fetched);
    for (int r = 1; r <= 5; ++r)
    {
        Row row;
        std::memcpy(&row, memory.data() + 16 + 64 * (r - 1), sizeof(row));
        EXPECT_EQ(r, row.number);
        EXPECT_EQ(4, row.length);
        EXPECT_EQ("r" + std::to_string(r), std::string(row.text));
    }
    EXPECT_EQ(0xEE, memory[0]);
}

// Binding SQL_C_GUID to an INTEGER column fails the validation with 07006 for that column; SQL_C_CHAR passes.
TEST_P(ForwardOnlyCursorPathTest, IllegalBindingRefused)
{
    Open("ROWS 3 VARCHAR(8) INTEGER");
    unsigned char guid[16] = {};
    Bind(2, SQL_C_GUID, guid, 16, nullptr, nullptr);
    std::uint64_t fetched = 0;
    EXPECT_EQ(SQL_ERROR, FetchPosting(1, nullptr, &fetched));
    EXPECT_EQ(std::vector<std::string>{"07006 0 2"}, Records());
    char text[8] = {};
    Bind(2, SQL_C_CHAR, text, sizeof(text), nullptr, nullptr);
    EXPECT_EQ(SQL_SUCCESS, Fetch(1, nullptr, &fetched));
    EXPECT_STREQ("1", text);
}

// A rowset size of 0 returns SQL_SUCCESS with rows fetched 0.
TEST_P(ForwardOnlyCursorPathTest, RowsetSizeZero)
{
    Open("ROWS 3 INTEGER");
    int number = 0;
    Bind(1, SQL_C_SLONG, &number, 0, nullptr, nullptr);
    std::uint64_t fetched = 9;
    EXPECT_EQ(SQL_SUCCESS, Fetch(0, nullptr, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(SQL_SUCCESS, Fetch(1, nullptr, &fetched));
    EXPECT_EQ(1, number);
}

// Every orientation but SQL_FETCH_NEXT fails with HY106 in this driver (strict orientation); SQL_FETCH_NEXT works.
TEST_F(ForwardOnlyCursorTest, ScrollOrientationsRefused)
{
    Open("ROWS 9 INTEGER");
    const std::int16_t refused[] = {SQL_FETCH_PRIOR,    SQL_FETCH_FIRST,    SQL_FETCH_LAST,
                                    SQL_FETCH_ABSOLUTE, SQL_FETCH_RELATIVE, SQL_FETCH_BOOKMARK};
    std::uint64_t fetched = 0;
    for (std::int16_t orientation : refused)
    {
        EXPECT_EQ(SQL_ERROR, FetchPosting(1, nullptr, &fetched, orientation, 5)) << orientation;
        EXPECT_EQ(std::vector<std::string>{"HY106 -1 -1"}, Records()) << orientation;
    }
    EXPECT_EQ(SQL_SUCCESS, Fetch(1, nullptr, &fetched));
}

/// Strict orientation off (the driver's semantics, through the memory driver's switch).
class EmulatedOrientationTest : public CursorFixture
{
protected:
    std::map<std::string, std::string> Switches() const override { return {{"StrictOrientation", "0"}}; }
};

// After a rowset of 3 from row 1: SQL_FETCH_RELATIVE 5 fetches from row 6; SQL_FETCH_ABSOLUTE 2 (inside) fails with
// HY106; SQL_FETCH_RELATIVE 3 behaves like SQL_FETCH_NEXT; SQL_FETCH_ABSOLUTE 15 starts at row 15; a skip past the
// end gives SQL_NO_DATA.
TEST_F(EmulatedOrientationTest, ForwardOrientationsEmulated)
{
    struct Step
    {
        std::int16_t orientation;
        std::int64_t offset;
        SQLRETURN rc;
        int first; // the first row of the rowset (0: none)
    };
    const Step steps[] = {
        {SQL_FETCH_NEXT, 0, SQL_SUCCESS, 1},       // rows 1-3
        {SQL_FETCH_RELATIVE, 5, SQL_SUCCESS, 6},   // 5 rows on from the rowset's first row
        {SQL_FETCH_ABSOLUTE, 2, SQL_ERROR, 0},     // backwards
        {SQL_FETCH_RELATIVE, 3, SQL_SUCCESS, 9},   // exactly the next rowset
        {SQL_FETCH_RELATIVE, 0, SQL_ERROR, 0},     // not forwards
        {SQL_FETCH_RELATIVE, -1, SQL_ERROR, 0},    // backwards
        {SQL_FETCH_FIRST, 0, SQL_ERROR, 0},        // never emulated
        {SQL_FETCH_ABSOLUTE, 15, SQL_SUCCESS, 15}, // beyond the current rowset
        {SQL_FETCH_RELATIVE, 50, SQL_NO_DATA, 0},  // past the end
    };
    Open("ROWS 30 INTEGER");
    int numbers[3] = {};
    Bind(1, SQL_C_SLONG, numbers, 0, nullptr, nullptr);
    for (const Step& step : steps)
    {
        std::uint64_t fetched = 0;
        EXPECT_EQ(step.rc, FetchPosting(3, nullptr, &fetched, step.orientation, step.offset))
            << step.orientation << " " << step.offset;
        if (SQL_ERROR == step.rc)
        {
            EXPECT_EQ(std::vector<std::string>{"HY106 -1 -1"}, Records());
        }
        if (step.first)
        {
            EXPECT_EQ(step.first, numbers[0]) << step.orientation << " " << step.offset;
            EXPECT_EQ(static_cast<std::uint64_t>(step.first), m_cursor->GetCurrentRow());
        }
    }
}

// 250 truncated cells of the per-row path are posted in batches of 100, 100 and 50.
TEST_F(ForwardOnlyCursorTest, TruncationBatches)
{
    Open("ROWS 1 INTEGER");
    TruncationCursor cursor(*m_dsiStatement, m_result, m_diag.get(), false, false);
    std::size_t posted[251] = {};
    for (int cell = 1; cell <= 250; ++cell)
    {
        cursor.OnTruncation(static_cast<std::uint64_t>(cell), 1);
        posted[cell] = Records().size();
    }
    EXPECT_EQ(0u, posted[100]);
    EXPECT_EQ(100u, posted[101]);
    EXPECT_EQ(100u, posted[200]);
    EXPECT_EQ(200u, posted[201]);
    EXPECT_EQ(200u, posted[250]);
    cursor.FlushTruncationWarnings();
    const std::vector<std::string> records = Records();
    ASSERT_EQ(250u, records.size());
    for (int cell = 1; cell <= 250; ++cell)
        EXPECT_EQ("01004 " + std::to_string(cell) + " 1", records[static_cast<std::size_t>(cell - 1)]);
}

// A rowset of 250 rows with a truncated column row by row: 250 records 01004, one per cell with its row and column,
// every row SQL_ROW_SUCCESS_WITH_INFO.
TEST_P(ForwardOnlyCursorPathTest, TruncatedCellsOfARowset)
{
    Open("ROWS 250 VARCHAR(8)");
    std::vector<char> texts(250 * 2);
    std::vector<long> lengths(250);
    Bind(1, SQL_C_CHAR, texts.data(), 2, lengths.data(), nullptr);
    std::vector<std::uint16_t> statuses(250);
    std::uint64_t fetched = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Fetch(250, statuses.data(), &fetched));
    const std::vector<std::string> records = Records();
    ASSERT_EQ(250u, records.size());
    for (std::size_t i = 0; i < 250; ++i)
    {
        EXPECT_EQ("01004 " + std::to_string(i + 1) + " 1", records[i]);
        EXPECT_EQ(SQL_ROW_SUCCESS_WITH_INFO, statuses[i]);
        EXPECT_EQ('r', texts[2 * i]);
    }
}

// A converter's own warning (a DOUBLE of n + 0.25 into SQL_C_SLONG: 01S07, the fraction dropped) makes its row one
// with information on both paths, as a truncation does.
TEST_P(ForwardOnlyCursorPathTest, ConvertersWarningsMarkTheirRows)
{
    Open("ROWS 5 DOUBLE");
    int numbers[5] = {};
    Bind(1, SQL_C_SLONG, numbers, 0, nullptr, nullptr);
    std::uint16_t statuses[5] = {};
    std::uint64_t fetched = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Fetch(5, statuses, &fetched));
    ASSERT_EQ(5u, fetched);
    const std::vector<std::string> records = Records();
    ASSERT_EQ(5u, records.size());
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ("01S07 " + std::to_string(i + 1) + " 1", records[i]);
        EXPECT_EQ(SQL_ROW_SUCCESS_WITH_INFO, statuses[i]) << "row " << i + 1;
        EXPECT_EQ(static_cast<int>(i + 1), numbers[i]);
    }
}

// Bound columns are validated again only when the ARD changed: unchanged bindings build no new bulk converter; a
// changed record and another ARD object (even with the same records) do.
TEST_F(ForwardOnlyCursorTest, ValidationOnlyOnChange)
{
    Open("ROWS 100 INTEGER VARCHAR(8)");
    int numbers[10] = {};
    Bind(1, SQL_C_SLONG, numbers, 0, nullptr, nullptr);
    std::uint64_t fetched = 0;
    const std::uint64_t before = BulkConvertersMade();
    ASSERT_EQ(SQL_SUCCESS, Fetch(10, nullptr, &fetched));
    EXPECT_EQ(before + 1, BulkConvertersMade());
    EXPECT_FALSE(m_cursor->CheckBoundColumns(*m_ard));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(SQL_SUCCESS, Fetch(10, nullptr, &fetched));
    EXPECT_EQ(before + 1, BulkConvertersMade());
    EXPECT_EQ(31, numbers[0]);

    int others[10] = {};
    Bind(1, SQL_C_SLONG, others, 0, nullptr, nullptr); // another buffer: taken at the next rowset, nothing rebuilt
    ASSERT_EQ(SQL_SUCCESS, Fetch(10, nullptr, &fetched));
    EXPECT_EQ(before + 1, BulkConvertersMade());
    EXPECT_EQ(41, others[0]);
    char texts[10][12] = {};
    Bind(1, SQL_C_CHAR, texts, 12, nullptr, nullptr); // another C type: a new converter
    ASSERT_EQ(SQL_SUCCESS, Fetch(10, nullptr, &fetched));
    EXPECT_EQ(before + 2, BulkConvertersMade());
    EXPECT_STREQ("51", texts[0]);

    ExplicitAppDescriptor other(MessageSource(), nullptr, &Conn());
    other.SqlBindCol(1, SQL_C_SLONG, 0, numbers, nullptr, nullptr);
    ASSERT_EQ(SQL_SUCCESS, m_cursor->FetchRowset(SQL_FETCH_NEXT, 0, 10, other, nullptr, &fetched));
    EXPECT_EQ(before + 3, BulkConvertersMade());
    EXPECT_EQ(61, numbers[0]);
    ASSERT_EQ(SQL_SUCCESS, m_cursor->FetchRowset(SQL_FETCH_NEXT, 0, 10, other, nullptr, &fetched));
    EXPECT_EQ(before + 3, BulkConvertersMade());
}

// A result that refuses bulk fetch is asked once: the rowsets go row by row until the bindings change.
TEST_F(ForwardOnlyCursorTest, RefusedBulkFetchRemembered)
{
    Reconnect({{"BulkFetch", "0"}});
    Open("ROWS 100 INTEGER");
    int numbers[10] = {};
    Bind(1, SQL_C_SLONG, numbers, 0, nullptr, nullptr);
    std::uint64_t fetched = 0;
    const std::uint64_t before = BulkFetchQuestions();
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(SQL_SUCCESS, Fetch(10, nullptr, &fetched));
    EXPECT_EQ(before + 1, BulkFetchQuestions());
    EXPECT_EQ(31, numbers[0]);
    char texts[10][8] = {};
    Bind(1, SQL_C_CHAR, texts, 8, nullptr, nullptr);
    ASSERT_EQ(SQL_SUCCESS, Fetch(10, nullptr, &fetched));
    EXPECT_EQ(before + 2, BulkFetchQuestions());
    EXPECT_STREQ("41", texts[0]);
}

// A column without a bulk converter sends the rowsets row by row, and that choice is kept until the bindings change:
// the driver is not asked for converters again at every rowset.
TEST_F(ForwardOnlyCursorTest, RowByRowFallbackRemembered)
{
    Open("ROWS 100 INTEGER");
    long long numbers[10] = {};
    Bind(1, SQL_C_SBIGINT, numbers, 0, nullptr, nullptr); // no bulk converter for INTEGER to SQL_C_SBIGINT
    std::uint64_t fetched = 0;
    const std::uint64_t before = BulkConvertersMade();
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(SQL_SUCCESS, Fetch(10, nullptr, &fetched));
        EXPECT_FALSE(m_cursor->IsBulkInUse());
    }
    EXPECT_EQ(before + 1, BulkConvertersMade());
    EXPECT_EQ(31, numbers[0]);
    int ints[10] = {};
    Bind(1, SQL_C_SLONG, ints, 0, nullptr, nullptr);
    ASSERT_EQ(SQL_SUCCESS, Fetch(10, nullptr, &fetched));
    EXPECT_TRUE(m_cursor->IsBulkInUse());
    EXPECT_EQ(41, ints[0]);
}
} // namespace
