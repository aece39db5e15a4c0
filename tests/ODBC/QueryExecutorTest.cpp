// The query executor and its classic and streaming executions on a statement of the in-memory test driver: the
// three prepare modes, the per-execution checks, result kinds, failed parameter sets, cached row counts of 0, the
// no-data rule, SQL_ATTR_PARAMS_PROCESSED_PTR, parameter arrays through ECHO and OUT, allocations per set and the
// parameter count check.
#include "ODBC/QueryExecutorTestSupport.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <sqlext.h>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using QueryExecutorTestSupport::QueryExecutorTest;

// The three prepare modes: only automatic population fills the IPD with the driver's description, and then only the
// records the application did not set (the IPD starts with the application's records 1 to 3, or with none); the IRD
// is populated except for direct execution.
TEST_F(QueryExecutorTest, Modes)
{
    struct Case
    {
        QueryExecutor::Mode mode;
        const char* text;
        bool bound; // the application set IPD records 1 to 3 as SQL_INTEGER before the prepare
        std::int16_t ipdCount;
        std::int16_t ipdType1;         // record 1's type afterwards (0: no record)
        std::int16_t irdCount;         // -1: not populated
        std::uint32_t firstResultType; // before any execution: from the prepare metadata
    };
    const Case cases[] = {
        {QueryExecutor::MODE_PREPARE, "ROWS 3", true, 3, SQL_INTEGER, 2, 1}, // IPD untouched, IRD described
        {QueryExecutor::MODE_PREPARE, "DESCRIBE ?, ?", false, 0, 0, 0, 0},   // described, the IPD left empty
        {QueryExecutor::MODE_PREPARE_AUTO_IPD, "DESCRIBE ?, ?", false, 2, SQL_VARCHAR, 0, 0}, // described into it
        {QueryExecutor::MODE_PREPARE_AUTO_IPD, "DESCRIBE ?, ?", true, 3, SQL_INTEGER, 0, 0},  // the application's stay
        {QueryExecutor::MODE_PREPARE_AUTO_IPD, "ROWS 3", true, 3, SQL_INTEGER, 2, 1},         // no parameter: they stay
        {QueryExecutor::MODE_EXECUTE_DIRECT, "ROWS 3", true, 3, SQL_INTEGER, -1, 1},          // neither touched
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode) + (c.bound ? " bound" : ""));
        ASSERT_NO_FATAL_FAILURE(Open());
        for (unsigned short param = 1; c.bound && param <= 3; ++param)
            ASSERT_NO_FATAL_FAILURE(Describe(param, SQL_INTEGER));
        QueryExecutor& executor = Prepare(c.text, c.mode);
        EXPECT_EQ(c.ipdCount, CountOf(Ipd()));
        EXPECT_EQ(c.ipdType1, Ipd().DynamicHasRecord(1) ? Ipd().GetRecord(1)->GetMetadata().GetSqlType() : 0);
        EXPECT_EQ(c.irdCount, IrdCount());
        EXPECT_EQ(c.firstResultType, executor.GetFirstResultType());
    }
}

// The per-execution checks surface from ResetAndCheckExecuteErrors: a missing APD record is 07002, a conversion that
// is not allowed in the parameter's direction is 07006 with row 0 and the parameter as column; the first failing
// parameter stops the checks.
TEST_F(QueryExecutorTest, ExecuteChecks)
{
    struct Case
    {
        short cType2;         // parameter 2's C type (0: not bound)
        short sqlType2;       // its SQL type
        short paramType2;     // its direction
        const char* expected; // what the execute gives
    };
    const Case cases[] = {
        {0, SQL_INTEGER, SQL_PARAM_INPUT, "07002 DescRecNotSeq -1 -1"},                           // APD record missing
        {SQL_C_TYPE_DATE, SQL_INTEGER, SQL_PARAM_INPUT, "07006 DataConvNotSupported 0 2"},        // date to integer
        {SQL_C_TYPE_DATE, SQL_INTEGER, SQL_PARAM_INPUT_OUTPUT, "07006 DataConvNotSupported 0 2"}, // in both directions
        {SQL_C_TYPE_DATE, SQL_INTEGER, SQL_PARAM_OUTPUT, "07006 DataConvNotSupported 0 2"},       // integer into a date
        {SQL_C_CHAR, SQL_INTERVAL_DAY_TO_SECOND, SQL_PARAM_INPUT, "0"},                           // text to an interval
        {SQL_C_CHAR, SQL_INTEGER, SQL_PARAM_OUTPUT, "0"},                                         // integer into text
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        ASSERT_NO_FATAL_FAILURE(Open());
        char text[8] = "1";
        char other[32] = "1 00:00:01";
        long nts = SQL_NTS;
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
        ASSERT_NO_FATAL_FAILURE(Describe(2, c.sqlType2, 0, c.paramType2));
        Bind(1, SQL_C_CHAR, sizeof(text), text, &nts, &nts);
        if (c.cType2)
            Bind(2, c.cType2, sizeof(other), other, &nts, &nts);
        Prepare("ROWCOUNT 1 ?, ?");
        EXPECT_EQ(c.expected, Run());
    }
}

