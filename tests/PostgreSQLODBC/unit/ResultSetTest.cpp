// The driver's result sets over protocol results of a scripted backend: cells whole and in pieces, bool texts, the
// fetch modes with and without a row limit, row counts, the walk on to later results and the error result that
// stands in for a failure on that walk, column names and the extended descriptions.
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResults.h"
#include "DSI/Client/IColumn.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "PostgreSQLODBC/support/ScriptedClientFixture.h"
#include "PostgreSQLODBC/support/TextOnlyHolder.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "libpq/pq_fe.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>
#include <sqlext.h>
#include <unicode/locid.h>

#include <memory>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using OvrinTest::FakeBackend;
using OvrinTest::FakeColumn;
using OvrinTest::FakeRows;

namespace result_set_test
{
class VUDResultSets : public OvrinTest::ScriptedClientFixture<>
{
protected:
    /// The column's metadata in the result.
    static const SqlTypeMetadata& Metadata(VUDResultSet& in_result, std::uint16_t in_column)
    {
        return *in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata();
    }

    /// The whole character cell ("<NULL>" for NULL).
    std::string Cell(VUDResultSet& in_result, std::uint16_t in_column)
    {
        AutoPtr<SqlData> value = m_dataFactory.CreateNewSqlData(Metadata(in_result, in_column));
        (void)in_result.RetrieveData(in_column, value.Get(), 0, -1);
        if (value->IsNull())
            return "<NULL>";
        return std::string(reinterpret_cast<const char*>(value->GetBuffer()), value->GetLength());
    }

    /// Column 0 of every row until the result says there is none.
    std::vector<std::string> Walk(VUDResultSet& in_result)
    {
        std::vector<std::string> rows;
        while (in_result.Move(DSI::DSI_DIR_NEXT, 0))
            rows.push_back(Cell(in_result, 0));
        return rows;
    }
};

/// Rows "r1" .. "rN" of one text column.
std::string Numbered(int in_count)
{
    static std::vector<std::string> s_texts;
    std::vector<std::vector<const char*>> rows;
    s_texts.clear();
    s_texts.reserve(static_cast<std::size_t>(in_count));
    for (int i = 1; i <= in_count; ++i)
        s_texts.push_back("r" + std::to_string(i));
    for (const std::string& text : s_texts)
        rows.push_back({text.c_str()});
    return FakeRows({{"v", 25}}, rows);
}

std::vector<std::string> Expected(int in_count)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= in_count; ++i)
        rows.push_back("r" + std::to_string(i));
    return rows;
}

