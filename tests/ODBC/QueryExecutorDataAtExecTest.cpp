// Data-at-execution values through the query executor's SQLParamData and SQLPutData cores, in classic and streaming
// executions: the order parameters are asked in, pieces, asking again, the driver's requests, cancels during need
// data, the application row of errors and rows that are all ignored.
#include "ODBC/QueryExecutorTestSupport.h"

#include <gtest/gtest.h>

#include <sqlext.h>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using QueryExecutorTestSupport::QueryExecutorTest;

// Data-at-execution values of two character parameters in three sets, both execution kinds: the classic one asks
// parameter-major (parameter 1 in sets 1 to 3, then parameter 2), SQL_ATTR_PARAMS_PROCESSED_PTR names the row,
// and every value arrives whole after its two pieces. An ignored row is never asked for.
TEST_F(QueryExecutorTest, DataAtExecCharacterPieces)
{
    for (const char* mode : {"0", "1"})
    {
        SCOPED_TRACE(std::string("PushedParamMode ") + mode);
        ASSERT_NO_FATAL_FAILURE(Open(SQL_OV_ODBC3_80, {{"PushedParamMode", mode}}));
        char first[4][10] = {};
        char second[4][10] = {};
        long dae[4] = {SQL_DATA_AT_EXEC, SQL_LEN_DATA_AT_EXEC(10), SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
        std::uint16_t operations[4] = {SQL_PARAM_PROCEED, SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED};
        std::uint16_t statuses[4] = {};
        SQLULEN processed = 99;
        m_tokens = {{first, 1}, {second, 2}};
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
        ASSERT_NO_FATAL_FAILURE(Describe(2, SQL_WVARCHAR, 10));
        Bind(1, SQL_C_CHAR, 10, first, dae, dae);
        Bind(2, SQL_C_CHAR, 10, second, dae, dae);
        ASSERT_NO_FATAL_FAILURE(Arrays(4, operations));
        ASSERT_NO_FATAL_FAILURE(Statuses(statuses, &processed));
        QueryExecutor& executor = Prepare("ECHO ?, ?");
        EXPECT_EQ("99", Run());
        // Classic: parameter-major; streaming: in the order the test driver asks, set by set.
        EXPECT_EQ('0' == *mode ? "1@1 1@2 1@4 2@1 2@2 2@4 0" : "1@1 2@1 1@2 2@2 1@4 2@4 0", AnswerNeedData(processed));
        ASSERT_NE(nullptr, executor.GetResults());
        EXPECT_EQ("p1r1,p2r1 p1r2,p2r2 p1r4,p2r4", Rows(*executor.GetCurrentResult()));
        EXPECT_EQ(4u, processed);
    }
}

// A character parameter the driver receives and an integer parameter the ODBC layer converts itself, both at
// execution time: the integer is asked for first, in all its sets, in both execution kinds.
TEST_F(QueryExecutorTest, DataAtExecOdbcHandledFirst)
{
    for (const char* mode : {"0", "1"})
    {
        SCOPED_TRACE(std::string("PushedParamMode ") + mode);
        ASSERT_NO_FATAL_FAILURE(Open(SQL_OV_ODBC3_80, {{"PushedParamMode", mode}}));
        char texts[2][10] = {};
        std::int32_t numbers[2] = {};
        long dae[2] = {SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
        SQLULEN processed = 99;
        m_tokens = {{texts, 1}, {numbers, 2}};
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
        ASSERT_NO_FATAL_FAILURE(Describe(2, SQL_INTEGER));
        Bind(1, SQL_C_CHAR, 10, texts, dae, dae);
        Bind(2, SQL_C_LONG, 4, numbers, dae, dae);
        ASSERT_NO_FATAL_FAILURE(Arrays(2));
        ASSERT_NO_FATAL_FAILURE(Statuses(nullptr, &processed));
        QueryExecutor& executor = Prepare("ECHO ?, ?");
        EXPECT_EQ("99", Run());
        EXPECT_EQ("2@1 2@2 1@1 1@2 0", AnswerNeedData(processed, {{2, SQL_C_LONG}}));
        ASSERT_NE(nullptr, executor.GetResults());
        EXPECT_EQ("p1r1,201 p1r2,202", Rows(*executor.GetCurrentResult()));
    }
}

// Asking again without a piece gives the same parameter again.
TEST_F(QueryExecutorTest, DataAtExecAskedAgain)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    char text[10] = {};
    long dae = SQL_DATA_AT_EXEC;
    ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
    Bind(1, SQL_C_CHAR, 10, text, &dae, &dae);
    QueryExecutor& executor = Prepare("ECHO ?");
    EXPECT_EQ("99", Run());
    bool needMore = false;
    EXPECT_EQ(text, executor.GetNextNeedDataPtr(needMore));
    EXPECT_TRUE(needMore);
    EXPECT_EQ(text, executor.GetNextNeedDataPtr(needMore));
    EXPECT_TRUE(needMore);
    executor.PutData(const_cast<char*>("v"), 1);
    EXPECT_EQ(nullptr, executor.GetNextNeedDataPtr(needMore));
    EXPECT_FALSE(needMore);
    EXPECT_EQ(SQL_SUCCESS, executor.CompleteExecution());
    EXPECT_EQ("v", Rows(*executor.GetCurrentResult()));
}

// Streaming: the driver's requests decide the order. A request ahead of the parameter's next data-at-execution set
// walks the sets before it (their values converted and dropped); a set or parameter the driver may not ask for, or
// one behind what was delivered, is "NoDataAtExecParameter".
TEST_F(QueryExecutorTest, StreamingRequests)
{
    struct Case
    {
        const char* requests; // the test driver's PushedParamRequests
        const char* expected; // the asked "param@row" and the outcome
        const char* rows;     // ECHO's rows when the execution completed
    };
    const Case cases[] = {
        {"3:1", "1@1 1@3 0", "NULL,7 fixed,8 p1r3,9"},                // set 1 asked, then dropped
        {"1:1,3:1", "1@1 1@3 0", "p1r1,7 fixed,8 p1r3,9"},            // in order
        {"0:1", "HY000 NoDataAtExecParameter -1 -1", ""},             // no set 0
        {"4:1", "HY000 NoDataAtExecParameter -1 -1", ""},             // beyond the sets
        {"1:2", "HY000 NoDataAtExecParameter -1 -1", ""},             // the ODBC layer's own parameter
        {"1:3", "HY000 NoDataAtExecParameter -1 -1", ""},             // beyond the parameters
        {"3:1,1:1", "1@1 1@3 HY000 NoDataAtExecParameter -1 -1", ""}, // behind what was delivered
        {"2:1", "1@1 HY000 NoDataAtExecParameter -1 -1", ""},         // a set where it is no data-at-execution
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requests);
        ASSERT_NO_FATAL_FAILURE(Open(SQL_OV_ODBC3_80, {{"PushedParamMode", "1"}, {"PushedParamRequests", c.requests}}));
        char texts[3][10] = {"", "fixed", ""};
        long lengths[3] = {SQL_DATA_AT_EXEC, SQL_NTS, SQL_DATA_AT_EXEC};
        std::int32_t numbers[3] = {7, 8, 9};
        SQLULEN processed = 99;
        m_tokens = {{texts, 1}, {numbers, 2}};
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
        ASSERT_NO_FATAL_FAILURE(Describe(2, SQL_INTEGER));
        Bind(1, SQL_C_CHAR, 10, texts, lengths, lengths);
        Bind(2, SQL_C_LONG, 4, numbers, nullptr, nullptr);
        ASSERT_NO_FATAL_FAILURE(Arrays(3));
        ASSERT_NO_FATAL_FAILURE(Statuses(nullptr, &processed));
        QueryExecutor& executor = Prepare("ECHO ?, ?");
        const std::string first = Run();
        if ("99" != first)
        {
            EXPECT_EQ(c.expected, first);
            continue;
        }
        EXPECT_EQ(c.expected, AnswerNeedData(processed));
        if (*c.rows)
        {
            EXPECT_EQ(c.rows, Rows(*executor.GetCurrentResult()));
        }
    }
}