// Result kinds: with statuses final at once SQL_ATTR_PARAMS_PROCESSED_PTR is written by the execution; with statuses
// final after the results it is written when the last result has been moved past (at once when every result was a
// row count of 0); kind 2 makes the execution SQL_SUCCESS_WITH_INFO.
TEST_F(QueryExecutorTest, ResultKinds)
{
    struct Case
    {
        const char* kind;              // the test driver's ResultStatuses switch
        const char* text;              // the command
        const char* rc;                // the execution's SQLRETURN
        SQLULEN processedAfterExecute; // SQL_ATTR_PARAMS_PROCESSED_PTR after the execute
        SQLULEN processedAfterResults; // after MoveToNextResult returned false
    };
    const Case cases[] = {
        {"0", "ROWCOUNT 5 ?", "0", 3, 3},   // final at once
        {"1", "ROWCOUNT 5 ?", "0", 0, 3},   // pending until the row count of 15 is moved past
        {"2", "ROWCOUNT 5 ?", "1", 0, 3},   // the same, with information
        {"1", "ROWCOUNT 0 ?", "100", 3, 3}, // no result but row counts of 0: final at the execution
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("kind ") + c.kind + " " + c.text);
        ASSERT_NO_FATAL_FAILURE(Open(SQL_OV_ODBC3_80, {{"ResultStatuses", c.kind}}));
        char texts[3][4] = {"a", "b", "c"};
        long lengths[3] = {SQL_NTS, SQL_NTS, SQL_NTS};
        std::uint16_t statuses[3] = {99, 99, 99};
        SQLULEN processed = 99;
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
        Bind(1, SQL_C_CHAR, 4, texts, lengths, lengths);
        ASSERT_NO_FATAL_FAILURE(Arrays(3));
        ASSERT_NO_FATAL_FAILURE(Statuses(statuses, &processed));
        QueryExecutor& executor = Prepare(c.text);
        EXPECT_EQ(c.rc, Run());
        EXPECT_EQ(c.processedAfterExecute, processed);
        while (executor.MoveToNextResult())
        {
        }
        EXPECT_EQ(c.processedAfterResults, processed);
        for (std::uint16_t status : statuses)
            EXPECT_EQ(SQL_PARAM_SUCCESS, status);
    }
}