// A text cell of 10 bytes read 4 at a time comes in pieces of 4, 4 and 2, the last one saying nothing remains;
// the pieces point into the protocol result; a NULL cell sets the NULL flag.
TEST_F(VUDResultSets, CharacterPiecesAndNull)
{
    Start([](const std::string&) { return FakeRows({{"v", 1043, 14}}, {{"0123456789"}, {nullptr}}); });
    VUDResultSetPtr result = Run("select v", 1);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->Move(DSI::DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> value = m_dataFactory.CreateNewSqlData(Metadata(*result, 0));
    struct Piece
    {
        long offset;
        const char* text;
        bool more;
    };
    for (const Piece& piece : {Piece{0, "0123", true}, Piece{4, "4567", true}, Piece{8, "89", false}})
    {
        EXPECT_EQ(piece.more, result->RetrieveData(0, value.Get(), piece.offset, 4)) << piece.offset;
        EXPECT_EQ(piece.text, std::string(reinterpret_cast<const char*>(value->GetBuffer()), value->GetLength()))
            << piece.offset;
        EXPECT_EQ(PQgetvalue(result->GetPGResult(), 0, 0) + piece.offset,
                  reinterpret_cast<const char*>(value->GetBuffer()))
            << "attached, not copied";
    }
    ASSERT_TRUE(result->Move(DSI::DSI_DIR_NEXT, 0));
    EXPECT_EQ("<NULL>", Cell(*result, 0));
    EXPECT_FALSE(result->Move(DSI::DSI_DIR_NEXT, 0));
}

// Asked for the bytes that remain, a cell read in pieces answers with them, the piece included (the cell's text is all
// at hand, so that SQLGetData reports a cut value's whole length as a bound column does): a text's bytes, a bytea's
// decoded bytes in the hexadecimal and in the escape form; the last piece answers with its own length.
TEST_F(VUDResultSets, PiecesAnswerWithTheBytesThatRemain)
{
    Start(
        [](const std::string&)
        {
            return FakeRows({{"v", 1043, 14}, {"h", 17}, {"e", 17}},
                            {{"0123456789", "\\x00112233445566778899", "ab\\\\c\\001defghij"}});
        });
    VUDResultSetPtr result = Run("select v, h, e", 1);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->Move(DSI::DSI_DIR_NEXT, 0));
    struct Piece
    {
        std::uint16_t column;
        std::uint64_t offset;
        long answer;
    };
    const Piece pieces[] = {
        {0, 0, 10}, {0, 4, 6}, {0, 8, 2},  // the text, 4 bytes at a time
        {1, 0, 10}, {1, 4, 6}, {1, 8, 2},  // ten bytes written as hexadecimal digits
        {2, 0, 12}, {2, 4, 8}, {2, 8, 4}}; // a, b, backslash, c, \001, d to j: twelve bytes in the escape form
    for (const Piece& piece : pieces)
    {
        AutoPtr<SqlData> value = m_dataFactory.CreateNewSqlData(Metadata(*result, piece.column));
        EXPECT_EQ(piece.answer, result->RetrieveData(piece.column, *value, piece.offset, 4))
            << piece.column << " at " << piece.offset;
        EXPECT_EQ(std::min<long>(4, piece.answer), static_cast<long>(value->GetLength()))
            << piece.column << " at " << piece.offset;
    }
}

// Under BoolsAsChar a bool cell whose text begins with 't' or '1' reads "1", any other "0"; a column of a user
// type whose 32-bit OID only shares its low 16 bits with bool (65552) keeps its own text.
TEST_F(VUDResultSets, BoolTextsByTheWholeOid)
{
    Start(
        [](const std::string&)
        {
            return FakeRows({{"b", 16}, {"u", 65536 + 16}},
                            {{"t", "t"}, {"1", "1"}, {"f", "f"}, {"true", "true"}, {"x", "x"}, {"", ""}});
        });
    VUDResultSetPtr result = Run("select b, u", 1);
    ASSERT_TRUE(result);
    const std::vector<std::pair<std::string, std::string>> expected = {{"1", "t"},    {"1", "1"}, {"0", "f"},
                                                                       {"1", "true"}, {"0", "x"}, {"0", ""}};
    for (const auto& row : expected)
    {
        ASSERT_TRUE(result->Move(DSI::DSI_DIR_NEXT, 0));
        EXPECT_EQ(row.first, Cell(*result, 0)) << row.second;
        EXPECT_EQ(row.second, Cell(*result, 1)) << "OID 65552 is not bool";
    }
}

