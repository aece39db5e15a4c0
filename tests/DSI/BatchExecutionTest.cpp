// Batch execution through the base statement: one entry per text (known or unknown row count, or the text's
// errors), errors held back while warnings pass, stopping on error, the texts a batch refuses, and the interceptor
// reused by the next batch.
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSIRowCountResult.h"
#include "DSI/Client/DSISimpleResultSet.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/IBatchResult.h"
#include "DSI/IParameterSet.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
/// The results of a fake execution; "late" posts an error when asked for a second result (after the outcome).
class FakeResults : public IQueryExecutor::Results
{
public:
    FakeResults(IResults& in_results, bool in_postLate) : m_results(in_results), m_postLate(in_postLate) {}
    bool GetResultsCount(std::uint64_t& out_count) override
    {
        // The count covers the whole list, however far Next has moved, so a caller can learn of a
        // second result without moving to it.
        out_count = m_results.GetResultsCount();
        return true;
    }
    bool GetSourceParameterSet(unsigned long&) const override { return false; }
    IResult* Next(IWarningListener& in_listener, IParameterSetIter&, IParameterSetStatusSet&) override
    {
        // The first call hands out the current result without moving; each later call moves first.
        // Moving on the first call as well would skip a result.
        if (m_started)
        {
            // Posted before the list is asked to move, so the error comes on the second call
            // whether or not another result follows.
            if (m_postLate)
                in_listener.PostError(DIAG_GENERAL_ERROR, DSI_ERROR, ovrin_wstring(L"LateError"), -1, -1);
            return m_results.Next() ? m_results.GetCurrentResult() : nullptr;
        }
        m_started = true;
        return m_results.GetCurrentResult();
    }

private:
    // Borrowed from the executor, which holds the list as a member: this object must not be used
    // once its executor is gone.
    IResults& m_results;
    bool m_postLate;
    bool m_started = false;
};

/// An executor that does what its text says: "rows N", "unknown", "fail", "throw", "select", "param", "none",
/// "multi", "warn", "silent", "late", "streaming", "streaming wants data".
class FakeExecutor : public IQueryExecutor
{
public:
    explicit FakeExecutor(const std::string& in_text) : m_text(in_text) {}
    void CancelExecute() override {}
    void ClearCancel() override {}
    void PopulateParameters(IParameterManager*) override {}
    void PushParamData(std::uint64_t, IParameterSource*) override {}
    void FinalizePushedParamData() override { ++finalized; }
    void Execute(IWarningListener* in_listener, IParameterSetIter*, IParameterSetIter*,
                 IParameterSetStatusSet* io_statuses) override
    {
        // Thrown before any status or result is set, so the exception is the whole outcome; its
        // text becomes the key in "errors Boom".
        if ("throw" == m_text)
            throw DSIException(ovrin_wstring(L"Boom"));
        // There is no return in this branch: "fail" goes on to add a row count of 0 below. The
        // outcome then holds both an error and a count, and the batch has to report the error.
        if ("fail" == m_text)
        {
            in_listener->PostError(DIAG_GENERAL_ERROR, DSI_ERROR, ovrin_wstring(L"ServerError"), -1, -1);
            io_statuses->SetStatus(1, DSI_PARAMSET_ERROR);
        }
        // Marks the parameter set as failed without posting a message, so the batch has to supply
        // an error of its own, ExecuteBatchUnknownError.
        if ("silent" == m_text)
            io_statuses->SetStatus(1, DSI_PARAMSET_ERROR);
        if ("warn" == m_text)
            in_listener->PostWarning(DIAG_GENERAL_WARNING, DSI_ERROR, ovrin_wstring(L"Careful"), -1, -1);
        // A batch entry stands for exactly one row count. "select" breaks that with a result set,
        // "none" by leaving the list empty, and "multi" by the second count added below.
        if ("select" == m_text)
            m_results.AddResult(AutoPtr<IResult>(new NoRowsResultSet()));
        else if ("none" != m_text)
            m_results.AddResult(AutoPtr<IResult>(new DSISimpleRowCountResult(RowCount())));
        if ("multi" == m_text)
            m_results.AddResult(AutoPtr<IResult>(new DSISimpleRowCountResult(1)));
    }
    IResults* GetResults() override { return &m_results; }
    AutoPtr<Results> GetResults(Result& out_result) override
    {
        // Each call wraps the same list in a new object that starts with the list's current
        // result; the list's own position is not reset.
        out_result = RESULT_STATUSES_FINAL;
        return AutoPtr<Results>(new FakeResults(m_results, "late" == m_text));
    }
    std::uint16_t GetNumParams() override { return "param" == m_text ? 1 : 0; }
    // This is a prefix test: "streaming" and "streaming wants data" both answer 1, and only the
    // longer one goes on to request data. The shorter one must still end as "rows 0".
    std::int32_t GetPushedParamMode() override { return 0 == m_text.find("streaming") ? 1 : 0; }
    bool GetNextPushedParamRequested(std::uint64_t&, std::uint16_t&) override
    {
        return "streaming wants data" == m_text;
    }