// Cancels: while a cancelable function runs the execution stays (classic: the driver hears of the cancel);
// otherwise it is dropped, and a running streaming execution is stopped through the driver's CancelExecute.
TEST_F(QueryExecutorTest, CancelDuringNeedData)
{
    for (const char* mode : {"0", "1"})
    {
        SCOPED_TRACE(std::string("PushedParamMode ") + mode);
        ASSERT_NO_FATAL_FAILURE(Open(SQL_OV_ODBC3_80, {{"PushedParamMode", mode}}));
        char text[10] = {};
        long dae = SQL_DATA_AT_EXEC;
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
        Bind(1, SQL_C_CHAR, 10, text, &dae, &dae);
        QueryExecutor& executor = Prepare("ECHO ?");
        auto& dsiStatement = dynamic_cast<Ovrin::MemoryDriver::MemStatement&>(*m_statement->GetDSIStatement());
        EXPECT_EQ("99", Run());
        bool needMore = false;
        EXPECT_EQ(text, executor.GetNextNeedDataPtr(needMore));
        const bool classic = '0' == *mode;
        if (classic)
        {
            executor.CancelExecute(true);
            EXPECT_TRUE(dsiStatement.WaitForCancel(std::chrono::milliseconds(0)));
        }
        else
        {
            executor.CancelExecute(true); // nothing to do while the streaming execution runs
            EXPECT_FALSE(dsiStatement.WaitForCancel(std::chrono::milliseconds(0)));
            EXPECT_TRUE(dynamic_cast<StreamingExecution&>(executor.GetExecution()).IsExecuting());
        }
        EXPECT_EQ(text, executor.GetNextNeedDataPtr(needMore)); // still the same execution
        executor.CancelExecute(false);
        EXPECT_TRUE(dsiStatement.WaitForCancel(std::chrono::milliseconds(0)));
        EXPECT_NE("none", ErrorTestSupport::FailureAt([&] { executor.GetNextNeedDataPtr(needMore); })); // dropped
    }
}

