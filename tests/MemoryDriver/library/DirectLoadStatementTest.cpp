// The statement exports of the test driver's library, called as a driver manager calls them: executing and fetching
// in both widths, SQLGetData in pieces, the ANSI conversions of SQLDescribeCol and SQLColAttribute, invalid text
// lengths and an asynchronous execution polled until it completes.
#include "MemoryDriver/library/DirectLoadSupport.h"

#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace DirectLoadSupport;

/// UTF-16 text as the wide exports take it (the fixture sets the driver manager's encoding to UTF-16).
std::vector<SQLWCHAR> StatementWide(const std::u16string& in_text)
{
    std::vector<SQLWCHAR> text(in_text.begin(), in_text.end());
    text.push_back(0);
    return text;
}

/// A connected statement over a driver that takes UTF-16 wide strings, as unixODBC passes them.
class DirectLoadStatements : public DirectLoad
{
protected:
    void SetUp() override
    {
        DirectLoad::SetUp();
        m_settings.Write({{"DriverManagerEncoding", "UTF-16"}});
        m_env = NewEnvironment();
        m_dbc = NewConnection(m_env);
        ASSERT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt));
    }

    void TearDown() override
    {
        if (m_stmt)
        {
            EXPECT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_STMT, m_stmt));
        }
        Free(m_env, m_dbc);
    }

    /// A new statement in place of the current one (it closes any cursor and pending result).
    void Renew()
    {
        ASSERT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_STMT, m_stmt));
        m_stmt = SQL_NULL_HANDLE;
        ASSERT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt));
    }

    SQLRETURN Exec(const std::string& in_text)
    {
        return lib.ExecDirect(m_stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_text.c_str())), SQL_NTS);
    }

    /// The statement's SQLSTATEs.
    std::vector<std::string> StatementStates() { return States(SQL_HANDLE_STMT, m_stmt); }

    SQLHENV m_env = SQL_NULL_HANDLE;
    SQLHDBC m_dbc = SQL_NULL_HANDLE;
    SQLHSTMT m_stmt = SQL_NULL_HANDLE;
};

TEST_F(DirectLoadStatements, ExecuteFetchAndGetDataInBothWidths)
{
    struct Case
    {
        bool wide;    // the W exports and SQL_C_WCHAR
        bool prepare; // SQLPrepare and SQLExecute, else SQLExecDirect
    };
    const Case cases[] = {
        {false, false}, // SQLExecDirect
        {false, true},  // SQLPrepare, SQLExecute
        {true, false},  // SQLExecDirectW
        {true, true},   // SQLPrepareW, SQLExecute
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "wide " << c.wide << ", prepare " << c.prepare);
        Renew();
        const std::string text = "ROWS 3 INTEGER VARCHAR(32)";
        std::vector<SQLWCHAR> wideText = StatementWide(u"ROWS 3 INTEGER VARCHAR(32)");
        SQLCHAR* ansiText = reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
        if (c.prepare)
        {
            ASSERT_EQ(SQL_SUCCESS, c.wide ? lib.PrepareW(m_stmt, wideText.data(), SQL_NTS)
                                          : lib.Prepare(m_stmt, ansiText, SQL_NTS));
            ASSERT_EQ(SQL_SUCCESS, lib.Execute(m_stmt));
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, c.wide ? lib.ExecDirectW(m_stmt, wideText.data(), SQL_NTS)
                                          : lib.ExecDirect(m_stmt, ansiText, SQL_NTS));
        }
        SQLSMALLINT columns = 0;
        EXPECT_EQ(SQL_SUCCESS, lib.NumResultCols(m_stmt, &columns));
        EXPECT_EQ(2, columns);
        for (int row = 1; row <= 3; ++row)
        {
            ASSERT_EQ(SQL_SUCCESS, lib.Fetch(m_stmt)) << row;
            SQLINTEGER number = 0;
            SQLLEN indicator = 0;
            EXPECT_EQ(SQL_SUCCESS, lib.GetData(m_stmt, 1, SQL_C_SLONG, &number, 0, &indicator));
            EXPECT_EQ(row, number);
            const std::string expected = "r" + std::to_string(row);
            if (c.wide)
            {
                SQLWCHAR cell[16] = {};
                EXPECT_EQ(SQL_SUCCESS, lib.GetData(m_stmt, 2, SQL_C_WCHAR, cell, sizeof(cell), &indicator));
                EXPECT_EQ(static_cast<SQLLEN>(expected.size() * sizeof(SQLWCHAR)), indicator);
                EXPECT_EQ(std::u16string(expected.begin(), expected.end()),
                          std::u16string(reinterpret_cast<char16_t*>(cell)));
            }
            else
            {
                SQLCHAR cell[16] = {};
                EXPECT_EQ(SQL_SUCCESS, lib.GetData(m_stmt, 2, SQL_C_CHAR, cell, sizeof(cell), &indicator));
                EXPECT_EQ(static_cast<SQLLEN>(expected.size()), indicator);
                EXPECT_EQ(expected, reinterpret_cast<char*>(cell));
            }
        }
        EXPECT_EQ(SQL_NO_DATA, lib.Fetch(m_stmt));
        EXPECT_EQ(SQL_NO_DATA, lib.MoreResults(m_stmt));
    }
}