    int finalized = 0;

private:
    unsigned long RowCount() const
    {
        // The largest unsigned long marks an unknown count, which Entries shows as "rows ?".
        if ("unknown" == m_text)
            return ~0ul;
        // For "rows 3" the prefix is found at 0 and the text from position 5, "3", gives 3. Texts
        // without the prefix count 0; a prefix with no number after it makes std::stoul throw.
        return 0 == m_text.find("rows ") ? std::stoul(m_text.substr(5)) : 0;
    }

    std::string m_text;
    DSIResults m_results;
};

std::vector<ovrin_wstring> Texts(const std::vector<std::string>& in_texts)
{
    std::vector<ovrin_wstring> texts;
    for (const std::string& text : in_texts)
        texts.push_back(ovrin_wstring::CreateFromUTF8(text));
    return texts;
}

/// Each entry as "rows N", "rows ?" or "errors K1,K2".
std::vector<std::string> Entries(IBatchResult& io_result)
{
    std::vector<std::string> entries;
    // Walks the result to its end, so one result can be described only once.
    for (IBatchResult::Position position = io_result.MoveNext(); IBatchResult::BATCH_END != position;
         position = io_result.MoveNext())
    {
        if (IBatchResult::BATCH_ROW_COUNT == position)
        {
            std::uint64_t count = 0;
            entries.push_back(io_result.GetCurrentRowCount(count) ? "rows " + std::to_string(count) : "rows ?");
            // A row count entry must carry no errors, even when its count is unknown.
            EXPECT_TRUE(io_result.GetCurrentErrors().empty());
            continue;
        }
        std::string keys;
        for (const ErrorException& error : io_result.GetCurrentErrors())
            keys += (keys.empty() ? "" : ",") + Text(error.GetLocalizableDiagnostic().GetMessageKey());
        entries.push_back("errors " + keys);
        std::uint64_t count = 0;
        // An error entry has no row count: asking for one must throw rather than return false,
        // which is the answer for an unknown count.
        EXPECT_THROW(io_result.GetCurrentRowCount(count), std::runtime_error);
    }
    // Moving past the end must keep answering BATCH_END.
    EXPECT_EQ(IBatchResult::BATCH_END, io_result.MoveNext());
    return entries;
}

class BatchExecutionTest : public StatementTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the lines below use the statement.
        StatementTest::SetUp();
        m_statement->RegisterWarningListener(&m_listener);
        // Replaces the statement's prepare step: each text is recorded and then gets a fake
        // executor that acts on it. The record shows which texts the batch reached.
        m_statement->prepare = [this](const ovrin_wstring& in_text, bool in_flag)
        {
            EXPECT_FALSE(in_flag);
            m_prepared.push_back(in_text.GetAsUTF8());
            return AutoPtr<IQueryExecutor>(new FakeExecutor(in_text.GetAsUTF8()));
        };
    }

    std::vector<std::string> Run(const std::vector<std::string>& in_texts)
    {
        AutoPtr<IBatchResult> result = m_statement->ExecuteBatch(Texts(in_texts));
        // The batch puts its own listener in place while it runs; the statement must have the
        // registered one back before the result is read.
        EXPECT_EQ(&m_listener, m_statement->GetWarningListener());
        return Entries(*result);
    }

    RecordingWarningListener m_listener;
    std::vector<std::string> m_prepared;
};

