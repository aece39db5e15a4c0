// The statement control, attribute and descriptor exports of the test driver's library, called as a driver manager
// calls them: SQLFreeStmt(SQL_DROP) after the exit hook, the outputs reset on invalid handles, and a cancel from a
// second thread ending a running execution.
#include "MemoryDriver/library/DirectLoadSupport.h"

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace
{
using namespace DirectLoadSupport;

/// An export of the library by name (null, and a failure, when it is not exported).
template <typename F> F ControlExport(Library& in_lib, const char* in_name)
{
    F function = reinterpret_cast<F>(dlsym(in_lib.handle, in_name));
    if (!function)
        ADD_FAILURE() << "the library does not export " << in_name;
    return function;
}
// One name gives both the type, taken from the ODBC header's declaration, and the string looked
// up, so the two cannot drift apart. The expansion needs a Library named lib in scope, as the
// fixture's tests have.
#define CONTROL_EXPORT(NAME) ControlExport<decltype(&::NAME)>(lib, #NAME)

/// The number of times the text occurs in the output.
std::size_t ControlOccurrences(const std::string& in_output, const std::string& in_text)
{
    std::size_t count = 0;
    // The search resumes one character after the start of a match, not after its end, so
    // overlapping matches count: "aa" occurs twice in "aaa".
    for (std::size_t at = 0; (at = in_output.find(in_text, at)) != std::string::npos; ++at)
        ++count;
    return count;
}

/// After the exit hook: SQL_DROP is the shared free routine's answer (silent success when relaxed), every other
/// option the gate's refusal. Runs in a child process.
std::pair<std::string, int> DropAfterExitHook(bool in_relaxed)
{
    // The two lambdas below capture nothing, so the statement handle and the expected mode reach
    // them through static storage.
    static SQLHSTMT stmt = SQL_NULL_HANDLE;
    static bool relaxed = false;
    // Assigned on every call: the static's initializer takes effect only once, and a second call
    // would otherwise see the mode of the first.
    relaxed = in_relaxed;
    return RunAfterExitHook(
        [](Library& in_lib)
        {
            SQLHENV env = SQL_NULL_HANDLE;
            SQLHDBC dbc = SQL_NULL_HANDLE;
            SQLCHAR in[] = "DRIVER=x;Database=main";
            // The chain stops at the first failure, so no handle is used before its allocation
            // succeeded. The ODBC version is set before the connection is allocated, as ODBC
            // requires. Nothing is freed here: the statement has to be still allocated when the
            // second lambda runs.
            return SQL_SUCCESS == in_lib.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) &&
                   SQL_SUCCESS ==
                       in_lib.SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0) &&
                   SQL_SUCCESS == in_lib.AllocHandle(SQL_HANDLE_DBC, env, &dbc) &&
                   SQL_SUCCEEDED(
                       in_lib.DriverConnect(dbc, nullptr, in, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)) &&
                   SQL_SUCCESS == in_lib.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        },
        [](Library& in_lib)
        {
            auto freeStmt = reinterpret_cast<decltype(&::SQLFreeStmt)>(dlsym(in_lib.handle, "SQLFreeStmt"));
            // 5 tells a missing export from 3, a wrong answer; the test expects 0.
            if (!freeStmt)
                return 5;
            // SQL_CLOSE goes first, since a drop that succeeds ends the handle's life. It has to
            // be refused in both modes.
            const bool closeRefused = SQL_ERROR == freeStmt(stmt, SQL_CLOSE);
            const SQLRETURN dropped = freeStmt(stmt, SQL_DROP);
            // The conditional operator binds last, so the whole conjunction picks the result: a
            // relaxed run gives 0 only if the close was refused and the drop returned SQL_SUCCESS.
            return closeRefused && (relaxed ? SQL_SUCCESS == dropped : SQL_ERROR == dropped) ? 0 : 3;
        });
}

TEST_F(DirectLoad, DropAfterTheExitHookIsTheFreeRoutinesAnswer)
{
    struct Case
    {
        bool relaxed;       // RelaxedErrorReportingDuringUnload
        unsigned dropLines; // already-destroyed lines of SQL_DROP (written by the free routine)
    };
    const Case cases[] = {
        {false, 1}, // SQL_ERROR and the free routine's line
        {true, 0},  // SQL_SUCCESS, silently
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.relaxed);
        // Written before the child run of the same pass, so that the library's setting and the
        // expectation handed over next agree.
        m_settings.Write({{"RelaxedErrorReportingDuringUnload", c.relaxed ? "1" : "0"}});
        const auto [output, status] = DropAfterExitHook(c.relaxed);
        EXPECT_EQ(0, status) << output;
        // SQL_CLOSE meets the export's own gate; SQL_DROP never does.
        EXPECT_EQ(1u, ControlOccurrences(output, ":SQLFreeStmt:")) << output;
        EXPECT_EQ(c.dropLines, ControlOccurrences(output, "SQLFreeHandle_IMPL")) << output;
        // The refused SQL_CLOSE accounts for one line and the drop for the rest: 1 + 1 = 2 in the
        // strict case, 1 + 0 = 1 in the relaxed one.
        EXPECT_EQ(1u + c.dropLines, ControlOccurrences(output, "Driver already destroyed!")) << output;
    }
}

