// Filtered catalog results: moving past rejected rows, the row count while filters apply, filters a source takes
// over, always-NULL columns, custom columns, the cursor rules; and the data engine's whole catalog path over a null
// and an in-memory source, with SQLGetTypeInfo's date-time codes.
#include "DSI/Client/FilteredMetadataResult.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSICustomMetadataColumn.h"
#include "DSI/Client/DSIEmptyMetadataSource.h"
#include "DSI/Client/DSIMetadataColumns.h"
#include "DSI/Client/DSIOutputMetadataColumn.h"
#include "DSI/Client/DSIOutputMetadataColumnFactory.h"
#include "DSI/Client/IMetadataFilterFactory.h"
#include "MetadataTestSupport.h"
#include "Support/AttributeData.h"
#include "Support/Variant.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
/// Five table rows; rows 2 and 4 are in schema "keep".
std::vector<VectorMetadataSource::Row> FiveRows()
{
    std::vector<VectorMetadataSource::Row> rows;
    for (int i = 1; i <= 5; ++i)
    {
        // The parity of i picks the schema, so i = 3 gives "drop" with "t3" and i = 4 gives "keep"
        // with "t4". Each table name is unique, so a list of names shows exactly which rows
        // survived and in what order.
        rows.push_back({{DSI_TAG_SCHEMA, Cell::Of(i % 2 ? L"drop" : L"keep")},
                        {DSI_TAG_TABLE_NAME, Cell::Of((L"t" + std::to_wstring(i)).c_str())}});
    }
    return rows;
}

// The fixture builds a filtered result through MakeResult and drains it through Names. The result
// takes over the source and the contents of both pointer lists, so a test that keeps its raw
// source pointer may read the counters only while the result is alive.
class FilteredMetadataResultTest : public StatementTest
{
protected:
    /// A filtered tables result over the source with an ordinary schema filter for "keep".
    AutoPtr<FilteredMetadataResult> MakeResult(VectorMetadataSource* in_source, bool in_applyFilters,
                                               bool in_withFilter = true)
    {
        const IDataEngine::CatalogFunctionHelper helper(m_connection.Get());
        // The factory is given the raw source while no AutoPtr holds it yet. This has to come
        // before the result is built, because the result's constructor consumes the column list
        // filled here.
        DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(m_statement.Get(), DSI_METADATA_TABLES,
                                                                            false, true, m_columns, helper, in_source);
        if (in_withFilter)
        {
            // Detach gives up the smart pointer's hold, since the list stores raw pointers and the
            // result becomes the filter's owner.
            m_filters.push_back(m_connection->GetMetadataFilterFactory()
                                    ->CreateOrdinaryFilter(ovrin_wstring(L"keep"), ovrin_wstring(), ovrin_wstring(),
                                                           DSI_METADATA_TABLES, DSI_TAG_SCHEMA, true)
                                    .Detach());
        }
        // Both lists go in filled and come back empty. The flag decides whether the filters are
        // evaluated at all, independently of whether the list holds one.
        return AutoPtr<FilteredMetadataResult>(new FilteredMetadataResult(
            AutoPtr<DSIMetadataSource>(in_source), m_columns, m_filters, &m_driver->log, in_applyFilters));
    }

    /// The table names of the rows the result shows.
    std::vector<std::string> Names(IResult& io_result, int in_column = 2)
    {
        // One wide-character cell serves every row; each retrieval overwrites the value before it.
        AutoPtr<SqlTypeMetadata> type =
            m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_WVARCHAR);
        AutoPtr<SqlData> cell = m_connection->GetSqlDataFactory()->CreateNewSqlData(*type);
        std::vector<std::string> names;
        // Move returning false is the only way out of the loop. The cursor is then at its end, so
        // a result can be read this way once.
        while (io_result.Move(DSI_DIR_NEXT, 1))
        {
            // Column numbers start at zero: in the tables layout 0 is the catalog, 1 the schema
            // and 2 the table name, hence the default of 2.
            io_result.RetrieveData(static_cast<std::uint16_t>(in_column), cell.Get(), 0, RETRIEVE_ALL_DATA);
            // NULL is tested before the text is read, and its marker keeps a NULL name distinct
            // from an empty one.
            names.push_back(cell->IsNull() ? "<null>" : ovrin_wstring(*cell).GetAsUTF8());
        }
        return names;
    }

    // These are raw pointers that belong to the fixture only between the factory call and the
    // construction of the result.
    std::vector<DSIOutputMetadataColumn*> m_columns;
    std::vector<DSIMetadataFilter*> m_filters;
};

