// The statement control exports called as the driver manager calls them: the row count, freeing options and
// SQL_DROP, cancelling (also from a second thread during an execution), cursor names and native SQL in both widths.
#include "ODBC/Entry/StatementExportSupport.h"

#include "ODBC/Task/ODBCTaskBase.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace
{
using namespace EntryTestSupport;
using namespace StatementExportSupport;
using namespace Ovrin::ODBC;

using StatementControl = WithExportedStatement;

TEST_F(StatementControl, RowCountOfEachKindOfExecution)
{
    struct Case
    {
        const char* text;
        SQLRETURN executed;
        SQLLEN count;
    };
    const Case cases[] = {
        {"ROWCOUNT 5", SQL_SUCCESS, 5},  // the data store's count
        {"ROWCOUNT 0", SQL_NO_DATA, 0},  // none touched is 0 (and no data in ODBC 3), not unknown
        {"NOROWCOUNT", SQL_SUCCESS, -1}, // not known
        {"ROWS 3", SQL_SUCCESS, -1},     // a result set's rows are not counted
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(c.executed, ExecDirect(c.text));
        SQLLEN count = 12345;
        EXPECT_EQ(SQL_SUCCESS, SQLRowCount(m_stmt, &count));
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(m_stmt, SQL_CLOSE));
    }
}

TEST_F(StatementControl, FreeStmtOptions)
{
    struct Case
    {
        const char* executed; // executed first (null: none)
        SQLUSMALLINT option;
        SQLRETURN result;
        const char* state;    // the statement's record ("" none)
        bool cursorOpenAfter; // SQLCloseCursor still finds a cursor
    };
    const Case cases[] = {
        {nullptr, SQL_CLOSE, SQL_SUCCESS, "", false},           // nothing to close
        {"ROWS 3", SQL_CLOSE, SQL_SUCCESS, "", false},          // the result is closed
        {"ROWS 3", SQL_UNBIND, SQL_SUCCESS, "", true},          // bindings only: the cursor stays
        {"ROWS 3", SQL_RESET_PARAMS, SQL_SUCCESS, "", true},    // the same for parameters
        {"ROWS 3", 4, SQL_ERROR, "HY092", true},                // not an option; the cursor stays
        {nullptr, SQL_UNBIND + 100, SQL_ERROR, "HY092", false}, // the same without a cursor
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.executed ? c.executed : "-") << " option " << c.option);
        if (c.executed)
        {
            ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect(c.executed)));
        }
        EXPECT_EQ(c.result, SQLFreeStmt(m_stmt, c.option));
        const std::vector<std::string> states = StatesOf(SQL_HANDLE_STMT, m_stmt);
        EXPECT_EQ(std::string(c.state), states.empty() ? "" : states[0]);
        const SQLRETURN closed = SQLCloseCursor(m_stmt);
        EXPECT_EQ(c.cursorOpenAfter ? SQL_SUCCESS : SQL_ERROR, closed);
        if (!c.cursorOpenAfter)
        {
            EXPECT_EQ(std::vector<std::string>{"24000"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
        }
    }
}

