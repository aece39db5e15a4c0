// The statement exports of the test driver's library, called as a driver manager calls them: executing and fetching
// in both widths, SQLGetData in pieces, the ANSI conversions of SQLDescribeCol and SQLColAttribute, invalid text
// lengths and an asynchronous execution polled until it completes.
#include "MemoryDriver/library/DirectLoadSupport.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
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
        ASSERT_NO_FATAL_FAILURE(DirectLoad::SetUp());
        Start({});
    }

    void TearDown() override { Stop(); }

    /// A driver made with these settings (besides UTF-16), a connection and a statement.
    void Start(const std::map<std::string, std::string>& in_settings)
    {
        std::map<std::string, std::string> settings = in_settings;
        settings["DriverManagerEncoding"] = "UTF-16";
        m_settings.Write(settings);
        m_env = NewEnvironment();
        m_dbc = NewConnection(m_env);
        ASSERT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt));
    }

    /// Frees the statement, the connection and the environment, and with it the driver.
    void Stop()
    {
        if (m_stmt)
        {
            EXPECT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_STMT, m_stmt));
        }
        m_stmt = SQL_NULL_HANDLE;
        if (m_env)
            Free(m_env, m_dbc);
        m_env = SQL_NULL_HANDLE;
        m_dbc = SQL_NULL_HANDLE;
    }

    void EnableAsync()
    {
        ASSERT_EQ(SQL_SUCCESS, lib.SetConnectAttr(m_dbc, SQL_ATTR_ASYNC_ENABLE,
                                                  reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
        Renew();
    }

    /// Calls in_call until it no longer answers SQL_STILL_EXECUTING; out_polls counts the answers that did.
    template <typename Call> SQLRETURN Poll(Call&& in_call, int& out_polls)
    {
        out_polls = 0;
        SQLRETURN rc;
        while (SQL_STILL_EXECUTING == (rc = in_call()))
        {
            ++out_polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return rc;
    }

    /// A new statement in place of the current one (it closes any cursor and pending result).
    void Renew()
    {
        ASSERT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_STMT, m_stmt));
        m_stmt = SQL_NULL_HANDLE;
        ASSERT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt));
    }

    /// The text stays valid until the fixture ends: a posted ANSI task reads it on its pool thread.
    SQLRETURN Exec(const std::string& in_text)
    {
        const std::string& text = m_texts.emplace_back(in_text);
        return lib.ExecDirect(m_stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS);
    }

    /// The statement's SQLSTATEs.
    std::vector<std::string> StatementStates() { return States(SQL_HANDLE_STMT, m_stmt); }

    SQLHENV m_env = SQL_NULL_HANDLE;
    SQLHDBC m_dbc = SQL_NULL_HANDLE;
    SQLHSTMT m_stmt = SQL_NULL_HANDLE;
    std::deque<std::string> m_texts; // every text Exec passed
};

