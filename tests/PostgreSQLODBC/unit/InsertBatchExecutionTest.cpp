// The executor's parameter arrays over a scripted backend: which executions become multi-row INSERTs, the texts,
// values and statuses of the batches, the one row count with the total, a rejected batch, and the results of a
// row-returning statement executed with several sets.
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "PostgreSQLODBC/support/TextParameterSets.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using OvrinTest::FakeBackend;
using OvrinTest::ParameterSetStatuses;
using OvrinTest::TextParameterSets;

namespace insert_batch_execution_test
{
/// The statement with its markers numbered from $1, as the data engine's prepare hands it over.
std::string Numbered(const std::string& in_statement)
{
    std::string text;
    int marker = 0;
    for (const char c : in_statement)
        text += c == '?' ? "$" + std::to_string(++marker) : std::string(1, c);
    return text;
}

/// How many times in_part occurs in in_text.
std::size_t Occurrences(const std::string& in_text, const std::string& in_part)
{
    std::size_t count = 0;
    for (std::size_t at = in_text.find(in_part); at != std::string::npos; at = in_text.find(in_part, at + 1))
        ++count;
    return count;
}

class ParameterArrayExecution : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::InitializePlatform(false, Platform::ODBC);
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(
            AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
    }

    void TearDown() override
    {
        m_client.reset();
        m_backend.reset();
        SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DeleteInstance();
        Platform::UninitializePlatform();
    }

    void Start(FakeBackend::Script in_script)
    {
        m_client.reset();
        m_backend.reset();
        m_backend = std::make_unique<FakeBackend>(std::move(in_script));
        m_backend->Apply(m_settings);
        m_client = std::make_unique<VUDClient>(m_settings, nullptr, nullptr);
    }

    /// A backend answering every INSERT with the count of the rows it carries ("INSERT 0 k"), k read from the
    /// number of rows in the text, and anything else with in_other.
    void StartInsertCounting(std::uint16_t in_markersPerRow, std::string in_other = "")
    {
        Start(
            [in_markersPerRow, in_other](const std::string& in_sql)
            {
                if (in_sql.rfind("INSERT", 0) != 0 && in_sql.rfind("insert", 0) != 0)
                    return in_other;
                const std::size_t markers = Occurrences(in_sql, "$");
                const std::size_t rows = markers / (in_markersPerRow == 0 ? 1 : in_markersPerRow);
                return LibpqTest::commandComplete("INSERT 0 " + std::to_string(rows == 0 ? 1 : rows));
            });
    }

    /// A direct executor of the statement with in_markers markers.
    std::unique_ptr<VUDQueryExecutor> Direct(const std::string& in_statement, std::uint16_t in_markers,
                                             std::int32_t in_number = 1, const std::string& in_cursor = "")
    {
        VUDExecutorSetup setup;
        setup.readThroughCursor = !in_cursor.empty();
        setup.cursorName = in_cursor;
        setup.rowsPerFetch = "100";
        setup.statement = ovrin_wstring(in_statement);
        setup.text = Numbered(in_statement);
        setup.directExecute = true;
        setup.paramCount = in_markers;
        setup.statementName = "PGODBCStmt-" + std::to_string(in_number);
        setup.executionNumber = in_number;
        return std::make_unique<VUDQueryExecutor>(std::move(setup), *m_client, nullptr, nullptr);
    }

    /// The row counts of the results filed by the last execution, in order (all bits set: none).
    static std::vector<std::uint64_t> RowCounts(VUDQueryExecutor& in_executor)
    {
        std::vector<std::uint64_t> counts;
        DSI::IResults* results = in_executor.GetResults();
        results->Reset();
        do
        {
            DSI::IResult* result = results->GetCurrentResult();
            if (result == nullptr)
                break;
            std::uint64_t count = ~std::uint64_t(0);
            (void)result->GetRowCount(count);
            counts.push_back(count);
        } while (results->Next());
        return counts;
    }

    VUDSettings m_settings;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<VUDClient> m_client;
};