TEST_F(StatementControl, EveryOptionWaitsWhileDataAtExecutionIsAwaited)
{
    SQLLEN atExecution = SQL_DATA_AT_EXEC;
    char token[] = "token";
    ASSERT_EQ(SQL_SUCCESS,
              SQLBindParameter(m_stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, token, 0, &atExecution));
    ASSERT_EQ(SQL_NEED_DATA, ExecDirect("ROWCOUNT 1 ?"));
    for (SQLUSMALLINT option : {SQL_CLOSE, SQL_UNBIND, SQL_RESET_PARAMS})
    {
        SCOPED_TRACE(option);
        EXPECT_EQ(SQL_ERROR, SQLFreeStmt(m_stmt, option));
        EXPECT_EQ(std::vector<std::string>{"HY010"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
    }
    // Cancelling gives up the execution; the options act again.
    EXPECT_EQ(SQL_SUCCESS, SQLCancel(m_stmt));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(m_stmt, SQL_RESET_PARAMS));
}

TEST_F(StatementControl, UnbindAndResetParamsEmptyTheApplicationDescriptors)
{
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    ASSERT_EQ(SQL_SUCCESS, SQLBindCol(m_stmt, 2, SQL_C_SLONG, &value, 0, &indicator));
    ASSERT_EQ(SQL_SUCCESS,
              SQLBindParameter(m_stmt, 3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0, &indicator));
    SQLHDESC ard = SQL_NULL_HANDLE;
    SQLHDESC apd = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttrW(m_stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttrW(m_stmt, SQL_ATTR_APP_PARAM_DESC, &apd, 0, nullptr));
    SQLSMALLINT count = -1;
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescFieldW(ard, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(2, count);
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescFieldW(apd, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(3, count);
    EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(m_stmt, SQL_UNBIND));
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescFieldW(ard, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(0, count);
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescFieldW(apd, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(3, count);
    EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(m_stmt, SQL_RESET_PARAMS));
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescFieldW(apd, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(0, count);
}

TEST_F(StatementControl, ExtendedFetchReportsRowsAndStatuses)
{
    ASSERT_EQ(SQL_SUCCESS, ExecDirect("ROWS 3"));
    SQLINTEGER value = 0;
    ASSERT_EQ(SQL_SUCCESS, SQLBindCol(m_stmt, 1, SQL_C_SLONG, &value, 0, nullptr));
    for (SQLINTEGER row = 1; row <= 3; ++row)
    {
        SCOPED_TRACE(row);
        SQLULEN fetched = 0;
        SQLUSMALLINT status[2] = {77, 77};
        EXPECT_EQ(SQL_SUCCESS, SQLExtendedFetch(m_stmt, SQL_FETCH_NEXT, 0, &fetched, status));
        EXPECT_EQ(1u, fetched);
        EXPECT_EQ(SQL_ROW_SUCCESS, status[0]);
        EXPECT_EQ(77, status[1]);
        EXPECT_EQ(row, value);
    }
    SQLULEN fetched = 77;
    EXPECT_EQ(SQL_NO_DATA, SQLExtendedFetch(m_stmt, SQL_FETCH_NEXT, 0, &fetched, nullptr));
}

TEST_F(StatementControl, DropFreesTheHandleButNotWhileATaskIsUncollected)
{
    m_statement->SetExecutionModeAtomic(true);
    m_control.Hold();
    ASSERT_EQ(SQL_STILL_EXECUTING, Call<StatementProbe>(m_stmt));
    m_control.WaitEntered(1);
    // The shared free routine refuses a statement whose task runs (its object would die under the pool thread).
    EXPECT_EQ(SQL_ERROR, SQLFreeStmt(m_stmt, SQL_DROP));
    EXPECT_EQ(std::vector<std::string>{"HY010"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
    m_control.Release();
    EXPECT_EQ(SQL_SUCCESS, Collect<StatementProbe>(m_stmt));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(m_stmt, SQL_DROP));
    m_stmt = SQL_NULL_HANDLE;
}

TEST_F(StatementControl, CancelFromASecondThreadEndsARunningExecution)
{
    // The cancel takes only the cancel lock: it does not wait for the execution, which holds the statement lock. A
    // cancel that arrives before the execution watches for one is dropped by it: cancel until the execution ends. The
    // last cancel can land just after the execution ended and find the statement idle: it has no effect there, and
    // the execution's record stays (it was cleared, and a run had to be tried again).
    const auto start = std::chrono::steady_clock::now();
    std::future<SQLRETURN> execution = std::async(std::launch::async, [&] { return ExecDirect("SLEEP 20000"); });
    while (std::future_status::ready != execution.wait_for(std::chrono::milliseconds(20)))
        EXPECT_EQ(SQL_SUCCESS, SQLCancel(m_stmt));
    EXPECT_EQ(SQL_ERROR, execution.get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(std::vector<std::string>{"HY008"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
    // Idle again: a cancel has nothing to do, and the records of the call before stay.
    EXPECT_EQ(SQL_SUCCESS, SQLCancel(m_stmt));
    EXPECT_EQ(std::vector<std::string>{"HY008"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
}

/// Holds every posted task at the start of its run, before its function's body, until released (the task frame's
/// test hook); the destructor releases it and waits until each held task has gone on.
class TaskStartGate
{
public:
    TaskStartGate()
    {
        s_gate = this;
        ODBCTaskBase::s_runStartHookForTesting = &Arrive;
    }
    ~TaskStartGate()
    {
        Release();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_left == m_held; });
        ODBCTaskBase::s_runStartHookForTesting = nullptr;
        s_gate = nullptr;
    }
    TaskStartGate(const TaskStartGate&) = delete;
    TaskStartGate& operator=(const TaskStartGate&) = delete;

    bool WaitHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_held > 0; });
    }
    void Release()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    static void Arrive()
    {
        TaskStartGate& gate = *s_gate;
        std::unique_lock<std::mutex> lock(gate.m_mutex);
        ++gate.m_held;
        gate.m_changed.notify_all();
        gate.m_changed.wait(lock, [&gate] { return gate.m_open; });
        ++gate.m_left;
        gate.m_changed.notify_all();
    }

    static inline TaskStartGate* s_gate = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_held = 0;
    int m_left = 0;
    bool m_open = false;
};

// Regression: a cancel that reached a posted execution after SQL_STILL_EXECUTING, but before its task entered its
// cancelable section, was cleared by that section's entry, and a 5-second SLEEP ran to its end. It is now kept for
// that section: the execution ends with HY008 without running. A cancel made on the idle statement is a leftover
// that the next execution's section clears; the statement executes again, posted as before.
TEST_F(StatementControl, ACancelBeforeThePostedTaskStartsEndsItWithHY008)
{
    ASSERT_EQ(SQL_SUCCESS,
              SQLSetStmtAttr(m_stmt, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
    const auto polled = [this](const char* in_text)
    {
        std::string text(in_text);
        SQLRETURN rc;
        while (SQL_STILL_EXECUTING == (rc = SQLExecDirect(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)))
            std::this_thread::yield();
        return rc;
    };
    {
        TaskStartGate gate;
        SQLCHAR sleep[] = "SLEEP 5000";
        ASSERT_EQ(SQL_STILL_EXECUTING, SQLExecDirect(m_stmt, sleep, SQL_NTS));
        ASSERT_TRUE(gate.WaitHeld());
        EXPECT_EQ(SQL_SUCCESS, SQLCancel(m_stmt));
        EXPECT_EQ(SQL_STILL_EXECUTING, SQLExecDirect(m_stmt, sleep, SQL_NTS)); // held still
        gate.Release();
        EXPECT_EQ(SQL_ERROR, polled("SLEEP 5000"));
        EXPECT_EQ(std::vector<std::string>{"HY008"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
    }
    EXPECT_EQ(SQL_SUCCESS, SQLCancel(m_stmt));
    EXPECT_EQ(SQL_SUCCESS, polled("ROWCOUNT 5"));
    SQLLEN count = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLRowCount(m_stmt, &count));
    EXPECT_EQ(5, count);
    EXPECT_EQ(SQL_SUCCESS,
              SQLSetStmtAttr(m_stmt, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_OFF), 0));
}

TEST_F(StatementControl, CancelHandleByHandleType)
{
    SQLHDESC desc = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DESC, m_dbc, &desc));
    struct Case
    {
        SQLSMALLINT type;
        SQLHANDLE handle;
        SQLRETURN result;
    };
    const Case cases[] = {
        {SQL_HANDLE_DBC, m_dbc, SQL_SUCCESS},   // the connection's cancel
        {SQL_HANDLE_STMT, m_stmt, SQL_SUCCESS}, // SQLCancel's whole frame
        {SQL_HANDLE_ENV, m_env, SQL_ERROR},     // no record, on no handle
        {SQL_HANDLE_DESC, desc, SQL_ERROR},     // the same
        {5, m_stmt, SQL_ERROR},                 // not a handle type
        {-1, m_dbc, SQL_ERROR},                 // compared as a signed value
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.result, SQLCancelHandle(c.type, c.handle));
        EXPECT_TRUE(StatesOf(SQL_HANDLE_ENV, m_env).empty());
        EXPECT_TRUE(StatesOf(SQL_HANDLE_DBC, m_dbc).empty());
        EXPECT_TRUE(StatesOf(SQL_HANDLE_STMT, m_stmt).empty());
        EXPECT_TRUE(StatesOf(SQL_HANDLE_DESC, desc).empty());
    }
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DESC, desc));
}

TEST_F(StatementControl, AnsiCursorNamesCountBytes)
{
    // "curé1": 5 characters, 6 bytes in the process's UTF-8.
    SQLCHAR name[] = "cur\xc3\xa9"
                     "1";
    ASSERT_EQ(SQL_SUCCESS, SQLSetCursorName(m_stmt, name, SQL_NTS));
    struct Case
    {
        bool buffer;
        SQLSMALLINT bufferLength;
        SQLRETURN result;
        const char* copied;
        SQLSMALLINT length; // the whole name's bytes, whatever the buffer
        const char* state;
    };
    const Case cases[] = {
        {true, 7, SQL_SUCCESS,
         "cur\xc3\xa9"
         "1",
         6, ""},                                                     // six bytes and the NUL fit
        {true, 6, SQL_SUCCESS_WITH_INFO, "cur\xc3\xa9", 6, "01004"}, // one byte short
        {true, 3, SQL_SUCCESS_WITH_INFO, "cu", 6, "01004"},          // two bytes and the NUL
        {true, 1, SQL_SUCCESS_WITH_INFO, "", 6, "01004"},            // only the NUL
        {true, 0, SQL_SUCCESS_WITH_INFO, "?", 6, "01004"},           // nothing copied, not even the NUL
        {false, 10, SQL_SUCCESS, "?", 6, ""},                        // no buffer: the bytes too
        {true, 32767, SQL_SUCCESS,
         "cur\xc3\xa9"
         "1",
         6, ""}, // the largest length
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.buffer << " " << c.bufferLength);
        char buffer[40000];
        std::memset(buffer, '?', sizeof(buffer));
        SQLSMALLINT length = -7;
        EXPECT_EQ(c.result, SQLGetCursorName(m_stmt, c.buffer ? reinterpret_cast<SQLCHAR*>(buffer) : nullptr,
                                             c.bufferLength, &length));
        EXPECT_EQ(std::string(c.copied), std::string(buffer, std::strlen(c.copied)));
        if ('?' != c.copied[0])
        {
            EXPECT_EQ('\0', buffer[std::strlen(c.copied)]);
        }
        EXPECT_EQ(c.length, length);
        const std::vector<std::string> states = StatesOf(SQL_HANDLE_STMT, m_stmt);
        EXPECT_EQ(std::string(c.state), states.empty() ? "" : states[0]);
    }
    // A negative length adds HY090 to the records of the call before.
    ASSERT_EQ(SQL_SUCCESS_WITH_INFO, SQLGetCursorName(m_stmt, reinterpret_cast<SQLCHAR*>(name), 2, nullptr));
    EXPECT_EQ(SQL_ERROR, SQLGetCursorName(m_stmt, reinterpret_cast<SQLCHAR*>(name), -1, nullptr));
    EXPECT_EQ((std::vector<std::string>{"HY090", "01004"}), StatesOf(SQL_HANDLE_STMT, m_stmt));
}

TEST_F(StatementControl, SetCursorNameLengthsInBothWidths)
{
    struct Case
    {
        const char* name;
        SQLSMALLINT length; // characters of the ANSI name, code units of the wide one, or SQL_NTS
        SQLRETURN result;
        const char* stored; // the name read back ("" when refused)
        const char* state;
    };
    const Case cases[] = {
        {"alpha", SQL_NTS, SQL_SUCCESS, "alpha", ""},  // up to the NUL
        {"alphabet", 5, SQL_SUCCESS, "alpha", ""},     // only the given length
        {"alpha", -5, SQL_ERROR, "", "HY090"},         // a negative length other than SQL_NTS
        {"SQL_CURx", SQL_NTS, SQL_ERROR, "", "34000"}, // the statement's own refusal comes through
    };
    for (bool wide : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << (wide ? "W " : "A ") << c.name << " " << c.length);
            std::vector<unsigned char> wideName = WideText(c.name);
            const SQLRETURN result =
                wide ? SQLSetCursorNameW(m_stmt, reinterpret_cast<SQLWCHAR*>(wideName.data()), c.length)
                     : SQLSetCursorName(m_stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.name)), c.length);
            EXPECT_EQ(c.result, result);
            const std::vector<std::string> states = StatesOf(SQL_HANDLE_STMT, m_stmt);
            EXPECT_EQ(std::string(c.state), states.empty() ? "" : states[0]);
            if (SQL_SUCCESS == c.result)
            {
                SQLWCHAR read[64] = {};
                SQLSMALLINT length = 0;
                ASSERT_EQ(SQL_SUCCESS, SQLGetCursorNameW(m_stmt, read, 64, &length));
                EXPECT_EQ(std::string(c.stored), NarrowText(read, length));
            }
            // Each name is new: the connection refuses a name another statement of it holds, not the same one.
            SQLCHAR reset[] = "reset";
            ASSERT_EQ(SQL_SUCCESS, SQLSetCursorName(m_stmt, reset, SQL_NTS));
        }
    }
}

