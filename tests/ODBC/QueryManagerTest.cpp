// Query managers on a statement of the in-memory test driver: the cursor opened at the first fetch, the rowset size
// handed to the data store only when it changes, the cursor-type check, moving to the next result, and the catalog
// manager's fixed answers.
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/ErrorTestSupport.h"

#include "DSI/Client/DSIMetadataTableID.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IStatement.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/EnvironmentTestSupport.h"
#include "ODBC/QueryManager/CatalogQueryManager.h"
#include "ODBC/QueryManager/SQLQueryManager.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace QueryManagerTestSupport
{
/// A connected connection to the test driver and one statement; SQL managers execute as the statement states do.
class QueryManagerTest : public EnvironmentTestSupport::WithEnvironment
{
protected:
    // A fatal failure inside StartEnvironment only leaves that helper, so ASSERT_NO_FATAL_FAILURE
    // is what ends SetUp before the null environment would be used.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3_80, {}));
        void* handle = nullptr;
        ASSERT_EQ(SQL_SUCCESS, m_environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle));
        // The connection object is picked up from the end of the environment's list, where the
        // handle allocated just above was added; the handle value itself is not used again.
        m_connection = m_environment->GetConnections().back();
        VariantMap settings;
        settings.emplace(ovrin_wstring(L"Database"), Variant(ovrin_wstring(L"main")));
        // Connects the DSI connection directly with a settings map, without a connection string.
        // This comes before the Statement is built, because the tests expect a statement on a
        // connected data source.
        m_connection->GetDSIConnection()->Connect(settings);
        m_statement = std::make_unique<Statement>(m_connection);
    }

    void TearDown() override
    {
        // The statement was built on m_connection, which comes from the environment, so it has to
        // go before the environment is stopped.
        m_statement.reset();
        StopEnvironment();
    }

    /// An executed SQL manager of the command, installed in the statement, its IRD describing the first result.
    SQLQueryManager& Executed(const std::string& in_command)
    {
        // The manager is handed over as a raw pointer and nothing in the tests deletes it: the
        // statement holds it from ReplaceQueryManager on. The reference returned below is
        // therefore good only until the statement gets another manager or is destroyed.
        auto* manager = new SQLQueryManager(QueryExecutor::MODE_EXECUTE_DIRECT, *m_statement->GetOrCreateDataEngine(),
                                            ovrin_wstring::CreateFromUTF8(in_command), *m_statement);
        m_statement->ReplaceQueryManager(manager);
        // Execute is preceded by this reset, the order a caller of the executor has to keep here.
        manager->GetQueryExecutor().ResetAndCheckExecuteErrors();
        EXPECT_EQ(SQL_SUCCESS, manager->GetQueryExecutor().Execute());
        // A command may leave no current result, and then the IRD stays as it was. With a result,
        // its columns must be in the IRD before a fetch, since a fetch converts from the IRD's
        // records into the ARD's bindings.
        if (Ovrin::DSI::IResult* result = manager->GetCurrentResult())
            m_statement->GetIRD()->PopulateRecords(result->GetSelectColumns());
        return *manager;
    }

    /// The DSI statement's rowset size.
    std::uint64_t DsiRowsetSize()
    {
        return m_statement->GetDSIStatement()->GetProperty(Ovrin::DSI::DSI_STMT_ROWSET_SIZE)->GetUIntNativeValue();
    }

    // Writes straight to the DSI statement, past the query manager. The tests plant a value this
    // way and look afterwards whether the manager has overwritten it.
    void SetDsiRowsetSize(unsigned long in_size)
    {
        m_statement->GetDSIStatement()->SetProperty(
            Ovrin::DSI::DSI_STMT_ROWSET_SIZE,
            AutoPtr<AttributeData>(AttributeData::MakeNewUIntNativeAttributeData(in_size)));
    }

    /// Binds column 1 as SQL_C_SLONG into m_values (one per row of a rowset).
    void BindFirstColumn()
    {
        // Both the length and the indicator pointer are null, so only the values are delivered.
        // Binding is by column, so row n of a rowset lands in m_values[n - 1].
        m_statement->GetARD()->SqlBindCol(1, SQL_C_SLONG, sizeof(std::int32_t), m_values, nullptr, nullptr);
    }

    Connection* m_connection = nullptr;
    std::unique_ptr<Statement> m_statement;
    // Eight elements bound the rowset size a test may request after BindFirstColumn; a larger
    // rowset would be written past the end.
    std::int32_t m_values[8] = {};
};