// Which executions go as multi-row INSERTs and how they are cut: rows per statement are 32767 divided by the markers
// of a row, only 2 to 32767 sets are batched, and every statement that is not one INSERT of one VALUES row runs set
// by set with its own text. Each batch carries its sets' values in order; the list holds one count with the total.
TEST_F(ParameterArrayExecution, WhichExecutionsAreBatchedAndHow)
{
    struct Case
    {
        const char* statement;
        std::uint16_t markers;
        std::size_t sets;
        std::vector<std::size_t> batchRows; // rows of each multi-row INSERT; empty: set by set
        const char* pins;
    };
    const Case cases[] = {
        {"INSERT INTO t VALUES (?, ?, ?)", 3, 25000, {10922, 10922, 3156}, "3 markers: 10922 rows per statement"},
        {"INSERT INTO t (a, b) VALUES (?, ?)", 2, 2, {2}, "two sets: one statement of two rows"},
        {"insert into t values (?)", 1, 32767, {32767}, "the most sets batched, all in one statement"},
        {"INSERT INTO t VALUES (?)", 1, 32768, {}, "one set more than the limit: set by set"},
        {"INSERT INTO t VALUES (?, ?)", 2, 1, {}, "a single set is not an array"},
        {"INSERT INTO t VALUES (?, 'a;b', ?) -- x, y; z", 2, 3, {3}, "';' and ',' in a literal and a comment"},
        {"INSERT INTO t VALUES (?, ?), (?, ?)", 4, 3, {}, "the INSERT lists two rows already"},
        {"INSERT INTO t SELECT ?, ?", 2, 3, {}, "INSERT ... SELECT"},
        {"INSERT INTO t DEFAULT VALUES RETURNING ?", 1, 3, {}, "DEFAULT VALUES"},
        {"INSERT INTO t VALUES (?); INSERT INTO u VALUES (?)", 2, 3, {}, "two statements"},
        {"UPDATE t SET a = ? WHERE b = ?", 2, 3, {}, "an UPDATE"},
        {"INSERT INTO t VALUES (?, ?) RETURNING a", 2, 3, {}, "a clause after the row"},
    };
    for (const Case& c : cases)
    {
        StartInsertCounting(c.markers, LibpqTest::commandComplete("UPDATE 1"));
        std::unique_ptr<VUDQueryExecutor> executor = Direct(c.statement, c.markers);
        TextParameterSets sets(c.sets, c.markers);
        ParameterSetStatuses statuses(c.sets);
        executor->Execute(nullptr, &sets, nullptr, &statuses);

        const std::vector<std::string> sent = m_backend->Queries();
        const std::vector<FakeBackend::Values> values = m_backend->BoundValues();
        std::size_t firstSet = 0;
        if (!c.batchRows.empty())
        {
            ASSERT_EQ(c.batchRows.size(), sent.size()) << c.pins;
            for (std::size_t b = 0; b < sent.size(); ++b)
            {
                const std::size_t rows = c.batchRows[b];
                EXPECT_EQ(rows * c.markers, values[b].size()) << c.pins << ", batch " << b;
                EXPECT_NE(std::string::npos, sent[b].find("$" + std::to_string(rows * c.markers))) << c.pins;
                EXPECT_EQ(std::string::npos, sent[b].find("$" + std::to_string(rows * c.markers + 1))) << c.pins;
                // The first and the last value of the batch are those of its first and last set.
                EXPECT_EQ(std::to_string(firstSet) + ".0", values[b].front().value_or("NULL")) << c.pins;
                EXPECT_EQ(std::to_string(firstSet + rows - 1) + "." + std::to_string(c.markers - 1),
                          values[b].back().value_or("NULL"))
                    << c.pins;
                firstSet += rows;
            }
            EXPECT_EQ(std::vector<std::uint64_t>{c.sets}, RowCounts(*executor)) << c.pins;
        }
        else
        {
            ASSERT_EQ(c.sets, sent.size()) << c.pins;
            EXPECT_EQ(Numbered(c.statement), sent.front()) << c.pins;
            EXPECT_EQ(Numbered(c.statement), sent.back()) << c.pins;
            EXPECT_EQ(std::to_string(c.sets - 1) + ".0", values.back().front().value_or("NULL")) << c.pins;
            EXPECT_EQ(c.sets, RowCounts(*executor).size()) << c.pins;
        }
        for (std::size_t set = 1; set <= c.sets; ++set)
            ASSERT_EQ(DSI::DSI_PARAMSET_SUCCESS, statuses.values[set]) << c.pins << ", set " << set;
    }
}