TEST_F(FilteredMetadataResultTest, OnlyRowsPassingEveryFilterAreShown)
{
    VectorMetadataSource* source = new VectorMetadataSource({}, FiveRows());
    source->rowCount = 5;
    AutoPtr<FilteredMetadataResult> result = MakeResult(source, true);
    // The constructor clears the caller's lists, which leaves a single owner for each column and
    // filter.
    EXPECT_TRUE(m_columns.empty());
    EXPECT_TRUE(m_filters.empty());
    // The starting value 99 is one no count here could produce, so it shows that a refused
    // GetRowCount leaves its argument untouched.
    std::uint64_t count = 99;
    EXPECT_FALSE(result->GetRowCount(count)); // not known while filters apply
    EXPECT_EQ(99u, count);
    EXPECT_FALSE(result->HasRowCount());
    EXPECT_EQ((std::vector<std::string>{"t2", "t4"}), Names(*result));
    EXPECT_EQ(6, source->moves); // five rows, and the move that finds none
    EXPECT_EQ(DSI_RESULTSET, result->GetResultType());
    result->CloseCursor();
    EXPECT_EQ(1, source->closes);
}

TEST_F(FilteredMetadataResultTest, WithoutApplyingFiltersEveryRowAndTheSourceCountAreShown)
{
    VectorMetadataSource* source = new VectorMetadataSource({}, FiveRows());
    source->rowCount = 5;
    // The schema filter is still handed over here; only the flag is off. That separates "do not
    // apply" from "there is nothing to apply".
    AutoPtr<FilteredMetadataResult> result = MakeResult(source, false);
    std::uint64_t count = 0;
    EXPECT_TRUE(result->GetRowCount(count));
    EXPECT_EQ(5u, count);
    EXPECT_EQ((std::vector<std::string>{"t1", "t2", "t3", "t4", "t5"}), Names(*result));
    // The source records the tag of each cell requested from it. Evaluating the filter would have
    // added DSI_TAG_SCHEMA, so this check has to follow the call to Names.
    for (DSIOutputMetadataColumnTag tag : source->asked)
        EXPECT_EQ(DSI_TAG_TABLE_NAME, tag); // the filter's cell was never asked for
}

TEST_F(FilteredMetadataResultTest, FiltersTheSourceTakesOverAreNotEvaluated)
{
    VectorMetadataSource* source = new VectorMetadataSource({}, FiveRows());
    std::unique_ptr<DSIMetadataFilter> taken;
    // The source takes ownership of the one filter MakeResult supplies and then empties the list.
    // Without the clear, the result would still hold a pointer that the unique_ptr also deletes.
    source->passdown = [&taken](std::vector<DSIMetadataFilter*>& io_filters)
    {
        taken.reset(io_filters.front());
        io_filters.clear();
    };
    // The callback must be installed before this call, because the filters are offered to the
    // source while the result is being made.
    AutoPtr<FilteredMetadataResult> result = MakeResult(source, true);
    EXPECT_TRUE(taken);
    // All five rows appear although the flag asks for filtering, since no filter was left in the
    // list to reject any.
    EXPECT_EQ(5u, Names(*result).size());
    std::uint64_t count = 0;
    EXPECT_FALSE(result->GetRowCount(count)); // the source knows no count
}

TEST_F(FilteredMetadataResultTest, RowsThatAllFailEndTheResult)
{
    std::vector<VectorMetadataSource::Row> rows = FiveRows();
    for (VectorMetadataSource::Row& row : rows)
        row[DSI_TAG_SCHEMA] = Cell::NullOver(L"keep"); // a NULL schema, whatever the buffer still holds
    AutoPtr<FilteredMetadataResult> result = MakeResult(new VectorMetadataSource({}, rows), true);
    // A single Move has to skip all five rejected rows and then report the end, rather than stop
    // on a row that failed.
    EXPECT_FALSE(result->Move(DSI_DIR_NEXT, 1));
}