// The four kinds of the settings and the limits: the same rows whatever the kind; with a limit the rows stop at
// it (kind 0 reads and drops the rest from the connection); the execution is released at the end.
TEST_F(VUDResultSets, FetchModesAndLimits)
{
    struct Case
    {
        bool singleRow, multipleStatements;
        std::uint64_t maxRows;
        int rows, expected;
        const char* pins;
    };
    const Case cases[] = {
        {false, false, 0, 3, 3, "kind 2, whole result"},
        {false, false, 0, 0, 0, "kind 2 without rows: the first move looks for the next result"},
        {false, false, 5, 10, 5, "kind 2, limit 5 over 10: the sixth move ends"},
        {true, false, 0, 3, 3, "kind 0, single-row mode"},
        {true, false, 1, 3, 1, "kind 0, limit 1 over 3: the rest is read and dropped"},
        {true, false, 0, 0, 0, "kind 0 without rows"},
        {false, true, 0, 3, 3, "kind 3, copied rows"},
        {false, true, 2, 5, 2, "kind 3, limit 2 over 5: true, true, false"},
    };
    int rows = 0;
    Start([&rows](const std::string&) { return Numbered(rows); });
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        m_settings.m_singleRowMode = c.singleRow;
        m_settings.m_useMultipleStatements = c.multipleStatements;
        rows = c.rows;
        ++number;
        VUDResultSetPtr result = Run("select v", number, c.maxRows);
        ASSERT_TRUE(result) << c.pins;
        const ExecType kind = c.singleRow            ? EXEC_SINGLE_ROW
                              : c.multipleStatements ? EXEC_MULTIPLE_STATEMENTS
                                                     : EXEC_WHOLE_RESULT;
        EXPECT_EQ(kind, result->GetExecType()) << c.pins;
        EXPECT_EQ(Expected(c.expected), Walk(*result)) << c.pins;
        if (c.multipleStatements)
        {
            // Kind 3 reads nothing more itself: its results were all read when it was made.
            EXPECT_EQ(nullptr, m_client->GetNextResult(number)) << c.pins;
            m_client->FinishExecution(number);
        }
        EXPECT_TRUE(ConnectionIsFree(1000 + number)) << c.pins;
    }
    m_settings.m_singleRowMode = false;
    m_settings.m_useMultipleStatements = false;
}

// Row counts: a command's tag, an empty tag, a description, and the addition of later counts with its ceiling.
TEST_F(VUDResultSets, RowCounts)
{
    std::string answer;
    Start([&answer](const std::string&) { return answer; });
    struct Case
    {
        const char* tag;
        bool known;
        std::uint64_t count;
        const char* pins;
    };
    const Case cases[] = {
        {"UPDATE 3", true, 3, "a command's count"},
        {"UPDATE 0", true, 0, "no row touched is a count of 0"},
        {"CREATE TABLE", false, ~std::uint64_t(0), "a tag without a count"},
        {"INSERT 0 18446744073709551615", true, 9223372036854775807ULL, "capped at 2^63 - 1"},
    };
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        answer = LibpqTest::commandComplete(c.tag);
        VUDResultSetPtr result = Run("update", ++number);
        ASSERT_TRUE(result) << c.pins;
        EXPECT_EQ(DSI::DSI_ROWCOUNT, result->GetResultType()) << c.pins;
        std::uint64_t count = 0;
        EXPECT_EQ(c.known, result->GetRowCount(count)) << c.pins;
        EXPECT_EQ(c.count, count) << c.pins;
        m_client->DiscardPendingResults(number);
        m_client->FinishExecution(number);
    }

    struct Addition
    {
        std::vector<std::uint64_t> added;
        std::uint64_t total;
        const char* pins;
    };
    const Addition additions[] = {
        {{5}, 8, "3 plus 5"},
        {{~std::uint64_t(0)}, 9223372036854775807ULL, "a later result without a count saturates"},
        {{9223372036854775807ULL, 1}, 9223372036854775807ULL, "the ceiling stays"},
    };
    for (const Addition& a : additions)
    {
        answer = LibpqTest::commandComplete("UPDATE 3");
        VUDResultSetPtr result = Run("update", ++number);
        for (const std::uint64_t added : a.added)
            result->AddRowCount(added);
        std::uint64_t count = 0;
        (void)result->GetRowCount(count);
        EXPECT_EQ(a.total, count) << a.pins;
        m_client->DiscardPendingResults(number);
        m_client->FinishExecution(number);
    }
    answer = LibpqTest::commandComplete("CREATE TABLE");
    VUDResultSetPtr none = Run("create", ++number);
    none->AddRowCount(5);
    std::uint64_t count = 0;
    EXPECT_TRUE(none->GetRowCount(count));
    EXPECT_EQ(5u, count) << "no count plus 5";
    m_client->FinishExecution(number);
}