// The cases share one set of output variables and run in array order, so some rely on what an
// earlier one left there; keep that in mind when moving or adding one.
TEST_F(DirectLoad, InvalidHandlesResetTheOutputsTheirExportsName)
{
    m_settings.Write({{"EnableODBCHandleValidation", "1"}});
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = NewConnection(env);
    SQLHSTMT stmt = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
    SQLHDESC ard = SQL_NULL_HANDLE;
    // This descriptor belongs to the statement and goes away with it, so it is never freed on its
    // own. It serves as the valid side of the two SQLCopyDesc cases.
    ASSERT_EQ(SQL_SUCCESS, CONTROL_EXPORT(SQLGetStmtAttr)(stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
    // Never issued: with validation on, the maps refuse it without reading it.
    void* const bogus = reinterpret_cast<void*>(0x5eed);
    // A marker that differs from the 0 and -1 the exports are expected to write, so an untouched
    // output can be told from a reset one.
    constexpr SQLSMALLINT UNSET = 77;

    SQLLEN rowCount = UNSET;
    SQLULEN fetched = UNSET;
    SQLUSMALLINT status[2] = {UNSET, UNSET};
    SQLSMALLINT nameLength = UNSET;
    SQLSMALLINT outputs[6] = {UNSET, UNSET, UNSET, UNSET, UNSET, UNSET};
    SQLLEN recordLength = UNSET;
    // Used as an output buffer, as a column buffer and as the input text of SQLNativeSql; its
    // contents are not checked.
    SQLCHAR name[8] = "name";
    struct Case
    {
        const char* what;
        // Both members are deferred: the call runs in the loop below, and the check reads the
        // shared variables after it.
        std::function<SQLRETURN()> call;
        std::function<bool()> outputsAsExpected;
    };
    const Case cases[] = {
        {"SQLRowCount: -1", [&] { return CONTROL_EXPORT(SQLRowCount)(bogus, &rowCount); },
         [&] { return -1 == rowCount; }},
        {"SQLExtendedFetch: 0 rows, first status 0",
         [&] { return CONTROL_EXPORT(SQLExtendedFetch)(bogus, SQL_FETCH_NEXT, 0, &fetched, status); },
         [&] { return 0 == fetched && 0 == status[0] && UNSET == status[1]; }},
        {"SQLGetCursorName: length 0",
         [&] { return CONTROL_EXPORT(SQLGetCursorName)(bogus, name, sizeof(name), &nameLength); },
         [&] { return 0 == nameLength; }},
        {"SQLGetCursorNameW: length 0",
         [&]
         {
             // The ANSI case before this one left 0 here; without the new marker the check would
             // pass even if the wide export wrote nothing.
             nameLength = UNSET;
             return CONTROL_EXPORT(SQLGetCursorNameW)(bogus, nullptr, 0, &nameLength);
         },
         [&] { return 0 == nameLength; }},
        {"SQLGetDescRec: outputs left alone",
         [&]
         {
             return CONTROL_EXPORT(SQLGetDescRec)(bogus, 1, name, sizeof(name), &outputs[0], &outputs[1], &outputs[2],
                                                  &recordLength, &outputs[3], &outputs[4], &outputs[5]);
         },
         [&] { return UNSET == outputs[0] && UNSET == outputs[5] && UNSET == recordLength; }},
        {"SQLGetDescRecW: every output 0",
         [&]
         {
             // The ANSI case has just left all these outputs at the marker, so the zeros checked
             // below can come only from this call.
             return CONTROL_EXPORT(SQLGetDescRecW)(bogus, 1, nullptr, 0, &outputs[0], &outputs[1], &outputs[2],
                                                   &recordLength, &outputs[3], &outputs[4], &outputs[5]);
         },
         [&]
         {
             for (SQLSMALLINT output : outputs)
             {
                 if (0 != output)
                     return false;
             }
             return 0 == recordLength;
         }},
        {"SQLCopyDesc: invalid target", [&] { return CONTROL_EXPORT(SQLCopyDesc)(ard, bogus); }, [&] { return true; }},
        {"SQLCopyDesc: invalid source", [&] { return CONTROL_EXPORT(SQLCopyDesc)(bogus, ard); }, [&] { return true; }},
        {"SQLFreeStmt(SQL_DROP)", [&] { return CONTROL_EXPORT(SQLFreeStmt)(bogus, SQL_DROP); }, [&] { return true; }},
        {"SQLFreeStmt(SQL_CLOSE)", [&] { return CONTROL_EXPORT(SQLFreeStmt)(bogus, SQL_CLOSE); }, [&] { return true; }},
        {"SQLCancel", [&] { return CONTROL_EXPORT(SQLCancel)(bogus); }, [&] { return true; }},
        {"SQLCancelHandle(statement)", [&] { return CONTROL_EXPORT(SQLCancelHandle)(SQL_HANDLE_STMT, bogus); },
         [&] { return true; }},
        {"SQLCancelHandle(connection)", [&] { return CONTROL_EXPORT(SQLCancelHandle)(SQL_HANDLE_DBC, bogus); },
         [&] { return true; }},
        {"SQLBindCol", [&] { return CONTROL_EXPORT(SQLBindCol)(bogus, 1, SQL_C_CHAR, name, 8, nullptr); },
         [&] { return true; }},
        {"SQLSetStmtAttr",
         [&] { return CONTROL_EXPORT(SQLSetStmtAttr)(bogus, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(1), 0); },
         [&] { return true; }},
        {"SQLNativeSql", [&] { return CONTROL_EXPORT(SQLNativeSql)(bogus, name, SQL_NTS, nullptr, 0, nullptr); },
         [&] { return true; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SQL_INVALID_HANDLE, c.call());
        EXPECT_TRUE(c.outputsAsExpected());
    }
    // Nothing reached the valid descriptor or statement.
    SQLSMALLINT count = -1;
    EXPECT_EQ(SQL_SUCCESS, CONTROL_EXPORT(SQLGetDescFieldW)(ard, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    // The count started at -1, so 0 was really written. Had the SQLBindCol case reached this
    // statement, its column 1 would have raised the count to 1.
    EXPECT_EQ(0, count);
    EXPECT_TRUE(States(SQL_HANDLE_DESC, ard).empty());
    EXPECT_TRUE(States(SQL_HANDLE_STMT, stmt).empty());
    // The same option on a valid handle succeeds; the statement goes before its connection and
    // environment.
    EXPECT_EQ(SQL_SUCCESS, CONTROL_EXPORT(SQLFreeStmt)(stmt, SQL_DROP));
    Free(env, dbc);
}

TEST_F(DirectLoad, CancelFromASecondThreadEndsASleepingExecution)
{
    SQLHENV env = NewEnvironment();
    SQLHDBC dbc = NewConnection(env);
    SQLHSTMT stmt = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
    // Taken before the thread starts, so the limit below covers the whole execution.
    const auto start = std::chrono::steady_clock::now();
    // The launch policy matters: a deferred task would never report ready to wait_for, and the
    // cancelling loop would not end.
    std::future<SQLRETURN> execution = std::async(std::launch::async,
                                                  [&]
                                                  {
                                                      SQLCHAR text[] = "SLEEP 20000";
                                                      return lib.ExecDirect(stmt, text, SQL_NTS);
                                                  });
    // A cancel that arrives before the execution watches for one is dropped by it: cancel until it ends.
    const auto cancel = CONTROL_EXPORT(SQLCancel);
    // The wait is also the pause between two cancels. One that finds the execution not yet started
    // or already over must still answer SQL_SUCCESS.
    while (std::future_status::ready != execution.wait_for(std::chrono::milliseconds(20)))
        EXPECT_EQ(SQL_SUCCESS, cancel(stmt));
    EXPECT_EQ(SQL_ERROR, execution.get());
    // Half of the 20 seconds the statement would sleep, so an execution that ran to its end fails
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Exactly one record, however many cancels were sent. It is read before the next execution,
    // which clears the statement's records.
    EXPECT_EQ(std::vector<std::string>{"HY008"}, States(SQL_HANDLE_STMT, stmt));
    // The statement works on: an execution's row count.
    SQLCHAR text[] = "ROWCOUNT 5";
    // The same handle is used again, so a cancel left over from the loop would show up as a
    // failure here.
    ASSERT_EQ(SQL_SUCCESS, lib.ExecDirect(stmt, text, SQL_NTS));
    SQLLEN count = 0;
    EXPECT_EQ(SQL_SUCCESS, CONTROL_EXPORT(SQLRowCount)(stmt, &count));
    EXPECT_EQ(5, count);
    EXPECT_EQ(SQL_SUCCESS, CONTROL_EXPORT(SQLFreeStmt)(stmt, SQL_DROP));
    Free(env, dbc);
}
} // namespace
#undef CONTROL_EXPORT