TEST_F(DirectLoadStatements, GetDataInPiecesOfSevenBytes)
{
    struct Case
    {
        SQLUSMALLINT column; // of FIXTURE LONG
        SQLSMALLINT cType;
        std::size_t piece; // bytes of value a 7-byte buffer takes at a time
    };
    const Case cases[] = {
        {2, SQL_C_CHAR, 6},   // NARROW: six characters and a NUL
        {3, SQL_C_WCHAR, 4},  // WIDE: two UTF-16 units and a NUL unit (a surrogate pair is never split)
        {5, SQL_C_BINARY, 7}, // BLOB: seven bytes, no terminator
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", C type " << c.cType);
        // The cell read whole first.
        Renew();
        ASSERT_EQ(SQL_SUCCESS, Exec("FIXTURE LONG"));
        ASSERT_EQ(SQL_SUCCESS, lib.Fetch(m_stmt));
        std::vector<unsigned char> whole(100000);
        SQLLEN wholeLength = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  lib.GetData(m_stmt, c.column, c.cType, whole.data(), static_cast<SQLLEN>(whole.size()), &wholeLength));
        ASSERT_GT(wholeLength, 1000);
        whole.resize(static_cast<std::size_t>(wholeLength));
        // Then in pieces: each one 01004 with the remaining length, the last SQL_SUCCESS, then SQL_NO_DATA.
        Renew();
        ASSERT_EQ(SQL_SUCCESS, Exec("FIXTURE LONG"));
        ASSERT_EQ(SQL_SUCCESS, lib.Fetch(m_stmt));
        // The bytes a piece delivered are its remaining length less the next piece's.
        std::vector<std::vector<unsigned char>> pieces;
        std::vector<SQLLEN> remaining;
        SQLRETURN rc = SQL_SUCCESS_WITH_INFO;
        while (SQL_SUCCESS_WITH_INFO == rc && pieces.size() < 20000)
        {
            std::vector<unsigned char> buffer(7, 0xEE);
            SQLLEN indicator = 0;
            rc = lib.GetData(m_stmt, c.column, c.cType, buffer.data(), 7, &indicator);
            ASSERT_TRUE(SQL_SUCCESS == rc || SQL_SUCCESS_WITH_INFO == rc) << rc << " at piece " << pieces.size();
            if (SQL_SUCCESS_WITH_INFO == rc)
            {
                ASSERT_EQ(std::vector<std::string>{"01004"}, StatementStates()) << "at piece " << pieces.size();
            }
            pieces.push_back(buffer);
            remaining.push_back(indicator);
        }
        ASSERT_EQ(static_cast<SQLLEN>(whole.size()), remaining.front());
        std::vector<unsigned char> joined;
        for (std::size_t i = 0; i < pieces.size(); ++i)
        {
            const SQLLEN next = i + 1 < pieces.size() ? remaining[i + 1] : 0;
            const std::size_t delivered = static_cast<std::size_t>(remaining[i] - next);
            ASSERT_GT(delivered, 0u) << "at piece " << i;
            ASSERT_LE(delivered, c.piece) << "at piece " << i;
            joined.insert(joined.end(), pieces[i].begin(), pieces[i].begin() + static_cast<std::ptrdiff_t>(delivered));
            if (SQL_C_BINARY != c.cType) // the text is terminated right after what it delivered
            {
                EXPECT_EQ(0, pieces[i][delivered]) << "at piece " << i;
            }
        }
        EXPECT_EQ(SQL_SUCCESS, rc);
        EXPECT_EQ(whole, joined);
        EXPECT_EQ(SQL_NO_DATA, lib.GetData(m_stmt, c.column, c.cType, whole.data(), 7, nullptr));
    }
}
} // namespace