TEST_F(FilteredMetadataResultTest, CellsColumnsAndCursorRules)
{
    VectorMetadataSource* source = new VectorMetadataSource({}, FiveRows());
    // No filter is added, so the first Move lands on row 1 even though its schema is "drop".
    AutoPtr<FilteredMetadataResult> result = MakeResult(source, true, false);
    ASSERT_TRUE(result->Move(DSI_DIR_NEXT, 1));
    AutoPtr<SqlTypeMetadata> type = m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_WVARCHAR);
    AutoPtr<SqlData> cell = m_connection->GetSqlDataFactory()->CreateNewSqlData(*type);
    // The layout has five columns, numbered 0 to 4, so 5 is the first invalid number and comes
    // back as the error's parameter.
    EXPECT_EQ("InvalidColumnNum|5", KeyAndParams([&] { result->RetrieveData(5, cell.Get(), 0, -1); }));
    EXPECT_EQ(5, result->GetSelectColumns()->GetColumnCount());
    EXPECT_NO_THROW(result->SetCursorType(DSI_FORWARD_ONLY));
    EXPECT_EQ("CursorTypeNotSupported|1", KeyAndParams([&] { result->SetCursorType(static_cast<DSICursorType>(1)); }));
    EXPECT_EQ("CellmarkingNotSupported", KeyAndParams([&] { result->MarkCell(0); }));
    EXPECT_EQ("FuncNotSupported", KeyAndParams([&] { result->BulkFetch(1, {}); }));
    std::set<std::uint32_t> options;
    EXPECT_FALSE(result->IsBulkFetchSupported(options));
    EXPECT_FALSE(result->GetDataNeeded(9));
    // The flag is kept per column number. Number 9 is accepted although the layout ends at 4, and
    // setting it leaves column 3 unset.
    result->SetDataNeeded(9, true);
    EXPECT_TRUE(result->GetDataNeeded(9));
    EXPECT_FALSE(result->GetDataNeeded(3));
    EXPECT_THROW(result->GetDerivedMetadata(DSI_NOT_DERIVED, cell.Get(), 0, -1), std::runtime_error);

    std::vector<DSIOutputMetadataColumn*> columns;
    std::vector<DSIMetadataFilter*> filters;
    // A result cannot exist without a source, so the constructor itself throws. The lists are
    // empty, which leaves nothing to release afterwards.
    EXPECT_EQ(
        "MetadataSourceNotFound",
        KeyAndParams([&] { FilteredMetadataResult(AutoPtr<DSIMetadataSource>(), columns, filters, nullptr, true); }));
}

// A layout column marked always NULL answers NULL without asking the source, every time.
TEST_F(FilteredMetadataResultTest, AlwaysNullColumnsNeverReachTheSource)
{
    // The row does carry a schema, "s", so a NULL in that column can only come from the layout and
    // not from missing data.
    VectorMetadataSource* source =
        new VectorMetadataSource({}, {{{DSI_TAG_CATALOG, Cell::Of(L"cat")}, {DSI_TAG_SCHEMA, Cell::Of(L"s")}}});
    const IDataEngine::CatalogFunctionHelper helper(m_connection.Get());
    DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(m_statement.Get(), DSI_METADATA_CATALOGS_ONLY,
                                                                        false, true, m_columns, helper, source);
    FilteredMetadataResult result(AutoPtr<DSIMetadataSource>(source), m_columns, m_filters, nullptr, true);
    ASSERT_TRUE(result.Move(DSI_DIR_NEXT, 1));
    AutoPtr<SqlTypeMetadata> type = m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_WVARCHAR);
    AutoPtr<SqlData> cell = m_connection->GetSqlDataFactory()->CreateNewSqlData(*type);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(result.RetrieveData(1, cell.Get(), 0, -1));
        EXPECT_TRUE(cell->IsNull());
    }
    // This must stand before the catalog is read below, as that read does reach the source and
    // would add an entry.
    EXPECT_TRUE(source->asked.empty());
    // The same cell was just set to NULL, so this also shows that a later value replaces the NULL
    // state.
    result.RetrieveData(0, cell.Get(), 0, -1);
    EXPECT_EQ("cat", ovrin_wstring(*cell).GetAsUTF8());
}