// Regression: an ANSI name given with SQL_NTS and longer than a 16-bit length failed with HY000 "(3124) The value
// 40000 of type l cannot be converted to s"; the converted name is terminated, so it goes on with SQL_NTS.
TEST_F(StatementControl, AnsiNameLongerThanASixteenBitLengthIsSetWhole)
{
    std::string name(40000, 'c');
    ASSERT_EQ(SQL_SUCCESS, SQLSetCursorName(m_stmt, reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS));
    EXPECT_TRUE(StatesOf(SQL_HANDLE_STMT, m_stmt).empty());
    std::vector<char> buffer(32767 + 16, '?');
    SQLSMALLINT length = -7;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              SQLGetCursorName(m_stmt, reinterpret_cast<SQLCHAR*>(buffer.data()), 32767, &length));
    EXPECT_EQ(name.substr(0, 32766), std::string(buffer.data()));
    EXPECT_EQ('?', buffer[32767]) << "written past the buffer";
    EXPECT_EQ(std::vector<std::string>{"01004"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
}

TEST_F(StatementControl, WideCursorNameCountsCodeUnits)
{
    SQLCHAR name[] = "cursor1";
    ASSERT_EQ(SQL_SUCCESS, SQLSetCursorName(m_stmt, name, SQL_NTS));
    const int unit = UnitSize();
    std::vector<unsigned char> buffer(64 * 4, 0xEE);
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, SQLGetCursorNameW(m_stmt, reinterpret_cast<SQLWCHAR*>(buffer.data()), 4, &length));
    EXPECT_EQ(7, length);
    EXPECT_EQ("cur", NarrowText(buffer.data(), 3));
    EXPECT_EQ(std::vector<unsigned char>(unit, 0),
              std::vector<unsigned char>(buffer.begin() + 3 * unit, buffer.begin() + 4 * unit));
    EXPECT_EQ(0xEE, buffer[4 * unit]);
    EXPECT_EQ(std::vector<std::string>{"01004"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
}

TEST_F(StatementControl, NativeSqlInBothWidths)
{
    const std::string text = "SELECT 'd\xc3\xa9j\xc3\xa0' FROM t"; // 20 characters, 22 bytes
    struct Case
    {
        bool buffer;
        SQLINTEGER bufferLength;
        SQLRETURN result;
        SQLINTEGER length;  // ANSI: the whole text's bytes, whatever the buffer
        std::size_t copied; // ANSI bytes copied before the NUL
        const char* state;
    };
    const Case cases[] = {
        {true, 100, SQL_SUCCESS, 22, 22, ""},               // fits
        {true, 23, SQL_SUCCESS, 22, 22, ""},                // exactly, with the NUL
        {true, 22, SQL_SUCCESS_WITH_INFO, 22, 21, "01004"}, // one byte short
        {true, 5, SQL_SUCCESS_WITH_INFO, 22, 4, "01004"},   // a cut text: still its whole length
        {false, 0, SQL_SUCCESS, 22, 0, ""},                 // no buffer: the bytes too
        {true, 40000, SQL_SUCCESS, 22, 22, ""},             // above 16 bits: never narrowed
        {true, 2147483647, SQL_SUCCESS, 22, 22, ""},        // the largest length: no scratch beyond the text's need
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.buffer << " " << c.bufferLength);
        std::vector<char> out(40000, '?'); // the driver writes no more than the text and its NUL
        SQLINTEGER length = -7;
        EXPECT_EQ(c.result,
                  SQLNativeSql(m_dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS,
                               c.buffer ? reinterpret_cast<SQLCHAR*>(out.data()) : nullptr, c.bufferLength, &length));
        EXPECT_EQ(c.length, length);
        if (c.buffer)
        {
            EXPECT_EQ(text.substr(0, c.copied), std::string(out.data(), c.copied));
            EXPECT_EQ('\0', out[c.copied]);
            EXPECT_EQ('?', out[c.copied + 1]);
        }
        const std::vector<std::string> states = StatesOf(SQL_HANDLE_DBC, m_dbc);
        EXPECT_EQ(std::string(c.state), states.empty() ? "" : states[0]);
    }
    // The wide form counts code units both ways.
    std::vector<unsigned char> in = WideText(text);
    std::vector<unsigned char> out(64 * 4, 0);
    SQLINTEGER length = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLNativeSqlW(m_dbc, reinterpret_cast<SQLWCHAR*>(in.data()), SQL_NTS,
                                         reinterpret_cast<SQLWCHAR*>(out.data()), 64, &length));
    EXPECT_EQ(text, NarrowText(out.data(), length));
    // A negative output length with an input text adds HY090 to the records of the call before.
    ASSERT_EQ(SQL_SUCCESS_WITH_INFO, SQLNativeSql(m_dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                                  SQL_NTS, reinterpret_cast<SQLCHAR*>(out.data()), 3, &length));
    EXPECT_EQ(SQL_ERROR, SQLNativeSql(m_dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS,
                                      reinterpret_cast<SQLCHAR*>(out.data()), -1, &length));
    EXPECT_EQ((std::vector<std::string>{"HY090", "01004"}), StatesOf(SQL_HANDLE_DBC, m_dbc));
}
} // namespace

