// The protocol client's multi-row statement against the test service: the sets' values in one statement, the
// statuses the server's answer gives the sets, and the values sent while declare-and-fetch reading is on.
#include "DSI/IParameterSet.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDInsertBatcher.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "PostgreSQLODBC/support/FakeParameterSource.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using namespace ClientServiceTest;
using OvrinTest::FakeParameterSource;

namespace client_multi_row_test
{
/// Parameter sets of text sources, one after the other.
class TextSets : public DSI::IParameterSetIter
{
public:
    class Set : public DSI::IParameterSet
    {
    public:
        // The sources are lent, not owned: the caller gets a copy of the pointer list, while the
        // objects belong to whoever filled the set, here the fixture's m_sources.
        void GetParamSources(std::vector<DSI::IParameterSource*>& out_sources) override { out_sources = sources; }
        std::uint16_t GetTotalNumParams() override { return static_cast<std::uint16_t>(sources.size()); }
        std::vector<DSI::IParameterSource*> sources;
    };

    // The cursor moves before the test, so the first call reaches index 0 and a loop of the form
    // "while Next" visits each set once.
    bool Next() override { return ++m_current < static_cast<std::int64_t>(sets.size()); }
    // Valid only after Next returned true: before that m_current is -1, which the cast turns into
    // a huge index. The pointer leads into the vector, so sets must not grow while it is in use.
    DSI::IParameterSet* GetParameterSet() override { return &sets[static_cast<std::size_t>(m_current)]; }
    std::uint64_t GetParameterSetIndex() override { return static_cast<std::uint64_t>(m_current); }
    std::uint64_t GetParameterSetCount() override { return sets.size(); }
    bool IsEmpty() override { return sets.empty(); }

    std::vector<Set> sets;

private:
    std::int64_t m_current = -1;
};

/// Statuses by index, all unused at first.
class Statuses : public DSI::IParameterSetStatusSet
{
public:
    // Statuses are numbered from 1, so one extra slot is made and slot 0 stays unused: Statuses(7)
    // holds eight entries, of which 1 to 7 stand for sets.
    explicit Statuses(std::size_t in_count) : values(in_count + 1, DSI::DSI_PARAMSET_UNUSED) {}
    DSI::DSIParamSetStatus GetStatus(std::uint64_t in_index) override { return values.at(in_index); }
    void SetStatus(std::uint64_t in_index, DSI::DSIParamSetStatus in_status) override
    {
        // at() throws on an index beyond the last set, so a wrong number shows up as an exception
        // instead of a write outside the vector.
        values.at(in_index) = in_status;
    }
    std::uint64_t GetStatusSetCount() const override { return values.size(); }
    bool IsEmpty() override { return values.empty(); }
    std::vector<DSI::DSIParamSetStatus> values;
};

class ClientMultiRow : public ClientService
{
protected:
    void SetUp() override
    {
        ClientService::SetUp();
        // Installed before the assertion on the service because GoogleTest runs TearDown even
        // after SetUp fails, and TearDown removes the tables unconditionally.
        InstallTypeTables();
        ASSERT_TRUE(m_haveService);
        m_client.reset(new VUDClient(m_settings, &m_log, nullptr));
        m_table = "vud_multi_" + std::to_string(getpid());
        // The CHECK on column a gives the tests a value, 'bad', that the server itself refuses.
        // Creating the table uses up execution number 1, so the tests count from 2.
        ASSERT_EQ(nullptr, m_client->ExecuteDirect(
                               "CREATE TEMP TABLE " + m_table + " (a text CHECK (a <> 'bad'), b text)", 1, true));
        m_client->FinishExecution(1);
    }
    void TearDown() override
    {
        m_sources.clear();
        m_client.reset();
        RemoveTypeTables();
    }

    /// Sets of two text values each.
    TextSets MakeSets(const std::vector<std::pair<std::string, std::string>>& in_rows)
    {
        // Returning the sets by value keeps them usable: they hold raw pointers to heap objects
        // owned by m_sources, which stay put even when that vector reallocates.
        TextSets sets;
        for (const auto& row : in_rows)
        {
            sets.sets.emplace_back();
            for (const std::string* text : {&row.first, &row.second})
            {
                // Parameter numbers start again at 1 in each set. The second set's values are
                // numbers 1 and 2 here, although Insert gives them the markers $3 and $4.
                m_sources.emplace_back(new FakeParameterSource(
                    SQL_VARCHAR, static_cast<std::uint16_t>(sets.sets.back().sources.size() + 1),
                    m_factory.CreateNewSqlTypeMetadata(SQL_VARCHAR)));
                m_sources.back()->SetBytes(*text);
                sets.sets.back().sources.push_back(m_sources.back().get());
            }
        }
        return sets;
    }