TEST_F(BatchExecutionTest, AFailingTextGivesItsErrorsAndTheBatchGoesOn)
{
    EXPECT_EQ((std::vector<std::string>{"rows 3", "errors ServerError", "rows 5"}), Run({"rows 3", "fail", "rows 5"}));
    EXPECT_TRUE(m_listener.posted.empty()); // the error is only in the batch result

    m_connection->SetProperty(DSI_CONN_STOP_ON_ERROR,
                              AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
    // The first run recorded three texts; without clearing, the comparison below would see them
    // too.
    m_prepared.clear();
    EXPECT_EQ((std::vector<std::string>{"rows 3", "errors ServerError"}), Run({"rows 3", "fail", "rows 5"}));
    EXPECT_EQ((std::vector<std::string>{"rows 3", "fail"}), m_prepared); // the third text never ran
}

TEST_F(BatchExecutionTest, TextsABatchRefuse)
{
    struct Case
    {
        const char* text;
        const char* entry;
    } const cases[] = {
        {"select", "errors ExecuteBatchResultSet"},
        {"param", "errors ExecuteBatchParameters"},
        {"none", "errors ExecuteBatchNoResults"},
        {"multi", "errors ExecuteBatchMultipleResults"},
        {"silent", "errors ExecuteBatchUnknownError"},
        {"throw", "errors Boom"},
        {"unknown", "rows ?"},
        {"streaming", "rows 0"},
    };
    // Each text runs as a batch of its own on the same statement, so a refusal must not disturb
    // the next case.
    for (const Case& c : cases)
        EXPECT_EQ(std::vector<std::string>{c.entry}, Run({c.text})) << c.text;
    const std::vector<std::string> wantsData = Run({"streaming wants data"});
    ASSERT_EQ(1u, wantsData.size());
    EXPECT_EQ(0u, wantsData[0].find("errors ")); // the assertion becomes the text's error
    EXPECT_TRUE(m_listener.posted.empty());
}

TEST_F(BatchExecutionTest, WarningsPassAndLateErrorsAreFlushed)
{
    // Both texts still count as successes with 0 rows: neither a warning nor an error posted after
    // the outcome turns the entry into errors.
    EXPECT_EQ((std::vector<std::string>{"rows 0", "rows 0"}), Run({"warn", "late"}));
    ASSERT_EQ(2u, m_listener.posted.size());
    EXPECT_EQ("warning", m_listener.posted[0].kind);
    EXPECT_EQ("Careful", m_listener.posted[0].keyOrText);
    EXPECT_EQ("exception", m_listener.posted[1].kind); // posted after the outcome: to the statement's listener
}

TEST_F(BatchExecutionTest, EmptyBatchesAndRepeatedBatches)
{
    AutoPtr<IBatchResult> empty = m_statement->ExecuteBatch({});
    EXPECT_EQ(IBatchResult::BATCH_END, empty->MoveNext());
    EXPECT_EQ(IBatchResult::BATCH_END, empty->MoveNext());
    EXPECT_EQ(&m_listener, m_statement->GetWarningListener());
    // A success, a failure and a success on one statement: the errors of the second batch must not
    // show up in the third.
    EXPECT_EQ((std::vector<std::string>{"rows 1"}), Run({"rows 1"}));
    EXPECT_EQ((std::vector<std::string>{"errors ServerError"}), Run({"fail"}));
    EXPECT_EQ((std::vector<std::string>{"rows 2"}), Run({"rows 2"}));
}

TEST_F(BatchExecutionTest, LogsEachQueryAtTheConfiguredLevelAndEachOutcome)
{
    // The outcome lines are logged at debug level, so a lower level of detail would leave them
    // out. The whole log is compared, and an extra line fails the test too.
    m_driver->log.level = LOG_DEBUG;
    Run({"rows 4", "fail"});
    EXPECT_EQ(
        (std::vector<std::string>{"INFO:Executing query: rows 4", "DEBUG:Result for statement 0 is KNOWN_ROWCOUNT(4)",
                                  "INFO:Executing query: fail", "DEBUG:Result for statement 1 is ERRORS(0)"}),
        m_driver->log.lines);
}

TEST_F(BatchExecutionTest, ABatchNeedsTheStatementsListener)
{
    m_statement->RegisterWarningListener(nullptr);
    EXPECT_THROW(m_statement->ExecuteBatch(Texts({"rows 1"})), std::runtime_error);
    // The refused batch must leave the statement without a listener, as it was before the call.
    EXPECT_EQ(nullptr, m_statement->GetWarningListener());
}
} // namespace
