// The test driver's library opened with dlopen and called as a driver manager calls it: the life-state gate, the
// driver made with the first environment and destroyed with the last, invalid handles, the floating-point guard
// across the export families, and the ANSI exports' lengths and truncation.
#include "MemoryDriver/library/DirectLoadSupport.h"
#include "ODBC/CInterface/ExportTable.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace DirectLoadSupport;

TEST_F(DirectLoad, GateRefusesEveryCallBeforeTheFirstEnvironment)
{
    SQLSMALLINT length = 0;
    SQLRETURN rc = 0;
    std::string err =
        Stderr([&] { rc = lib.GetInfo(reinterpret_cast<SQLHDBC>(8), SQL_DRIVER_NAME, nullptr, 0, &length); });
    EXPECT_EQ(SQL_ERROR, rc);
    EXPECT_NE(std::string::npos, err.find(":SQLGetInfo:")) << err;
    EXPECT_NE(std::string::npos, err.find(": Driver not yet initialized!\n")) << err;
    // Handle type 5 as the first call is refused by the gate.
    SQLHANDLE out = reinterpret_cast<SQLHANDLE>(1);
    err = Stderr([&] { rc = lib.AllocHandle(5, SQL_NULL_HANDLE, &out); });
    EXPECT_EQ(SQL_ERROR, rc);
    EXPECT_NE(std::string::npos, err.find("Driver not yet initialized!")) << err;
    // An environment with a non-null input handle leaves no driver behind.
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.AllocHandle(SQL_HANDLE_ENV, reinterpret_cast<SQLHANDLE>(8), &out));
    EXPECT_EQ(SQL_NULL_HANDLE, out);
    // An environment without an output pointer is refused and leaves no driver either.
    EXPECT_EQ(SQL_ERROR, lib.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, nullptr));
    err = Stderr([&] { rc = lib.EndTran(SQL_HANDLE_ENV, reinterpret_cast<SQLHANDLE>(8), SQL_COMMIT); });
    EXPECT_EQ(SQL_ERROR, rc);
    EXPECT_NE(std::string::npos, err.find(":SQLEndTran:")) << err;
}

TEST_F(DirectLoad, DriverLivesFromTheFirstEnvironmentToTheLastAndRereadsItsSettings)
{
    SQLHENV first = NewEnvironment();
    SQLHENV second = NewEnvironment();
    EXPECT_FALSE(m_settings.HasLogFiles());
    EXPECT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_ENV, first));
    SQLINTEGER version = 0;
    EXPECT_EQ(SQL_SUCCESS, lib.GetEnvAttr(second, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr));
    EXPECT_EQ(SQL_OV_ODBC3, version);
    EXPECT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_ENV, second));
    // The last environment took the driver with it.
    SQLRETURN rc = 0;
    const std::string err = Stderr([&] { rc = lib.GetEnvAttr(second, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr); });
    EXPECT_EQ(SQL_ERROR, rc);
    EXPECT_NE(std::string::npos, err.find("Driver not yet initialized!")) << err;
    // A new driver reads the settings again: now it logs.
    m_settings.Write({{"LogLevel", "6"}});
    SQLHENV third = NewEnvironment();
    EXPECT_TRUE(m_settings.HasLogFiles());
    Free(third, SQL_NULL_HANDLE);
}

