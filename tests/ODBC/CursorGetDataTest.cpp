// SQLGetData through the cursor over the in-memory test driver: whole values and SQL_NO_DATA after them, values in
// pieces (narrow, wide, binary) under the UTF-16LE and UTF-32LE driver-manager encodings, the zero-length probe, a C
// type change mid-value, SQL_C_DEFAULT and SQL_ARD_TYPE, HY109 on a rowset of two rows, the column checks, restricted
// retrieval, NULL without an indicator, and a converter rebuilt when only BufferLength changes.
#include "ODBC/Cursor/Cursor.h"

#include "ODBC/CursorTestSupport.h"
#include "Support/EncodingType.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

using namespace CursorTestSupport;
using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace CursorGetDataTestSupport
{
class CursorGetDataTest : public CursorFixture
{
protected:
    /// Fetches one row at a time.
    void FetchOne()
    {
        std::uint64_t fetched = 0;
        ASSERT_EQ(SQL_SUCCESS, Fetch(1, nullptr, &fetched));
        ASSERT_EQ(1u, fetched);
    }

    /// The whole value of a column read in pieces of in_piece bytes: every piece but the last SQL_SUCCESS_WITH_INFO
    /// with one 01004 for (1, column), the last SQL_SUCCESS, then SQL_NO_DATA. in_unit: the terminator's bytes.
    std::string ReadInPieces(unsigned short in_column, short in_cType, long in_piece, long in_unit)
    {
        std::string value;
        Guarded buffer(static_cast<std::size_t>(in_piece));
        for (int call = 0; call < 100000; ++call)
        {
            long length = 0;
            const SQLRETURN rc = GetData(in_column, in_cType, buffer.Data(), in_piece, &length);
            EXPECT_TRUE(buffer.GuardsIntact());
            if (SQL_NO_DATA == rc)
                return value;
            if (SQL_SUCCESS_WITH_INFO == rc)
            {
                EXPECT_EQ(std::vector<std::string>{"01004 1 " + std::to_string(in_column)}, Records()) << call;
                value.append(reinterpret_cast<const char*>(buffer.Data()),
                             static_cast<std::size_t>(in_piece - in_unit));
                continue;
            }
            EXPECT_EQ(SQL_SUCCESS, rc) << call;
            EXPECT_GE(length, 0);
            value.append(reinterpret_cast<const char*>(buffer.Data()), static_cast<std::size_t>(length));
        }
        ADD_FAILURE() << "no end";
        return value;
    }
};

/// Both driver-manager encodings.
class CursorGetDataEncodingTest : public CursorGetDataTest, public ::testing::WithParamInterface<EncodingType>
{
protected:
    void SetUp() override
    {
        CursorGetDataTest::SetUp();
        m_previous = ovrin_wstring::s_driverManagerEncoding;
        ovrin_wstring::SetDriverManagerEncoding(GetParam());
    }
    void TearDown() override
    {
        ovrin_wstring::SetDriverManagerEncoding(m_previous);
        CursorGetDataTest::TearDown();
    }
    EncodingType m_previous = ENC_UTF_16LE;
};
} // namespace CursorGetDataTestSupport

using namespace CursorGetDataTestSupport;

