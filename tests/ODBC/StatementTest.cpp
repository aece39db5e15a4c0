// The statement object against the in-memory test driver: construction with its registered implicit descriptors,
// cursor names, explicit descriptors and their freeing, state transitions and their connection notices, the query
// manager, the two attribute predicates, and the connection's paths to its statements (allocation and freeing
// through the connection states, ends of transactions, the asynchronous mode, disconnect).
#include "DSI/Client/IResult.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IDataEngine.h"
#include "ODBC/Attributes/StatementAttributesInfo.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/QueryManager/CatalogQueryManager.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/StatementTestSupport.h"
#include "ODBC/Task/IODBCTask.h"
#include "Support/AttributeData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using StatementTestSupport::Outcome;

namespace StatementTestCases
{
// Adds two readers of the connection's bookkeeping to the connected fixture. One connection call
// reports the asynchronous and the need-data count together, so each helper picks the one its test
// asserts on.
class StatementTest : public StatementTestSupport::WithConnectedConnection
{
protected:
    // Both counters go in because the call fills the pair; the asynchronous count is dropped here.
    static std::uint32_t NeedDataCount(Connection& in_connection)
    {
        std::uint32_t async = 0;
        std::uint32_t needData = 0;
        in_connection.HasStatementsInAsyncOrNeedData(async, needData);
        return needData;
    }
    // Counterpart of NeedDataCount: the same call, with the need-data count dropped.
    static std::uint32_t AsyncCount(Connection& in_connection)
    {
        std::uint32_t async = 0;
        std::uint32_t needData = 0;
        in_connection.HasStatementsInAsyncOrNeedData(async, needData);
        return async;
    }
};

// Takes every handle value while the statement lives, then frees the statement and looks the same
// values up again, so that an entry left behind in one of the driver's maps shows up as a non-null
// result.
TEST_F(StatementTest, OwnsFourRegisteredImplicitDescriptorsWhichLeaveTheMapsWithIt)
{
    Driver* driver = Driver::GetDriverUnchecked();
    void* handle = nullptr;
    Statement* statement = AllocStatement(*m_connection, &handle);
    ASSERT_NE(nullptr, statement);
    // The connection counts as C5 while it has a statement; once its only statement is freed, the
    // end of the test expects C4 again.
    EXPECT_EQ(5, StateOf(*m_connection));
    EXPECT_TRUE(m_connection->HasStatements());
    EXPECT_EQ(m_connection, statement->GetParentConnection());
    EXPECT_NE(nullptr, statement->GetDSIStatement());
    EXPECT_NE(nullptr, dynamic_cast<StatementState1*>(statement->GetCurrentState()));
    EXPECT_FALSE(statement->HasCursor());

    // Each implicit descriptor is in its map, lends the statement's lock and has the statement's connection.
    void* const ipd = statement->GetIPD()->GetHandle();
    void* const ird = statement->GetIRD()->GetHandle();
    void* const apd = statement->GetImplicitAPD()->GetHandle();
    void* const ard = statement->GetImplicitARD()->GetHandle();
    EXPECT_EQ(statement->GetIPD(), driver->GetImplDescriptor(ipd));
    EXPECT_EQ(statement->GetIRD(), driver->GetImplDescriptor(ird));
    EXPECT_EQ(statement->GetImplicitAPD(), driver->GetAppDescriptor(apd));
    EXPECT_EQ(statement->GetImplicitARD(), driver->GetAppDescriptor(ard));
    // No explicit descriptor has been set, so the current ARD and APD are the implicit objects
    // themselves, compared by address.
    EXPECT_EQ(statement->GetImplicitARD(), statement->GetARD());
    EXPECT_EQ(statement->GetImplicitAPD(), statement->GetAPD());
    // Addresses are compared, not values: the descriptors have to lock the very same object as the
    // statement, and a lock of their own would fail here.
    EXPECT_EQ(&statement->GetCriticalSection(), &statement->GetARD()->GetCriticalSection());
    EXPECT_EQ(&statement->GetCriticalSection(), &statement->GetIRD()->GetCriticalSection());
    EXPECT_EQ(m_connection, statement->GetIPD()->GetParentConnection());
    EXPECT_FALSE(statement->GetARD()->IsExplicit());

    // From here on the statement and its descriptors are gone. The saved handles serve only as
    // lookup keys, and none of the earlier object pointers may be used.
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
    EXPECT_EQ(nullptr, driver->GetStatement(handle));
    EXPECT_EQ(nullptr, driver->GetImplDescriptor(ipd));
    EXPECT_EQ(nullptr, driver->GetImplDescriptor(ird));
    EXPECT_EQ(nullptr, driver->GetAppDescriptor(apd));
    EXPECT_EQ(nullptr, driver->GetAppDescriptor(ard));
    EXPECT_FALSE(m_connection->HasStatements());
    EXPECT_EQ(4, StateOf(*m_connection));
}

// The number in the name is the handle's value in decimal: a handle of 0x1F would give
// "SQL_CUR31".
TEST_F(StatementTest, DefaultCursorNameIsSqlCurAndTheHandle)
{
    void* handle = nullptr;
    Statement* statement = AllocStatement(*m_connection, &handle);
    EXPECT_EQ("SQL_CUR" + std::to_string(reinterpret_cast<std::uintptr_t>(handle)),
              statement->GetCursorName().GetAsUTF8());
}

// All cases run in order on the same statement, so an accepted name is the starting point of the
// next case. The 18-character name is accepted, for instance, and must survive both the
// 19-character refusal and the "taken" refusal that follow it. Reordering the rows changes which
// name a refusal has to preserve.
TEST_F(StatementTest, CursorNamesAreCheckedForPrefixLengthAndUniqueness)
{
    // The driver reports the ODBC standard's 18 characters as its maximum cursor name length.
    m_connection->GetDSIConnection()->SetProperty(
        Ovrin::DSI::DSI_CONN_MAX_CURSOR_NAME_LEN,
        Ovrin::Support::AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(18)));
    Statement* first = AllocStatement();
    Statement* second = AllocStatement();
    // Outcome gives an empty string when the call goes through. The first statement holds this
    // name for the whole test, which is what makes the later "taken" row a duplicate.
    ASSERT_EQ("", Outcome([&] { m_connection->SetCursorNameForStatement(ovrin_wstring(L"taken"), *first); }));
    struct Case
    {
        const wchar_t* name;
        // SQLSTATE and message key of the expected refusal, or empty when the name is to be
        // accepted.
        const char* outcome;
        const char* pins;
    };
    const Case cases[] = {
        {L"SQL_CURSOR1", "34000 CursorNameBeginWithReservedPrefix", "the reserved prefix SQL_CUR"},
        {L"SQLCUR9", "34000 CursorNameBeginWithReservedPrefix", "the reserved prefix SQLCUR"},
        {L"sql_cur1", "", "the prefix check is case-sensitive"},
        {L"MY_SQL_CUR", "", "the prefix only counts at the start"},
        {L"ABCDEFGHIJKLMNOPQR", "", "18 characters are accepted"},
        {L"ABCDEFGHIJKLMNOPQRS", "34000 CursorNameTooLong", "19 characters are refused"},
        {L"taken", "3C000 DuplicateCursorName", "another statement's name"},
        {L"TAKEN", "", "the uniqueness check is case-sensitive"},
        {L"TAKEN", "", "the statement's own current name again"},
    };
    for (const Case& c : cases)
    {
        // Read again for each case, because every accepted row changes the name that a later
        // refusal must leave in place.
        const std::string before = second->GetCursorName().GetAsUTF8();
        EXPECT_EQ(c.outcome, Outcome([&] { m_connection->SetCursorNameForStatement(ovrin_wstring(c.name), *second); }))
            << c.pins;
        // An empty outcome means the new name must be in force; any other outcome means the name
        // from before the call must still be there.
        const std::string expected = std::string(c.outcome).empty() ? ovrin_wstring(c.name).GetAsUTF8() : before;
        EXPECT_EQ(expected, second->GetCursorName().GetAsUTF8()) << c.pins << ": a refusal keeps the old name";
    }
    // Neither the refused duplicate nor the accepted "TAKEN" on the other statement may change the
    // first one's name.
    EXPECT_EQ("taken", first->GetCursorName().GetAsUTF8());
}