TEST_F(DirectLoad, InvalidHandlesAndHandleTypesPostNoRecord)
{
    m_settings.Write({{"EnableODBCHandleValidation", "1"}});
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = NewConnection(env);
    SQLHANDLE out = reinterpret_cast<SQLHANDLE>(1);
    // Handle type 5: SQL_ERROR, nothing posted, the output reset.
    EXPECT_EQ(SQL_ERROR, lib.AllocHandle(5, env, &out));
    EXPECT_EQ(SQL_NULL_HANDLE, out);
    EXPECT_TRUE(States(SQL_HANDLE_ENV, env).empty());
    // Handles that were never allocated.
    SQLHANDLE bogus = reinterpret_cast<SQLHANDLE>(0x7777);
    SQLSMALLINT length = 5;
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.GetInfo(bogus, SQL_DRIVER_NAME, nullptr, 0, &length));
    EXPECT_EQ(5, length); // the ANSI export leaves it (only SQLGetInfoW resets it)
    SQLUSMALLINT supported = 7;
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.GetFunctions(bogus, SQL_API_SQLCONNECT, &supported));
    EXPECT_EQ(0, supported);
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.FreeHandle(SQL_HANDLE_STMT, bogus));
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.FreeHandle(SQL_HANDLE_ENV, bogus));
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.AllocHandle(SQL_HANDLE_STMT, bogus, &out));
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.EndTran(SQL_HANDLE_STMT, dbc, SQL_COMMIT));
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.GetDiagRec(SQL_HANDLE_DBC, bogus, 1, nullptr, nullptr, nullptr, 0, nullptr));
    // The driver stayed, and no handle got a record.
    EXPECT_TRUE(States(SQL_HANDLE_ENV, env).empty());
    EXPECT_TRUE(States(SQL_HANDLE_DBC, dbc).empty());
    Free(env, dbc);
}

TEST_F(DirectLoad, NullHandleIsInvalidWithoutValidation)
{
    SQLHENV env = NewEnvironment();
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.GetInfo(SQL_NULL_HANDLE, SQL_DRIVER_NAME, nullptr, 0, &length));
    EXPECT_EQ(SQL_INVALID_HANDLE, lib.FreeHandle(SQL_HANDLE_DBC, SQL_NULL_HANDLE));
    Free(env, SQL_NULL_HANDLE);
}

TEST_F(DirectLoad, RaisedInexactFlagSurvivesTheCall)
{
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = NewConnection(env);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INEXACT);
    SQLCHAR name[64] = {};
    EXPECT_EQ(SQL_SUCCESS, lib.GetInfo(dbc, SQL_DRIVER_NAME, name, sizeof(name), nullptr));
    EXPECT_EQ(FE_INEXACT, std::fetestexcept(FE_ALL_EXCEPT));
    std::feclearexcept(FE_ALL_EXCEPT);
    Free(env, dbc);
}

/// A caller's floating-point state: its enabled traps and its raised flags, and on x86-64 the SSE control and status
/// register and the x87 control word whole (traps, rounding and the rest of both units' modes).
struct FloatingPointState
{
    int traps;
    int flags;
    unsigned int sse = 0;
    unsigned short x87 = 0;
    bool operator==(const FloatingPointState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FloatingPointState& in_state)
{
    return out << std::hex << "traps " << in_state.traps << " flags " << in_state.flags << " SSE " << in_state.sse
               << " x87 control " << in_state.x87 << std::dec;
}

FloatingPointState CurrentFloatingPointState()
{
    FloatingPointState state{fegetexcept(), std::fetestexcept(FE_ALL_EXCEPT)};
#if defined(__x86_64__)
    __asm__ volatile("stmxcsr %0" : "=m"(state.sse));
    __asm__ volatile("fnstcw %0" : "=m"(state.x87));
#endif
    return state;
}

/// Runs the call with the traps enabled and the flags raised: the state before and after it, with every trap off and
/// every flag clear again before anything else runs.
template <typename Call>
std::pair<FloatingPointState, FloatingPointState> CallWith(int in_traps, int in_flags, Call&& in_call)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(in_flags);
    feenableexcept(in_traps);
    const FloatingPointState before = CurrentFloatingPointState();
    in_call();
    const FloatingPointState after = CurrentFloatingPointState();
    fedisableexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    return {before, after};
}