// The walk on from an exhausted result set: command, command, result set are all filed and the execution goes on
// with the last; command, command are filed and the execution ends.
TEST_F(VUDResultSets, NextResultSetFilesTheLaterResults)
{
    Start(
        [](const std::string& in_sql) -> std::string
        {
            const std::string first = FakeRows({{"v", 25}}, {{"a"}});
            if (in_sql == "three")
                return first + LibpqTest::commandComplete("UPDATE 1") + LibpqTest::commandComplete("UPDATE 2") +
                       FakeRows({{"w", 25}}, {{"b"}});
            return first + LibpqTest::commandComplete("UPDATE 1") + LibpqTest::commandComplete("UPDATE 2");
        });
    struct Case
    {
        const char* sql;
        std::uint64_t filed;
        bool executionGoesOn;
    };
    std::int32_t number = 0;
    for (const Case& c : {Case{"three", 3, true}, Case{"two", 2, false}})
    {
        DSI::DSIResults list;
        VUDResultSetPtr result = Run(c.sql, ++number);
        result->SetOwningResults(&list);
        EXPECT_EQ((std::vector<std::string>{"a"}), Walk(*result)) << c.sql;
        EXPECT_EQ(c.filed, list.GetResultsCount()) << c.sql;
        EXPECT_EQ(!c.executionGoesOn, ConnectionIsFree(100 + number)) << c.sql;
        if (c.executionGoesOn)
        {
            for (int skip = 0; skip < 2; ++skip)
                ASSERT_TRUE(list.Next());
            auto* later = dynamic_cast<VUDResultSet*>(list.GetCurrentResult());
            ASSERT_NE(nullptr, later);
            EXPECT_EQ((std::vector<std::string>{"b"}), Walk(*later));
            EXPECT_TRUE(ConnectionIsFree(100 + number));
        }
    }
}

// A failure met while the later results are read is filed as an error result: Move ends normally, and the
// application meets the server's SQLSTATE when it reaches that result.
TEST_F(VUDResultSets, AFailureOnTheWayBecomesAnErrorResult)
{
    Start(
        [](const std::string&) {
            return FakeRows({{"v", 25}}, {{"a"}}) + OvrinTest::FakeError("42P01", "relation \"nope\" does not exist");
        });
    DSI::DSIResults list;
    VUDResultSetPtr result = Run("select v from t; select * from nope", 1);
    result->SetOwningResults(&list);
    EXPECT_EQ((std::vector<std::string>{"a"}), Walk(*result));
    ASSERT_EQ(1u, list.GetResultsCount());
    DSI::IResult* failure = list.GetCurrentResult();
    ASSERT_NE(nullptr, failure);
    try
    {
        (void)failure->GetResultType();
        ADD_FAILURE() << "the error result did not raise";
    }
    catch (const ErrorException& in_error)
    {
        ASSERT_TRUE(in_error.HasCustomState());
        EXPECT_STREQ("42P01", in_error.GetCustomState().c_str());
    }
    EXPECT_TRUE(ConnectionIsFree(50));
}