// The connection attribute has to reach statements in both directions of time: those that exist
// when it is set and those allocated afterwards. The attribute value and the statement's own
// predicate are checked together, since they must agree.
TEST_F(StatementTest, AsynchronousConnectionGivesStatementsAsyncEnableOn)
{
    Statement* before = AllocStatement();
    EXPECT_EQ(SQL_ASYNC_ENABLE_OFF, GetStmtAttr(*before, SQL_ATTR_ASYNC_ENABLE)) << "the store's default";
    // With three statements in existence, an update that reached only the first or the last of
    // them would fail.
    Statement* others[] = {AllocStatement(), AllocStatement()};
    EXPECT_EQ(SQL_SUCCESS,
              m_connection->SQLSetConnectAttr(SQL_ATTR_ASYNC_ENABLE, Value(SQL_ASYNC_ENABLE_ON), SQL_IS_UINTEGER));
    for (Statement* statement : {before, others[0], others[1]})
    {
        EXPECT_EQ(SQL_ASYNC_ENABLE_ON, GetStmtAttr(*statement, SQL_ATTR_ASYNC_ENABLE));
        EXPECT_TRUE(statement->IsExecutionAsynchronousAtomic());
    }
    Statement* after = AllocStatement();
    EXPECT_EQ(SQL_ASYNC_ENABLE_ON, GetStmtAttr(*after, SQL_ATTR_ASYNC_ENABLE)) << "allocated later";
    EXPECT_TRUE(after->IsExecutionAsynchronousAtomic());
}

