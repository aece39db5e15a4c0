// Columns and results: column metadata defaults and comparison, column lookups, the results list (its full count),
// row-count results and the forward-only result set's row counting.
#include "DSI/Client/DSIColumn.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSIRowCountResult.h"
#include "DSI/Client/DSISimpleResultSet.h"
#include "DSI/DSITestSupport.h"
#include "DSI/Exceptions/BadColumnException.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sql.h>

#include <functional>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;

namespace
{
// Turns a thrown ErrorException into text, "key" or "key(first parameter)", so that one string
// comparison covers both. Further parameters are dropped, and an exception of another type passes
// through to gtest.
std::string KeyAndParameter(const std::function<void()>& in_body)
{
    try
    {
        in_body();
    }
    catch (const ErrorException& e)
    {
        const std::string key = e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        return e.GetMessageParams().empty() ? key : key + "(" + e.GetMessageParams()[0].GetAsUTF8() + ")";
    }
    // No message key looks like this, so a call that fails to throw shows up plainly in the
    // comparison.
    return "<nothing thrown>";
}

/// Ten rows a fetch, then the cursor position as the base class keeps it.
class TenRowSet : public DSISimpleResultSet
{
public:
    bool HasRowCount() override { return false; }
    IColumns* GetSelectColumns() override { return &m_columns; }
    // Sets both the null flag and the length on every call, so one cell can be reused between
    // checks. The return value tells the base class whether more data remains.
    bool RetrieveData(std::uint16_t, SqlData* io_data, long, long) override
    {
        io_data->SetNull(m_nullCell);
        io_data->SetLength(4);
        return m_truncated;
    }
    using IResult::RetrieveData;

    DSIResultSetColumns m_columns{true};
    bool m_nullCell = false;
    bool m_truncated = false;

protected:
    void DoCloseCursor() override {}
    unsigned long DoBulkFetch(unsigned long in_rowsetSize, const std::vector<IBulkProcessor*>&) override
    {
        // Reports a full rowset each time; the base class must move its position by this count,
        // and that is what the tests read back.
        return in_rowsetSize;
    }
    bool MoveToNextRow() override { return true; }
};

class ColumnsResultsTest : public OvrinTest::WithTypeUtilities
{
protected:
    // Returns a raw pointer that the caller must take over, either in a smart pointer or by adding
    // it to a column list. The name is the one metadata field set, so the rest keep their
    // defaults.
    IColumn* NewColumn(const char* in_name)
    {
        AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
        metadata->m_name = ovrin_wstring(in_name);
        return new DSIResultSetColumn(m_factory.CreateNewSqlTypeMetadata(SQL_INTEGER), std::move(metadata));
    }