    /// The table's rows as "a|b", in insertion order.
    std::vector<std::string> Rows(std::int32_t in_executionNumber)
    {
        // This runs as an execution of its own, so the previous one must be finished first; the
        // same thread cannot start a second while it holds the lock. Ordering by ctid, the
        // physical position, equals insertion order because the tests only ever insert into this
        // table.
        std::vector<std::string> rows;
        VUDResultSetPtr result = m_client->ExecuteDirect("SELECT a || '|' || b FROM " + m_table + " ORDER BY ctid",
                                                         in_executionNumber, false);
        if (result)
            for (int r = 0; r < PQntuples(result->GetPGResult()); ++r)
                rows.push_back(PQgetvalue(result->GetPGResult(), r, 0));
        // The result set only borrows the client's result, so it is dropped before the client
        // discards what is pending.
        result.reset();
        m_client->DiscardPendingResults(in_executionNumber);
        m_client->FinishExecution(in_executionNumber);
        return rows;
    }

    // Row r takes the markers 2r+1 and 2r+2, each in its own parentheses. Insert(2) ends in
    // "VALUES (($1), ($2)),(($3), ($4))".
    std::string Insert(std::size_t in_rows) const
    {
        std::string sql = "INSERT INTO " + m_table + " VALUES ";
        for (std::size_t r = 0; r < in_rows; ++r)
            sql += (0 == r ? "" : ",") + std::string("(($") + std::to_string(2 * r + 1) + "), ($" +
                   std::to_string(2 * r + 2) + "))";
        return sql;
    }