// A caller with traps enabled, with or without flags raised, finds both unchanged after a call of every export family,
// also where the driver raises inexact itself (a double parameter narrowed to a real, a double column read as a
// float); so does a caller without traps or flags. A raised flag sits in the x87 unit (FE_UNDERFLOW as feraiseexcept
// raises it) or in the SSE unit (FE_DIVBYZERO): the guard holds either.
TEST_F(DirectLoad, CallersTrapsAndFlagsSurviveEveryExportFamily)
{
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = NewConnection(env);
    SQLHSTMT stmt = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
    double value = 0.1;
    SQLLEN valueLength = 0;
    ASSERT_EQ(SQL_SUCCESS,
              lib.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_REAL, 7, 0, &value, 0, &valueLength));
    SQLCHAR text[] = "0.1";
    SQLLEN textLength = SQL_NTS;
    ASSERT_EQ(SQL_SUCCESS, lib.BindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DOUBLE, 15, 0, text,
                                             sizeof(text), &textLength));
    SQLCHAR echo[] = "ECHO ?, ?";
    ASSERT_EQ(SQL_SUCCESS, lib.Prepare(stmt, echo, SQL_NTS));
    SQLSMALLINT columns = 0;
    float narrowed = 0;
    SQLLEN indicator = 0;
    SQLHSTMT other = SQL_NULL_HANDLE;
    SQLCHAR tablePattern[] = "%";
    SQLUINTEGER version = 0;
    SQLHDESC ard = SQL_NULL_HANDLE;
    SQLSMALLINT count = 0;
    SQLCHAR state[6] = {};
    SQLCHAR name[64] = {};
    struct Call
    {
        const char* family; // the export and its family
        bool raisesInexact; // the driver's own work raises FE_INEXACT
        std::function<SQLRETURN()> call;
    };
    const std::vector<Call> calls = {
        {"SQLExecute (statement control: a double parameter narrowed to a real)", true,
         [&] { return lib.Execute(stmt); }},
        {"SQLNumResultCols (statement)", false, [&] { return lib.NumResultCols(stmt, &columns); }},
        {"SQLFetch (statement)", false, [&] { return lib.Fetch(stmt); }},
        {"SQLGetData (statement: the double narrowed to a float)", true,
         [&] { return lib.GetData(stmt, 2, SQL_C_FLOAT, &narrowed, 0, &indicator); }},
        {"SQLFreeStmt (statement control)", false, [&] { return lib.FreeStmt(stmt, SQL_CLOSE); }},
        {"SQLGetEnvAttr (attributes)", false,
         [&] { return lib.GetEnvAttr(env, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr); }},
        {"SQLGetInfo (connection)", false,
         [&] { return lib.GetInfo(dbc, SQL_DRIVER_NAME, name, sizeof(name), nullptr); }},
        {"SQLAllocHandle (handles)", false, [&] { return lib.AllocHandle(SQL_HANDLE_STMT, dbc, &other); }},
        {"SQLTables (catalog)", false,
         [&] { return lib.Tables(other, nullptr, 0, nullptr, 0, tablePattern, SQL_NTS, nullptr, 0); }},
        {"SQLGetDescField (descriptors)", false,
         [&]
         {
             lib.GetStmtAttr(other, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr);
             return lib.GetDescField(ard, 0, SQL_DESC_COUNT, &count, 0, nullptr);
         }},
        {"SQLGetDiagRec (diagnostics: no record)", false,
         [&]
         {
             return SQL_NO_DATA == lib.GetDiagRec(SQL_HANDLE_STMT, other, 1, state, nullptr, nullptr, 0, nullptr)
                        ? SQL_SUCCESS
                        : SQL_ERROR;
         }},
        {"SQLFreeHandle (handles)", false, [&] { return lib.FreeHandle(SQL_HANDLE_STMT, other); }},
    };
    // With traps enabled and no flag raised the guard holds too: otherwise the driver's own inexact would stop the
    // process with SIGFPE at the first call that raises it.
    for (const int raised : {0, FE_UNDERFLOW, FE_DIVBYZERO})
    {
        for (const Call& c : calls)
        {
            SQLRETURN rc = SQL_ERROR;
            const auto [before, after] = CallWith(FE_INEXACT | FE_OVERFLOW, raised, [&] { rc = c.call(); });
            EXPECT_EQ(FE_INEXACT | FE_OVERFLOW, before.traps);
            EXPECT_EQ(raised, before.flags);
            EXPECT_EQ(before, after) << c.family;
            EXPECT_TRUE(SQL_SUCCEEDED(rc)) << c.family << ": " << rc;
        }
        EXPECT_EQ(0.1f, narrowed);
    }
    // A caller with nothing raised and no trap finds nothing raised afterwards, also where the driver's own work
    // raised inexact (the calls marked so): the environment is the caller's, not a scratch pad of the driver.
    for (const Call& c : calls)
    {
        const auto [before, after] = CallWith(0, 0, [&] { c.call(); });
        EXPECT_EQ(before, after) << c.family << (c.raisesInexact ? " (raises inexact inside)" : "");
        EXPECT_EQ(0, after.flags) << c.family;
    }
    EXPECT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_STMT, stmt));
    Free(env, dbc);
}

