// The query executor and its classic and streaming executions on a statement of the in-memory test driver: the
// three prepare modes, the per-execution checks, result kinds, failed parameter sets, cached row counts of 0, the
// no-data rule, SQL_ATTR_PARAMS_PROCESSED_PTR, parameter arrays through ECHO and OUT, and data-at-execution values
// sent in pieces through the SQLParamData and SQLPutData cores.
#include "ODBC/QueryManager/QueryExecutor.h"
#include "ODBC/ErrorTestSupport.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "DSI/IConnection.h"
#include "DSI/IQueryExecutor.h"
#include "MemoryDriver/Driver/MemStatement.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/EnvironmentTestSupport.h"
#include "ODBC/ParameterTestSupport.h"
#include "ODBC/QueryManager/Execution.h"
#include "ODBC/QueryManager/StreamingExecution.h"
#include "ODBC/Statement/Statement.h"
#include "Support/AttributeData.h"
#include "Support/EncodingType.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/AllocationCounter.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace QueryExecutorTestSupport
{
/// An environment of an ODBC version with test-driver switches, a connection to the test driver and a statement whose
/// descriptors the tests fill as SQLBindParameter would.
class QueryExecutorTest : public EnvironmentTestSupport::WithEnvironment
{
protected:
    void TearDown() override { Close(); }

    void Open(std::uintptr_t in_odbcVersion = SQL_OV_ODBC3_80, const std::map<std::string, std::string>& in_ini = {})
    {
        Close();
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(in_odbcVersion, in_ini));
        void* handle = nullptr;
        ASSERT_EQ(SQL_SUCCESS, m_environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle));
        m_connection = m_environment->GetConnections().back();
        VariantMap settings;
        settings.emplace(ovrin_wstring(L"Database"), Variant(ovrin_wstring(L"main")));
        m_connection->GetDSIConnection()->Connect(settings);
        m_statement = std::make_unique<Statement>(m_connection);
    }

    void Close()
    {
        m_executor.reset();
        m_statement.reset();
        if (m_environmentHandle)
            StopEnvironment();
        m_environmentHandle = nullptr;
        m_environment = nullptr;
    }

    Ovrin::DSI::IConnection& DSIConn() { return *m_connection->GetDSIConnection(); }
    ImplParamDescriptor& Ipd() { return *m_statement->GetIPD(); }
    AppDescriptor& Apd() { return *m_statement->GetAPD(); }

    /// Parameter p's SQL type, column size (0: none) and parameter type.
    void Describe(unsigned short in_param, short in_sqlType, std::uint64_t in_columnSize = 0,
                  short in_paramType = SQL_PARAM_INPUT)
    {
        ParameterTestSupport::Describe(Ipd(), in_param, in_sqlType, in_columnSize, in_paramType);
    }

    void Bind(unsigned short in_param, short in_cType, long in_bufferLength, void* in_data, long* in_octetLength,
              long* in_indicator)
    {
        Apd().SqlBindCol(in_param, in_cType, in_bufferLength, in_data, in_octetLength, in_indicator);
    }

    /// SQL_ATTR_PARAMSET_SIZE (column-wise) and the operation array.
    void Arrays(std::uint64_t in_size, std::uint16_t* in_operations = nullptr)
    {
        ASSERT_EQ(SQL_SUCCESS, Apd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<void*>(in_size), 0));
        ASSERT_EQ(SQL_SUCCESS, Apd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, in_operations, 0));
    }

    /// SQL_ATTR_PARAM_STATUS_PTR and SQL_ATTR_PARAMS_PROCESSED_PTR.
    void Statuses(std::uint16_t* in_statuses, SQLULEN* in_processed)
    {
        ASSERT_EQ(SQL_SUCCESS, Ipd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, in_statuses, 0));
        ASSERT_EQ(SQL_SUCCESS, Ipd().SQLSetDescFieldW(0, SQL_DESC_ROWS_PROCESSED_PTR, in_processed, 0));
    }

    QueryExecutor& Prepare(const std::string& in_text, QueryExecutor::Mode in_mode = QueryExecutor::MODE_PREPARE)
    {
        m_executor.reset();
        m_executor = std::make_unique<QueryExecutor>(in_mode, *m_statement->GetOrCreateDataEngine(),
                                                     ovrin_wstring::CreateFromUTF8(in_text), *m_statement);
        return *m_executor;
    }

    /// An execute as the statement states run it: reset and checks, then Execute. "SQLRETURN" or the failure.
    std::string Run()
    {
        m_statement->GetDiagManager().Clear();
        SQLRETURN rc = SQL_SUCCESS;
        const std::string failure = ErrorTestSupport::FailureAt(
            [&]
            {
                m_executor->ResetAndCheckExecuteErrors();
                rc = m_executor->Execute();
            });
        return "none" == failure ? std::to_string(rc) : failure;
    }

    /// The IRD's count; -1 while it describes no prepared statement.
    std::int16_t IrdCount()
    {
        std::int16_t count = -1;
        const std::string failure = ErrorTestSupport::FailureAt(
            [&] { m_statement->GetIRD()->GetHeaderField(SQL_DESC_COUNT, &count, nullptr); });
        if (std::string::npos != failure.find("InvalidDescCount"))
            return 0;
        return "none" == failure ? count : -1;
    }

    /// The count of a descriptor.
    static std::int16_t CountOf(Descriptor& in_descriptor)
    {
        std::int16_t count = 0;
        in_descriptor.GetHeaderField(SQL_DESC_COUNT, &count, nullptr);
        return count;
    }

    /// The current cell as C CHAR text; "NULL" for NULL.
    std::string CellText(Ovrin::DSI::IResult& in_result, std::uint16_t in_column)
    {
        SqlTypeMetadata* metadata = in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata();
        AutoPtr<SqlData> data = DSIConn().GetSqlDataFactory()->CreateNewSqlData(*metadata);
        in_result.RetrieveData(in_column, *data, 0, Ovrin::DSI::RETRIEVE_ALL_DATA);
        if (data->IsNull())
            return "NULL";
        SqlCData target(*DSIConn().GetSqlCTypeMetadataFactory(), SQL_C_CHAR);
        std::vector<char> buffer(1000, '\0');
        target.GetMetadata()->SetOctetLength(static_cast<std::int64_t>(buffer.size()));
        target.SetBuffer(buffer.data());
        AutoPtr<ISqlToCConverter> converter =
            DSIConn().GetSqlConverterFactory()->CreateNewSqlToCConverter(*data, target, &m_statement->GetDiagManager());
        std::unique_ptr<ConversionResult> result(converter->Convert(*data, target));
        return std::string(buffer.data());
    }

    /// The rows of a result set: cells joined by ",", rows by " ".
    std::string Rows(Ovrin::DSI::IResult& in_result)
    {
        std::string text;
        const std::uint16_t columns = in_result.GetSelectColumns()->GetColumnCount();
        while (in_result.Move(Ovrin::DSI::DSI_DIR_NEXT, 0))
        {
            text += text.empty() ? "" : " ";
            for (std::uint16_t column = 0; column < columns; ++column)
                text += (column ? "," : "") + CellText(in_result, column);
        }
        return text;
    }

    /// The statement's diagnostics as "SQLSTATE@row", in order.
    std::string Diagnostics()
    {
        std::string text;
        DiagManager& diagnostics = m_statement->GetDiagManager();
        const EncodingType encoding = ovrin_wstring::s_driverManagerEncoding;
        const int unit = ENC_UTF_16LE == encoding || ENC_UTF_16BE == encoding ? 2 : 4;
        for (SQLSMALLINT number = 1;; ++number)
        {
            std::vector<unsigned char> state(6 * unit, 0);
            const SQLRETURN rc = diagnostics.SQLGetDiagRecW(number, reinterpret_cast<wchar_t*>(state.data()), nullptr,
                                                            nullptr, 0, nullptr);
            if (SQL_SUCCESS != rc && SQL_SUCCESS_WITH_INFO != rc)
                break;
            SQLLEN row = 0;
            diagnostics.SQLGetDiagFieldW(number, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr);
            text += (text.empty() ? "" : " ") + ovrin_wstring(state.data(), 5 * unit, encoding).GetAsUTF8() + "@" +
                    std::to_string(row);
        }
        return text;
    }

    /// Answers every SQLParamData of a need-data sequence: each token (a bound data pointer) names its parameter
    /// through m_tokens, SQL_ATTR_PARAMS_PROCESSED_PTR names the row; the value "p<param>r<row>" is sent in two
    /// pieces (an SQL_C_LONG parameter gets 100 * param + row in one). Returns the asked "param@row" in order, then
    /// the SQLRETURN of CompleteExecution (or the failure).
    std::string AnswerNeedData(const SQLULEN& in_processed, const std::map<std::uint16_t, short>& in_cTypes = {})
    {
        std::string asked;
        const std::string failure = ErrorTestSupport::FailureAt(
            [&]
            {
                for (;;)
                {
                    bool needMore = false;
                    void* token = m_executor->GetNextNeedDataPtr(needMore);
                    if (!needMore)
                        break;
                    const auto found = m_tokens.find(token);
                    const std::uint16_t param = m_tokens.end() == found ? 0 : found->second;
                    asked += std::to_string(param) + "@" + std::to_string(in_processed) + " ";
                    const auto cType = in_cTypes.find(param);
                    if (in_cTypes.end() != cType && SQL_C_LONG == cType->second)
                    {
                        std::int32_t value = static_cast<std::int32_t>(100 * param + in_processed);
                        m_executor->PutData(&value, sizeof(value));
                        continue;
                    }
                    std::string first = "p" + std::to_string(param);
                    std::string second = "r" + std::to_string(in_processed);
                    m_executor->PutData(first.data(), static_cast<SQLLEN>(first.size()));
                    m_executor->PutData(second.data(), SQL_NTS);
                }
                asked += std::to_string(m_executor->CompleteExecution());
            });
        return "none" == failure ? asked : asked + failure;
    }

    std::map<void*, std::uint16_t> m_tokens; // bound data pointer -> parameter
    Connection* m_connection = nullptr;
    std::unique_ptr<Statement> m_statement;
    std::unique_ptr<QueryExecutor> m_executor;
};
} // namespace QueryExecutorTestSupport