// Errors of a data-at-execution piece name the application row, as the diagnostics posted during an execution do:
// with the first row ignored, the value of the driver's set 1 is row 2's.
TEST_F(QueryExecutorTest, DataAtExecErrorRow)
{
    for (const char* mode : {"0", "1"})
    {
        SCOPED_TRACE(std::string("PushedParamMode ") + mode);
        ASSERT_NO_FATAL_FAILURE(Open(SQL_OV_ODBC3_80, {{"PushedParamMode", mode}}));
        char texts[2][10] = {};
        long dae[2] = {SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
        std::uint16_t operations[2] = {SQL_PARAM_IGNORE, SQL_PARAM_PROCEED};
        SQLULEN processed = 99;
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 2));
        Bind(1, SQL_C_CHAR, 10, texts, dae, dae);
        ASSERT_NO_FATAL_FAILURE(Arrays(2, operations));
        ASSERT_NO_FATAL_FAILURE(Statuses(nullptr, &processed));
        QueryExecutor& executor = Prepare("ECHO ?");
        EXPECT_EQ("99", Run());
        bool needMore = false;
        EXPECT_EQ(texts, executor.GetNextNeedDataPtr(needMore));
        EXPECT_EQ(2u, processed);
        EXPECT_EQ("HY090 InvalidStrOrBuffLen 2 1",
                  ErrorTestSupport::FailureAt([&] { executor.PutData(const_cast<char*>("abc"), -7); }));
    }
}

// An execution dropped on a cancel outside a running function takes its results along: they read the execution's
// status set and output iterator.
TEST_F(QueryExecutorTest, CancelDropsResults)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    char text[4] = "a";
    long length = SQL_NTS;
    ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
    Bind(1, SQL_C_CHAR, 4, text, &length, &length);
    QueryExecutor& executor = Prepare("MULTI ECHO ?; ROWCOUNT 2");
    EXPECT_EQ("0", Run());
    ASSERT_NE(nullptr, executor.GetResults());
    executor.CancelExecute(true);
    EXPECT_NE(nullptr, executor.GetResults());
    executor.CancelExecute(false);
    EXPECT_EQ(nullptr, executor.GetResults());
}

// With every row ignored no data-at-execution value is asked for, in either execution kind.
TEST_F(QueryExecutorTest, DataAtExecAllRowsIgnored)
{
    for (const char* mode : {"0", "1"})
    {
        SCOPED_TRACE(std::string("PushedParamMode ") + mode);
        ASSERT_NO_FATAL_FAILURE(Open(SQL_OV_ODBC3_80, {{"PushedParamMode", mode}}));
        char texts[2][10] = {};
        std::int32_t numbers[2] = {};
        long dae[2] = {SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
        std::uint16_t operations[2] = {SQL_PARAM_IGNORE, SQL_PARAM_IGNORE};
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
        ASSERT_NO_FATAL_FAILURE(Describe(2, SQL_INTEGER));
        Bind(1, SQL_C_CHAR, 10, texts, dae, dae);
        Bind(2, SQL_C_LONG, 4, numbers, dae, dae);
        ASSERT_NO_FATAL_FAILURE(Arrays(2, operations));
        Prepare("ROWCOUNT 1 ?, ?");
        EXPECT_EQ("100", Run()); // no set reached the driver: a row count of 0
    }
}