TEST_F(StatementControl, NativeSqlOfATextLongerThanTheFirstScratch)
{
    // 300,000 characters: more than the scratch an ANSI output is first asked into, so it grows.
    const std::string text = "SELECT '" + std::string(300000 - 10, 'x') + "'";
    const SQLINTEGER size = static_cast<SQLINTEGER>(text.size());
    struct Case
    {
        SQLINTEGER bufferLength;
        SQLRETURN result;
        std::size_t copied;
        const char* state;
    };
    const Case cases[] = {
        {size + 1, SQL_SUCCESS, text.size(), ""},                // exactly, with the NUL
        {2 * size, SQL_SUCCESS, text.size(), ""},                // room to spare
        {2147483647, SQL_SUCCESS, text.size(), ""},              // the largest length
        {size, SQL_SUCCESS_WITH_INFO, text.size() - 1, "01004"}, // one byte short
        {100000, SQL_SUCCESS_WITH_INFO, 99999, "01004"},         // cut inside the first scratch's reach
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bufferLength);
        std::vector<char> out(text.size() + 2, '?');
        SQLINTEGER length = -7;
        EXPECT_EQ(c.result, SQLNativeSql(m_dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS,
                                         reinterpret_cast<SQLCHAR*>(out.data()), c.bufferLength, &length));
        EXPECT_EQ(size, length);
        EXPECT_TRUE(text.compare(0, c.copied, out.data(), c.copied) == 0);
        EXPECT_EQ('\0', out[c.copied]);
        EXPECT_EQ(std::vector<std::string>(c.state[0] ? 1 : 0, c.state), StatesOf(SQL_HANDLE_DBC, m_dbc));
    }
}