// A server that reports client_encoding without its value: the statement fails with the protocol library's refusal of
// the message, and the session's client encoding stays UTF8. The refused report once set it from the next message's
// bytes ("C"), which the driver then tried to set back with a SET of its own.
TEST_F(VUDResultSets, ARefusedParameterReportChangesNothing)
{
    Start(
        [](const std::string& in_sql) -> std::string
        {
            if (in_sql == "select 1")
                return LibpqTest::message('S', LibpqTest::Body().str("client_encoding")) +
                       FakeRows({{"v", 25}}, {{"a"}});
            return FakeRows({{"v", 25}}, {{"b"}});
        });
    try
    {
        VUDResultSetPtr refused = Run("select 1", 1);
        (void)refused->GetResultType();
        ADD_FAILURE() << "the refused report did not fail the statement";
    }
    catch (const ErrorException& in_error)
    {
        std::string text = in_error.GetMessageKeyOrText().GetAsUTF8();
        for (const ovrin_wstring& parameter : in_error.GetMessageParams())
            text += " | " + parameter.GetAsUTF8();
        EXPECT_NE(std::string::npos, text.find("message contents do not agree with length in message type \"S\""))
            << text;
    }
    m_client->FinishExecution(1);
    EXPECT_STREQ("UTF8", PQparameterStatus(m_client->GetPGConn(), "client_encoding"));
    VUDResultSetPtr next = Run("select 2", 2);
    EXPECT_EQ((std::vector<std::string>{"b"}), Walk(*next));
    EXPECT_EQ((std::vector<std::string>{"select 1", "select 2"}), m_backend->Queries());
}

// Catalog column names are upper-cased by US rules: under a Turkish default locale "ordinal_position" keeps its
// dotless capital I.
TEST_F(VUDResultSets, UpperCaseNamesUnderATurkishLocale)
{
    Start([](const std::string&) { return FakeRows({{"ordinal_position", 23}, {"table_name", 25}}, {}); });
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    VUDResultSetPtr result = Run("select", 1);
    result->ConvertColumnNamesToUpperCase();
    const std::vector<std::string> expected = {"ORDINAL_POSITION", "TABLE_NAME"};
    for (std::uint16_t i = 0; i < expected.size(); ++i)
    {
        const DSI::DSIColumnMetadata* column = result->GetSelectColumns()->GetColumn(i)->GetColumnMetadata();
        EXPECT_EQ(expected[i], column->m_name.GetAsUTF8());
        EXPECT_EQ(expected[i], column->m_label.GetAsUTF8());
    }
    icu::Locale::setDefault(previous, status);
    m_client->FinishExecution(1);
}

// The extended row description gives names, nullability and auto-increment; without it every column reports
// the connection's database as catalog and nullable 1.
TEST_F(VUDResultSets, ExtendedDescriptions)
{
    for (const bool extended : {true, false})
    {
        Start(
            [extended](const std::string&)
            {
                FakeColumn id{"id", 23};
                id.flags = 0x11;
                id.schema = "s";
                id.table = "tab";
                id.column = "base_id";
                id.catalog = "cat";
                return FakeRows({id, {"n", 25}}, {}, extended);
            },
            extended ? "2" : "0");
        VUDResultSetPtr result = Run("select", 1);
        const DSI::DSIColumnMetadata* id = result->GetSelectColumns()->GetColumn(0)->GetColumnMetadata();
        const DSI::DSIColumnMetadata* n = result->GetSelectColumns()->GetColumn(1)->GetColumnMetadata();
        if (extended)
        {
            EXPECT_EQ(0, id->m_nullable) << "NOT NULL";
            EXPECT_TRUE(id->m_autoUnique);
            EXPECT_EQ("s", id->m_schemaName.GetAsUTF8());
            EXPECT_EQ("tab", id->m_tableName.GetAsUTF8());
            EXPECT_EQ("base_id", id->m_baseColumnName.GetAsUTF8());
            EXPECT_EQ("cat", id->m_catalogName.GetAsUTF8());
            EXPECT_EQ(1, n->m_nullable);
        }
        else
        {
            for (const DSI::DSIColumnMetadata* column : {id, n})
            {
                EXPECT_EQ("fakedb", column->m_catalogName.GetAsUTF8());
                EXPECT_EQ(1, column->m_nullable);
                EXPECT_TRUE(column->m_schemaName.IsEmpty());
                EXPECT_FALSE(column->m_autoUnique);
            }
        }
        EXPECT_EQ("id", id->m_label.GetAsUTF8());
        m_client->FinishExecution(1);
        m_client.reset();
        m_backend.reset();
    }
}