TEST_F(QueryManagerTest, FirstFetchOpensTheCursorAndFetchesRowsetsOfTheRequestedSize)
{
    SQLQueryManager& manager = Executed("ROWS 5");
    BindFirstColumn();
    // Executing alone opens no cursor: HasCursor turns true only in the FetchRowset below.
    EXPECT_FALSE(manager.HasCursor());
    EXPECT_FALSE(manager.IsCursorOnValidRow());
    std::uint64_t fetched = 0;
    EXPECT_EQ(SQL_SUCCESS, manager.FetchRowset(SQL_FETCH_NEXT, 0, 2, nullptr, &fetched));
    EXPECT_TRUE(manager.HasCursor());
    EXPECT_TRUE(manager.IsCursorOnValidRow());
    EXPECT_EQ(2u, fetched);
    EXPECT_EQ(1, m_values[0]);
    EXPECT_EQ(2, m_values[1]);
    // The cursor row is the one-based number of the rowset's first row. Rows 1 and 2 are fetched
    // first, giving 1; the next rowset of two starts at 1 + 2 = 3.
    EXPECT_EQ(1u, manager.GetCursorRow());
    EXPECT_EQ(SQL_SUCCESS, manager.FetchRowset(SQL_FETCH_NEXT, 0, 2, nullptr, &fetched));
    EXPECT_EQ(3u, manager.GetCursorRow());
    EXPECT_EQ(3, m_values[0]);
}

TEST_F(QueryManagerTest, RowsetSizeReachesTheDataStoreOnlyWhenItChanges)
{
    SQLQueryManager& manager = Executed("ROWS 9");
    BindFirstColumn();
    ASSERT_EQ(1u, manager.GetRowsetSize()) << "read from the DSI statement at construction";
    std::uint64_t fetched = 0;
    ASSERT_EQ(SQL_SUCCESS, manager.FetchRowset(SQL_FETCH_NEXT, 0, 2, nullptr, &fetched));
    EXPECT_EQ(2u, DsiRowsetSize()) << "a changed size is set";
    // Something else changes the DSI statement's value behind the manager's back: an unchanged request must not
    // set it again, so the planted value stays.
    SetDsiRowsetSize(7);
    // The request is 2 and the manager last handed down 2, so it sets nothing and the planted 7 is
    // still there afterwards. Had it compared with the DSI statement's own value, 7 would have
    // become 2.
    ASSERT_EQ(SQL_SUCCESS, manager.FetchRowset(SQL_FETCH_NEXT, 0, 2, nullptr, &fetched));
    EXPECT_EQ(7u, DsiRowsetSize()) << "the same size is not handed down twice";
    // Now 3 differs from the remembered 2, so the planted 7 is overwritten. Nine rows are enough
    // for this third rowset to be full.
    ASSERT_EQ(SQL_SUCCESS, manager.FetchRowset(SQL_FETCH_NEXT, 0, 3, nullptr, &fetched));
    EXPECT_EQ(3u, DsiRowsetSize()) << "a new size is set before the fetch";
    EXPECT_EQ(3u, fetched);
    EXPECT_EQ(3u, manager.GetRowsetSize());
}

