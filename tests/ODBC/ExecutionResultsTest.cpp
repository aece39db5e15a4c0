// The results of an execution on a statement of the in-memory test driver's connection: the leading row counts of 0
// presented first, the driver's remaining results through the view, when SQL_ATTR_PARAMS_PROCESSED_PTR is written,
// the single-set status rule and the refused Reset.
#include "ODBC/QueryManager/ExecutionResults.h"

#include "DSI/Client/IResult.h"
#include "DSI/IDataEngine.h"
#include "DSI/IQueryExecutor.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/DescriptorTestSupport.h"
#include "ODBC/QueryManager/IQueryExecutorResultsToIResults.h"
#include "ODBC/QueryManager/InputParamSetIter.h"
#include "ODBC/QueryManager/OutputParamSetIter.h"
#include "ODBC/QueryManager/ParamValueConverter.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"
#include "ODBC/Statement/Statement.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <string>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ExecutionResultsTestSupport
{
/// One execution of a test-driver command on a statement, with the iterators and status set the driver is handed,
/// and its results gathered as the end of an execution gathers them.
class ExecutionResultsTest : public DescriptorTestSupport::WithConnection
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        m_statement = std::make_unique<Statement>(&Conn());
    }

    void TearDown() override
    {
        m_results.reset();
        m_output.reset();
        m_input.reset();
        m_statuses.reset();
        m_sets.reset();
        m_executor.Reset();
        m_statement.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    /// Executes the command with its parameter count, then caches the leading row counts of 0 and wraps the rest.
    void Run(const std::string& in_command, std::uint16_t in_numParams, bool in_statusesPending = false)
    {
        m_executor = m_statement->GetOrCreateDataEngine()->Prepare(ovrin_wstring::CreateFromUTF8(in_command), false);
        m_sets = std::make_unique<ParameterSets>(*m_statement->GetAPD(), 0 != in_numParams);
        m_statuses = std::make_unique<ParameterSetStatusSet>(*m_statement, *m_executor, *m_sets);
        ParamValueConverter converter(m_statement->GetDiagManager(), DSIConn());
        m_input = std::make_unique<InputParamSetIter>(*m_statement, in_numParams, *m_sets, converter, nullptr);
        m_output = std::make_unique<OutputParamSetIter>(*m_statement, *m_statuses, in_numParams);
        m_executor->FinalizePushedParamData();
        m_executor->Execute(&m_statement->GetDiagManager(), m_input.get(), m_output.get(), m_statuses.get());

        Ovrin::DSI::IQueryExecutor::Result kind = Ovrin::DSI::IQueryExecutor::RESULT_STATUSES_FINAL;
        AutoPtr<Ovrin::DSI::IQueryExecutor::Results> results = m_executor->GetResults(kind);
        m_results = std::make_unique<ExecutionResults>(*m_statement, m_sets->GetTotalNumParameterSets());
        m_results->SetStatusesPending(in_statusesPending);
        IWarningListener& listener = m_statement->GetDiagManager();
        Ovrin::DSI::IResult* result = results->Next(listener, *m_output, *m_statuses);
        std::uint64_t count = 0;
        while (result && Ovrin::DSI::DSI_ROWCOUNT == result->GetResultType() && result->GetRowCount(count) &&
               0 == count)
        {
            m_results->AddRowCountResult(result->GetExecutedSQLInfo().GetText(),
                                         result->GetExecutedSQLInfo().GetCode());
            result = results->Next(listener, *m_output, *m_statuses);
        }
        m_results->SetResultsView(
            std::make_unique<IQueryExecutorResultsToIResults>(std::move(results), listener, *m_statuses, *m_output,
                                                              *m_statement, result, m_results->GetProcessedCount()));
        m_results->SetState(result ? ExecutionResults::STATE_DSI_RESULT_FOLLOWS
                                   : ExecutionResults::STATE_ONLY_CACHED_ROW_COUNTS);
    }

    /// The current result's row count ("none" without a result, "unknown" when it has none).
    std::string CurrentRowCount()
    {
        Ovrin::DSI::IResult* result = m_results->GetCurrentResult();
        if (!result)
            return "none";
        std::uint64_t count = 0;
        return result->GetRowCount(count) ? std::to_string(count) : "unknown";
    }

    std::unique_ptr<Statement> m_statement;
    AutoPtr<Ovrin::DSI::IQueryExecutor> m_executor;
    std::unique_ptr<ParameterSets> m_sets;
    std::unique_ptr<ParameterSetStatusSet> m_statuses;
    std::unique_ptr<InputParamSetIter> m_input;
    std::unique_ptr<OutputParamSetIter> m_output;
    std::unique_ptr<ExecutionResults> m_results;
};

// Row counts 0, 0 and 5: two cached zero counts come first, then the driver's count of 5, then the end.
TEST_F(ExecutionResultsTest, ZeroRowCountsFirst)
{
    ASSERT_NO_FATAL_FAILURE(Run("MULTI ROWCOUNT 0; ROWCOUNT 0; ROWCOUNT 5", 0));
    EXPECT_TRUE(m_results->HasCachedRowCounts());
    EXPECT_EQ(ExecutionResults::STATE_DSI_RESULT_FOLLOWS, m_results->GetState());
    EXPECT_EQ(m_results.get(), m_results->GetCurrentResult()); // the object stands for the cached counts
    EXPECT_EQ("0", CurrentRowCount());
    ASSERT_TRUE(m_results->Next());
    EXPECT_EQ("0", CurrentRowCount());
    ASSERT_TRUE(m_results->Next());
    EXPECT_NE(m_results.get(), m_results->GetCurrentResult());
    EXPECT_EQ("5", CurrentRowCount());
    EXPECT_FALSE(m_results->Next());
    EXPECT_EQ("none", CurrentRowCount());
    EXPECT_FALSE(m_results->Next()); // stays at the end
    EXPECT_EQ(ExecutionResults::STATE_ONLY_CACHED_ROW_COUNTS, m_results->GetState());
}