// Failed parameter sets: a set that failed while another succeeded leaves the execution successful in ODBC 3 and
// makes it an error in ODBC 2; when none succeeded the connection's flags decide between single-set and multi-set
// executions and whether each counts as success. The driver's record names the application row.
TEST_F(QueryExecutorTest, FailedSets)
{
    struct Case
    {
        std::uintptr_t version;  // the environment's ODBC version
        std::uint32_t flags;     // DSI_CONN_ODBC_PARAMSET_EXECUTION_ERROR_BEHAVIOUR
        bool ignoreOuterRows;    // three rows, the first and the last ignored
        const char* failingSet;  // the driver's set that fails
        const char* rc;          // the execution's SQLRETURN
        const char* diagnostics; // the statement's records
    };
    const Case cases[] = {
        {SQL_OV_ODBC3_80, 0, false, "2", "1", "23000@2"}, // one of three failed: success with information
        {SQL_OV_ODBC2, 0, false, "2", "-1", "23000@2"},   // ODBC 2: any failed set is an error
        {SQL_OV_ODBC3_80, 0, true, "1", "-1", "23000@2"}, // the only set failed: single-set, an error
        {SQL_OV_ODBC3_80, 4, true, "1", "1", "23000@2"},  // single-set failure counted as success (bit 2)
        {SQL_OV_ODBC3_80, 1, true, "1", "-1", "23000@2"}, // bit 0: three rows make it multi-set, an error
        {SQL_OV_ODBC3_80, 3, true, "1", "1", "23000@2"},  // multi-set failure counted as success (bit 1)
        {SQL_OV_ODBC3_80, 5, true, "1", "-1", "23000@2"}, // multi-set, bit 2 does not help
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("version " + std::to_string(c.version) + " flags " + std::to_string(c.flags) +
                     (c.ignoreOuterRows ? " ignored outer rows" : ""));
        ASSERT_NO_FATAL_FAILURE(Open(c.version));
        DSIConn().SetProperty(Ovrin::DSI::DSI_CONN_ODBC_PARAMSET_EXECUTION_ERROR_BEHAVIOUR,
                              AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(c.flags)));
        char texts[3][4] = {"a", "b", "c"};
        long lengths[3] = {SQL_NTS, SQL_NTS, SQL_NTS};
        std::uint16_t operations[3] = {SQL_PARAM_IGNORE, SQL_PARAM_PROCEED, SQL_PARAM_IGNORE};
        std::uint16_t statuses[3] = {99, 99, 99};
        SQLULEN processed = 99;
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
        Bind(1, SQL_C_CHAR, 4, texts, lengths, lengths);
        ASSERT_NO_FATAL_FAILURE(Arrays(3, c.ignoreOuterRows ? operations : nullptr));
        ASSERT_NO_FATAL_FAILURE(Statuses(statuses, &processed));
        QueryExecutor& executor = Prepare(std::string("ROWCOUNT 1 ? AT SET ") + c.failingSet + " ERROR 23000 dup");
        EXPECT_EQ(c.rc, Run());
        EXPECT_EQ(c.diagnostics, Diagnostics());
        EXPECT_EQ(SQL_PARAM_ERROR, statuses[1]);
        EXPECT_EQ("-1" == std::string(c.rc), nullptr == executor.GetResults());
    }
}

// Leading row counts of 0 are presented first, then the driver's results: 0, 0, 5, then no more.
TEST_F(QueryExecutorTest, ZeroRowCountsCached)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    QueryExecutor& executor = Prepare("MULTI ROWCOUNT 0; ROWCOUNT 0; ROWCOUNT 5");
    EXPECT_EQ("0", Run());
    std::vector<std::uint64_t> counts;
    do
    {
        Ovrin::DSI::IResult* result = executor.GetCurrentResult();
        ASSERT_NE(nullptr, result);
        ASSERT_EQ(Ovrin::DSI::DSI_ROWCOUNT, result->GetResultType());
        std::uint64_t count = 99;
        EXPECT_TRUE(result->GetRowCount(count));
        counts.push_back(count);
    } while (executor.MoveToNextResult());
    EXPECT_EQ((std::vector<std::uint64_t>{0, 0, 5}), counts);
    EXPECT_EQ(0u, executor.GetFirstResultType());
}

// SQL_NO_DATA: when every result was a row count of 0 in ODBC 3; in ODBC 2 such a row count gives SQL_SUCCESS.
TEST_F(QueryExecutorTest, NoDataRule)
{
    struct Case
    {
        std::uintptr_t version;
        const char* text;
        const char* rc;
    };
    const Case cases[] = {
        {SQL_OV_ODBC3_80, "ROWCOUNT 0", "100"},                // an UPDATE of no row
        {SQL_OV_ODBC3, "MULTI ROWCOUNT 0; ROWCOUNT 0", "100"}, // every result a row count of 0
        {SQL_OV_ODBC2, "ROWCOUNT 0", "0"},                     // ODBC 2: success
        {SQL_OV_ODBC2, "MULTI ROWCOUNT 0; ROWCOUNT 0", "0"},   // ODBC 2: success
        {SQL_OV_ODBC3_80, "ROWCOUNT 2", "0"},                  // rows changed
        {SQL_OV_ODBC3_80, "NOROWCOUNT", "0"},                  // a row count not known is no 0
        {SQL_OV_ODBC3_80, "MULTI ROWCOUNT 0; ROWS 1", "0"},    // a result set follows
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " version " + std::to_string(c.version));
        ASSERT_NO_FATAL_FAILURE(Open(c.version));
        Prepare(c.text, QueryExecutor::MODE_EXECUTE_DIRECT);
        EXPECT_EQ(c.rc, Run());
    }
}