TEST_F(QueryManagerTest, StoredRowsetSizeSurvivesClosingAndReopeningTheCursor)
{
    SQLQueryManager& manager = Executed("ROWS 9");
    BindFirstColumn();
    std::uint64_t fetched = 0;
    ASSERT_EQ(SQL_SUCCESS, manager.FetchRowset(SQL_FETCH_NEXT, 0, 4, nullptr, &fetched));
    // Closing drops the cursor but not the rowset size the manager remembers, here 4. The 5
    // planted next makes that visible: reopening and requesting 4 again must leave it alone.
    manager.CloseCursor();
    EXPECT_FALSE(manager.HasCursor());
    SetDsiRowsetSize(5);
    // The cursor is reopened by hand here, whereas the first fetch of a fresh manager opens it by
    // itself.
    manager.InitializeCursor();
    ASSERT_EQ(SQL_SUCCESS, manager.FetchRowset(SQL_FETCH_NEXT, 0, 4, nullptr, &fetched));
    EXPECT_EQ(5u, DsiRowsetSize()) << "the manager still remembers 4 as handed down";
}

TEST_F(QueryManagerTest, CursorRowBeforeTheFirstFetchIsAnInvalidCursorPosition)
{
    SQLQueryManager& manager = Executed("ROWS 3");
    // Opening without fetching leaves the cursor before the first row, so the error below is about
    // the position and not about a missing cursor.
    manager.InitializeCursor();
    EXPECT_EQ("24000 InvalidCursorPos", ErrorTestSupport::FailureOf([&] { (void)manager.GetCursorRow(); }));
    EXPECT_FALSE(manager.IsCursorOnValidRow());
    // FailureOf yields "none" when nothing is thrown, so this asks only that a second opening
    // fails, not with which error.
    EXPECT_NE("none", ErrorTestSupport::FailureOf([&] { manager.InitializeCursor(); })) << "never opened twice";
}

// The attribute store keeps SQL_ATTR_CURSOR_TYPE forward only (another type is changed with 01S02), so the cursor the
// manager builds always passes its cursor-type check.
TEST_F(QueryManagerTest, RequestedStaticCursorIsForwardOnlyWhenTheCursorOpens)
{
    SQLQueryManager& manager = Executed("ROWS 3");
    BindFirstColumn();
    // Integer attributes travel in the pointer argument itself, as in SQLSetStmtAttr, hence the
    // cast; nothing is dereferenced.
    m_statement->GetAttributes()->SetAttribute(SQL_ATTR_CURSOR_TYPE, reinterpret_cast<void*>(SQL_CURSOR_STATIC), 0);
    EXPECT_EQ(static_cast<unsigned long>(SQL_CURSOR_FORWARD_ONLY),
              m_statement->GetAttributes()->GetAttribute(SQL_ATTR_CURSOR_TYPE)->GetUIntNativeValue());
    std::uint64_t fetched = 0;
    EXPECT_EQ(SQL_SUCCESS, manager.FetchRowset(SQL_FETCH_NEXT, 0, 1, nullptr, &fetched));
    EXPECT_TRUE(manager.HasCursor());
}

TEST_F(QueryManagerTest, MoveToNextResultClosesAnOpenCursorAndResetsTheIrd)
{
    // Three results, so two moves succeed and the third reports that nothing is left. The second
    // result has other columns than the first, which is why records describing the first must not
    // outlive its cursor.
    SQLQueryManager& manager = Executed("MULTI ROWS 2; ROWS 3 INTEGER VARCHAR(8) BIGINT; ROWS 1");
    BindFirstColumn();
    std::uint64_t fetched = 0;
    ASSERT_EQ(SQL_SUCCESS, manager.FetchRowset(SQL_FETCH_NEXT, 0, 1, nullptr, &fetched));
    ASSERT_TRUE(m_statement->GetIRD()->IsPopulated());
    EXPECT_TRUE(manager.MoveToNextResult());
    EXPECT_FALSE(manager.HasCursor());
    EXPECT_FALSE(m_statement->GetIRD()->IsPopulated()) << "the IRD is reset with the cursor";

    // Without a cursor the IRD is left as it is.
    m_statement->GetIRD()->PopulateRecords(manager.GetCurrentResult()->GetSelectColumns());
    // No fetch was made on the second result, so no cursor is open. The records filled in just
    // above give this move something it could wrongly clear.
    EXPECT_TRUE(manager.MoveToNextResult());
    EXPECT_TRUE(m_statement->GetIRD()->IsPopulated()) << "no cursor: the IRD is not touched";
    EXPECT_FALSE(manager.MoveToNextResult());
}