TEST_F(DirectLoad, AnsiStringOutputsByBufferLength)
{
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = NewConnection(env);
    // The current catalog "main" read as ANSI text into buffers of every interesting size.
    struct Case
    {
        SQLINTEGER bufferLength;
        bool buffer;
        SQLRETURN rc;
        const char* text;  // the buffer's text afterwards ("#" untouched)
        unsigned warnings; // 01004 records (one: a cut wide scratch buffer is asked for again, whole)
    };
    const Case cases[] = {
        {5, true, SQL_SUCCESS, "main", 0},          // exactly the text and its NUL: no warning
        {4, true, SQL_SUCCESS_WITH_INFO, "mai", 1}, // one byte short: cut, 01004
        {1, true, SQL_SUCCESS_WITH_INFO, "", 1},    // room for the NUL only
        {0, true, SQL_SUCCESS_WITH_INFO, "#", 1},   // nothing written, still one warning
        {64, false, SQL_SUCCESS, "#", 0},           // no buffer: only the length
        {32768, true, SQL_SUCCESS, "main", 0},      // beyond 16 bits: no negative length, no huge copy
        {65536, true, SQL_SUCCESS, "main", 0},      // a multiple of 65536: not taken as 0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bufferLength);
        std::vector<char> buffer(70000, '#');
        buffer[1] = 0;
        SQLINTEGER length = -99;
        const SQLRETURN rc = lib.GetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, c.buffer ? buffer.data() : nullptr,
                                                c.bufferLength, &length);
        EXPECT_EQ(c.rc, rc);
        EXPECT_STREQ(c.text, buffer.data());
        EXPECT_EQ(4, length);
        EXPECT_EQ('#', buffer[c.bufferLength < 5 ? 5 : 6]) << "written past the text";
        const std::vector<std::string> states = States(SQL_HANDLE_DBC, dbc);
        EXPECT_EQ(std::vector<std::string>(c.warnings, "01004"), states);
    }
    Free(env, dbc);
}

TEST_F(DirectLoad, NegativeInfoLengthAddsHY090AndKeepsEarlierRecords)
{
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = NewConnection(env);
    SQLCHAR name[64] = {};
    // An earlier record: an attribute no table knows.
    EXPECT_EQ(SQL_ERROR, lib.GetConnectAttr(dbc, 987654, name, sizeof(name), nullptr));
    EXPECT_EQ(std::vector<std::string>{"HY092"}, States(SQL_HANDLE_DBC, dbc));
    EXPECT_EQ(SQL_ERROR, lib.GetInfo(dbc, SQL_DRIVER_NAME, name, -1, nullptr));
    const std::vector<std::string> states = States(SQL_HANDLE_DBC, dbc);
    EXPECT_EQ(2u, states.size());
    EXPECT_NE(states.end(), std::find(states.begin(), states.end(), "HY092"));
    EXPECT_NE(states.end(), std::find(states.begin(), states.end(), "HY090"));
    // An information type without a type: HY096 as through the wide entry, the frame clears first.
    EXPECT_EQ(SQL_ERROR, lib.GetInfo(dbc, 200, name, sizeof(name), nullptr));
    EXPECT_EQ(std::vector<std::string>{"HY096"}, States(SQL_HANDLE_DBC, dbc));
    Free(env, dbc);
}