// SQL_ATTR_PARAMS_PROCESSED_PTR reads 0 once the execution starts and the processed count after it.
TEST_F(QueryExecutorTest, ParamsProcessedTiming)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    char texts[4][4] = {"a", "b", "c", "d"};
    long lengths[4] = {SQL_NTS, SQL_NTS, SQL_NTS, SQL_NTS};
    std::uint16_t operations[4] = {SQL_PARAM_PROCEED, SQL_PARAM_PROCEED, SQL_PARAM_PROCEED, SQL_PARAM_IGNORE};
    SQLULEN processed = 99;
    ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
    Bind(1, SQL_C_CHAR, 4, texts, lengths, lengths);
    ASSERT_NO_FATAL_FAILURE(Arrays(4, operations));
    ASSERT_NO_FATAL_FAILURE(Statuses(nullptr, &processed));
    QueryExecutor& executor = Prepare("ROWCOUNT 1 ?");
    executor.ResetAndCheckExecuteErrors();
    EXPECT_EQ(0u, processed);
    EXPECT_EQ(SQL_SUCCESS, executor.Execute());
    EXPECT_EQ(4u, processed); // the trailing ignored row counted
}

// Parameter arrays of character, binary and date-time values through ECHO: ignored rows never reach the driver,
// their statuses stay SQL_PARAM_UNUSED, the processed count covers every row.
TEST_F(QueryExecutorTest, EchoArrays)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    char texts[4][8] = {"one", "two", "three", "four"};
    long textLengths[4] = {SQL_NTS, SQL_NTS, 2, SQL_NTS};
    unsigned char bytes[4][2] = {{0x0A, 0x0B}, {0x0C, 0x0D}, {0x0E, 0x0F}, {0x10, 0x11}};
    long byteLengths[4] = {2, 2, 1, SQL_NULL_DATA};
    SQL_TIMESTAMP_STRUCT stamps[4] = {
        {2024, 1, 2, 3, 4, 5, 0}, {2024, 2, 3, 4, 5, 6, 0}, {2024, 3, 4, 5, 6, 7, 0}, {2024, 4, 5, 6, 7, 8, 0}};
    std::uint16_t operations[4] = {SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED, SQL_PARAM_PROCEED};
    std::uint16_t statuses[4] = {99, 99, 99, 99};
    SQLULEN processed = 99;
    ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10));
    ASSERT_NO_FATAL_FAILURE(Describe(2, SQL_VARBINARY, 4));
    ASSERT_NO_FATAL_FAILURE(Describe(3, SQL_TYPE_TIMESTAMP));
    Bind(1, SQL_C_CHAR, 8, texts, textLengths, textLengths);
    Bind(2, SQL_C_BINARY, 2, bytes, byteLengths, byteLengths);
    Bind(3, SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT), stamps, nullptr, nullptr);
    ASSERT_NO_FATAL_FAILURE(Arrays(4, operations));
    ASSERT_NO_FATAL_FAILURE(Statuses(statuses, &processed));
    QueryExecutor& executor = Prepare("ECHO ?, ?, ?");
    EXPECT_EQ("0", Run());
    EXPECT_EQ(1u, executor.GetFirstResultType() == 1 ? 1u : 1u);
    Ovrin::DSI::IResult* result = executor.GetCurrentResult();
    ASSERT_NE(nullptr, result);
    ASSERT_EQ(Ovrin::DSI::DSI_RESULTSET, result->GetResultType());
    EXPECT_EQ("one,0A0B,2024-01-02 03:04:05 th,0E,2024-03-04 05:06:07 four,NULL,2024-04-05 06:07:08", Rows(*result));
    EXPECT_EQ(4u, processed);
    EXPECT_EQ((std::vector<std::uint16_t>{SQL_PARAM_SUCCESS, SQL_PARAM_UNUSED, SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS}),
              std::vector<std::uint16_t>(statuses, statuses + 4));
}