TEST_F(QueryManagerTest, SqlManagerCountsParametersAndDescribesThePreparedColumns)
{
    // The manager is only prepared, never executed: the parameter count and the column metadata
    // must both be available from preparation. The command has two markers and echoes each as a
    // column, so both counts are 2.
    auto* manager = new SQLQueryManager(QueryExecutor::MODE_PREPARE, *m_statement->GetOrCreateDataEngine(),
                                        ovrin_wstring(L"ECHO ?, ?"), *m_statement);
    m_statement->ReplaceQueryManager(manager);
    EXPECT_EQ(2u, manager->GetNumParams());
    ASSERT_NE(nullptr, manager->GetPrepareMetadata());
    EXPECT_EQ(2u, manager->GetPrepareMetadata()->GetColumnCount());
}

TEST_F(QueryManagerTest, CatalogManagerServesItsOneResult)
{
    AutoPtr<Ovrin::DSI::IResult> result = m_statement->GetOrCreateDataEngine()->MakeNewMetadataResult(
        Ovrin::DSI::DSI_METADATA_TABLES,
        {Variant(ovrin_wstring(L"main")), Variant(), Variant(ovrin_wstring(L"%")), Variant()}, ovrin_wstring(L"\\"),
        ovrin_wstring(L"\""), false);
    // The raw pointer is kept because the AutoPtr is emptied when the manager takes the result; it
    // is the only way left to compare identity afterwards.
    Ovrin::DSI::IResult* raw = result.Get();
    auto* manager = new CatalogQueryManager(result, *m_statement);
    m_statement->ReplaceQueryManager(manager);
    EXPECT_TRUE(result.IsNull()) << "the manager took the result";
    EXPECT_EQ(raw, manager->GetCurrentResult());
    EXPECT_EQ(0u, manager->GetNumParams());
    EXPECT_FALSE(manager->MoveToNextResult());
    // A catalog result comes from no query, so there is no executor to return. The accessor throws
    // instead of giving null, and callers must not ask a catalog manager for one.
    EXPECT_EQ("HY000 NoQueryExecutor", ErrorTestSupport::FailureOf([&] { (void)manager->GetQueryExecutor(); }));
    EXPECT_NE("none", ErrorTestSupport::FailureOf([&] { (void)manager->GetPrepareMetadata(); }));
    manager->CancelOperation(true); // nothing happens to the result
    manager->CancelOperation(false);
    // No helper fills the IRD for a catalog manager, so the columns are described by hand before
    // the fetch.
    m_statement->GetIRD()->PopulateRecords(raw->GetSelectColumns());
    wchar_t names[4][64] = {};
    SQLLEN lengths[4] = {};
    // One array serves as both length and indicator. The buffer length is in bytes,
    // sizeof(names[0]), which is also the step from one row's name to the next; four rows of names
    // and lengths match the rowset of 4 requested below.
    m_statement->GetARD()->SqlBindCol(3, SQL_C_WCHAR, sizeof(names[0]), names, lengths, lengths);
    std::uint64_t fetched = 0;
    EXPECT_EQ(SQL_SUCCESS, manager->FetchRowset(SQL_FETCH_NEXT, 0, 4, nullptr, &fetched));
    EXPECT_LT(0u, fetched) << "the catalog rows are fetched after the cancels";
    EXPECT_EQ(raw, manager->GetCurrentResult());
}

TEST_F(QueryManagerTest, CatalogManagerWithoutResultOpensNoCursor)
{
    // An empty AutoPtr is accepted at construction; the lack of a result shows only when a cursor
    // is to be opened, as an exception that leaves HasCursor false.
    AutoPtr<Ovrin::DSI::IResult> none;
    auto* manager = new CatalogQueryManager(none, *m_statement);
    m_statement->ReplaceQueryManager(manager);
    EXPECT_EQ("HY000 NoMoreDataToFetch", ErrorTestSupport::FailureOf([&] { manager->InitializeCursor(); }));
    EXPECT_FALSE(manager->HasCursor());
}
} // namespace QueryManagerTestSupport
