// The query executor's defaults (prepare metadata, the results wrapper, the pushed-parameter mode) and what the base
// data engine reads of its environment.
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSIRowCountResult.h"
#include "DSI/Client/DSISimpleResultSet.h"
#include "DSI/Internal/EmptyParameterSets.h"
#include "Support/AttributeData.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
/// An executor over a list of results; only GetResults is real.
class ListExecutor : public IQueryExecutor
{
public:
    // With false, GetResults returns null, which is a different case from an executor whose list
    // exists but is empty.
    explicit ListExecutor(bool in_hasResults) : m_hasResults(in_hasResults) {}
    void CancelExecute() override {}
    void ClearCancel() override {}
    void PopulateParameters(IParameterManager*) override {}
    void PushParamData(std::uint64_t, IParameterSource*) override {}
    void FinalizePushedParamData() override {}
    void Execute(IWarningListener*, IParameterSetIter*, IParameterSetIter*, IParameterSetStatusSet*) override {}
    // Hands out the address of a member: the executor keeps ownership, and the pointer is good for
    // as long as the executor lives.
    IResults* GetResults() override { return m_hasResults ? &results : nullptr; }
    using IQueryExecutor::GetResults;
    std::uint16_t GetNumParams() override { return 0; }

    // Public so that a test can fill the list before it asks the base class for anything.
    DSIResults results;

private:
    bool m_hasResults;
};

// Goes through the ways to have no columns (no list, an empty list, a row count as the current
// result) before the one case that has them.
TEST(QueryExecutorTest, PrepareMetadataIsTheCurrentResultSetsColumns)
{
    ListExecutor none(false);
    EXPECT_EQ(nullptr, none.GetPrepareMetadata());
    ListExecutor empty(true);
    EXPECT_EQ(nullptr, empty.GetPrepareMetadata());
    ListExecutor rowCount(true);
    rowCount.results.AddResult(AutoPtr<IResult>(new DSISimpleRowCountResult(3)));
    EXPECT_EQ(nullptr, rowCount.GetPrepareMetadata());
    ListExecutor resultSet(true);
    // The raw pointer is kept for the comparison below, as the list takes ownership of the set in
    // the next statement.
    NoRowsResultSet* set = new NoRowsResultSet();
    resultSet.results.AddResult(AutoPtr<IResult>(set));
    // Compares addresses: the prepare metadata is the result set's own column object, not an equal
    // copy.
    EXPECT_EQ(set->GetSelectColumns(), resultSet.GetPrepareMetadata());
}

TEST(QueryExecutorTest, WrappedResultsStartOnTheFirstAndEndWithNull)
{
    ListExecutor executor(true);
    // Raw pointers again, so that Next can be checked for returning these very objects in the
    // order they were added.
    IResult* first = new DSISimpleRowCountResult(1);
    IResult* second = new DSISimpleRowCountResult(2);
    executor.results.AddResult(AutoPtr<IResult>(first));
    executor.results.AddResult(AutoPtr<IResult>(second));
    // Starts with a value other than the expected one, so the check below fails unless GetResults
    // writes it.
    IQueryExecutor::Result result = IQueryExecutor::RESULT_STATUSES_FINAL_AFTER_RESULTS;
    AutoPtr<IQueryExecutor::Results> results = executor.GetResults(result);
    EXPECT_EQ(IQueryExecutor::RESULT_STATUSES_FINAL, result);
    std::uint64_t count = 0;
    EXPECT_TRUE(results->GetResultsCount(count));
    EXPECT_EQ(2u, count);
    RecordingWarningListener listener;
    // Next requires an output iterator and a status set; empty ones will do, since this executor
    // has no parameters.
    Internal::EmptyParamSetIter output;
    Internal::EmptyParamSetStatusSet statuses(DSI_PARAMSET_UNUSED);
    EXPECT_EQ(first, results->Next(listener, output, statuses));
    EXPECT_EQ(second, results->Next(listener, output, statuses));
    EXPECT_EQ(nullptr, results->Next(listener, output, statuses));
    results.Reset(); // the results stay the executor's
    EXPECT_EQ(2u, executor.results.GetResultsCount());

    // Without a result list the wrapper object still exists, but it reports no count and no source
    // parameter set, and its first Next gives null.
    ListExecutor none(false);
    AutoPtr<IQueryExecutor::Results> nothing = none.GetResults(result);
    EXPECT_FALSE(nothing->GetResultsCount(count));
    unsigned long set = 0;
    EXPECT_FALSE(nothing->GetSourceParameterSet(set));
    EXPECT_EQ(nullptr, nothing->Next(listener, output, statuses));
}

// The base class defaults to mode 0, in which asking for the next pushed parameter is an invalid
// operation.
TEST(QueryExecutorTest, ClassicModeByDefault)
{
    ListExecutor executor(true);
    EXPECT_EQ(0, executor.GetPushedParamMode());
    std::uint64_t set = 0;
    std::uint16_t parameter = 0;
    EXPECT_THROW(executor.GetNextPushedParamRequested(set, parameter), InvalidOperationException);
}

// Adds nothing to the fixture and just gives the tests below a suite name of their own.
class DataEngineTest : public StatementTest
{
};

TEST_F(DataEngineTest, ReadsTheEnvironmentOnceAtConstruction)
{
    AutoPtr<IDataEngine> engine = m_statement->CreateDataEngine();
    EXPECT_TRUE(engine->IsODBCVersion3());
    // Changes the version between two engines: the one already made goes on reporting version 3,
    // and the one made afterwards sees the new value.
    m_environment->SetProperty(DSI_ENV_ODBC_VERSION,
                               AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(2)));
    EXPECT_TRUE(engine->IsODBCVersion3());
    AutoPtr<IDataEngine> odbc2 = m_statement->CreateDataEngine();
    EXPECT_FALSE(odbc2->IsODBCVersion3());

    // Unchecked cast that relies on the statement creating a TestDataEngine; odbc2 stays the
    // owner.
    TestDataEngine* test = static_cast<TestDataEngine*>(odbc2.Get());
    EXPECT_FALSE(test->IsDirectExecute());
    odbc2->SetDirectExecute();
    EXPECT_TRUE(test->IsDirectExecute());
    EXPECT_EQ(&m_driver->log, test->GetLog());
}
} // namespace