// Each case gives a new statement one explicit descriptor in one or both roles, frees the
// descriptor through the connection and expects the implicit descriptors back in both roles. A
// role that was missed would leave the statement pointing at a deleted object.
TEST_F(StatementTest, FreeingAnExplicitDescriptorRevertsEveryUseToTheImplicitOnes)
{
    struct Case
    {
        bool asARD;
        bool asAPD;
        // Separates the two roles: giving up the descriptor as ARD must not end the statement's
        // interest in it while it is still the APD.
        bool ardBackFirst; // the ARD is set back to the implicit one before the descriptor is freed
        const char* pins;
    };
    const Case cases[] = {
        {true, false, false, "an explicit ARD"},
        {false, true, false, "an explicit APD"},
        {true, true, false, "one descriptor as ARD and APD reverts both"},
        {true, true, true, "ARD set back while the descriptor stays the APD: the APD still hears of the freeing"},
    };
    for (const Case& c : cases)
    {
        Statement* statement = AllocStatement();
        void* handle = nullptr;
        // Allocated anew per case, since the case ends by freeing it. The statement is not freed
        // here, so statements of earlier cases are still on the connection when later descriptors
        // are freed.
        AppDescriptor* descriptor = AllocDescriptor(*m_connection, &handle);
        ASSERT_NE(nullptr, descriptor) << c.pins;
        if (c.asARD)
        {
            EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_APP_ROW_DESC, handle)) << c.pins;
        }
        if (c.asAPD)
        {
            EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_APP_PARAM_DESC, handle)) << c.pins;
        }
        if (c.ardBackFirst)
        {
            // A null handle for this attribute selects the implicit ARD again. The APD, set from
            // the same handle in this case, is left alone.
            EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_APP_ROW_DESC, nullptr)) << c.pins;
            EXPECT_EQ(statement->GetImplicitARD(), statement->GetARD()) << c.pins;
        }
        EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_DESC, handle)) << c.pins;
        // The descriptor is deleted by now; its handle value is used only to show that the
        // driver's map no longer finds it.
        EXPECT_EQ(nullptr, Driver::GetDriverUnchecked()->GetAppDescriptor(handle)) << c.pins;
        EXPECT_EQ(statement->GetImplicitARD(), statement->GetARD()) << c.pins;
        EXPECT_EQ(statement->GetImplicitAPD(), statement->GetAPD()) << c.pins;
    }
}

// One descriptor may serve several statements, so freeing it has to notify every user. If only one
// of them were told, the other's GetARD would return a deleted descriptor.
TEST_F(StatementTest, FreeingAnExplicitARDOfTwoStatementsGivesBothTheirImplicitARDs)
{
    Statement* first = AllocStatement();
    Statement* second = AllocStatement();
    void* handle = nullptr;
    AppDescriptor* descriptor = AllocDescriptor(*m_connection, &handle);
    EXPECT_EQ("", SetStmtAttr(*first, SQL_ATTR_APP_ROW_DESC, handle));
    EXPECT_EQ("", SetStmtAttr(*second, SQL_ATTR_APP_ROW_DESC, handle));
    // Both statements hold the same object rather than copies, which is why a single free affects
    // them both.
    EXPECT_EQ(descriptor, first->GetARD());
    EXPECT_EQ(descriptor, second->GetARD());
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_DESC, handle));
    EXPECT_EQ(first->GetImplicitARD(), first->GetARD());
    EXPECT_EQ(second->GetImplicitARD(), second->GetARD());
    // Freeing a statement that no longer listens leaves the descriptor bookkeeping consistent.
    void* other = nullptr;
    AppDescriptor* kept = AllocDescriptor(*m_connection, &other);
    // After the revert the first statement must be able to take another explicit descriptor. The
    // test ends with this one still in use.
    EXPECT_EQ("", SetStmtAttr(*first, SQL_ATTR_APP_ROW_DESC, other));
    EXPECT_EQ(kept, first->GetARD());
}

// Only an explicit descriptor that the statement currently uses can be dropped. The two refusals
// share an SQLSTATE, so the message key is what tells them apart.
TEST_F(StatementTest, DropDescriptorRefusesImplicitAndUnusedDescriptors)
{
    Statement* statement = AllocStatement();
    AppDescriptor* unused = AllocDescriptor(*m_connection);
    EXPECT_EQ("HY000 DropImplicitAppDesc", Outcome([&] { statement->DropDescriptor(statement->GetImplicitARD()); }));
    EXPECT_EQ("HY000 ExplAppDescNotFound", Outcome([&] { statement->DropDescriptor(unused); }));
}