    SqlTypeMetadataFactory m_factory{ENC_UTF_8, ENC_UTF_16LE};
    // Owns every source the sets point to, so it must not be cleared before the statement using
    // them has run.
    std::vector<std::unique_ptr<FakeParameterSource>> m_sources;
    std::unique_ptr<VUDClient> m_client;
    std::string m_table;
};

// The three sets after the first four: one statement, sets 5 to 7 successful, the others untouched; the result carries
// the statement's row count.
TEST_F(ClientMultiRow, CompletedStatementMarksItsSetsSuccessful)
{
    TextSets sets = MakeSets({{"p", "q"}, {"x", "y"}, {"z", ""}, {"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}});
    // Sets 1 to 4 were sent before.
    for (int i = 0; i < 4; ++i)
        sets.Next();
    // Four calls of Next leave the iterator on index 3, so the client's own first call reaches
    // index 4, the pair "c", "d".
    Statuses statuses(7);
    // Six markers in three rows, with four sets before them: the statuses written are therefore
    // 4+1 to 4+3.
    VUDResultSetPtr result = m_client->ExecuteDirect(Insert(3), 6, 3, 4, &sets, &statuses, 2);
    ASSERT_TRUE(result);
    EXPECT_EQ(3u, VUDResultSetSeam::GetRowCount(*result));
    result.reset();
    m_client->DiscardPendingResults(2);
    m_client->FinishExecution(2);
    const std::vector<DSI::DSIParamSetStatus> expected = {
        DSI::DSI_PARAMSET_UNUSED, DSI::DSI_PARAMSET_UNUSED,  DSI::DSI_PARAMSET_UNUSED,  DSI::DSI_PARAMSET_UNUSED,
        DSI::DSI_PARAMSET_UNUSED, DSI::DSI_PARAMSET_SUCCESS, DSI::DSI_PARAMSET_SUCCESS, DSI::DSI_PARAMSET_SUCCESS};
    EXPECT_EQ(expected, statuses.values);
    // Had the client started from the first set instead of the iterator's position, "p|q" would
    // appear here.
    EXPECT_EQ((std::vector<std::string>{"c|d", "e|f", "g|h"}), Rows(3));
}

// A statement the server rejects: its sets are errors, not successes; the failure reaches the caller, the lock is
// free again and nothing was stored.
TEST_F(ClientMultiRow, RejectedStatementMarksItsSetsFailed)
{
    // Only the second row breaks the CHECK, but both travel in one INSERT, which PostgreSQL
    // applies as a whole or not at all. That is why the good row's set is expected to be an error
    // too.
    TextSets sets = MakeSets({{"ok", "1"}, {"bad", "2"}});
    Statuses statuses(2);
    try
    {
        m_client->ExecuteDirect(Insert(2), 4, 2, 0, &sets, &statuses, 2);
        ADD_FAILURE() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VUDExecuteError", Describe(e).key);
    }
    EXPECT_EQ(DSI::DSI_PARAMSET_ERROR, statuses.values[1]);
    EXPECT_EQ(DSI::DSI_PARAMSET_ERROR, statuses.values[2]);
    // No FinishExecution follows the failure. Rows(3) on this same thread would raise a concurrent
    // statement error if the lock were still held by execution 2.
    EXPECT_TRUE(Rows(3).empty());
}

// With declare-and-fetch reading on, the sets' values are still sent (not empty texts).
TEST_F(ClientMultiRow, ValuesAreSentWithDeclareAndFetchOn)
{
    m_client->SetDeclareFetch(true, 2);
    TextSets sets = MakeSets({{"one", "1"}, {"two", "2"}});
    Statuses statuses(2);
    VUDResultSetPtr result = m_client->ExecuteDirect(Insert(2), 4, 2, 0, &sets, &statuses, 2);
    result.reset();
    m_client->DiscardPendingResults(2);
    m_client->FinishExecution(2);
    // Turned off under a number of its own, finished before Rows takes 4, so the check reads the
    // table in the ordinary way.
    m_client->SetDeclareFetch(false, 3);
    m_client->FinishExecution(3);
    // Values lost on the way would read back as "|" for each row.
    EXPECT_EQ((std::vector<std::string>{"one|1", "two|2"}), Rows(4));
}

// A single-row INSERT of 3 markers with 25,000 sets, batched and sent: three statements of 10922, 10922 and 3156
// rows (the first with 32766 markers in one message), every set successful and stored once, in order.
TEST_F(ClientMultiRow, ThreeMarkersTwentyFiveThousandSetsInThreeStatements)
{
    const std::string table = m_table + "_3";
    ASSERT_EQ(nullptr, m_client->ExecuteDirect("CREATE TEMP TABLE " + table + " (a text, b text, c text)", 2, true));
    m_client->FinishExecution(2);

    // 25,000 sets of 3 values make 75,000 parameters, more than the protocol's 16-bit count can
    // express in one message, so a single statement is impossible.
    constexpr std::size_t SETS = 25000;
    TextSets sets;
    for (std::size_t i = 0; i < SETS; ++i)
    {
        sets.sets.emplace_back();
        for (std::uint16_t column = 1; column <= 3; ++column)
        {
            m_sources.emplace_back(
                new FakeParameterSource(SQL_VARCHAR, column, m_factory.CreateNewSqlTypeMetadata(SQL_VARCHAR)));
            // Each cell names its origin: set 0 holds "0.1", "0.2", "0.3" and the last set
            // "24999.1" to "24999.3". The final query relies on this to detect shifted or mixed
            // rows.
            m_sources.back()->SetBytes(std::to_string(i) + "." + std::to_string(column));
            sets.sets.back().sources.push_back(m_sources.back().get());
        }
    }
    VUDInsertBatcher batcher;
    ASSERT_TRUE(batcher.Plan(ovrin_wstring("INSERT INTO " + table + " VALUES (?, ?, ?)"), 3, SETS,
                             Ovrin::Support::PlainStringRule::STANDARD));
    ASSERT_EQ(3u, batcher.GetBatchCount());
    Statuses statuses(SETS);
    std::vector<std::uint64_t> counts;
    std::int32_t execution = 3;
    for (std::uint64_t i = 0; i < batcher.GetBatchCount(); ++i, ++execution)
    {
        const VUDInsertBatcher::Batch batch = batcher.MakeBatch(i);
        // All batches share one iterator and one status set. Each call goes on where the last
        // stopped, so firstSet has to match the iterator: 0, then 10922, then 21844.
        VUDResultSetPtr result = m_client->ExecuteDirect(batch.text, static_cast<std::uint16_t>(batch.markers),
                                                         static_cast<std::uint16_t>(batch.rows), batch.firstSet, &sets,
                                                         &statuses, execution);
        ASSERT_TRUE(result);
        counts.push_back(VUDResultSetSeam::GetRowCount(*result));
        result.reset();
        m_client->DiscardPendingResults(execution);
        m_client->FinishExecution(execution);
    }
    EXPECT_EQ((std::vector<std::uint64_t>{10922, 10922, 3156}), counts);
    // Starts at 1 because slot 0 belongs to no set; the fatal assertion stops at the first wrong
    // status instead of reporting thousands.
    for (std::size_t set = 1; set <= SETS; ++set)
        ASSERT_EQ(DSI::DSI_PARAMSET_SUCCESS, statuses.values[set]) << set;

    // The casts to numeric matter: compared as text, "9999.3" would sort above "24999.3". The
    // bool_and term compares the part before the dot in a and c, so it turns false if any row
    // mixes values of two sets. The loop left execution at 6, a number not yet used.
    VUDResultSetPtr check =
        m_client->ExecuteDirect("SELECT count(*), count(DISTINCT a), min(a::numeric), max(c::numeric), "
                                "bool_and(split_part(a, '.', 1) = split_part(c, '.', 1)) FROM " +
                                    table,
                                execution, false);
    ASSERT_TRUE(check);
    std::vector<std::string> cells;
    for (int c = 0; c < PQnfields(check->GetPGResult()); ++c)
        cells.push_back(PQgetvalue(check->GetPGResult(), 0, c));
    check.reset();
    m_client->DiscardPendingResults(execution);
    m_client->FinishExecution(execution);
    EXPECT_EQ((std::vector<std::string>{"25000", "25000", "0.1", "24999.3", "t"}), cells);
}
} // namespace client_multi_row_test