TEST_F(DirectLoad, DriverConnectIntoTenBytes)
{
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_DBC, env, &dbc));
    SQLCHAR in[] = "DRIVER=x;Database=main;UID=u";
    // The whole completed string first.
    SQLCHAR whole[512] = {};
    SQLSMALLINT wholeLength = 0;
    ASSERT_EQ(SQL_SUCCESS,
              lib.DriverConnect(dbc, nullptr, in, SQL_NTS, whole, sizeof(whole), &wholeLength, SQL_DRIVER_NOPROMPT));
    ASSERT_EQ(static_cast<SQLSMALLINT>(std::strlen(reinterpret_cast<char*>(whole))), wholeLength);
    ASSERT_GT(wholeLength, 10);
    lib.Disconnect(dbc);
    // Into 10 bytes: 9 and a NUL, the whole length, 01004.
    SQLCHAR out[16];
    std::memset(out, '#', sizeof(out));
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              lib.DriverConnect(dbc, nullptr, in, SQL_NTS, out, 10, &length, SQL_DRIVER_NOPROMPT));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(whole), 9), std::string(reinterpret_cast<char*>(out)));
    EXPECT_EQ('#', out[10]);
    EXPECT_EQ(wholeLength, length);
    const std::vector<std::string> states = States(SQL_HANDLE_DBC, dbc);
    EXPECT_NE(states.end(), std::find(states.begin(), states.end(), "01004"));
    lib.Disconnect(dbc);
    // A negative output length with an input string: HY090, the connection is not reached.
    EXPECT_EQ(SQL_ERROR, lib.DriverConnect(dbc, nullptr, in, SQL_NTS, out, -1, &length, SQL_DRIVER_NOPROMPT));
    EXPECT_EQ(std::vector<std::string>{"HY090"}, States(SQL_HANDLE_DBC, dbc));
    Free(env, dbc);
}

TEST_F(DirectLoad, GetFunctionsAnswersTheExportedFunctions)
{
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = NewConnection(env);
    std::vector<SQLUSMALLINT> bitmap(SQL_API_ODBC3_ALL_FUNCTIONS_SIZE, 0);
    ASSERT_EQ(SQL_SUCCESS, lib.GetFunctions(dbc, SQL_API_ODBC3_ALL_FUNCTIONS, bitmap.data()));
    // Every exported id but SQLSetPos, plus SQLDataSources and SQLDrivers, which the driver manager implements.
    for (const Ovrin::ODBC::ExportRow& row : Ovrin::ODBC::EXPORT_TABLE)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SQL_API_SQLSETPOS != row.apiId, SQL_FUNC_EXISTS(bitmap.data(), row.apiId) == SQL_TRUE);
    }
    EXPECT_EQ(SQL_TRUE, SQL_FUNC_EXISTS(bitmap.data(), SQL_API_SQLDATASOURCES));
    EXPECT_EQ(SQL_TRUE, SQL_FUNC_EXISTS(bitmap.data(), SQL_API_SQLDRIVERS));
    Free(env, dbc);
}
TEST_F(DirectLoad, AnsiConnectionAttributesAndDiagnosticFields)
{
    m_settings.Write({{"LogLevel", "4"}});
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = NewConnection(env);
    // A string attribute set through the ANSI export reads back.
    SQLCHAR other[] = "other";
    EXPECT_EQ(SQL_SUCCESS, lib.SetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, other, SQL_NTS));
    SQLCHAR catalog[16] = {};
    SQLINTEGER length = 0;
    EXPECT_EQ(SQL_SUCCESS, lib.GetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, catalog, sizeof(catalog), &length));
    EXPECT_STREQ("other", reinterpret_cast<char*>(catalog));
    EXPECT_EQ(5, length);
    // An attribute neither table knows: HY092 naming the number, the connection is not asked.
    EXPECT_EQ(SQL_ERROR, lib.SetConnectAttr(dbc, 987654, other, SQL_NTS));
    SQLCHAR text[256] = {};
    SQLSMALLINT textLength = 0;
    ASSERT_EQ(SQL_SUCCESS, lib.GetDiagRec(SQL_HANDLE_DBC, dbc, 1, nullptr, nullptr, text, sizeof(text), &textLength));
    EXPECT_NE(std::string::npos, std::string(reinterpret_cast<char*>(text)).find("987654")) << text;
    // The record's fields through SQLGetDiagField: header, a cut message, never cleared by reading.
    SQLINTEGER number = 0;
    EXPECT_EQ(SQL_SUCCESS, lib.GetDiagField(SQL_HANDLE_DBC, dbc, 0, SQL_DIAG_NUMBER, &number, 0, nullptr));
    EXPECT_EQ(1, number);
    EXPECT_EQ(SQL_ERROR, lib.GetDiagField(SQL_HANDLE_DBC, dbc, 0, SQL_DIAG_MESSAGE_TEXT, text, sizeof(text), nullptr));
    SQLCHAR cut[10];
    std::memset(cut, '#', sizeof(cut));
    SQLSMALLINT cutLength = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              lib.GetDiagField(SQL_HANDLE_DBC, dbc, 1, SQL_DIAG_MESSAGE_TEXT, cut, sizeof(cut), &cutLength));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 9), std::string(reinterpret_cast<char*>(cut)));
    EXPECT_EQ(textLength, cutLength);
    // A buffer of 0 bytes: nothing written, the length, and the cut counts (its warning is logged, not posted).
    cutLength = 0;
    std::memset(cut, '#', sizeof(cut));
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              lib.GetDiagField(SQL_HANDLE_DBC, dbc, 1, SQL_DIAG_MESSAGE_TEXT, cut, 0, &cutLength));
    EXPECT_EQ(textLength, cutLength);
    EXPECT_EQ('#', cut[0]);
    SQLCHAR state[6] = {};
    EXPECT_EQ(SQL_SUCCESS, lib.GetDiagField(SQL_HANDLE_DBC, dbc, 1, SQL_DIAG_SQLSTATE, state, sizeof(state), nullptr));
    EXPECT_STREQ("HY092", reinterpret_cast<char*>(state));
    EXPECT_EQ(SQL_NO_DATA, lib.GetDiagField(SQL_HANDLE_DBC, dbc, 2, SQL_DIAG_SQLSTATE, state, sizeof(state), nullptr));
    EXPECT_EQ(std::vector<std::string>{"HY092"}, States(SQL_HANDLE_DBC, dbc));
    Free(env, dbc);
    // The cut was not posted; its warning went to the driver's log (complete once the driver is gone).
    const std::string log = m_settings.LogText();
    EXPECT_NE(std::string::npos,
              log.find("::CInterface::SQLGetDiagField: [MemoryStore][ODBC] (1001) String data, right truncated."))
        << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
}