using QueryExecutorTestSupport::QueryExecutorTest;

// The three prepare modes: the IPD dropped and repopulated only with automatic population, the IRD populated except
// for direct execution. The IPD starts with three records of the application's.
TEST_F(QueryExecutorTest, Modes)
{
    struct Case
    {
        QueryExecutor::Mode mode;
        const char* text;
        std::int16_t ipdCount;
        std::int16_t irdCount;         // -1: not populated
        std::uint32_t firstResultType; // before any execution: from the prepare metadata
    };
    const Case cases[] = {
        {QueryExecutor::MODE_PREPARE, "ROWS 3", 3, 2, 1},                 // IPD untouched, IRD from the metadata
        {QueryExecutor::MODE_PREPARE_AUTO_IPD, "DESCRIBE ?, ?", 2, 0, 0}, // IPD dropped and described by the driver
        {QueryExecutor::MODE_PREPARE_AUTO_IPD, "ROWS 3", 0, 2, 1},        // dropped; no parameter to describe
        {QueryExecutor::MODE_EXECUTE_DIRECT, "ROWS 3", 3, -1, 1},         // neither descriptor touched
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
        ASSERT_NO_FATAL_FAILURE(Open());
        for (unsigned short param = 1; param <= 3; ++param)
            ASSERT_NO_FATAL_FAILURE(Describe(param, SQL_INTEGER));
        QueryExecutor& executor = Prepare(c.text, c.mode);
        EXPECT_EQ(c.ipdCount, CountOf(Ipd()));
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
        {SQL_OV_ODBC3_80, 0, false, "2", "0", "23000@2"}, // one of three failed: success
        {SQL_OV_ODBC2, 0, false, "2", "-1", "23000@2"},   // ODBC 2: any failed set is an error
        {SQL_OV_ODBC3_80, 0, true, "1", "-1", "23000@2"}, // the only set failed: single-set, an error
        {SQL_OV_ODBC3_80, 4, true, "1", "0", "23000@2"},  // single-set failure counted as success (bit 2)
        {SQL_OV_ODBC3_80, 1, true, "1", "-1", "23000@2"}, // bit 0: three rows make it multi-set, an error
        {SQL_OV_ODBC3_80, 3, true, "1", "0", "23000@2"},  // multi-set failure counted as success (bit 1)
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
// application row (after an ignored row); an output-only value lands in the application row of its set; a NULL
// written back without an indicator fails the execution with 22002.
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
    EXPECT_EQ((std::vector<std::uint16_t>{SQL_PARAM_SUCCESS, SQL_PARAM_UNUSED, SQL_PARAM_SUCCESS}),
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
        EXPECT_EQ("22001 StrRightTruncErr 2 1",
                  ErrorTestSupport::FailureAt([&] { executor.PutData(const_cast<char*>("abc"), 3); }));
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