// A single statement walks through the whole table, and every step starts in the state the
// previous one left: 1, 5, 8, 9, 10, 5, 1, 8, 1. After each step the statement's state, the
// connection's open cursors and its need-data count are compared, so a notice that is lost or sent
// twice shows at the step that caused it. Steps cannot be reordered or removed on their own.
TEST_F(StatementTest, TransitionStateTellsTheConnectionOfCursorAndNeedDataChanges)
{
    // The driver lets a cursor be abandoned, so a new execution leaves the cursor state for need data directly.
    m_connection->GetDSIConnection()->SetProperty(Ovrin::DSI::DSI_CONN_ALLOW_CURSOR_ABANDONMENT,
                                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
    Statement* statement = AllocStatement();
    char data[16] = {};
    // This indicator makes an execution stop with SQL_NEED_DATA and ask for the value. It is bound
    // by address and read at execution time, so it has to outlive every step that executes.
    long dataAtExec = SQL_DATA_AT_EXEC;
    void* token = nullptr;
    struct Case
    {
        std::function<SQLRETURN(Statement&)> step;
        SQLRETURN rc;
        int state;              // the statement's state afterwards
        bool connectionCursors; // the connection has open cursors afterwards
        // The number of statements the connection counts in need data: 1 from the stop with
        // SQL_NEED_DATA until the execution completes or is cancelled, whichever of the states 8,
        // 9 and 10 the statement is in.
        std::uint32_t needDataCount;
        const char* pins;
    };
    // The parameter is bound in the second step only. The binding survives SQLCloseCursor, so the
    // later "S1 to need data" step stops for data again without binding anew. Each temporary
    // DmText lives until the end of its full expression and therefore through the call that reads
    // it.
    const Case cases[] = {
        {[](Statement& s) { return s.SQLExecDirectW(DmTextTestSupport::DmText("ROWS 3").Get(), SQL_NTS); }, SQL_SUCCESS,
         5, true, 0, "S1 to a cursor state: NotifyCursorOpened"},
        {[&](Statement& s)
         {
             EXPECT_EQ(SQL_SUCCESS, s.SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, data,
                                                       sizeof(data), &dataAtExec));
             return s.SQLExecDirectW(DmTextTestSupport::DmText("ECHO ?").Get(), SQL_NTS);
         },
         SQL_NEED_DATA, 8, false, 1, "a cursor state to a need-data state: NotifyCursorClosed and entering need data"},
        {[&](Statement& s) { return s.SQLParamData(&token); }, SQL_NEED_DATA, 9, false, 1,
         "need data to need data: no notice"},
        {[](Statement& s) { return s.SQLPutData(const_cast<char*>("ab"), 2); }, SQL_SUCCESS, 10, false, 1,
         "need data to need data again: no notice"},
        {[&](Statement& s) { return s.SQLParamData(&token); }, SQL_SUCCESS, 5, true, 0,
         "leaving need data for the execution's cursor"},
        {[](Statement& s) { return s.SQLCloseCursor(); }, SQL_SUCCESS, 1, false, 0, "closing the cursor"},
        {[&](Statement& s) { return s.SQLExecDirectW(DmTextTestSupport::DmText("ECHO ?").Get(), SQL_NTS); },
         SQL_NEED_DATA, 8, false, 1, "S1 to need data"},
        {[](Statement& s) { return s.SQLCancel(); }, SQL_SUCCESS, 1, false, 0,
         "leaving need data for a state without a cursor"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.rc, c.step(*statement)) << c.pins;
        EXPECT_EQ(c.state, StatementTestSupport::StateNumber(*statement)) << c.pins;
        // State 5 is the only cursor state this walk reaches, so comparing with 5 is enough here;
        // a step ending in state 6 or 7 would need a wider test.
        EXPECT_EQ(5 == c.state, statement->HasCursor()) << c.pins;
        // The statement is the only one on the connection, so the connection has open cursors
        // exactly when this statement has one.
        EXPECT_EQ(c.connectionCursors, m_connection->HasOpenCursors()) << c.pins;
        EXPECT_EQ(c.needDataCount, NeedDataCount(*m_connection)) << c.pins;
    }
    StatementState* current = statement->GetCurrentState();
    statement->TransitionState(nullptr);
    EXPECT_EQ(current, statement->GetCurrentState()) << "null keeps the current state";
    statement->TransitionState(current);
    EXPECT_EQ(current, statement->GetCurrentState()) << "the same object stays (and is not deleted)";
}

// Frees a statement in the middle of each of the two situations the connection counts, without
// SQLCancel or SQLCloseCursor first. Freeing itself has to give the count back, or the connection
// would go on reporting a statement that no longer exists.
TEST_F(StatementTest, FreeingAStatementInNeedDataOrWithACursorLowersTheConnectionsCounts)
{
    void* handle = nullptr;
    Statement* statement = AllocStatement(*m_connection, &handle);
    char data[16] = {};
    long dataAtExec = SQL_DATA_AT_EXEC;
    ASSERT_EQ(SQL_SUCCESS, statement->SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, data,
                                                       sizeof(data), &dataAtExec));
    // The marker's value is announced as data at execution, so the call stops in state 8 and the
    // statement counts as needing data.
    ASSERT_EQ(SQL_NEED_DATA, statement->SQLExecDirectW(DmTextTestSupport::DmText("ECHO ?").Get(), SQL_NTS));
    EXPECT_EQ(8, StatementTestSupport::StateNumber(*statement));
    EXPECT_EQ(1u, NeedDataCount(*m_connection));
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
    EXPECT_EQ(0u, NeedDataCount(*m_connection));

    // Both variables are reused for the second situation; the first statement is already deleted.
    statement = AllocStatement(*m_connection, &handle);
    ASSERT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(DmTextTestSupport::DmText("ROWS 3").Get(), SQL_NTS));
    EXPECT_EQ(5, StatementTestSupport::StateNumber(*statement));
    // C6 here comes from the open cursor alone, as no manual transaction is started. Freeing the
    // statement has to undo both the cursor and the last statement, so the connection goes from C6
    // straight to C4.
    EXPECT_EQ(6, StateOf(*m_connection)) << "an open cursor in autocommit mode";
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
    EXPECT_FALSE(m_connection->HasOpenCursors());
    EXPECT_EQ(4, StateOf(*m_connection));
}

// Follows the data engine's lifetime: absent at first, created on demand, kept while one query
// manager replaces another, and released only together with the last manager.
TEST_F(StatementTest, ReplacingTheQueryManagerWithNullReleasesTheDataEngine)
{
    Statement* statement = AllocStatement();
    EXPECT_EQ(nullptr, statement->GetDataEngine());
    Ovrin::DSI::IDataEngine* engine = statement->GetOrCreateDataEngine();
    ASSERT_NE(nullptr, engine);
    EXPECT_EQ(engine, statement->GetOrCreateDataEngine()) << "made once";
    // An empty result pointer, so both managers can be built from the same variable: there is no
    // result to hand over.
    Ovrin::Support::AutoPtr<Ovrin::DSI::IResult> noResult;
    QueryManager* manager = new CatalogQueryManager(noResult, *statement);
    statement->ReplaceQueryManager(manager);
    EXPECT_EQ(manager, statement->GetQueryManager());
    // The test deletes neither manager, as it hands them to the statement. The first one's pointer
    // is not used again after this replacement.
    statement->ReplaceQueryManager(new CatalogQueryManager(noResult, *statement));
    EXPECT_EQ(engine, statement->GetDataEngine()) << "a non-null manager keeps the engine";
    statement->ReplaceQueryManager(nullptr);
    EXPECT_EQ(nullptr, statement->GetQueryManager());
    EXPECT_EQ(nullptr, statement->GetDataEngine());
}