TEST_F(FilteredMetadataResultTest, CustomColumnsFollowTheLayoutColumns)
{
    std::vector<DSIOutputMetadataColumn*> outputs;
    const IDataEngine::CatalogFunctionHelper helper(m_connection.Get());
    // The layout can be built with a null source; for this table it has 19 columns.
    DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(m_statement.Get(), DSI_METADATA_COLUMNS, false,
                                                                        true, outputs, helper, nullptr);
    std::vector<DSICustomMetadataColumn*> customs;
    for (std::uint16_t tag : {7, 8})
    {
        // The custom column receives its type and column metadata through smart pointers, so
        // deleting the column is all the cleanup this test needs.
        customs.push_back(new DSICustomMetadataColumn(
            m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_INTEGER),
            AutoPtr<DSIColumnMetadata>(new DSIColumnMetadata()), tag));
    }
    {
        // The inner scope ends the collection before the columns it refers to are deleted. It does
        // not own them, and unlike the filtered result it leaves both lists filled.
        DSIMetadataColumns columns(outputs, customs);
        // The 19 layout columns take numbers 0 to 18 and the two custom ones 19 and 20, so number
        // 20 is customs[20 - 19], that is customs[1].
        EXPECT_EQ(21, columns.GetColumnCount());
        EXPECT_EQ(customs[1], columns.GetColumn(20));
        EXPECT_EQ(outputs[18], columns.GetColumn(18));
        EXPECT_EQ("InvalidColumnNum|21", KeyAndParams([&] { columns.GetColumn(21); }));
        m_driver->log.level = LOG_TRACE;
        columns.LogColumns(&m_driver->log);
        EXPECT_FALSE(m_driver->log.lines.empty());
        // A log is mandatory here, whereas the filtered result can be constructed with a null one.
        EXPECT_THROW(columns.LogColumns(nullptr), std::runtime_error);
    }
    for (DSIOutputMetadataColumn* column : outputs)
        delete column;
    for (DSICustomMetadataColumn* column : customs)
        delete column;
}

// These tests go through a data engine created by the statement, so argument mapping,
// restrictions, filters and the result are exercised together. A test sets makeTable on the
// statement before Call and reads what the statement recorded after it.
class MakeNewMetadataResultTest : public StatementTest
{
protected:
    AutoPtr<IResult> Call(DSIMetadataTableID in_tableID, const std::vector<Variant>& in_arguments,
                          bool in_isMetadataID = false)
    {
        // The engine is destroyed when this method returns, so the result handed back has to work
        // without it.
        AutoPtr<IDataEngine> engine = m_statement->CreateDataEngine();
        return engine->MakeNewMetadataResult(in_tableID, in_arguments, ovrin_wstring(L"\\"), ovrin_wstring(L"\""),
                                             in_isMetadataID);
    }
};

// A driver without rows for the call gives an empty result in the full layout.
TEST_F(MakeNewMetadataResultTest, NullSourceGivesAnEmptyResultWithTheFullLayout)
{
    AutoPtr<IResult> result = Call(DSI_METADATA_COLUMNS, {Variant(), Variant(L"s%"), Variant(L"t"), Variant()});
    // Even with no source from the driver the caller gets the ordinary result type, not a null
    // pointer or a special empty class.
    ASSERT_TRUE(dynamic_cast<FilteredMetadataResult*>(result.Get()));
    EXPECT_EQ(19, result->GetSelectColumns()->GetColumnCount());
    ovrin_wstring name;
    result->GetSelectColumns()->GetColumn(18)->GetName(name);
    EXPECT_EQ("USER_DATA_TYPE", name.GetAsUTF8());
    EXPECT_FALSE(result->Move(DSI_DIR_NEXT, 1));
    std::uint64_t count = 0;
    EXPECT_FALSE(result->GetRowCount(count));
    // Only the exact argument "t" becomes a restriction, under tag 2. The pattern "s%" and the two
    // NULL arguments add nothing; any extra entry would lengthen this text.
    EXPECT_EQ("2='t'",
              [&]
              {
                  std::string text;
                  for (const auto& entry : m_statement->lastRestrictions)
                      text += std::to_string(entry.first) + "='" + entry.second.GetAsUTF8() + "'";
                  return text;
              }());
}