namespace
{
INSTANTIATE_TEST_SUITE_P(DriverManagerEncodings, CursorGetDataEncodingTest,
                         ::testing::Values(ENC_UTF_16LE, ENC_UTF_32LE),
                         [](const ::testing::TestParamInfo<EncodingType>& in_info)
                         { return ENC_UTF_16LE == in_info.param ? "Utf16" : "Utf32"; });

// A fixed-width column read twice on one row: the value, then SQL_NO_DATA; after the next fetch the value again.
// BufferLength 0, which a fixed-length C type ignores, is no zero-length probe.
TEST_F(CursorGetDataTest, FixedWidthTwiceThenNoData)
{
    Open("ROWS 2 INTEGER");
    FetchOne();
    int value = 0;
    long length = 0;
    EXPECT_EQ(SQL_SUCCESS, GetData(1, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(1, value);
    EXPECT_EQ(4, length);
    EXPECT_EQ(SQL_NO_DATA, GetData(1, SQL_C_SLONG, &value, 0, &length));
    FetchOne();
    EXPECT_EQ(SQL_SUCCESS, GetData(1, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(2, value);
}

// One column read on each row, twice: the value, then SQL_NO_DATA, also where a row repeats the previous row's C type
// and BufferLength (the converter is kept) and where either changes between rows.
TEST_F(CursorGetDataTest, RepeatedReadsAcrossRows)
{
    struct Case
    {
        short cType;
        long bufferLength;
        const char* text; // the value as text, also for SQL_C_SLONG
    };
    const Case rows[] = {
        {SQL_C_SLONG, 4, "1"}, // the converter is built
        {SQL_C_SLONG, 4, "2"}, // the same type and length: the converter kept
        {SQL_C_SLONG, 0, "3"}, // another BufferLength, which a fixed-length type ignores
        {SQL_C_CHAR, 8, "4"},  // another C type on the same column
        {SQL_C_CHAR, 8, "5"},  // kept again
        {SQL_C_SLONG, 4, "6"}, // back to the first type
    };
    Open("ROWS 6 INTEGER");
    for (const Case& row : rows)
    {
        FetchOne();
        for (int read = 0; read < 2; ++read)
        {
            char buffer[8] = {};
            long length = 0;
            const SQLRETURN rc = GetData(1, row.cType, buffer, row.bufferLength, &length);
            if (1 == read)
            {
                EXPECT_EQ(SQL_NO_DATA, rc) << row.text;
                continue;
            }
            ASSERT_EQ(SQL_SUCCESS, rc) << row.text << " " << ::testing::PrintToString(Records());
            if (SQL_C_CHAR == row.cType)
            {
                EXPECT_STREQ(row.text, buffer);
                EXPECT_EQ(static_cast<long>(std::strlen(row.text)), length);
            }
            else
            {
                int value = 0;
                std::memcpy(&value, buffer, sizeof(value));
                EXPECT_EQ(std::stoi(row.text), value);
                EXPECT_EQ(4, length);
            }
        }
    }
}

// Long values in pieces: each piece's 01004 for (1, column), the last SQL_SUCCESS, then SQL_NO_DATA; the pieces
// make the value read whole.
TEST_P(CursorGetDataEncodingTest, LongValuesInPieces)
{
    struct Case
    {
        const char* column; // of FIXTURE LONG
        short cType;
        long piece; // bytes per call, the terminator included
    };
    const long wideUnit = ENC_UTF_16LE == GetParam() ? 2 : 4;
    const Case cases[] = {
        {"NARROW", SQL_C_CHAR, 1001},              // long narrow text
        {"WIDE", SQL_C_WCHAR, 250 * wideUnit},     // long wide text with surrogate pairs
        {"WIDE_UTF8", SQL_C_WCHAR, 64 * wideUnit}, // re-encoded, length unknown
        {"BLOB", SQL_C_BINARY, 999},               // binary, no terminator
    };
    for (const Case& c : cases)
    {
        Open("FIXTURE LONG");
        FetchOne();
        const unsigned short column = ColumnNamed(c.column);
        const long unit = SQL_C_BINARY == c.cType ? 0 : (SQL_C_CHAR == c.cType ? 1 : wideUnit);
        // The whole value in one buffer first, on a second cursor over the same command.
        std::vector<unsigned char> whole(100000);
        long wholeLength = 0;
        ASSERT_EQ(SQL_SUCCESS, GetData(column, c.cType, whole.data(), static_cast<long>(whole.size()), &wholeLength))
            << c.column;
        const std::string expected(reinterpret_cast<const char*>(whole.data()), static_cast<std::size_t>(wholeLength));
        Open("FIXTURE LONG");
        FetchOne();
        EXPECT_EQ(expected, ReadInPieces(column, c.cType, c.piece, unit)) << c.column;
    }
}

// BufferLength 0 probes without consuming: SQL_NO_TOTAL or the length with 01004; the next call with a buffer
// returns the value from its first byte.
TEST_F(CursorGetDataTest, ZeroLengthProbeConsumesNothing)
{
    Open("ROWS 1 VARCHAR(32)");
    FetchOne();
    char probe[1] = {'x'};
    long length = 0;
    const SQLRETURN rc = GetData(1, SQL_C_CHAR, probe, 0, &length);
    EXPECT_TRUE(SQL_SUCCESS_WITH_INFO == rc || SQL_SUCCESS == rc) << rc;
    EXPECT_TRUE(2 == length || SQL_NO_TOTAL == length) << length;
    EXPECT_EQ('x', probe[0]);
    char buffer[16] = {};
    EXPECT_EQ(SQL_SUCCESS, GetData(1, SQL_C_CHAR, buffer, sizeof(buffer), &length));
    EXPECT_STREQ("r1", buffer);
    EXPECT_EQ(SQL_NO_DATA, GetData(1, SQL_C_CHAR, buffer, sizeof(buffer), &length));
}

// Another C type while a value is read in parts fails with HY000; after the next fetch any type is accepted.
TEST_F(CursorGetDataTest, TypeChangeMidValueFails)
{
    Open("FIXTURE LONG");
    FetchOne();
    const unsigned short column = ColumnNamed("NARROW");
    char narrow[8] = {};
    long length = 0;
    ASSERT_EQ(SQL_SUCCESS_WITH_INFO, GetData(column, SQL_C_CHAR, narrow, sizeof(narrow), &length));
    wchar_t wide[8] = {};
    EXPECT_EQ(SQL_ERROR, GetData(column, SQL_C_WCHAR, wide, sizeof(wide), &length));
    EXPECT_EQ(std::vector<std::string>{"HY000 0 " + std::to_string(column)}, Records());
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, GetData(column, SQL_C_CHAR, narrow, sizeof(narrow), &length));
    FetchOne(); // row 2: an empty or NULL value
    EXPECT_EQ(SQL_SUCCESS, GetData(column, SQL_C_WCHAR, wide, sizeof(wide), &length));
}

// SQL_ARD_TYPE needs an ARD record (07009 without one) and takes its type; SQL_C_DEFAULT takes the column's default
// C type without one.
TEST_F(CursorGetDataTest, ArdTypeAndDefault)
{
    Open("ROWS 2 INTEGER VARCHAR(32)");
    FetchOne();
    int value = 0;
    long length = 0;
    EXPECT_EQ(SQL_ERROR, GetData(1, SQL_ARD_TYPE, &value, 0, &length));
    EXPECT_EQ(std::vector<std::string>{"07009 -1 -1"}, Records());
    EXPECT_EQ(SQL_SUCCESS, GetData(1, SQL_C_DEFAULT, &value, 0, &length));
    EXPECT_EQ(1, value);
    char text[16] = {};
    EXPECT_EQ(SQL_SUCCESS, GetData(2, SQL_C_DEFAULT, text, sizeof(text), &length));
    EXPECT_STREQ("r1", text);

    // A record of the ARD without a data pointer gives its type: SQL_C_CHAR for the integer column.
    m_ard->SqlBindCol(1, SQL_C_CHAR, 16, text, nullptr, nullptr);
    m_ard->DropRecord(1);
    short cType = SQL_C_CHAR;
    m_ard->SetField(1, SQL_DESC_CONCISE_TYPE, &cType, 0);
    FetchOne();
    std::memset(text, 0, sizeof(text));
    EXPECT_EQ(SQL_SUCCESS, GetData(1, SQL_ARD_TYPE, text, sizeof(text), &length));
    EXPECT_STREQ("2", text);
}

// SQLGetData after a rowset of two rows fails with HY109; after a rowset of one row it works.
TEST_F(CursorGetDataTest, RowsetOfTwoRowsRefused)
{
    Open("ROWS 5 INTEGER");
    std::uint64_t fetched = 0;
    ASSERT_EQ(SQL_SUCCESS, Fetch(2, nullptr, &fetched));
    int value = 0;
    long length = 0;
    EXPECT_EQ(SQL_ERROR, GetData(1, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(std::vector<std::string>{"HY109 0 1"}, Records());
    ASSERT_EQ(SQL_SUCCESS, Fetch(1, nullptr, &fetched));
    EXPECT_EQ(SQL_SUCCESS, GetData(1, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(3, value);
}

// The column checks, one line per case.
TEST_F(CursorGetDataTest, ColumnChecks)
{
    struct Case
    {
        unsigned short column;
        const char* record; // the one diagnostic
    };
    const Case cases[] = {
        {0, "07009 -1 -1"}, // the bookmark column without bookmarks
        {3, "07009 0 3"},   // beyond the two columns
        {9, "07009 0 9"},   // far beyond
    };
    Open("ROWS 1 INTEGER VARCHAR(32)");
    int value = 0;
    long length = 0;
    EXPECT_EQ(SQL_ERROR, GetData(1, SQL_C_SLONG, &value, 0, &length)); // before the first fetch
    EXPECT_EQ(std::vector<std::string>{"07009 0 1"}, Records());
    FetchOne();
    for (const Case& c : cases)
    {
        EXPECT_EQ(SQL_ERROR, GetData(c.column, SQL_C_SLONG, &value, 0, &length)) << c.column;
        EXPECT_EQ(std::vector<std::string>{c.record}, Records()) << c.column;
    }
    std::uint64_t fetched = 0;
    EXPECT_EQ(SQL_NO_DATA, Fetch(1, nullptr, &fetched));
    EXPECT_EQ(SQL_ERROR, GetData(1, SQL_C_SLONG, &value, 0, &length)); // after the end
    EXPECT_THROW(m_cursor->GetCurrentRow(), ErrorException);
}

// Restricted retrieval with columns 1 and 3 of 5 bound: columns 4 and 5 may be read in ascending order only; column
// 2 is not readable; after an order error the column read last cannot be continued.
TEST_F(CursorGetDataTest, RestrictedRetrieval)
{
    Open("ROWS 2 INTEGER INTEGER INTEGER INTEGER INTEGER", true);
    int bound[2] = {};
    Bind(1, SQL_C_SLONG, &bound[0], 0, nullptr, nullptr);
    Bind(3, SQL_C_SLONG, &bound[1], 0, nullptr, nullptr);
    FetchOne();
    int value = 0;
    long length = 0;
    EXPECT_EQ(SQL_ERROR, GetData(2, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(std::vector<std::string>{"07009 0 2"}, Records());
    EXPECT_EQ(SQL_SUCCESS, GetData(4, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(SQL_SUCCESS, GetData(5, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(SQL_ERROR, GetData(4, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(std::vector<std::string>{"07009 0 4"}, Records());
    EXPECT_EQ(SQL_ERROR, GetData(5, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(std::vector<std::string>{"07009 0 5"}, Records());
    FetchOne();
    EXPECT_EQ(SQL_SUCCESS, GetData(4, SQL_C_SLONG, &value, 0, &length));
    EXPECT_EQ(2, value);
}

// A NULL cell without an indicator buffer: SQL_ERROR and 22002 for (1, column); with one, SQL_NULL_DATA.
TEST_F(CursorGetDataTest, NullWithoutIndicator)
{
    Open("ROWS 3 INTEGER*");
    std::uint64_t fetched = 0;
    ASSERT_EQ(SQL_SUCCESS, Fetch(1, nullptr, &fetched));
    ASSERT_EQ(SQL_SUCCESS, Fetch(1, nullptr, &fetched));
    ASSERT_EQ(SQL_SUCCESS, Fetch(1, nullptr, &fetched));
    int value = 0;
    EXPECT_EQ(SQL_ERROR, GetData(1, SQL_C_SLONG, &value, 0, nullptr));
    EXPECT_EQ(std::vector<std::string>{"22002 1 1"}, Records());
    Open("ROWS 3 INTEGER*");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(SQL_SUCCESS, Fetch(1, nullptr, &fetched));
    long indicator = 0;
    EXPECT_EQ(SQL_SUCCESS, GetData(1, SQL_C_SLONG, &value, 0, &indicator));
    EXPECT_EQ(SQL_NULL_DATA, indicator);
}

// A converter keeps the buffer length it was built with: the same C type with a smaller BufferLength on a later
// row gets a new converter, and nothing is written past the smaller buffer (guard bytes; ASan).
TEST_F(CursorGetDataTest, SmallerBufferRebuildsConverter)
{
    struct Case
    {
        const char* column; // of FIXTURE TYPES
        short cType;
    };
    const Case cases[] = {
        {"GUID", SQL_C_CHAR},   // 36 characters
        {"BIGINT", SQL_C_CHAR}, // 20 characters in row 3
        {"BIT", SQL_C_WCHAR},   // one wide character and a terminator into 2 bytes
        {"GUID", SQL_C_WCHAR},  // 36 wide characters
        {"DOUBLE", SQL_C_CHAR}, // an exponent form
    };
    for (const Case& c : cases)
    {
        Open("FIXTURE TYPES");
        const unsigned short column = ColumnNamed(c.column);
        FetchOne();
        Guarded large(200);
        long length = 0;
        EXPECT_EQ(SQL_SUCCESS, GetData(column, c.cType, large.Data(), 200, &length))
            << c.column << " " << ::testing::PrintToString(Records()) << RecordOf(*m_diag);
        EXPECT_TRUE(large.GuardsIntact());
        FetchOne(); // row 2: NULL everywhere
        FetchOne(); // row 3: values at an edge of the type
        Guarded small(2);
        GetData(column, c.cType, small.Data(), 2, &length);
        EXPECT_TRUE(small.GuardsIntact()) << c.column << " " << c.cType;
    }
}
} // namespace