// A plain TEST without the connected fixture: the predicate is static and needs neither a driver
// nor a statement.
TEST(StatementPredicatesTest, SpecialAttributesAreExactlyTheSixCursorAttributes)
{
    const std::vector<int> special = {SQL_ATTR_CURSOR_SENSITIVITY, SQL_ATTR_CURSOR_SCROLLABLE, SQL_ATTR_CURSOR_TYPE,
                                      SQL_ATTR_CONCURRENCY,        SQL_ATTR_SIMULATE_CURSOR,   SQL_ATTR_USE_BOOKMARKS};
    // Every attribute of the table, the six, and a few ids around them.
    std::vector<int> ids = special;
    // Running over the whole attribute table means an attribute added to it later is expected to
    // be not special unless it is also put in the list above. An id that is in both lists is
    // simply tested twice.
    for (const StatementAttributeRow& row : StatementAttributesInfo::ROWS)
        ids.push_back(row.id);
    for (int id : {-3, 8, 13, 16, 28, 9999})
        ids.push_back(id);
    for (int id : ids)
    {
        const bool expected = std::find(special.begin(), special.end(), id) != special.end();
        EXPECT_EQ(expected, Statement::IsSpecialAttrToSetOnStmt(id)) << "attribute " << id;
    }
}

// A true result means the ODBC layer collects and converts the whole value, a false one that the
// driver receives the pieces as they are pushed. The rows pick telling pairs by hand; the next
// test covers the full combination.
TEST_F(StatementTest, ShouldQELHandlePushedParamsForIsFalseForCharacterDataAndCharacterOrBinaryPairs)
{
    Statement* statement = AllocStatement();
    SqlTypeMetadataFactory* factory = m_connection->GetDSIConnection()->GetSqlTypeMetadataFactory();
    ASSERT_NE(nullptr, factory);
    struct Case
    {
        short sqlType;
        short cType;
        bool expected;
        const char* pins;
    };
    const Case cases[] = {
        {SQL_WVARCHAR, SQL_C_WCHAR, false, "wide text bound as wide text: the driver takes the pieces"},
        {SQL_INTEGER, SQL_C_CHAR, false, "an integer bound as text: the driver takes the text as written"},
        {SQL_INTEGER, SQL_C_BINARY, true, "bytes for an integer: the ODBC layer converts the whole value"},
        {SQL_VARBINARY, SQL_C_DEFAULT, false, "SQL_C_DEFAULT takes the binary SQL type"},
        {SQL_INTEGER, SQL_C_DEFAULT, true, "SQL_C_DEFAULT of an integer"},
        {SQL_VARCHAR, SQL_C_BINARY, false, "binary data for a character parameter"},
        {SQL_VARCHAR, SQL_C_SLONG, true, "a number for a character parameter"},
        {SQL_TYPE_DATE, SQL_C_WCHAR, false, "wide text for a date"},
        {SQL_TYPE_DATE, SQL_C_TYPE_DATE, true, "a date structure for a date"},
    };
    char buffer[8] = {};
    SQLLEN length = 0;
    for (const Case& c : cases)
    {
        // Every case binds record 1 again, so the C type of the case before is replaced. The
        // record is fetched after the bind, because it must describe this case's C type.
        statement->GetAPD()->SqlBindCol(1, c.cType, sizeof(buffer), buffer, &length, &length);
        AppDescriptorRecord* record = statement->GetAPD()->GetRecord(1);
        ASSERT_NE(nullptr, record) << c.pins;
        AutoPtr<SqlTypeMetadata> sqlType = factory->CreateNewSqlTypeMetadata(c.sqlType);
        EXPECT_EQ(c.expected, statement->ShouldQELHandlePushedParamsFor(*sqlType, *record)) << c.pins;
    }
}