// Only row counts of 0: they are all cached, and the end follows the last without a driver result.
TEST_F(ExecutionResultsTest, OnlyZeroRowCounts)
{
    ASSERT_NO_FATAL_FAILURE(Run("MULTI ROWCOUNT 0; ROWCOUNT 0", 0));
    EXPECT_EQ(ExecutionResults::STATE_ONLY_CACHED_ROW_COUNTS, m_results->GetState());
    EXPECT_EQ("0", CurrentRowCount());
    ASSERT_TRUE(m_results->Next());
    EXPECT_EQ("0", CurrentRowCount());
    EXPECT_FALSE(m_results->Next());
    EXPECT_EQ("none", CurrentRowCount());
}

// With statuses pending, SQL_ATTR_PARAMS_PROCESSED_PTR is written only when the last result has been moved past.
TEST_F(ExecutionResultsTest, ParamsProcessedWrittenAfterTheLastResult)
{
    std::int32_t values[3] = {1, 2, 3};
    std::uint64_t processed = 99;
    ImplParamDescriptor& ipd = *m_statement->GetIPD();
    ASSERT_EQ(SQL_SUCCESS, ipd.SQLSetDescFieldW(1, SQL_DESC_CONCISE_TYPE, reinterpret_cast<void*>(SQL_INTEGER), 0));
    ASSERT_EQ(SQL_SUCCESS,
              ipd.SQLSetDescFieldW(1, SQL_DESC_PARAMETER_TYPE, reinterpret_cast<void*>(SQL_PARAM_INPUT), 0));
    ASSERT_EQ(SQL_SUCCESS, ipd.SQLSetDescFieldW(0, SQL_DESC_ROWS_PROCESSED_PTR, &processed, 0));
    m_statement->GetAPD()->SqlBindCol(1, SQL_C_LONG, 4, values, nullptr, nullptr);
    ASSERT_EQ(SQL_SUCCESS,
              m_statement->GetAPD()->SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<void*>(3), 0));
    ASSERT_NO_FATAL_FAILURE(Run("MULTI ROWCOUNT 2 ?; ROWCOUNT 0", 1, true));
    EXPECT_EQ("6", CurrentRowCount()); // 2 for each of the three sets
    EXPECT_EQ(99u, processed);
    ASSERT_TRUE(m_results->Next());
    EXPECT_EQ("0", CurrentRowCount()); // a zero count after a driver result comes from the driver
    EXPECT_EQ(99u, processed);
    EXPECT_FALSE(m_results->Next());
    EXPECT_EQ(3u, processed);
    EXPECT_FALSE(m_results->AreStatusesPending());
    EXPECT_EQ(3u, *m_results->GetProcessedCount());
}

// A single parameter set the driver left unused ends as a success; the processed count reaches the application.
TEST_F(ExecutionResultsTest, SingleSetStatusAssumedSuccessful)
{
    std::uint16_t status = 42;
    std::uint64_t processed = 99;
    ImplParamDescriptor& ipd = *m_statement->GetIPD();
    ASSERT_EQ(SQL_SUCCESS, ipd.SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, &status, 0));
    ASSERT_EQ(SQL_SUCCESS, ipd.SQLSetDescFieldW(0, SQL_DESC_ROWS_PROCESSED_PTR, &processed, 0));
    ASSERT_NO_FATAL_FAILURE(Run("NOROWCOUNT", 0));
    EXPECT_EQ(SQL_PARAM_UNUSED, status);
    SetParamsProcessedImpl(*m_statuses, *m_statement);
    EXPECT_EQ(SQL_PARAM_SUCCESS, status);
    EXPECT_EQ(1u, processed);

    // A set the driver reported keeps its status.
    ASSERT_NO_FATAL_FAILURE(Run("ROWCOUNT 1 ?", 0));
    m_statuses->SetStatus(1, Ovrin::DSI::DSI_PARAMSET_ERROR);
    SetParamsProcessedImpl(*m_statuses, *m_statement);
    EXPECT_EQ(SQL_PARAM_ERROR, status);
}

// Neither results object can go back to its first result.
TEST_F(ExecutionResultsTest, ResetRefused)
{
    ASSERT_NO_FATAL_FAILURE(Run("ROWCOUNT 5", 0));
    EXPECT_EQ("HY000 InvalidOperation", ErrorOf([&] { m_results->Reset(); }));
    IQueryExecutorResultsToIResults view(AutoPtr<Ovrin::DSI::IQueryExecutor::Results>(), m_statement->GetDiagManager(),
                                         *m_statuses, *m_output, *m_statement, nullptr, m_results->GetProcessedCount());
    EXPECT_EQ("HY000 InvalidOperation", ErrorOf([&] { view.Reset(); }));
}
} // namespace ExecutionResultsTestSupport