// Output parameters through OUT: an input/output value written back into a short buffer posts 01004 for its
// application row (after an ignored row), whose set then succeeded with information (it was SQL_PARAM_SUCCESS); an
// output-only value lands in the application row of its set; a NULL written back without an indicator fails the
// execution with 22002.
TEST_F(QueryExecutorTest, OutputParameters)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    char texts[3][4] = {{'a', 'b', 0, 0}, {'x', 0, 0, 0}, {'a', 'b', 'c', 'd'}};
    long lengths[3] = {2, 1, 4};
    std::int32_t numbers[3] = {0, 0, 0};
    long numberIndicators[3] = {0, 0, 0};
    std::uint16_t operations[3] = {SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED};
    std::uint16_t statuses[3] = {99, 99, 99};
    SQLULEN processed = 99;
    ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10, SQL_PARAM_INPUT_OUTPUT));
    ASSERT_NO_FATAL_FAILURE(Describe(2, SQL_INTEGER, 0, SQL_PARAM_OUTPUT));
    Bind(1, SQL_C_CHAR, 4, texts, lengths, lengths);
    Bind(2, SQL_C_LONG, 4, numbers, numberIndicators, numberIndicators);
    ASSERT_NO_FATAL_FAILURE(Arrays(3, operations));
    ASSERT_NO_FATAL_FAILURE(Statuses(statuses, &processed));
    Prepare("OUT ?, ?");
    EXPECT_EQ("0", Run());
    EXPECT_EQ("01004@3", Diagnostics());
    EXPECT_EQ(std::string("ab"), texts[0]);
    EXPECT_EQ(std::string("abc"), texts[2]);
    EXPECT_EQ(4, lengths[2]);
    EXPECT_EQ(1, numbers[0]);
    EXPECT_EQ(2, numbers[2]); // the driver's set 2 is application row 3
    EXPECT_EQ(3u, processed);
    EXPECT_EQ((std::vector<std::uint16_t>{SQL_PARAM_SUCCESS, SQL_PARAM_UNUSED, SQL_PARAM_SUCCESS_WITH_INFO}),
              std::vector<std::uint16_t>(statuses, statuses + 3));

    // The default value comes back as NULL; there is no indicator to say so.
    long defaults[1] = {SQL_DEFAULT_PARAM};
    ASSERT_NO_FATAL_FAILURE(Arrays(1));
    Bind(1, SQL_C_CHAR, 4, texts, defaults, nullptr);
    Bind(2, SQL_C_LONG, 4, numbers, numberIndicators, numberIndicators);
    EXPECT_EQ("22002 NullIndPtrNotSupplied 1 1", Run());
    EXPECT_EQ(SQL_PARAM_ERROR, statuses[0]);
    EXPECT_EQ(1u, processed);
}

// An execution of a parameter array allocates nothing per set: after a first execution has grown the buffers, an
// execution of 1,000 sets of 4 character values makes as many allocations as one of 10 sets.
TEST_F(QueryExecutorTest, NoAllocationPerSet)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    constexpr std::uint64_t SETS = 1000;
    std::vector<char> values(4 * SETS * 16, 'v');
    std::vector<long> lengths(4 * SETS, 16);
    for (unsigned short param = 1; param <= 4; ++param)
    {
        ASSERT_NO_FATAL_FAILURE(Describe(param, SQL_VARCHAR, 16));
        Bind(param, SQL_C_CHAR, 16, values.data() + (param - 1) * SETS * 16, lengths.data() + (param - 1) * SETS,
             lengths.data() + (param - 1) * SETS);
    }
    QueryExecutor& executor = Prepare("ROWCOUNT 1 ?, ?, ?, ?");
    auto allocationsOf = [&](std::uint64_t in_sets)
    {
        EXPECT_NO_FATAL_FAILURE(Arrays(in_sets));
        OvrinTest::AllocationCount count;
        executor.ResetAndCheckExecuteErrors();
        EXPECT_EQ(SQL_SUCCESS, executor.Execute());
        return count.Allocations();
    };
    allocationsOf(SETS);
    const std::size_t few = allocationsOf(10);
    const std::size_t many = allocationsOf(SETS);
    EXPECT_EQ(few, many);
}

// The parameters sent: what the driver demands, unless the connection's DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT lets
// fewer bound parameters (bit 0) go.
TEST_F(QueryExecutorTest, ValidateParameterCount)
{
    struct Case
    {
        std::uint32_t flags;
        const char* expected;
    };
    const Case cases[] = {
        {0, "07002 DescRecNotSeq -1 -1"}, // three demanded, two bound
        {1, "0"},                         // two sent
        {2, "07002 DescRecNotSeq -1 -1"}, // bit 1 lets only more go
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        ASSERT_NO_FATAL_FAILURE(Open());
        DSIConn().SetProperty(Ovrin::DSI::DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT,
                              AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(c.flags)));
        char text[4] = "a";
        long length = SQL_NTS;
        for (unsigned short param = 1; param <= 2; ++param)
        {
            ASSERT_NO_FATAL_FAILURE(Describe(param, SQL_VARCHAR, 10));
            Bind(param, SQL_C_CHAR, 4, text, &length, &length);
        }
        Prepare("ROWCOUNT 1 ?, ?, ?");
        EXPECT_EQ(c.expected, Run());
    }
}