// A batch the server rejects: its sets are errors and the execution fails; the sets of the batch before keep their
// success, the batch after is never sent; the connection is free and the statement executes again, batched.
TEST_F(ParameterArrayExecution, ARejectedBatchMarksItsSetsFailed)
{
    int inserts = 0;
    Start(
        [&inserts](const std::string& in_sql)
        {
            if (++inserts == 2)
                return OvrinTest::FakeError("23514", "new row violates check constraint");
            return LibpqTest::commandComplete("INSERT 0 " + std::to_string(Occurrences(in_sql, "$") / 2));
        });
    std::unique_ptr<VUDQueryExecutor> pairs = Direct("INSERT INTO t VALUES (?, ?)", 2);
    TextParameterSets pairSets(32767, 2); // 16383 rows per statement: 16383, 16383 and 1
    ParameterSetStatuses pairStatuses(32767);
    try
    {
        pairs->Execute(nullptr, &pairSets, nullptr, &pairStatuses);
        ADD_FAILURE() << "the rejected batch did not fail the execution";
    }
    catch (const ErrorException& in_error)
    {
        EXPECT_STREQ("23514", in_error.GetCustomState().c_str());
    }
    EXPECT_EQ(DSI::DSI_PARAMSET_SUCCESS, pairStatuses.values[16383]) << "the batch before's last set";
    EXPECT_EQ(DSI::DSI_PARAMSET_ERROR, pairStatuses.values[16384]) << "the rejected batch's first set";
    EXPECT_EQ(DSI::DSI_PARAMSET_ERROR, pairStatuses.values[32766]) << "the rejected batch's last set";
    EXPECT_EQ(DSI::DSI_PARAMSET_UNUSED, pairStatuses.values[32767]) << "the batch after is not sent";
    EXPECT_EQ(2u, m_backend->Queries().size());

    pairSets.Rewind();
    pairs->Execute(nullptr, &pairSets, nullptr, &pairStatuses);
    EXPECT_EQ(5u, m_backend->Queries().size()) << "the next execution is batched again";
    EXPECT_EQ(DSI::DSI_PARAMSET_SUCCESS, pairStatuses.values[32767]);
    EXPECT_EQ(std::vector<std::uint64_t>{32767}, RowCounts(*pairs));
}
// A statement that returns rows, executed with three sets: each set's result set keeps its own rows while the next
// set is sent and read, in every fetch mode (the next send would otherwise fail, or release the rows the earlier
// result still reads); the three result sets follow each other in the list.
TEST_F(ParameterArrayExecution, EachSetsRowsOutliveTheNextSet)
{
    struct Case
    {
        bool singleRow;
        bool declareFetch;
        bool multipleStatements;
        const char* pins;
    };
    const Case cases[] = {
        {false, false, false, "whole results"},
        {true, false, false, "single-row mode"},
        {false, true, false, "declare-and-fetch: the cursor is not used for several sets"},
        {false, false, true, "multiple statements: copied rows already"},
    };
    for (const Case& c : cases)
    {
        m_settings = VUDSettings();
        m_settings.m_singleRowMode = c.singleRow;
        m_settings.m_useDeclareFetch = c.declareFetch;
        m_settings.m_useMultipleStatements = c.multipleStatements;
        // The n-th select answers n rows whose values are "n.0", "n.1", ...
        int selects = 0;
        std::vector<std::string> texts;
        Start(
            [&selects, &texts](const std::string& in_sql)
            {
                if (in_sql.rfind("SELECT", 0) != 0)
                    return std::string();
                ++selects;
                texts.clear();
                for (int i = 0; i < selects; ++i)
                    texts.push_back(std::to_string(selects) + "." + std::to_string(i));
                std::vector<std::vector<const char*>> rows;
                for (const std::string& text : texts)
                    rows.push_back({text.c_str()});
                return OvrinTest::FakeRows({{"v", 25}}, rows);
            });
        std::unique_ptr<VUDQueryExecutor> executor =
            Direct("SELECT v FROM t WHERE k = ?", 1, 1, c.declareFetch ? "cur" : "");
        TextParameterSets sets(3, 1);
        ParameterSetStatuses statuses(3);
        try
        {
            executor->Execute(nullptr, &sets, nullptr, &statuses);
        }
        catch (const ErrorException& in_error)
        {
            ADD_FAILURE() << c.pins << ": " << in_error.GetMessageKeyOrText().GetAsUTF8();
            continue;
        }
        std::vector<int> rowsPerResult;
        DSI::IResults* results = executor->GetResults();
        results->Reset();
        do
        {
            auto* result = dynamic_cast<VUDResultSet*>(results->GetCurrentResult());
            if (result == nullptr)
                break;
            int rows = 0;
            while (result->Move(DSI::DSI_DIR_NEXT, 0))
                ++rows;
            rowsPerResult.push_back(rows);
        } while (results->Next());
        EXPECT_EQ((std::vector<int>{1, 2, 3}), rowsPerResult) << c.pins;
        EXPECT_EQ(3, selects) << c.pins;
        for (std::size_t set = 1; set <= 3; ++set)
            EXPECT_EQ(DSI::DSI_PARAMSET_SUCCESS, statuses.values[set]) << c.pins << ", set " << set;
    }
}
} // namespace insert_batch_execution_test