TEST_F(DirectLoadStatements, ExecuteFetchAndGetDataInBothWidths)
{
    // The roads of SQLGetData: directly on the statement under its task-container lock, without the lock when
    // asynchronous execution is off driver-wide, or through the dispatcher.
    const std::map<std::string, std::string> direct;
    const std::map<std::string, std::string> unlocked{{"DisableOdbcAsyncExecution", "1"}};
    const std::map<std::string, std::string> dispatched{{"SqlGetDataCanBeCancelledOrRunAsynchronously", "1"}};
    struct Case
    {
        bool wide;    // the W exports and SQL_C_WCHAR
        bool prepare; // SQLPrepare and SQLExecute, else SQLExecDirect
        const std::map<std::string, std::string>& settings;
    };
    const Case cases[] = {
        {false, false, direct},   // SQLExecDirect
        {false, true, direct},    // SQLPrepare, SQLExecute
        {true, false, direct},    // SQLExecDirectW
        {true, true, direct},     // SQLPrepareW, SQLExecute
        {false, false, unlocked}, // SQLGetData without the lock
        {true, true, dispatched}, // SQLGetData as a task
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "wide " << c.wide << ", prepare " << c.prepare << ", "
                                        << (c.settings.empty() ? "default settings" : c.settings.begin()->first));
        Stop();
        Start(c.settings);
        const std::string text = "ROWS 3 INTEGER VARCHAR(32)";
        std::vector<SQLWCHAR> wideText = StatementWide(u"ROWS 3 INTEGER VARCHAR(32)");
        SQLCHAR* ansiText = reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
        if (c.prepare)
        {
            ASSERT_EQ(SQL_SUCCESS,
                      c.wide ? lib.PrepareW(m_stmt, wideText.data(), SQL_NTS) : lib.Prepare(m_stmt, ansiText, SQL_NTS));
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
        ASSERT_EQ(SQL_SUCCESS, lib.GetData(m_stmt, c.column, c.cType, whole.data(), static_cast<SQLLEN>(whole.size()),
                                           &wholeLength));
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

TEST_F(DirectLoadStatements, DescribeColAnsiNameByBufferLength)
{
    ASSERT_EQ(SQL_SUCCESS, Exec("FIXTURE LONG"));
    // Column 4 is WIDE_UTF8: nine characters.
    struct Case
    {
        SQLSMALLINT bufferLength;
        bool buffer;
        SQLRETURN rc;
        const char* text;                 // the buffer afterwards ("#" untouched)
        SQLSMALLINT nameLength;           // what NameLengthPtr receives
        std::vector<std::string> records; // of the statement afterwards
    };
    const Case cases[] = {
        {10, true, SQL_SUCCESS, "WIDE_UTF8", 9, {}},                // the name and its NUL: no warning
        {9, true, SQL_SUCCESS_WITH_INFO, "WIDE_UTF", 9, {"01004"}}, // one byte short: cut, 01004
        {1, true, SQL_SUCCESS_WITH_INFO, "", 9, {"01004"}},  // room for the NUL; the cut wide call is asked again
        {0, true, SQL_SUCCESS_WITH_INFO, "#", 9, {"01004"}}, // nothing written, one warning
        {64, false, SQL_SUCCESS, "#", 9, {}},                // no buffer: the length only
        {-1, true, SQL_ERROR, "#", -7, {"HY090"}},           // the statement is not asked
        {16384, true, SQL_SUCCESS, "WIDE_UTF8", 9, {}},      // 16384 x 2 units: the wide call gets the 16-bit most
        {16383, true, SQL_SUCCESS, "WIDE_UTF8", 9, {}},      // 32766 units
        {32767, true, SQL_SUCCESS, "WIDE_UTF8", 9, {}},      // the largest length
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bufferLength);
        std::vector<char> buffer(20000, '#');
        buffer[1] = 0;
        SQLSMALLINT nameLength = -7;
        SQLSMALLINT dataType = 0;
        SQLULEN size = 0;
        const SQLRETURN rc = lib.DescribeCol(m_stmt, 4, c.buffer ? reinterpret_cast<SQLCHAR*>(buffer.data()) : nullptr,
                                             c.bufferLength, &nameLength, &dataType, &size, nullptr, nullptr);
        EXPECT_EQ(c.rc, rc);
        EXPECT_STREQ(c.text, buffer.data());
        EXPECT_EQ('#', buffer[10]) << "written past the name";
        EXPECT_EQ(c.nameLength, nameLength);
        EXPECT_EQ(c.records, StatementStates());
        if (SQL_SUCCEEDED(rc))
        {
            EXPECT_NE(0, dataType);
        }
    }
}

TEST_F(DirectLoadStatements, ColAttributeStringAgainstNumericFields)
{
    ASSERT_EQ(SQL_SUCCESS, Exec("FIXTURE LONG"));
    struct Case
    {
        SQLUSMALLINT field;
        SQLSMALLINT bufferLength;
        bool buffer;
        SQLRETURN rc;
        const char* text;                 // the buffer afterwards ("#" untouched)
        SQLSMALLINT stringLength;         // what StringLengthPtr receives (-7 untouched)
        SQLLEN numeric;                   // what NumericAttributePtr receives (-7 untouched)
        std::vector<std::string> records; // of the statement afterwards
    };
    const Case cases[] = {
        {SQL_DESC_NAME, 10, true, SQL_SUCCESS, "WIDE_UTF8", 9, -7, {}},                // characters, not bytes
        {SQL_DESC_NAME, 9, true, SQL_SUCCESS_WITH_INFO, "WIDE_UTF", 9, -7, {"01004"}}, // one byte short
        {SQL_DESC_NAME, 0, true, SQL_SUCCESS_WITH_INFO, "#", 9, -7, {"01004"}},        // the cut wide call asked again
        {SQL_DESC_NAME, 64, false, SQL_SUCCESS, "#", 9, -7, {}},                       // no buffer: the length
        {SQL_DESC_NAME, -1, true, SQL_ERROR, "#", -7, -7, {"HY090"}},                  // refused before the call
        {SQL_DESC_NAME, -1, false, SQL_ERROR, "#", -7, -7, {"HY090", "HY090"}}, // without a buffer; added, not cleared
        {SQL_DESC_LABEL, 64, true, SQL_SUCCESS, "WIDE_UTF8", 9, -7, {}},        // another string field
        {SQL_DESC_LABEL, 8192, true, SQL_SUCCESS, "WIDE_UTF8", 9, -7, {}},      // 8192 x 4 bytes: the 16-bit most
        {SQL_DESC_LABEL, 8191, true, SQL_SUCCESS, "WIDE_UTF8", 9, -7, {}},      // 32764 bytes
        {SQL_DESC_LABEL, 32767, true, SQL_SUCCESS, "WIDE_UTF8", 9, -7, {}},     // the largest length
        {SQL_DESC_COUNT, -1, true, SQL_SUCCESS, "#", 8, 5, {}}, // numeric: the negative length is not looked at
        {SQL_DESC_NULLABLE, 0, true, SQL_SUCCESS, "#", 8, SQL_NULLABLE, {}}, // numeric: the buffer is untouched
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "field " << c.field << ", length " << c.bufferLength);
        std::vector<char> buffer(40000, '#');
        buffer[1] = 0;
        SQLSMALLINT stringLength = -7;
        SQLLEN numeric = -7;
        const SQLRETURN rc = lib.ColAttribute(m_stmt, 4, c.field, c.buffer ? buffer.data() : nullptr, c.bufferLength,
                                              &stringLength, &numeric);
        EXPECT_EQ(c.rc, rc);
        EXPECT_STREQ(c.text, buffer.data());
        EXPECT_EQ('#', buffer[10]) << "written past the text";
        EXPECT_EQ(c.stringLength, stringLength);
        EXPECT_EQ(c.numeric, numeric);
        EXPECT_EQ(c.records, StatementStates());
    }
}