// Checks 17 SQL types against 9 fixed C types plus SQL_C_DEFAULT, 170 pairs in all, with the
// expected value computed from the flags in the two lists instead of from the metadata under test.
TEST_F(StatementTest, ShouldQELHandlePushedParamsForFollowsItsTruthTableOverEveryPair)
{
    Statement* statement = AllocStatement();
    SqlTypeMetadataFactory* factory = m_connection->GetDSIConnection()->GetSqlTypeMetadataFactory();
    // Character or binary (true) per type, written out independently of the type metadata; character C data (the
    // first two C types) goes to the driver whatever the SQL type.
    const std::vector<std::pair<short, bool>> sqlTypes = {
        {SQL_CHAR, true},          {SQL_VARCHAR, true},      {SQL_LONGVARCHAR, true},     {SQL_WCHAR, true},
        {SQL_WVARCHAR, true},      {SQL_WLONGVARCHAR, true}, {SQL_BINARY, true},          {SQL_VARBINARY, true},
        {SQL_LONGVARBINARY, true}, {SQL_INTEGER, false},     {SQL_BIGINT, false},         {SQL_DOUBLE, false},
        {SQL_NUMERIC, false},      {SQL_TYPE_DATE, false},   {SQL_TYPE_TIMESTAMP, false}, {SQL_BIT, false},
        {SQL_GUID, false}};
    const std::vector<std::pair<short, bool>> cTypes = {
        {SQL_C_CHAR, true},       {SQL_C_WCHAR, true},   {SQL_C_BINARY, true},
        {SQL_C_SLONG, false},     {SQL_C_DOUBLE, false}, {SQL_C_NUMERIC, false},
        {SQL_C_TYPE_DATE, false}, {SQL_C_BIT, false},    {SQL_C_GUID, false}};
    char buffer[32] = {};
    SQLLEN length = 0;
    for (const auto& [sqlType, sqlIsCharOrBinary] : sqlTypes)
    {
        AutoPtr<SqlTypeMetadata> metadata = factory->CreateNewSqlTypeMetadata(sqlType);
        // Copied for each SQL type, because the entry added next depends on that type and must not
        // pile up in the shared list.
        std::vector<std::pair<short, bool>> pairs = cTypes;
        // SQL_C_DEFAULT takes its kind from the SQL type, so both flags are equal for it:
        // SQL_VARCHAR gives true and true, hence false is expected, while SQL_INTEGER gives false
        // and false, hence true.
        pairs.emplace_back(SQL_C_DEFAULT, sqlIsCharOrBinary); // the SQL type's own kind
        for (const auto& [cType, cIsCharOrBinary] : pairs)
        {
            statement->GetAPD()->SqlBindCol(1, cType, sizeof(buffer), buffer, &length, &length);
            const bool characterData = SQL_C_CHAR == cType || SQL_C_WCHAR == cType;
            // Character C data gives false at once; otherwise the result is false only when both
            // sides are character or binary. SQL_INTEGER with SQL_C_BINARY: not character data,
            // and the SQL side is neither, so true. SQL_VARCHAR with SQL_C_BINARY: both flags are
            // set, so false. SQL_INTEGER with SQL_C_CHAR: false by the first condition alone.
            const bool expected = !characterData && !(sqlIsCharOrBinary && cIsCharOrBinary);
            EXPECT_EQ(expected,
                      statement->ShouldQELHandlePushedParamsFor(*metadata, *statement->GetAPD()->GetRecord(1)))
                << "SQL type " << sqlType << ", C type " << cType;
        }
    }
}

// The driver closes cursors at the end of a transaction: every statement's cursor is closed by SQLEndTran, a
// directly executed statement returns to S1 and a prepared one to S3.
TEST_F(StatementTest, CommitAndRollbackReachEveryStatement)
{
    // One statement and the way it gets its cursor. The statements are allocated while the table
    // is built and are used for the commit as well as for the rollback.
    struct Case
    {
        Statement* statement;
        bool prepared; // else executed directly
        bool fetched;  // a row was fetched (S6) before the end of the transaction
        int after;     // the state after SQLEndTran
        const char* pins;
    };
    const Case cases[] = {
        {AllocStatement(), false, false, 1, "a direct execution's cursor (S5)"},
        {AllocStatement(), false, true, 1, "a direct execution's cursor after a fetch (S6)"},
        {AllocStatement(), true, false, 3, "a prepared query's cursor keeps the prepared query"},
    };
    // Prepared once, before the loop over the completion types. The rollback round calls
    // SQLExecute without preparing again, which works only if the commit left the statement in S3
    // with its query.
    for (const Case& c : cases)
    {
        if (c.prepared)
        {
            ASSERT_EQ(SQL_SUCCESS, c.statement->SQLPrepareW(DmTextTestSupport::DmText("ROWS 3").Get(), SQL_NTS));
        }
    }
    // Switched off before any cursor is opened, so that the executions below belong to a
    // transaction that SQLEndTran has to end.
    ASSERT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, Value(SQL_AUTOCOMMIT_OFF), 0));
    for (SQLSMALLINT completion : {SQL_COMMIT, SQL_ROLLBACK})
    {
        SCOPED_TRACE(SQL_COMMIT == completion ? "commit" : "rollback");
        for (const Case& c : cases)
        {
            DmTextTestSupport::DmText rows("ROWS 3");
            const SQLRETURN rc =
                c.prepared ? c.statement->SQLExecute() : c.statement->SQLExecDirectW(rows.Get(), SQL_NTS);
            EXPECT_EQ(SQL_SUCCESS, rc) << c.pins;
            if (c.fetched)
            {
                EXPECT_EQ(SQL_SUCCESS, c.statement->SQLFetch()) << c.pins;
            }
            // A fetched row means S6, an untouched cursor S5. Checking it here makes sure the end
            // of the transaction really meets both cursor states.
            EXPECT_EQ(c.fetched ? 6 : 5, StatementTestSupport::StateNumber(*c.statement)) << c.pins;
        }
        ASSERT_TRUE(m_connection->HasOpenCursors());
        ASSERT_TRUE(m_connection->BeginTransaction());
        EXPECT_EQ(6, StateOf(*m_connection));
        EXPECT_EQ(SQL_SUCCESS, m_connection->SQLEndTran(SQL_HANDLE_DBC, completion, nullptr));
        // Back to C5 and not C4: the transaction and the cursors are gone, but the three
        // statements are still allocated.
        EXPECT_EQ(5, StateOf(*m_connection));
        EXPECT_FALSE(m_connection->HasOpenCursors());
        // Every statement is checked, not just the connection's cursor flag, since each one has to
        // fall back to its own state: S1 after a direct execution, S3 for the prepared one.
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.after, StatementTestSupport::StateNumber(*c.statement)) << c.pins;
            EXPECT_FALSE(c.statement->HasCursor()) << c.pins;
        }
    }
}