// A prepared statement's results share one set of column descriptions while the server describes them alike, and
// make a new one as soon as any field of the description differs; results made without the cache have their own. A
// catalog result that upper-cases shared names takes its own copy first.
TEST_F(VUDResultSets, ResultsShareColumnsWhileTheDescriptionStays)
{
    FakeColumn base{"v", 23, -1, 1};
    std::vector<FakeColumn> answer = {base};
    Start([&answer](const std::string&) { return FakeRows(answer, {std::vector<const char*>(answer.size(), "1")}); });
    std::int32_t number = 0;
    // The first result of a new execution; the one before is read to its end first.
    auto Next = [&](VUDResultColumnCache* in_cache)
    {
        if (number != 0)
        {
            m_client->DiscardPendingResults(number);
            m_client->FinishExecution(number);
        }
        std::vector<DSI::IParameterSource*> none;
        m_client->ExecuteDirect("select", none, ++number);
        return m_client->GetNextResult(number, in_cache);
    };
    VUDResultColumnCache cache;
    const VUDResultSetPtr first = Next(&cache);
    EXPECT_EQ(first->GetSelectColumns(), Next(&cache)->GetSelectColumns()) << "the same description: shared";
    EXPECT_NE(first->GetSelectColumns(), Next(nullptr)->GetSelectColumns()) << "without the cache: its own";
    struct Case
    {
        const char* field;
        FakeColumn column;
    };
    std::vector<Case> cases = {{"name", base},   {"type", base},  {"modifier", base},    {"nullability", base},
                               {"schema", base}, {"table", base}, {"base column", base}, {"catalog", base}};
    cases[0].column.name = "w";
    cases[1].column.typeOid = 20;
    cases[2].column.typmod = 8;
    cases[3].column.flags = 0;
    cases[4].column.schema = "other";
    cases[5].column.table = "u";
    cases[6].column.column = "d";
    cases[7].column.catalog = "elsewhere";
    for (const Case& c : cases)
    {
        answer = {base};
        const VUDResultSetPtr before = Next(&cache);
        answer = {c.column};
        const VUDResultSetPtr changed = Next(&cache);
        EXPECT_NE(before->GetSelectColumns(), changed->GetSelectColumns()) << c.field << " differs: new columns";
        EXPECT_EQ(c.column.name, changed->GetSelectColumns()->GetColumn(0)->GetColumnMetadata()->m_name.GetAsUTF8())
            << c.field;
        EXPECT_EQ(c.column.typeOid == 20 ? SQL_BIGINT : SQL_INTEGER, Metadata(*changed, 0).GetSqlType()) << c.field;
        EXPECT_EQ("v", before->GetSelectColumns()->GetColumn(0)->GetColumnMetadata()->m_name.GetAsUTF8())
            << c.field << ": the earlier result keeps its own";
    }
    answer = {{"two", 25}, {"columns", 23}};
    const VUDResultSetPtr wide = Next(&cache);
    EXPECT_EQ(2, wide->GetSelectColumns()->GetColumnCount());
    const VUDResultSetPtr upper = Next(&cache);
    ASSERT_EQ(wide->GetSelectColumns(), upper->GetSelectColumns());
    upper->ConvertColumnNamesToUpperCase();
    EXPECT_EQ("TWO", upper->GetSelectColumns()->GetColumn(0)->GetColumnMetadata()->m_name.GetAsUTF8());
    EXPECT_EQ("two", wide->GetSelectColumns()->GetColumn(0)->GetColumnMetadata()->m_name.GetAsUTF8())
        << "the names the other result shares stay";
    ASSERT_TRUE(upper->Move(DSI::DSI_DIR_NEXT, 0));
    EXPECT_EQ("1", Cell(*upper, 0)) << "a result reads its rows through the columns it took";
    m_client->DiscardPendingResults(number);
    m_client->FinishExecution(number);
}