/// Runs the exit hook in a child that allocated an environment: after the hook every export is refused, and
/// SQLFreeHandle succeeds only when relaxed. Returns the child's standard error and exit status.
std::pair<std::string, int> AfterExitHook(bool in_relaxed)
{
    static SQLHENV env = SQL_NULL_HANDLE;
    static bool relaxed = false;
    relaxed = in_relaxed;
    return RunAfterExitHook(
        [](Library& in_lib) { return SQL_SUCCESS == in_lib.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env); },
        [](Library& in_lib)
        {
            SQLSMALLINT length = 0;
            const bool refused = SQL_ERROR == in_lib.GetInfo(env, SQL_DRIVER_NAME, nullptr, 0, &length);
            const SQLRETURN freed = in_lib.FreeHandle(SQL_HANDLE_ENV, env);
            return refused && (relaxed ? SQL_SUCCESS == freed : SQL_ERROR == freed) ? 0 : 3;
        });
}

TEST_F(DirectLoad, AfterTheExitHookEveryCallIsRefused)
{
    struct Case
    {
        bool relaxed;       // RelaxedErrorReportingDuringUnload
        unsigned freeLines; // already-destroyed lines of SQLFreeHandle
    };
    const Case cases[] = {
        {false, 1}, // SQL_ERROR and the line
        {true, 0},  // SQL_SUCCESS, silently
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.relaxed);
        m_settings.Write({{"RelaxedErrorReportingDuringUnload", c.relaxed ? "1" : "0"}});
        const auto [output, status] = AfterExitHook(c.relaxed);
        EXPECT_EQ(0, status) << output;
        EXPECT_NE(std::string::npos, output.find(":SQLGetInfo:")) << output;
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = output.find("Driver already destroyed!", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(1u + c.freeLines, lines) << output;
        EXPECT_EQ(c.freeLines != 0, output.find("SQLFreeHandle_IMPL") != std::string::npos) << output;
    }
}
} // namespace