TEST_F(DirectLoadStatements, InvalidTextLengthsLeaveNoTask)
{
    // With asynchronous execution on, a refused text leaves nothing pending: another function runs next.
    ASSERT_EQ(SQL_SUCCESS,
              lib.SetConnectAttr(m_dbc, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
    Renew();
    SQLCHAR ansi[] = "ROWS 1";
    std::vector<SQLWCHAR> wide = StatementWide(u"ROWS 1");
    struct Case
    {
        const char* name;
        SQLINTEGER length;
    };
    const Case cases[] = {
        {"SQLExecDirect", -1}, {"SQLExecDirect", -2}, {"SQLExecDirectW", -1}, {"SQLExecDirectW", -2},
        {"SQLPrepare", -1},    {"SQLPrepare", -2},    {"SQLPrepareW", -1},    {"SQLPrepareW", -2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.length);
        const std::string name = c.name;
        SQLRETURN rc = SQL_SUCCESS;
        if ("SQLExecDirect" == name)
            rc = lib.ExecDirect(m_stmt, ansi, c.length);
        else if ("SQLExecDirectW" == name)
            rc = lib.ExecDirectW(m_stmt, wide.data(), c.length);
        else if ("SQLPrepare" == name)
            rc = lib.Prepare(m_stmt, ansi, c.length);
        else
            rc = lib.PrepareW(m_stmt, wide.data(), c.length);
        EXPECT_EQ(SQL_ERROR, rc);
        EXPECT_EQ(std::vector<std::string>{"HY090"}, StatementStates());
        // A pending task of another function would refuse this without a record.
        EXPECT_EQ(SQL_SUCCESS, lib.Prepare(m_stmt, ansi, SQL_NTS)) << "a task was left pending";
    }
}

TEST_F(DirectLoadStatements, AsynchronousExecutionPollsUntilDone)
{
    struct Case
    {
        bool wide;              // SQLExecDirectW on its own copy, else SQLExecDirect converting on the pool thread
        bool getDataDispatched; // SqlGetDataCanBeCancelledOrRunAsynchronously: SQLGetData through the dispatcher
    };
    const Case cases[] = {
        {false, false}, // the application's ANSI buffer is read by the pool thread
        {true, false},  // the wide buffer is overwritten while the task runs on its copy
        {true, true},   // SQLGetData refused by the dispatcher instead of its direct path
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "wide " << c.wide << ", SQLGetData dispatched " << c.getDataDispatched);
        Stop();
        Start({{"SqlGetDataCanBeCancelledOrRunAsynchronously", c.getDataDispatched ? "1" : "0"}});
        EnableAsync();
        SQLCHAR ansi[] = "SLEEP 300";
        std::vector<SQLWCHAR> wide(64, 0);
        const std::u16string sleep = u"SLEEP 300";
        std::copy(sleep.begin(), sleep.end(), wide.begin());
        auto call = [&]
        { return c.wide ? lib.ExecDirectW(m_stmt, wide.data(), SQL_NTS) : lib.ExecDirect(m_stmt, ansi, SQL_NTS); };
        ASSERT_EQ(SQL_STILL_EXECUTING, call());
        const std::u16string error = u"ERROR 42000 the copy was not used";
        if (c.wide)
            std::copy(error.begin(), error.end(), wide.begin());
        // Another function meanwhile: SQL_ERROR without a record.
        SQLSMALLINT columns = -1;
        EXPECT_EQ(SQL_ERROR, lib.NumResultCols(m_stmt, &columns));
        EXPECT_EQ(-1, columns);
        SQLINTEGER cell = 0;
        EXPECT_EQ(SQL_ERROR, lib.GetData(m_stmt, 1, SQL_C_SLONG, &cell, 0, nullptr));
        EXPECT_TRUE(StatementStates().empty());
        int polls = 0;
        EXPECT_EQ(SQL_SUCCESS, Poll(call, polls));
        EXPECT_GT(polls, 0);
        EXPECT_TRUE(StatementStates().empty());
        // Collected: the statement is free for the next function; a result set is fetched through SQLGetData.
        EXPECT_EQ(SQL_SUCCESS, lib.NumResultCols(m_stmt, &columns));
        EXPECT_EQ(0, columns);
        ASSERT_EQ(SQL_STILL_EXECUTING, Exec("ROWS 2"));
        EXPECT_EQ(SQL_SUCCESS, Poll([&] { return Exec("ROWS 2"); }, polls));
        EXPECT_EQ(SQL_SUCCESS, Poll([&] { return lib.Fetch(m_stmt); }, polls));
        EXPECT_EQ(SQL_SUCCESS, lib.GetData(m_stmt, 1, SQL_C_SLONG, &cell, 0, nullptr));
        EXPECT_EQ(1, cell);
    }
}

TEST_F(DirectLoadStatements, CancelFromAnotherThreadEndsTheAsynchronousExecution)
{
    EnableAsync();
    ASSERT_EQ(SQL_STILL_EXECUTING, Exec("SLEEP 20000"));
    // The pool thread is given time to enter the execution: a cancel that comes before it does is cleared when its
    // section starts, and the execution then runs to its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::thread canceller([&] { EXPECT_EQ(SQL_SUCCESS, lib.Cancel(m_stmt)); });
    canceller.join();
    int polls = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(SQL_ERROR, Poll([&] { return Exec("SLEEP 20000"); }, polls));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "the sleep was not cancelled";
    EXPECT_EQ(std::vector<std::string>{"HY008"}, StatementStates());
    // Nothing is left pending.
    EXPECT_EQ(SQL_STILL_EXECUTING, Exec("ROWS 1"));
    EXPECT_EQ(SQL_SUCCESS, Poll([&] { return Exec("ROWS 1"); }, polls));
}

TEST_F(DirectLoadStatements, ParametersAndDataAtExecution)
{
    SQLCHAR echo[] = "ECHO ?, ?";
    ASSERT_EQ(SQL_SUCCESS, lib.Prepare(m_stmt, echo, SQL_NTS));
    SQLSMALLINT count = 0;
    EXPECT_EQ(SQL_SUCCESS, lib.NumParams(m_stmt, &count));
    EXPECT_EQ(2, count);
    // The first parameter bound, the second sent at execution in three pieces.
    SQLCHAR first[] = "bound";
    SQLLEN firstLength = SQL_NTS;
    ASSERT_EQ(SQL_SUCCESS, lib.BindParameter(m_stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 32, 0, first,
                                             sizeof(first), &firstLength));
    SQLLEN atExec = SQL_LEN_DATA_AT_EXEC(0);
    ASSERT_EQ(SQL_SUCCESS, lib.BindParameter(m_stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 32, 0,
                                             reinterpret_cast<SQLPOINTER>(2), 0, &atExec));
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = -1;
    SQLSMALLINT nullable = -1;
    // The driver's description of the prepared text (ECHO: VARCHAR(255)), not the binding.
    EXPECT_EQ(SQL_SUCCESS, lib.DescribeParam(m_stmt, 1, &type, &size, &digits, &nullable));
    EXPECT_EQ(SQL_VARCHAR, type);
    EXPECT_EQ(255u, size);
    ASSERT_EQ(SQL_NEED_DATA, lib.Execute(m_stmt));
    SQLPOINTER token = nullptr;
    ASSERT_EQ(SQL_NEED_DATA, lib.ParamData(m_stmt, &token));
    EXPECT_EQ(reinterpret_cast<SQLPOINTER>(2), token);
    for (const char* piece : {"at", "-exec", "ution"})
    {
        EXPECT_EQ(SQL_SUCCESS, lib.PutData(m_stmt, const_cast<char*>(piece), SQL_NTS)) << piece;
    }
    ASSERT_EQ(SQL_SUCCESS, lib.ParamData(m_stmt, &token));
    ASSERT_EQ(SQL_SUCCESS, lib.Fetch(m_stmt));
    SQLCHAR cell[32] = {};
    EXPECT_EQ(SQL_SUCCESS, lib.GetData(m_stmt, 1, SQL_C_CHAR, cell, sizeof(cell), nullptr));
    EXPECT_STREQ("bound", reinterpret_cast<char*>(cell));
    EXPECT_EQ(SQL_SUCCESS, lib.GetData(m_stmt, 2, SQL_C_CHAR, cell, sizeof(cell), nullptr));
    EXPECT_STREQ("at-execution", reinterpret_cast<char*>(cell));
    EXPECT_EQ(SQL_NO_DATA, lib.Fetch(m_stmt));
}

TEST_F(DirectLoadStatements, FetchScrollAndSetPosOnAForwardOnlyCursor)
{
    ASSERT_EQ(SQL_SUCCESS, Exec("ROWS 2"));
    struct Case
    {
        SQLSMALLINT orientation;
        SQLRETURN rc;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {SQL_FETCH_NEXT, SQL_SUCCESS, {}},       // row 1
        {SQL_FETCH_FIRST, SQL_ERROR, {"HY106"}}, // not forward
        {SQL_FETCH_NEXT, SQL_SUCCESS, {}},       // row 2
        {SQL_FETCH_NEXT, SQL_NO_DATA, {}},       // past the end
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        EXPECT_EQ(c.rc, lib.FetchScroll(m_stmt, c.orientation, 0));
        EXPECT_EQ(c.records, StatementStates());
    }
    // SQLSetPos reaches the statement, which does not support positioned operations.
    EXPECT_EQ(SQL_ERROR, lib.SetPos(m_stmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE));
    EXPECT_EQ(1u, StatementStates().size());
}
TEST_F(DirectLoadStatements, MoreResultsMovesThroughEachResult)
{
    ASSERT_EQ(SQL_SUCCESS, Exec("MULTI ROWS 1; ROWCOUNT 4; ROWS 2 VARCHAR(8)"));
    struct Step
    {
        SQLSMALLINT columns; // of the current result
        int rows;            // fetched before SQL_NO_DATA
        SQLRETURN next;      // SQLMoreResults afterwards
    };
    const Step steps[] = {
        {2, 1, SQL_SUCCESS}, // ROWS 1
        {0, 0, SQL_SUCCESS}, // ROWCOUNT 4: no columns
        {1, 2, SQL_NO_DATA}, // ROWS 2: the last result
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.columns);
        SQLSMALLINT columns = -1;
        EXPECT_EQ(SQL_SUCCESS, lib.NumResultCols(m_stmt, &columns));
        EXPECT_EQ(step.columns, columns);
        int rows = 0;
        while (0 != columns && SQL_SUCCESS == lib.Fetch(m_stmt))
            ++rows;
        EXPECT_EQ(step.rows, rows);
        EXPECT_EQ(step.next, lib.MoreResults(m_stmt));
    }
}
TEST_F(DirectLoadStatements, AStatementWithAPendingExecutionIsNotFreed)
{
    EnableAsync();
    ASSERT_EQ(SQL_STILL_EXECUTING, Exec("SLEEP 300"));
    // Its pool thread still runs on it: freeing it, or the connection, is refused with HY010. The execution clears the
    // statement's records when its thread takes it up, which on a loaded machine can follow the first refusal: the
    // refusal is asked for again, a few milliseconds apart, until its record stays (well within the 300 ms).
    std::vector<std::string> states;
    for (int attempt = 0; attempt < 10 && states.end() == std::find(states.begin(), states.end(), "HY010"); ++attempt)
    {
        if (0 != attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(SQL_ERROR, lib.FreeHandle(SQL_HANDLE_STMT, m_stmt));
        states = StatementStates();
    }
    EXPECT_NE(states.end(), std::find(states.begin(), states.end(), "HY010"));
    EXPECT_EQ(SQL_ERROR, lib.FreeHandle(SQL_HANDLE_DBC, m_dbc));
    int polls = 0;
    EXPECT_EQ(SQL_SUCCESS, Poll([&] { return Exec("SLEEP 300"); }, polls));
    // Collected: the fixture frees both.
}
TEST_F(DirectLoadStatements, AnsiTextIsConvertedFromTheApplicationEncoding)
{
    struct Case
    {
        const char* text;
        SQLINTEGER length;   // SQL_NTS or the bytes to take
        const char* message; // the end of the error's text
    };
    const Case cases[] = {
        {"ERROR 42000 gr\u00fc\u00dfe \U0001D11E", SQL_NTS, "gr\u00fc\u00dfe \U0001D11E"}, // to the NUL
        {"ERROR 42000 gr\u00fc\u00dfe and more", 19, "gr\u00fc\u00dfe"}, // 19 bytes: the two-byte letters whole
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<SQLCHAR> text(c.text, c.text + std::strlen(c.text) + 1);
        EXPECT_EQ(SQL_ERROR, lib.ExecDirect(m_stmt, text.data(), c.length));
        SQLCHAR state[6] = {};
        SQLCHAR message[256] = {};
        SQLSMALLINT length = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  lib.GetDiagRec(SQL_HANDLE_STMT, m_stmt, 1, state, nullptr, message, sizeof(message), &length));
        EXPECT_STREQ("42000", reinterpret_cast<char*>(state));
        const std::string got(reinterpret_cast<char*>(message));
        const std::string expected(c.message);
        ASSERT_GE(got.size(), expected.size());
        EXPECT_EQ(expected, got.substr(got.size() - expected.size())) << got;
    }
}
TEST_F(DirectLoadStatements, AsynchronousPreparedExecution)
{
    EnableAsync();
    // SQLPrepare is never posted; SQLExecute is.
    SQLCHAR text[] = "SLEEP 200";
    ASSERT_EQ(SQL_SUCCESS, lib.Prepare(m_stmt, text, SQL_NTS));
    ASSERT_EQ(SQL_STILL_EXECUTING, lib.Execute(m_stmt));
    SQLSMALLINT count = -1;
    EXPECT_EQ(SQL_ERROR, lib.NumParams(m_stmt, &count));
    EXPECT_EQ(-1, count);
    EXPECT_TRUE(StatementStates().empty());
    int polls = 0;
    EXPECT_EQ(SQL_SUCCESS, Poll([&] { return lib.Execute(m_stmt); }, polls));
    EXPECT_GT(polls, 0);
    EXPECT_EQ(SQL_SUCCESS, lib.NumParams(m_stmt, &count));
    EXPECT_EQ(0, count);
}
} // namespace