// Server-text columns hand the driver's text-backed values the cell's own text, in every kind that keeps it (no
// copy in kind 2), with the infinities replaced and money rewritten under MoneyAsDecimal on the whole money OID.
TEST_F(VUDResultSets, ServerTextCells)
{
    Start(
        [](const std::string&)
        {
            return FakeRows(
                {{"i", 23}, {"n", 1700}, {"d", 1082}, {"ts", 1114}, {"m", 790}, {"u", 2950}, {"big", 20}},
                {{"-42", "12.50", "infinity", "-infinity", "$1,234.56", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
                  "9223372036854775807"},
                 {"7", "0", "-infinity", "infinity", "-$0.05", "00000000-0000-0000-0000-000000000000", "-1"}});
        });
    struct Case
    {
        bool moneyAsDecimal;
        bool multipleStatements;
        std::vector<std::vector<std::string>> rows;
        const char* pins;
    };
    const Case cases[] = {
        {false,
         false,
         {{"-42", "12.50", "9999-12-31", "9999-01-01 00:00:00 BC", "$1,234.56", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
           "9223372036854775807"},
          {"7", "0", "9999-01-01 BC", "9999-12-31 23:59:59", "-$0.05", "00000000-0000-0000-0000-000000000000", "-1"}},
         "kind 2, money as the server wrote it"},
        {true,
         true,
         {{"-42", "12.50", "9999-12-31", "9999-01-01 00:00:00 BC", "1234.56", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
           "9223372036854775807"},
          {"7", "0", "9999-01-01 BC", "9999-12-31 23:59:59", "-0.05", "00000000-0000-0000-0000-000000000000", "-1"}},
         "kind 3, money rewritten"},
    };
    VUDSqlDataFactory driverData;
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        m_settings.m_moneyAsDecimal = c.moneyAsDecimal;
        m_settings.m_useMultipleStatements = c.multipleStatements;
        VUDResultSetPtr result = Run("select", ++number);
        for (const std::vector<std::string>& row : c.rows)
        {
            ASSERT_TRUE(result->Move(DSI::DSI_DIR_NEXT, 0)) << c.pins;
            for (std::uint16_t column = 0; column < row.size(); ++column)
            {
                AutoPtr<SqlData> value = driverData.CreateNewSqlData(Metadata(*result, column));
                auto* text = dynamic_cast<DSCharBaseDataType*>(value.Get());
                ASSERT_NE(nullptr, text) << c.pins << " column " << column;
                EXPECT_FALSE(result->RetrieveData(column, value.Get(), 0, -1)) << c.pins;
                EXPECT_EQ(row[column], std::string(text->GetCharBuffer(), text->GetCharBufferLength()))
                    << c.pins << " column " << column;
            }
        }
        EXPECT_FALSE(result->Move(DSI::DSI_DIR_NEXT, 0));
        if (c.multipleStatements)
            m_client->FinishExecution(number);
    }
    m_settings.m_moneyAsDecimal = false;
    m_settings.m_useMultipleStatements = false;
}
} // namespace result_set_test