    SqlTypeMetadataFactory m_factory{ENC_UTF_8, ENC_UTF_16LE};
};

TEST_F(ColumnsResultsTest, ColumnMetadataStartsWithItsDefaults)
{
    const DSIColumnMetadata metadata;
    EXPECT_TRUE(metadata.m_label.IsNull());
    // Empty and null are different states here: the name starts empty but present, while the label
    // starts null.
    EXPECT_TRUE(metadata.m_name.IsEmpty() && !metadata.m_name.IsNull());
    EXPECT_EQ(2, metadata.m_nullable);
    EXPECT_EQ(3, metadata.m_searchable);
    EXPECT_EQ(0, metadata.m_updatable);
    EXPECT_EQ(2, metadata.m_collatingCoercibility);
    EXPECT_FALSE(metadata.m_autoUnique);
    EXPECT_TRUE(metadata.m_caseSensitive && metadata.m_unnamed && metadata.m_sortable);
    EXPECT_TRUE(metadata.m_collation->IsEqual(*DSIColumnMetadata::GetDefaultCollation()));

    DSIColumnMetadata other(metadata);
    EXPECT_TRUE(metadata == other);
    // Changing a single flag on an exact copy shows that the comparison reads that flag.
    other.m_sortable = false;
    EXPECT_FALSE(metadata == other) << "differing only in the sortable flag";
    // The clone belongs to the caller, hence the unique_ptr.
    std::unique_ptr<DSIColumnMetadata> clone(metadata.Clone());
    EXPECT_TRUE(metadata == *clone);
}

TEST_F(ColumnsResultsTest, ColumnsAnswerNamesAndRefuseUnknownOnes)
{
    std::unique_ptr<IColumn> column(NewColumn("name"));
    EXPECT_EQ("name", column->GetBaseName().GetAsUTF8()) << "no base column name: the name";
    // Once a base column name is set it wins over the plain name, which was the fallback one line
    // earlier.
    column->GetColumnMetadata()->m_baseColumnName = ovrin_wstring(L"base");
    EXPECT_EQ("base", column->GetBaseName().GetAsUTF8());
    EXPECT_THROW(column->LogColumn(nullptr), std::runtime_error);

    AutoPtr<DSIColumnMetadata> noCollation(new DSIColumnMetadata());
    noCollation->m_collation.Reset();
    // A find result of 0 means that the text begins with the key; whatever parameter follows is
    // left open. If nothing is thrown, find gives npos and the check fails.
    EXPECT_EQ(0u,
              KeyAndParameter(
                  [&] { DSIColumn refused(m_factory.CreateNewSqlTypeMetadata(SQL_INTEGER), std::move(noCollation)); })
                  .find("InvalidArgument"))
        << "a column metadata without a collation";

    DSIResultSetColumns columns(true);
    columns.AddColumn(NewColumn("a"));
    columns.AddColumn(NewColumn("b"));
    columns.AddColumn(NewColumn("a"));
    EXPECT_EQ(3, columns.GetColumnCount());
    // Indexes start at 0, so with three columns 3 is the first invalid one. The cast picks the
    // overload that takes a column number.
    EXPECT_EQ("InvalidColumnNum(3)", KeyAndParameter([&] { columns.GetColumn(static_cast<std::uint16_t>(3)); }));
    EXPECT_EQ(0, columns.GetColumnIndex(std::string("a"))) << "the first of two";
    // Lookup by number and by name must return the same object, not an equal copy.
    EXPECT_EQ(columns.GetColumn(static_cast<std::uint16_t>(1)), columns.GetColumn(ovrin_wstring(L"b")));
    EXPECT_EQ("InvalidColumnName(c)", KeyAndParameter([&] { columns.GetColumnIndex(ovrin_wstring(L"c")); }));
    EXPECT_THROW(columns.GetColumn(std::string("c")), BadColumnException);
}

TEST_F(ColumnsResultsTest, ResultsAreWalkedInOrderAndCountedInFull)
{
    DSIResults results;
    results.AddResult(AutoPtr<IResult>(new DSISimpleRowCountResult(1)));
    results.AddResult(AutoPtr<IResult>(new DSISimpleRowCountResult(2)));
    // The list starts on its first result, with no call to Next needed. The pointer is kept to
    // recognise that result after Reset.
    IResult* first = results.GetCurrentResult();
    std::uint64_t parameterSet = 9;
    EXPECT_FALSE(results.GetSourceParameterSet(parameterSet));
    EXPECT_TRUE(results.Next());
    EXPECT_NE(first, results.GetCurrentResult());
    // Stepping past the last result returns false and leaves no current result; a further Next
    // stays there and does not wrap round.
    EXPECT_FALSE(results.Next());
    EXPECT_EQ(nullptr, results.GetCurrentResult());
    EXPECT_FALSE(results.Next());
    results.Reset();
    EXPECT_EQ(first, results.GetCurrentResult());
    EXPECT_THROW(results.AddResult(AutoPtr<IResult>()), std::runtime_error);

    // A result taken out of the list: the position stays on the result it was on; past the end nothing goes.
    DSIResults taken;
    for (unsigned long i = 0; i < 3; ++i)
        taken.AddResult(AutoPtr<IResult>(new DSISimpleRowCountResult(i)));
    // Remembered by address, because its index changes when an earlier result is removed.
    IResult* third = taken.GetResult(2);
    EXPECT_EQ(nullptr, taken.GetResult(3));
    EXPECT_TRUE(taken.Next());
    EXPECT_TRUE(taken.Next());
    // The position is at index 2 when index 1 goes. The third result slides down to index 1, and
    // the position has to move with it, or the list would appear to be at its end.
    taken.RemoveResult(1);
    EXPECT_EQ(2u, taken.GetResultsCount());
    EXPECT_EQ(third, taken.GetCurrentResult());
    EXPECT_EQ(third, taken.GetResult(1));
    // After the removal the valid indexes are 0 and 1, so index 2 is ignored without an error.
    taken.RemoveResult(2);
    EXPECT_EQ(2u, taken.GetResultsCount());

    // A parameter array with more row counts than 16 bits can number.
    DSIResults many;
    // A 16-bit count would wrap: 70000 - 65536 = 4464.
    for (int i = 0; i < 70000; ++i)
        many.AddResult(AutoPtr<IResult>(new DSISimpleRowCountResult(static_cast<unsigned long>(i))));
    EXPECT_EQ(70000u, many.GetResultsCount());
}

TEST_F(ColumnsResultsTest, RowCountResultsKnowTheirCountAndNoCursor)
{
    // The largest unsigned long marks an unknown count, which must be kept apart from a known
    // count of 0.
    DSISimpleRowCountResult unknown(~0UL);
    // Starts at 7 so that the 0 expected later proves that the call wrote to it.
    std::uint64_t count = 7;
    EXPECT_FALSE(unknown.HasRowCount());
    EXPECT_FALSE(unknown.GetRowCount(count));
    DSISimpleRowCountResult zero(0);
    EXPECT_TRUE(zero.HasRowCount());
    EXPECT_TRUE(zero.GetRowCount(count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(DSI_ROWCOUNT, zero.GetResultType());
    EXPECT_EQ(nullptr, zero.GetSelectColumns());
    const std::string noCursor = "CannotPerformCursorOrDataRetrievalOperationOnRowCountResult";
    EXPECT_EQ(noCursor, KeyAndParameter([&] { zero.Move(DSI_DIR_NEXT, 0); }));
    EXPECT_EQ(noCursor, KeyAndParameter([&] { zero.CloseCursor(); }));
    EXPECT_EQ("CellmarkingNotSupported", KeyAndParameter([&] { zero.MarkCell(0); }));
    EXPECT_EQ("FuncNotSupported", KeyAndParameter([&] { zero.BulkFetch(1, {}); }));
    // Called through the base interface, since the overload with a parameter in the derived class
    // hides the one without.
    EXPECT_EQ("InvalidOperation(GetRowCount)", KeyAndParameter([&] { static_cast<IResult&>(zero).GetRowCount(); }));
}

TEST_F(ColumnsResultsTest, TheSimpleResultSetCountsRowsForwardOnly)
{
    TenRowSet rows;
    EXPECT_EQ(10u, rows.BulkFetch(10, {}));
    // The current row is the last row of the fetch, counted from 0: ten rows end at 9, and the
    // next ten at 19.
    EXPECT_EQ(9u, rows.GetCurrentRow());
    EXPECT_EQ(10u, rows.BulkFetch(10, {}));
    EXPECT_EQ(19u, rows.GetCurrentRow());
    rows.CloseCursor();
    EXPECT_TRUE(rows.Move(DSI_DIR_NEXT, 0));
    // Closing the cursor forgets the old position, so the first move lands on row 0 and not on 20.
    EXPECT_EQ(0u, rows.GetCurrentRow());
    EXPECT_EQ("ResultSetTraverseDirNotSupported(1)",
              KeyAndParameter([&] { rows.Move(static_cast<DSIDirection>(1), 0); }));
    EXPECT_NO_THROW(rows.SetCursorType(DSI_FORWARD_ONLY));
    EXPECT_EQ("CursorTypeNotSupported(1)", KeyAndParameter([&] { rows.SetCursorType(static_cast<DSICursorType>(1)); }));

    rows.m_columns.AddColumn(NewColumn("a"));
    rows.m_columns.AddColumn(NewColumn("b"));
    EXPECT_FALSE(rows.GetDataNeeded(1));
    rows.SetDataNeeded(1, true);
    EXPECT_TRUE(rows.GetDataNeeded(1));
    // Reading the flag beyond the columns answers false, whereas setting it there throws. With two
    // columns the valid indexes are 0 and 1.
    EXPECT_FALSE(rows.GetDataNeeded(7));
    EXPECT_THROW(rows.SetDataNeeded(2, true), std::runtime_error) << "beyond the columns";

    SqlDataFactory dataFactory;
    AutoPtr<SqlData> cell = dataFactory.CreateNewSqlData(*m_factory.CreateNewSqlTypeMetadata(SQL_VARCHAR));
    rows.m_nullCell = true;
    // Passing a reference to the cell picks the overload inherited from IResult, which turns the
    // outcome of the override above into a signed length. A NULL cell gives 0, although the
    // override has set a length of 4.
    EXPECT_EQ(0, rows.RetrieveData(0, *cell, std::uint64_t(0), -1)) << "a NULL cell";
    rows.m_nullCell = false;
    rows.m_truncated = true;
    // A negative result carries the length copied so far: 4 bytes with more to come is -4, and 4
    // when the data is complete.
    EXPECT_EQ(-4, rows.RetrieveData(0, *cell, std::uint64_t(0), -1)) << "more data: no total";
    rows.m_truncated = false;
    EXPECT_EQ(4, rows.RetrieveData(0, *cell, std::uint64_t(0), -1));
}
} // namespace