// Calls the two notices by hand, with no task involved, to show that they raise and lower the
// connection's count as a pair.
TEST_F(StatementTest, StatementTaskCountsOnTheConnection)
{
    Statement* statement = AllocStatement();
    statement->OnTaskStarted();
    EXPECT_EQ(1u, AsyncCount(*m_connection));
    statement->OnTaskFinished();
    EXPECT_EQ(0u, AsyncCount(*m_connection));
}

/// A pending asynchronous task that is never run.
class IdleStatementTask : public IODBCTask
{
public:
    // Empty because the test needs the task only to exist as pending; its work is of no interest.
    void Run() override {}
    SQLUSMALLINT GetODBCFunctionID() const override { return SQL_API_SQLEXECUTE; }
};

TEST_F(StatementTest, FreeingAStatementWithAPendingTaskFinishesItOnTheConnection)
{
    void* handle = nullptr;
    Statement* statement = AllocStatement(*m_connection, &handle);
    // The pointer hands the task over to the statement. Setting it is already enough to raise the
    // connection's count, before anything runs.
    statement->SetTask(AutoPtr<IODBCTask>(new IdleStatementTask()));
    EXPECT_EQ(1u, AsyncCount(*m_connection));
    // The task never ran, so nothing else can report its end: freeing the statement has to do so,
    // or the count would stay at 1.
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, handle));
    EXPECT_EQ(0u, AsyncCount(*m_connection));
}

/// A driver that runs nothing asynchronously.
class StatementNoAsyncTest : public StatementTest
{
protected:
    // Replaces the inherited set-up without calling it, so it has to start the environment and
    // connect by itself. The "0" given for DriverProperty2 is what sets this driver apart from the
    // ones started with "1".
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper. The wrapper stops the set-up as
        // well, so that no connection is made on an environment that did not start.
        ASSERT_NO_FATAL_FAILURE(
            StartEnvironment(SQL_OV_ODBC3_80, {{"DriverProperty2", "0"}, {"EnableODBCHandleValidation", "1"}}));
        m_connection = &NewConnection();
        ASSERT_NO_FATAL_FAILURE(Connect(*m_connection));
    }
};

TEST_F(StatementNoAsyncTest, FailedConstructionLeavesNoDescriptorInTheMapsAndNoHandle)
{
    // Statements of this connection would start asynchronous, which the driver refuses after the descriptors were
    // registered.
    m_connection->SetStatementExecutionMode(true);
    // A recognisable non-null value: it tells a handle variable that was left alone from one that
    // was overwritten, even with null.
    void* written = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x5A5A));
    EXPECT_EQ(SQL_ERROR, m_connection->SQLAllocHandle(SQL_HANDLE_STMT, m_connection->GetHandle(), &written));
    EXPECT_EQ(std::vector<std::string>{"HYC00"}, StatementTestSupport::States(m_connection->GetDiagManager()));
    EXPECT_EQ(reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x5A5A)), written);
    EXPECT_FALSE(m_connection->HasStatements());
    EXPECT_EQ(4, StateOf(*m_connection));
    // The generated handles of this driver start at 1: no number maps to a statement or descriptor.
    Driver* driver = Driver::GetDriverUnchecked();
    // The range reaches well past the few handles one statement and its four implicit descriptors
    // take, and each number is looked up in all three maps.
    for (std::uintptr_t number = 1; number <= 32; ++number)
    {
        void* handle = reinterpret_cast<void*>(number);
        EXPECT_EQ(nullptr, driver->GetStatement(handle)) << number;
        EXPECT_EQ(nullptr, driver->GetImplDescriptor(handle)) << number;
        EXPECT_EQ(nullptr, driver->GetAppDescriptor(handle)) << number;
    }
    // With the mode off again the same connection must allocate a statement, which shows that the
    // failed attempt did not leave it unusable.
    m_connection->SetStatementExecutionMode(false);
    EXPECT_NE(nullptr, AllocStatement());
}

