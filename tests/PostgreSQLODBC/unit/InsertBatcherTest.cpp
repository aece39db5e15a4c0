// VUDInsertBatcher: which executions are batched, the rows per statement and the texts of the batches.
#include "PostgreSQLODBC/DataEngine/VUDInsertBatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Ovrin::PostgreSQLODBC::VUDInsertBatcher;
using Ovrin::Support::ovrin_wstring;
using Ovrin::Support::PlainStringRule;

namespace insert_batcher_test
{
bool Plan(VUDInsertBatcher& io_batcher, const char* in_sql, std::uint32_t in_params, std::uint64_t in_sets,
          PlainStringRule in_rule = PlainStringRule::STANDARD)
{
    return io_batcher.Plan(ovrin_wstring::CreateFromUTF8(in_sql), in_params, in_sets, in_rule);
}

TEST(VUDInsertBatcher, RowsPerStatement)
{
    struct Case
    {
        std::uint32_t params;
        std::uint32_t rows;
    };
    const Case cases[] = {
        {0, 0},                             // no markers: never batched (the limit cannot be divided by 0)
        {1, 32767},                         // one marker per row
        {2, 16383}, {3, 10922}, {32767, 1}, // the limit in one row
        {32768, 1},                         // above the limit still one row
        {65535, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rows, VUDInsertBatcher::RowsPerStatement(c.params)) << c.params;
}

// Whether an execution is batched, and into how many statements.
TEST(VUDInsertBatcher, WhichExecutionsAreBatched)
{
    struct Case
    {
        const char* sql;
        std::uint32_t params;
        std::uint64_t sets;
        std::uint64_t batches; // 0: not batched
    };
    const Case cases[] = {
        {"INSERT INTO t VALUES (?, ?)", 2, 2, 1},                         // the smallest batch
        {"INSERT INTO t VALUES (?, ?)", 2, 1, 0},                         // one set: nothing to batch
        {"INSERT INTO t VALUES (?, ?)", 2, 32767, 3},                     // the most sets batched: 16383 + 16383 + 1
        {"INSERT INTO t VALUES (?, ?)", 2, 40000, 0},                     // more sets than batched: set by set
        {"INSERT INTO t VALUES (?, ?, ?)", 3, 25000, 3},                  // 10922, 10922, 3156
        {"INSERT INTO t VALUES (1, 2)", 0, 5, 0},                         // no markers: set by set, no division by 0
        {"INSERT INTO t VALUES (?, ?), (?, ?)", 4, 3, 0},                 // already two rows
        {"INSERT INTO t SELECT ?, ?", 2, 3, 0},                           // INSERT ... SELECT
        {"INSERT INTO t DEFAULT VALUES", 0, 3, 0},                        // DEFAULT VALUES
        {"UPDATE t SET a = ? WHERE b = ?", 2, 3, 0},                      // not an INSERT
        {"INSERT INTO t VALUES (?); INSERT INTO t VALUES (?)", 2, 3, 0},  // two statements
        {"INSERT INTO t VALUES (?) RETURNING id", 1, 3, 0},               // the RETURNING would be dropped
        {"INSERT INTO t VALUES (?) RETURNING (id)", 1, 3, 0},             // a trailing clause with parentheses
        {"INSERT INTO t VALUES (?) ON CONFLICT (a) DO NOTHING", 1, 3, 0}, // ON CONFLICT would be dropped
        {"INSERT INTO t VALUES (?) ON CONFLICT DO NOTHING", 1, 3, 0},
        {"INSERT INTO t VALUES (?, ';', ',') ;", 1, 3, 1},                 // ';' and ',' in literals, final ';'
        {"INSERT INTO t VALUES (? /* ) , ; */) -- x", 1, 3, 1},            // and in comments
        {"INSERT INTO t VALUES ({fn UCASE(?)})", 1, 3, 1},                 // escapes rewritten first
        {"INSERT INTO t VALUES (?, ?)", 3, 3, 0},                          // markers outside the row
        {"INSERT INTO t VALUES (?, INSERT INTO t VALUES (?, ?)", 3, 3, 0}, // a marker before the row
    };
    VUDInsertBatcher batcher;
    for (const Case& c : cases)
    {
        const bool planned = Plan(batcher, c.sql, c.params, c.sets);
        EXPECT_EQ(0 != c.batches, planned) << c.sql << " sets " << c.sets;
        EXPECT_EQ(c.batches, planned ? batcher.GetBatchCount() : 0) << c.sql << " sets " << c.sets;
    }
}

TEST(VUDInsertBatcher, TwoSetsMakeOneStatementOfTwoRows)
{
    VUDInsertBatcher batcher;
    ASSERT_TRUE(Plan(batcher, "insert into t (a, b) values (?, {fn UCASE(?)});", 2, 2));
    const VUDInsertBatcher::Batch batch = batcher.MakeBatch(0);
    EXPECT_EQ("insert into t (a, b) values (($1), UPPER(($2))),(($3), UPPER(($4)))", batch.text);
    EXPECT_EQ(2u, batch.rows);
    EXPECT_EQ(0u, batch.firstSet);
    EXPECT_EQ(4u, batch.markers);
    EXPECT_THROW(batcher.MakeBatch(1), std::runtime_error);
}

// 3 markers x 25,000 sets: rows of 10922, 10922 and 3156, the markers of each numbered from 1.
TEST(VUDInsertBatcher, ThreeMarkersTwentyFiveThousandSets)
{
    VUDInsertBatcher batcher;
    ASSERT_TRUE(Plan(batcher, "INSERT INTO t VALUES (?, ?, ?)", 3, 25000));
    ASSERT_EQ(3u, batcher.GetBatchCount());
    EXPECT_EQ(10922u, batcher.GetRowsPerStatement());
    const std::uint32_t rows[] = {10922, 10922, 3156};
    const std::uint64_t first[] = {0, 10922, 21844};
    for (std::uint64_t i = 0; i < 3; ++i)
    {
        const VUDInsertBatcher::Batch batch = batcher.MakeBatch(i);
        EXPECT_EQ(rows[i], batch.rows) << i;
        EXPECT_EQ(first[i], batch.firstSet) << i;
        EXPECT_EQ(rows[i] * 3, batch.markers) << i;
        const std::string last = "(($" + std::to_string(rows[i] * 3 - 2) + "), ($" + std::to_string(rows[i] * 3 - 1) +
                                 "), ($" + std::to_string(rows[i] * 3) + "))";
        EXPECT_EQ(0u, batch.text.find("INSERT INTO t VALUES (($1), ($2), ($3)),(($4)")) << i;
        ASSERT_GE(batch.text.size(), last.size());
        EXPECT_EQ(last, batch.text.substr(batch.text.size() - last.size())) << i;
    }
}

// The statement's plain literals are read as the session reads them: with backslash escapes the "?" after an escaped
// quote is the literal's text, and the row is batched; without them it is a marker outside the statement's count.
TEST(VUDInsertBatcher, PlainLiteralsAreReadUnderTheSessionsRule)
{
    const char* const sql = "INSERT INTO t VALUES (?, 'it\\'s ?')";
    VUDInsertBatcher batcher;
    ASSERT_TRUE(Plan(batcher, sql, 1, 2, PlainStringRule::BACKSLASH_ESCAPES));
    EXPECT_EQ("INSERT INTO t VALUES (($1), 'it\\'s ?'),(($2), 'it\\'s ?')", batcher.MakeBatch(0).text);
    EXPECT_FALSE(Plan(batcher, sql, 1, 2, PlainStringRule::STANDARD));
    // the same statement read again under the other rule is analysed again
    ASSERT_TRUE(Plan(batcher, sql, 1, 3, PlainStringRule::BACKSLASH_ESCAPES));
    EXPECT_EQ(3u, batcher.MakeBatch(0).markers);
}

// A later plan replaces the earlier one entirely, and a refused plan leaves no batches.
TEST(VUDInsertBatcher, EachPlanStartsAfresh)
{
    VUDInsertBatcher batcher;
    ASSERT_TRUE(Plan(batcher, "INSERT INTO a VALUES (?)", 1, 3));
    ASSERT_FALSE(Plan(batcher, "INSERT INTO a VALUES (?) RETURNING x", 1, 3));
    EXPECT_EQ(0u, batcher.GetBatchCount());
    EXPECT_THROW(batcher.MakeBatch(0), std::runtime_error);
    ASSERT_TRUE(Plan(batcher, "INSERT INTO b VALUES (?, ?)", 2, 3));
    EXPECT_EQ("INSERT INTO b VALUES (($1), ($2)),(($3), ($4)),(($5), ($6))", batcher.MakeBatch(0).text);
}
/// Every batch of a plan: text, rows, first set and markers, one line each; "refused" when the plan fails.
std::vector<std::string> Batches(VUDInsertBatcher& io_batcher, const char* in_sql, std::uint32_t in_params,
                                 std::uint64_t in_sets)
{
    if (!Plan(io_batcher, in_sql, in_params, in_sets))
        return {"refused"};
    std::vector<std::string> batches;
    for (std::uint64_t i = 0; i < io_batcher.GetBatchCount(); ++i)
    {
        const VUDInsertBatcher::Batch batch = io_batcher.MakeBatch(i);
        batches.push_back(batch.text + " rows " + std::to_string(batch.rows) + " first " +
                          std::to_string(batch.firstSet) + " markers " + std::to_string(batch.markers));
    }
    return batches;
}

// One batcher planning in turn what a statement's executions ask (the same statement with other set counts, another
// marker count, another statement, back again) gives the batches a new batcher gives for each plan: what it keeps
// from an earlier plan never leaks into a later one.
TEST(VUDInsertBatcher, APlanAgainGivesWhatANewBatcherGives)
{
    struct Step
    {
        const char* sql;
        std::uint32_t params;
        std::uint64_t sets;
        std::size_t batches; // 0: refused
    };
    const Step steps[] = {
        {"INSERT INTO t VALUES (?, ?, ?)", 3, 25000, 3}, // two full batches and one of 3156 rows
        {"INSERT INTO t VALUES (?, ?, ?)", 3, 25000, 3}, // the same again
        {"INSERT INTO t VALUES (?, ?, ?)", 3, 5, 1},     // another row count
        {"INSERT INTO t VALUES (?, ?, ?)", 3, 10923, 2}, // a full batch and one row
        {"INSERT INTO t VALUES (?, ?, ?)", 2, 5, 0},     // the same text with another marker count
        {"INSERT INTO t VALUES (?, ?, ?)", 3, 5, 1},
        {"INSERT INTO u (a, b) VALUES (?, {fn UCASE(?)})", 2, 5, 1}, // another statement, the same row count
        {"INSERT INTO v VALUES (?, ?, ?)", 3, 5, 1},                 // and the same marker count too
        {"INSERT INTO t VALUES (?, ?, ?) RETURNING a", 3, 5, 0},
        {"INSERT INTO t VALUES (?, ?, ?)", 3, 1, 0}, // refused by the set count
        {"INSERT INTO t VALUES (?, ?, ?)", 3, 25000, 3},
        {"INSERT INTO v VALUES (?, ?, ?)", 3, 10923, 2},
    };
    VUDInsertBatcher reused;
    for (const Step& step : steps)
    {
        VUDInsertBatcher fresh;
        const std::vector<std::string> expected = Batches(fresh, step.sql, step.params, step.sets);
        EXPECT_EQ(step.batches, expected == std::vector<std::string>{"refused"} ? 0 : expected.size()) << step.sql;
        EXPECT_EQ(expected, Batches(reused, step.sql, step.params, step.sets))
            << step.sql << " markers " << step.params << " sets " << step.sets;
    }
}
} // namespace insert_batcher_test