namespace result_set_test
{
// A numeric column without a declared precision is described from the values of every row where they have all arrived
// (kinds 2 and 3: the widest value need not be the first row's; NULL and NaN count no digit), as the service's widest
// declared numeric where rows stream (kind 0: a cell a client can allocate); a declared numeric(10,2) keeps its
// declaration.
TEST_F(VUDResultSets, UnconstrainedNumericsAreSizedByTheirValues)
{
    std::vector<std::vector<const char*>> rows = {{"1.5", "1.50"},
                                                  {"1267650600228229401496703205376.0000000000000000", "2.00"},
                                                  {nullptr, nullptr},
                                                  {"-0.33333333333333333333", "-3.00"},
                                                  {"NaN", "NaN"}};
    Start([&rows](const std::string&) { return FakeRows({{"n", 1700}, {"d", 1700, 655366}}, rows); });
    struct Case
    {
        bool singleRow, multipleStatements;
        std::int16_t precision, scale;
        std::uint64_t size, display;
        const char* pins;
    };
    const Case cases[] = {
        {false, false, 51, 20, 51, 53, "kind 2: 31 integral digits of row 2, 20 fraction digits of row 4"},
        {false, true, 51, 20, 51, 53, "kind 3: the copied rows alike"},
        {true, false, 1000, 500, 1000, 1002, "kind 0: one row at hand, the widest declared numeric (1000, 500)"},
    };
    std::int32_t number = 0;
    for (const Case& c : cases)
    {
        m_settings.m_singleRowMode = c.singleRow;
        m_settings.m_useMultipleStatements = c.multipleStatements;
        VUDResultSetPtr result = Run("select n, d", ++number);
        ASSERT_TRUE(result) << c.pins;
        const SqlTypeMetadata& n = Metadata(*result, 0);
        EXPECT_EQ(SQL_NUMERIC, n.GetSqlType()) << c.pins;
        EXPECT_EQ(c.precision, n.GetPrecision()) << c.pins;
        EXPECT_EQ(c.scale, n.GetScale()) << c.pins;
        EXPECT_EQ(c.size, n.GetColumnSize()) << c.pins;
        EXPECT_EQ(c.display, n.GetDisplaySize()) << c.pins;
        EXPECT_EQ(10, Metadata(*result, 1).GetPrecision()) << c.pins << ": numeric(10,2)";
        EXPECT_EQ(12u, Metadata(*result, 1).GetDisplaySize()) << c.pins << ": numeric(10,2)";
        while (result->Move(DSI::DSI_DIR_NEXT, 0))
        {
        }
        if (c.multipleStatements)
        {
            EXPECT_EQ(nullptr, m_client->GetNextResult(number)) << c.pins;
            m_client->FinishExecution(number);
        }
    }
    m_settings.m_singleRowMode = false;
    m_settings.m_useMultipleStatements = false;
}

// A prepared statement's executions share a description only while the widest values are alike.
TEST_F(VUDResultSets, UnconstrainedNumericsShareDescriptionsWhileTheValuesAreAlike)
{
    std::vector<std::vector<const char*>> rows;
    Start([&rows](const std::string&) { return FakeRows({{"n", 1700}, {"d", 1700, 655366}}, rows); });
    std::int32_t number = 0;
    auto Next = [&](VUDResultColumnCache& io_cache)
    {
        if (number != 0)
        {
            m_client->DiscardPendingResults(number);
            m_client->FinishExecution(number);
        }
        std::vector<DSI::IParameterSource*> none;
        m_client->ExecuteDirect("select n, d", none, ++number);
        return m_client->GetNextResult(number, &io_cache);
    };
    VUDResultColumnCache cache;
    rows = {{"12.5", "1.00"}};
    const VUDResultSetPtr first = Next(cache);
    rows = {{"99.0", "2.00"}};
    const VUDResultSetPtr alike = Next(cache);
    EXPECT_EQ(first->GetSelectColumns(), alike->GetSelectColumns()) << "values as wide: shared";
    const std::string nines(40, '9');
    rows = {{nines.c_str(), "2.00"}};
    const VUDResultSetPtr wider = Next(cache);
    EXPECT_NE(first->GetSelectColumns(), wider->GetSelectColumns()) << "a wider value: new columns";
    EXPECT_EQ(46u, Metadata(*wider, 0).GetColumnSize()) << "40 integral digits and the scale of 6";
    EXPECT_EQ(28u, Metadata(*first, 0).GetColumnSize()) << "the earlier result keeps its own";
    m_client->DiscardPendingResults(number);
    m_client->FinishExecution(number);
}
} // namespace result_set_test