// Runs refusals and successes on two connections: a new one in C2, and the fixture's, which the
// statement allocated below puts in C5. That statement must stay allocated through the table,
// since the C5 rows depend on it.
TEST_F(StatementTest, AllocationAndFreeingFollowTheConnectionStates)
{
    Connection& unconnected = NewConnection();
    // Belongs to the connected connection. The table tries to free it through the unconnected one,
    // which has to refuse and leave it intact, because it is freed properly at the end.
    void* foreign = nullptr;
    Statement* statement = AllocStatement(*m_connection, &foreign);
    void* implicitARD = statement->GetImplicitARD()->GetHandle();
    void* explicitHandle = nullptr;
    AllocDescriptor(*m_connection, &explicitHandle);
    struct Case
    {
        bool connected;         // the case runs on the connected connection (else on the unconnected one)
        const char* operation;  // "alloc" or "free"
        SQLSMALLINT handleType; // the handle type
        // Points at the variable that holds the handle. It is dereferenced only in the freeing
        // branch, so allocation rows may leave it null.
        void** handle;          // freeing: the handle to free
        SQLRETURN code;
        const char* state; // the SQLSTATE of the one record, or ""
        const char* pins;
    };
    void* bogus = reinterpret_cast<void*>(static_cast<std::uintptr_t>(9999));
    void* descriptorFree = nullptr;
    const Case cases[] = {
        {false, "alloc", SQL_HANDLE_STMT, nullptr, SQL_ERROR, "08003", "C2 refuses a statement"},
        {false, "alloc", SQL_HANDLE_DESC, nullptr, SQL_ERROR, "08003", "C2 refuses a descriptor"},
        {false, "alloc", SQL_HANDLE_ENV, nullptr, SQL_ERROR, "HY000", "C2 refuses another handle type"},
        {false, "free", SQL_HANDLE_STMT, &foreign, SQL_ERROR, "HY000", "C2 has no statements to free"},
        {false, "free", SQL_HANDLE_DBC, &foreign, SQL_ERROR, "HY000", "C2 frees no other handle type"},
        {true, "alloc", SQL_HANDLE_DBC, nullptr, SQL_ERROR, "HY000", "C5 allocates no other handle type"},
        {true, "free", SQL_HANDLE_STMT, &bogus, SQL_ERROR, "HY000", "no such statement"},
        {true, "free", SQL_HANDLE_DESC, &implicitARD, SQL_ERROR, "HY017", "a statement's own descriptor"},
        {true, "free", SQL_HANDLE_DESC, &bogus, SQL_ERROR, "HY000", "no such descriptor"},
        {true, "free", SQL_HANDLE_DESC, &explicitHandle, SQL_SUCCESS, "", "an explicit descriptor"},
        {true, "alloc", SQL_HANDLE_DESC, &descriptorFree, SQL_SUCCESS, "", "a descriptor in C5"},
    };
    for (const Case& c : cases)
    {
        Connection& connection = c.connected ? *m_connection : unconnected;
        // A free adds its failure to the connection's records without clearing them (the handle it was called
        // with is not the connection's): each case starts from none.
        connection.GetDiagManager().Clear();
        void* written = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x5A5A));
        // Only the chosen branch is evaluated: an allocation writes to the local variable, a free
        // reads the handle through the row's pointer.
        SQLRETURN code = std::string("alloc") == c.operation
                             ? connection.SQLAllocHandle(c.handleType, connection.GetHandle(), &written)
                             : connection.SQLFreeHandle(c.handleType, *c.handle);
        EXPECT_EQ(c.code, code) << c.pins;
        // The whole list is compared, so a success that leaves a record behind fails just as a
        // refusal that posts two records does.
        const std::vector<std::string> expected =
            std::string(c.state).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.state};
        EXPECT_EQ(expected, StatementTestSupport::States(connection.GetDiagManager())) << c.pins;
        if (std::string("alloc") == c.operation && SQL_SUCCESS != c.code)
        {
            EXPECT_EQ(reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x5A5A)), written)
                << c.pins << ": a refused allocation writes no handle";
        }
    }
    // C4 frees no statement: the one statement goes first.
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, foreign));
    // C4 although the explicit descriptor allocated by the table's last row still exists: it is
    // statements, not descriptors, that keep a connection in C5.
    EXPECT_EQ(4, StateOf(*m_connection));
    // The handle was valid a moment ago and is now stale. No earlier record remains on this
    // connection, so the list checked next holds this refusal alone.
    EXPECT_EQ(SQL_ERROR, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, foreign));
    EXPECT_EQ(std::vector<std::string>{"HY000"}, StatementTestSupport::States(m_connection->GetDiagManager()));
}

// Disconnects with three statements still allocated and checks that it cleans them up, through
// their handles alone; the statement pointers are not used once the connection is gone.
TEST_F(StatementTest, DisconnectDeletesEveryStatementAndItsHandles)
{
    Driver* driver = Driver::GetDriverUnchecked();
    // Flat list of triples: statement, IRD, implicit APD. That gives one key for each of the
    // driver's three maps; the second statement's handles, for example, are at indexes 3, 4 and 5.
    std::vector<void*> handles;
    for (int i = 0; i < 3; ++i)
    {
        void* handle = nullptr;
        Statement* statement = AllocStatement(*m_connection, &handle);
        handles.push_back(handle);
        handles.push_back(statement->GetIRD()->GetHandle());
        handles.push_back(statement->GetImplicitAPD()->GetHandle());
    }
    EXPECT_EQ(5, StateOf(*m_connection));
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLDisconnect());
    // C2 means allocated but not connected; the connection object itself remains and can still be
    // asked.
    EXPECT_EQ(2, StateOf(*m_connection));
    EXPECT_FALSE(m_connection->HasStatements());
    // Steps by three to match the order in which the handles were stored. Adding another handle
    // per statement above means changing this step and the offsets together.
    for (std::size_t i = 0; i < handles.size(); i += 3)
    {
        EXPECT_EQ(nullptr, driver->GetStatement(handles[i]));
        EXPECT_EQ(nullptr, driver->GetImplDescriptor(handles[i + 1]));
        EXPECT_EQ(nullptr, driver->GetAppDescriptor(handles[i + 2]));
    }
}
} // namespace StatementTestCases