TEST_F(MakeNewMetadataResultTest, VectorSourceIsFilteredByTheCallsArguments)
{
    m_statement->makeTable = [](DSIMetadataTableID, const DSIMetadataRestrictions& in_restrictions)
    { return AutoPtr<DSIMetadataSource>(new VectorMetadataSource(in_restrictions, FiveRows())); };
    // The pattern "ke%" accepts "keep" and refuses "drop", while "t_" matches all of t1 to t5. The
    // schema alone therefore decides, leaving t2 and t4.
    AutoPtr<IResult> result = Call(DSI_METADATA_TABLES, {Variant(), Variant(L"ke%"), Variant(L"t_"), Variant()});
    AutoPtr<SqlTypeMetadata> type = m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_WVARCHAR);
    AutoPtr<SqlData> cell = m_connection->GetSqlDataFactory()->CreateNewSqlData(*type);
    std::vector<std::string> names;
    while (result->Move(DSI_DIR_NEXT, 1))
    {
        result->RetrieveData(2, cell.Get(), 0, -1);
        names.push_back(ovrin_wstring(*cell).GetAsUTF8());
    }
    EXPECT_EQ((std::vector<std::string>{"t2", "t4"}), names);
    EXPECT_TRUE(m_statement->lastRestrictions.empty()); // patterns are left to the result
    // A filter tag is recorded for each of the four arguments in call order, including the catalog
    // and table type that were passed as NULL.
    EXPECT_EQ((std::vector<DSIOutputMetadataColumnTag>{DSI_TAG_CATALOG, DSI_TAG_SCHEMA, DSI_TAG_TABLE_NAME,
                                                       DSI_TAG_TABLE_TYPE}),
              m_statement->lastFilterTags);
}

// An empty catalog argument reaches the driver's source as the catalog key with the NULL string.
TEST_F(MakeNewMetadataResultTest, NullOrEmptyRestrictionReachesTheSource)
{
    DSIMetadataRestrictions seen;
    m_statement->makeTable = [&seen](DSIMetadataTableID, const DSIMetadataRestrictions& in_restrictions)
    {
        VectorMetadataSource* source = new VectorMetadataSource(in_restrictions, {});
        // The restrictions are copied out because the source does not outlive the result, which
        // the test discards at once.
        seen = source->Restrictions();
        return AutoPtr<DSIMetadataSource>(source);
    };
    Call(DSI_METADATA_TABLES, {Variant(L""), Variant(), Variant(), Variant()});
    // An empty string yields a key while the three NULL arguments yield none, hence exactly one
    // entry. The assertion also guards the lookup that follows.
    ASSERT_EQ(1u, seen.size());
    EXPECT_TRUE(seen.at(DSI_TAG_CATALOG).IsNull());
}

// SQLGetTypeInfo's argument follows the application's ODBC version: 9 to 11 and 91 to 93 name the same types.
TEST_F(MakeNewMetadataResultTest, TypeInfoDateTimeCodesFollowTheOdbcVersion)
{
    struct Case
    {
        int odbcVersion;
        short asked;
        // The expected restriction is text because the type code reaches the source as a string.
        // The two sets of codes lie 82 apart: under version 3, 9 becomes 91; under version 2, 93
        // becomes 11. Codes already in the right set, and 4, which is no date-time type, pass
        // unchanged.
        const char* restriction;
    } const cases[] = {{3, 9, "91"}, {3, 93, "93"}, {2, 93, "11"}, {2, 10, "10"}, {3, 4, "4"}};
    for (const Case& c : cases)
    {
        // The version belongs to the environment and persists between rounds, so each round sets
        // it before the call that depends on it.
        m_environment->SetProperty(DSI_ENV_ODBC_VERSION,
                                   AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(c.odbcVersion)));
        AutoPtr<IResult> result = Call(DSI_METADATA_TYPE_INFO, {Variant(c.asked)});
        EXPECT_EQ(c.restriction, m_statement->lastRestrictions.at(DSI_TAG_DATA_TYPE).GetAsUTF8())
            << c.odbcVersion << " " << c.asked;
        EXPECT_EQ(20, result->GetSelectColumns()->GetColumnCount());
    }
    AutoPtr<IDataEngine> engine = m_statement->CreateDataEngine();
    // The cast is unchecked and relies on the test statement creating this engine type. The
    // reference is valid only as long as the smart pointer above holds the engine.
    TestDataEngine& test = static_cast<TestDataEngine&>(*engine);
    // Two codes go in and a single 0, ODBC's SQL_ALL_TYPES, comes out, so the individual types
    // asked for are dropped.
    const std::vector<Variant> all = test.MapTypeValuesIfNecessary({Variant(short(4)), Variant(short(5))}, 3);
    ASSERT_EQ(1u, all.size()); // OLE DB asks for all types
    EXPECT_EQ(0, all[0].GetInt16Value());
    // The code must arrive as a number; the text "4" is refused rather than converted.
    EXPECT_THROW(test.MapTypeValuesIfNecessary({Variant(L"4")}, 0), std::runtime_error);
}
} // namespace
