// The statement attribute store against the in-memory test driver: defaults from the connection and the ODBC table,
// the routing of ODBC-only, DSI-only, descriptor-header and descriptor-handle attributes, refusals and warnings,
// similar-value substitution and its revert, and the connection store's notices.
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IStatement.h"
#include "MemoryDriver/Driver/MemConnection.h"
#include "ODBC/Connection/ConnectionAttributes.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/StatementTestSupport.h"
#include "Support/AttributeData.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using StatementTestSupport::Outcome;
using StatementTestSupport::States;

namespace StatementAttributesTestCases
{
// The helpers go to the DSI objects directly, past the attribute stores. Tests use them to prove
// that a value set through ODBC really arrived below, or to plant one before the store looks at
// it.
class StatementAttributesTest : public StatementTestSupport::WithConnectedConnection
{
protected:
    static std::uint64_t DsiProperty(Statement& in_statement, Ovrin::DSI::DSIStmtPropertyKey in_key)
    {
        return in_statement.GetDSIStatement()->GetProperty(in_key)->GetUIntNativeValue();
    }
    // The value is wrapped as a native unsigned integer, the type DsiProperty reads back; the
    // AutoPtr passes the new AttributeData to the DSI statement.
    static void SetDsiProperty(Statement& in_statement, Ovrin::DSI::DSIStmtPropertyKey in_key, std::uint64_t in_value)
    {
        in_statement.GetDSIStatement()->SetProperty(
            in_key, AutoPtr<AttributeData>(AttributeData::MakeNewUIntNativeAttributeData(in_value)));
    }
    // Connection properties are wrapped as 32-bit values here, unlike the native-width ones of the
    // statement helper above.
    void SetConnectionDsiProperty(Ovrin::DSI::DSIConnPropertyKey in_key, std::uint32_t in_value)
    {
        m_connection->GetDSIConnection()->SetProperty(
            in_key, AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(in_value)));
    }
};

TEST_F(StatementAttributesTest, NewStatementStartsFromTheConnectionAndTheOdbcDefaults)
{
    // Set on the connection before the statement exists: an ODBC-only and a DSI-only statement attribute.
    ASSERT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(SQL_ATTR_CURSOR_TYPE, Value(SQL_CURSOR_FORWARD_ONLY), 0));
    ASSERT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(SQL_ATTR_MAX_ROWS, Value(7), 0));
    // Allocated only after the connection's attributes are set, so the values are picked up as
    // starting values rather than passed on to an existing statement.
    Statement* statement = AllocStatement();
    struct Case
    {
        int attribute;
        // Wide enough for a pointer, because GetStmtAttr returns integers and handles through the
        // same type.
        std::uintptr_t expected;
        const char* pins;
    };
    const Case cases[] = {
        {SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY, "set on the connection to 0"},
        {SQL_ATTR_USE_BOOKMARKS, SQL_UB_OFF, "never set: the ODBC default"},
        {SQL_ATTR_CONCURRENCY, SQL_CONCUR_READ_ONLY, "the ODBC default 1"},
        {SQL_ROWSET_SIZE, 1, "the ODBC default 1"},
        {SQL_ATTR_CURSOR_SCROLLABLE, SQL_NONSCROLLABLE, "the ODBC default"},
        {SQL_ATTR_CURSOR_SENSITIVITY, 0, "the ODBC default"},
        {SQL_ATTR_METADATA_ID, SQL_FALSE, "the connection's 32-bit value, native on the statement"},
        {SQL_ATTR_ASYNC_ENABLE, SQL_ASYNC_ENABLE_OFF, "the connection runs statements synchronously"},
        {SQL_ATTR_ENABLE_AUTO_IPD, 1, "the connection fills the IPD and the semantics say yes"},
        {SQL_ATTR_MAX_ROWS, 7, "a DSI-only attribute set on the connection reaches the DSI statement"},
        {SQL_ATTR_QUERY_TIMEOUT, 0, "the connection's default query time-out is 0"},
        {SQL_ATTR_ROW_ARRAY_SIZE, 1, "the ARD's array size"},
        {SQL_ATTR_PARAMSET_SIZE, 1, "the APD's array size"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetStmtAttr(*statement, c.attribute)) << c.pins;
    // The attribute store answered 7 in the loop; this asks the DSI statement itself, so a store
    // that merely remembered the number would fail.
    EXPECT_EQ(7u, DsiProperty(*statement, Ovrin::DSI::DSI_STMT_MAX_ROWS));

    // The connection's values change after a statement was made from them: the next statement starts from the new
    // ones (the store makes its table for new statements again).
    ASSERT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(SQL_ATTR_MAX_ROWS, Value(9), 0));
    ASSERT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(SQL_ATTR_METADATA_ID, Value(SQL_TRUE), 0));
    ASSERT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(SQL_ATTR_NOSCAN, Value(SQL_NOSCAN_ON), 0));
    // A table cached from the first statement would give 7 and SQL_FALSE here. The cursor type,
    // not changed since, must still come through after the table is made again.
    Statement* later = AllocStatement();
    EXPECT_EQ(9u, GetStmtAttr(*later, SQL_ATTR_MAX_ROWS));
    EXPECT_EQ(SQL_TRUE, GetStmtAttr(*later, SQL_ATTR_METADATA_ID));
    EXPECT_EQ(SQL_NOSCAN_ON, GetStmtAttr(*later, SQL_ATTR_NOSCAN));
    EXPECT_EQ(SQL_CURSOR_FORWARD_ONLY, GetStmtAttr(*later, SQL_ATTR_CURSOR_TYPE));
}

/// The in-memory connection with a connection-string key that carries the default query time-out.
class TimeoutKeyConnection : public Ovrin::MemoryDriver::MemConnection
{
public:
    using MemConnection::MemConnection;

    const Ovrin::DSI::DefaultConnStrBehaviourMap& GetDefaultConnStrBehaviour() override
    {
        // Starts from the base class's map on each call, so the driver's own entries remain and
        // only the one entry below is added or replaced.
        m_behaviour = MemConnection::GetDefaultConnStrBehaviour();
        m_behaviour[static_cast<Ovrin::DSI::DefaultConnStrBehaviour>(1)] = ovrin_wstring(L"QueryTimeout");
        return m_behaviour;
    }

private:
    // Held as a member because GetDefaultConnStrBehaviour returns a reference; a local map would
    // be gone by the time the caller reads it.
    Ovrin::DSI::DefaultConnStrBehaviourMap m_behaviour;
};

TEST_F(StatementAttributesTest, ConnectionDefaultQueryTimeoutReachesNewStatements)
{
    // The template argument makes the ODBC connection sit on TimeoutKeyConnection instead of the
    // plain in-memory connection, so that QueryTimeout in the string below has a meaning.
    Connection& connection = NewConnectionAround<TimeoutKeyConnection>(nullptr);
    DmTextTestSupport::DmText input("DRIVER=x;Database=main;QueryTimeout=30");
    // The call is told 512 characters, while the buffer has four bytes for each, enough whether
    // the driver manager's characters are two or four bytes wide.
    std::vector<unsigned char> out(512 * 4, 0);
    ASSERT_EQ(SQL_SUCCESS,
              connection.SQLDriverConnectW(nullptr, input.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()), 512,
                                           nullptr, SQL_DRIVER_NOPROMPT));
    // Checked first, so that a failure to read the key from the connection string is told apart
    // from a failure to pass the default on to the statement.
    ASSERT_EQ(30u, connection.GetDefaultQueryTimeout());
    Statement* statement = AllocStatement(connection);
    ASSERT_NE(nullptr, statement);
    EXPECT_EQ(30u, DsiProperty(*statement, Ovrin::DSI::DSI_STMT_QUERY_TIMEOUT));
    EXPECT_EQ(30u, GetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT));
    // Empties the fixture's list of connections before teardown. Neither the connection nor its
    // statement may be used after this line.
    m_connections.clear();
}

TEST_F(StatementAttributesTest, AutoIpdStartsOffWithoutTheConnectionsAutomaticIpdAndCannotBeSwitchedOn)
{
    // Must come before AllocStatement: the starting value of the auto-IPD attribute is worked out
    // when the statement is made.
    SetConnectionDsiProperty(Ovrin::DSI::DSI_CONN_AUTO_IPD, 0);
    Statement* statement = AllocStatement();
    EXPECT_EQ(0u, GetStmtAttr(*statement, SQL_ATTR_ENABLE_AUTO_IPD));
    EXPECT_EQ("HYC00 AutoPopIpdNotSupported", SetStmtAttr(*statement, SQL_ATTR_ENABLE_AUTO_IPD, Value(1)));
    // Switching off is accepted even though the feature is missing, since off is the value the
    // statement has already; only switching on is refused.
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_ENABLE_AUTO_IPD, Value(0)));
}

TEST_F(StatementAttributesTest, SetAttributeRoutesChecksAndWarns)
{
    Statement* statement = AllocStatement();
    // Plants 3 so that the SQL_ATTR_MAX_ROWS case with 3 further down meets an equal value in the
    // DSI statement and takes the path that sets nothing.
    SetDsiProperty(*statement, Ovrin::DSI::DSI_STMT_MAX_ROWS, 3);
    struct Case
    {
        int attribute;
        std::uintptr_t value;
        // An error leaves as an exception and is compared here, while a warning is posted as a
        // record and compared through diag. A refused case therefore expects an outcome and an
        // empty diag, a substituted one an empty outcome and 01S02.
        const char* outcome;           // the exception, or ""
        std::vector<std::string> diag; // the statement's records afterwards
        // Signed, so that -1 can mean "do not read back"; it is used where the attribute is a
        // handle, read-only or unknown.
        std::intptr_t readBack;        // the attribute afterwards, or -1 to skip
        const char* pins;
    };
    // The rows run in order on one statement and some depend on earlier ones. SQL_SENSITIVE is
    // refused twice: first the attribute reads SQL_UNSPECIFIED, then, after SQL_INSENSITIVE was
    // accepted, it must read SQL_INSENSITIVE. Keep the order when adding rows.
    const Case cases[] = {
        {SQL_ATTR_CURSOR_TYPE,
         SQL_CURSOR_STATIC,
         "",
         {"01S02"},
         SQL_CURSOR_FORWARD_ONLY,
         "an unsupported cursor type warns and stays forward-only"},
        // ODBC lets the driver substitute these: the supported value stays, the call warns.
        {SQL_ATTR_CONCURRENCY, SQL_CONCUR_LOCK, "", {"01S02"}, SQL_CONCUR_READ_ONLY, "locking concurrency"},
        {SQL_ATTR_CONCURRENCY, SQL_CONCUR_ROWVER, "", {"01S02"}, SQL_CONCUR_READ_ONLY, "row-version concurrency"},
        {SQL_ATTR_CONCURRENCY, SQL_CONCUR_VALUES, "", {"01S02"}, SQL_CONCUR_READ_ONLY, "value concurrency"},
        // Regression: these two warned with 01S02, which ODBC does not let a driver answer for them; an application
        // asking for a scrollable cursor learnt only at its first SQLFetchScroll that it had none.
        {SQL_ATTR_CURSOR_SCROLLABLE,
         SQL_SCROLLABLE,
         "HYC00 OptionalAttrValNotImplemented",
         {},
         SQL_NONSCROLLABLE,
         "a scrollable cursor is a feature the driver lacks"},
        {SQL_ATTR_CURSOR_SCROLLABLE, 2, "HY024 InvalidAttrVal", {}, SQL_NONSCROLLABLE, "no value of ODBC's"},
        {SQL_ATTR_CURSOR_SCROLLABLE, SQL_NONSCROLLABLE, "", {}, SQL_NONSCROLLABLE, "the supported value"},
        {SQL_ATTR_CURSOR_SENSITIVITY,
         SQL_SENSITIVE,
         "HYC00 OptionalAttrValNotImplemented",
         {},
         SQL_UNSPECIFIED,
         "a sensitive cursor likewise"},
        {SQL_ATTR_CURSOR_SENSITIVITY, 3, "HY024 InvalidAttrVal", {}, SQL_UNSPECIFIED, "no value of ODBC's"},
        {SQL_ATTR_CURSOR_SENSITIVITY, SQL_INSENSITIVE, "", {}, SQL_INSENSITIVE, "what a read cursor is"},
        {SQL_ATTR_CURSOR_SENSITIVITY,
         SQL_SENSITIVE,
         "HYC00 OptionalAttrValNotImplemented",
         {},
         SQL_INSENSITIVE,
         "the value set before stays"},
        {SQL_ATTR_CURSOR_SENSITIVITY, SQL_UNSPECIFIED, "", {}, SQL_UNSPECIFIED, "the ODBC default can be set back"},
        {SQL_ATTR_KEYSET_SIZE, 50, "", {"01S02"}, 0, "no keyset-driven cursors: the keyset size stays 0"},
        {SQL_ATTR_KEYSET_SIZE, 0, "", {}, 0, "the default"},
        {SQL_ATTR_SIMULATE_CURSOR, SQL_SC_UNIQUE, "", {"01S02"}, SQL_SC_NON_UNIQUE, "no positioned updates"},
        {SQL_ATTR_SIMULATE_CURSOR, SQL_SC_TRY_UNIQUE, "", {"01S02"}, SQL_SC_NON_UNIQUE, "likewise"},
        {SQL_ATTR_USE_BOOKMARKS, SQL_UB_VARIABLE, "HY024 InvalidAttrVal", {}, SQL_UB_OFF, "bookmarks are refused"},
        {SQL_ATTR_ASYNC_ENABLE, 2, "HY024 InvalidAttrVal", {}, SQL_ASYNC_ENABLE_OFF, "neither on nor off"},
        {SQL_ATTR_METADATA_ID, SQL_TRUE, "", {}, SQL_TRUE, "an ODBC-only attribute kept by the store"},
        {SQL_ATTR_IMP_ROW_DESC, 0, "HY017 CannotSetImpDescHandle", {}, -1, "the IRD cannot be replaced"},
        {SQL_ATTR_IMP_PARAM_DESC, 0, "HY017 CannotSetImpDescHandle", {}, -1, "the IPD cannot be replaced"},
        {SQL_ATTR_ROW_NUMBER, 1, "HY092 CannotSetReadOnlyAttr", {}, -1, "the row number is read-only"},
        {9999, 1, "HY092 InvalidAttrIdent", {}, -1, "an id neither the table nor the driver knows"},
        {SQL_ATTR_MAX_ROWS, 3, "", {}, 3, "the value the DSI statement has already: nothing set, no warning"},
        {SQL_ATTR_MAX_ROWS, 11, "", {}, 11, "a DSI-only attribute"},
        {SQL_ATTR_NOSCAN,
         2,
         "HY024 InvalidAttrVal",
         {},
         SQL_NOSCAN_OFF,
         "modifiable, but the DSI statement offers no similar value"},
        {SQL_ATTR_RETRIEVE_DATA, SQL_RD_OFF, "", {}, SQL_RD_OFF, "another DSI-only attribute"},
        {SQL_ATTR_ROW_ARRAY_SIZE, 10, "", {}, 10, "reaches the ARD's array size"},
        {SQL_ATTR_ROW_BIND_TYPE, 24, "", {}, 24, "reaches the ARD's bind type"},
        {SQL_ATTR_PARAMSET_SIZE, 5, "", {}, 5, "reaches the APD's array size"},
        {SQL_ATTR_PARAM_BIND_TYPE, 48, "", {}, 48, "reaches the APD's bind type"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.outcome, SetStmtAttr(*statement, c.attribute, Value(c.value))) << c.pins;
        // The whole list is compared, so a warning must not linger: keyset size 50 leaves 01S02,
        // and the next row, setting 0, expects no record at all.
        EXPECT_EQ(c.diag, States(statement->GetDiagManager())) << c.pins;
        if (c.readBack >= 0)
        {
            EXPECT_EQ(static_cast<std::uintptr_t>(c.readBack), GetStmtAttr(*statement, c.attribute)) << c.pins;
        }
    }
    // Reading the attribute back could not tell a value kept in the store from one passed on, so
    // the header fields of the descriptors are read as well. The two sizes differ, 10 and 5, which
    // would expose a mix-up of ARD and APD.
    std::uint64_t arraySize = 0;
    statement->GetARD()->GetHeaderField(SQL_DESC_ARRAY_SIZE, &arraySize, nullptr);
    EXPECT_EQ(10u, arraySize);
    statement->GetAPD()->GetHeaderField(SQL_DESC_ARRAY_SIZE, &arraySize, nullptr);
    EXPECT_EQ(5u, arraySize);
    // Reading an unknown id fails with the same error as setting it, even with no buffer to write
    // to.
    EXPECT_EQ("HY092 InvalidAttrIdent",
              Outcome([&] { statement->GetAttributes()->GetAttribute(9999, nullptr, 0, nullptr); }));
}

TEST_F(StatementAttributesTest, PointerAttributesReachTheirDescriptors)
{
    Statement* statement = AllocStatement();
    SQLULEN processed = 0;
    SQLUSMALLINT statuses[4] = {};
    SQLLEN offset = 0;
    struct Case
    {
        int attribute;
        void* value;
        Descriptor* descriptor;
        short field;
        const char* pins;
    };
    // Several attributes share a header field and differ only in the descriptor:
    // SQL_DESC_ARRAY_STATUS_PTR is the status array on the IPD and IRD but the operation array on
    // the APD and ARD. Each pair of descriptor and field occurs once, so no earlier row can have
    // left the expected pointer there.
    const Case cases[] = {
        {SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, statement->GetIPD(), SQL_DESC_ROWS_PROCESSED_PTR, "the IPD"},
        {SQL_ATTR_PARAM_STATUS_PTR, statuses, statement->GetIPD(), SQL_DESC_ARRAY_STATUS_PTR, "the IPD"},
        {SQL_ATTR_PARAM_OPERATION_PTR, statuses, statement->GetAPD(), SQL_DESC_ARRAY_STATUS_PTR, "the APD"},
        {SQL_ATTR_PARAM_BIND_OFFSET_PTR, &offset, statement->GetAPD(), SQL_DESC_BIND_OFFSET_PTR, "the APD"},
        {SQL_ATTR_ROW_STATUS_PTR, statuses, statement->GetIRD(), SQL_DESC_ARRAY_STATUS_PTR, "the IRD"},
        {SQL_ATTR_ROWS_FETCHED_PTR, &processed, statement->GetIRD(), SQL_DESC_ROWS_PROCESSED_PTR, "the IRD"},
        {SQL_ATTR_ROW_OPERATION_PTR, statuses, statement->GetARD(), SQL_DESC_ARRAY_STATUS_PTR, "the ARD"},
        {SQL_ATTR_ROW_BIND_OFFSET_PTR, &offset, statement->GetARD(), SQL_DESC_BIND_OFFSET_PTR, "the ARD"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ("", SetStmtAttr(*statement, c.attribute, c.value)) << c.pins;
        // Starts as null, so a header field that was never written cannot match the pointers of
        // the table, none of which is null.
        void* field = nullptr;
        c.descriptor->GetHeaderField(c.field, &field, nullptr);
        EXPECT_EQ(c.value, field) << c.pins;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.value), GetStmtAttr(*statement, c.attribute)) << c.pins;
    }
}

TEST_F(StatementAttributesTest, ApproximatedQueryTimeoutIsRevertedWhenTheCursorCloses)
{
    Statement* statement = AllocStatement();
    // The DSI statement accepts time-outs up to 60 seconds.
    SetDsiProperty(*statement, Ovrin::DSI::DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT, 60);
    // 100 is above the limit of 60, so 60 is stored and 01S02 posted. The call still succeeds, and
    // the value from before, 0, is saved for the revert.
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT, Value(100)));
    EXPECT_EQ(std::vector<std::string>{"01S02"}, States(statement->GetDiagManager()));
    EXPECT_EQ(60u, GetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT));
    // Called directly in place of closing a cursor, which keeps the test to the store's own
    // bookkeeping.
    statement->GetAttributes()->RevertToSavedSettings();
    EXPECT_EQ(0u, GetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT)) << "the value before the call";

    // A second substitution before the revert saves the first substitute over the value saved before.
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT, Value(30)));
    // 30 was within the limit and was stored as it is. This call replaces it by 60 and saves 30.
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT, Value(100)));
    EXPECT_EQ(60u, GetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT));
    // The current value is now the substitute 60, and that is what gets saved, replacing the 30.
    // The revert below therefore yields 60, not the last value the application was granted
    // exactly.
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT, Value(200)));
    EXPECT_EQ(std::vector<std::string>{"01S02"}, States(statement->GetDiagManager()));
    statement->GetAttributes()->RevertToSavedSettings();
    EXPECT_EQ(60u, GetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT));
    // With nothing saved any more, a further revert changes nothing.
    statement->GetAttributes()->RevertToSavedSettings();
    EXPECT_EQ(60u, GetStmtAttr(*statement, SQL_ATTR_QUERY_TIMEOUT)) << "the saved values were forgotten";
}

TEST_F(StatementAttributesTest, DsiAttributesChangeWhileACursorIsOpenWhenTheSemanticsAllowIt)
{
    Statement* statement = AllocStatement();
    // The temporary DmText lives to the end of the full expression, so its buffer is valid for the
    // whole call but not after it.
    ASSERT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(DmTextTestSupport::DmText("ROWS 3").Get(), SQL_NTS));
    // This and the next check secure the precondition: without an open cursor the attribute change
    // below would prove nothing about changes during one.
    ASSERT_EQ(5, StatementTestSupport::StateNumber(*statement));
    ASSERT_TRUE(statement->HasCursor());
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_MAX_ROWS, Value(12)));
    EXPECT_TRUE(States(statement->GetDiagManager()).empty()) << "the default semantics allow every change";
    EXPECT_EQ(12u, GetStmtAttr(*statement, SQL_ATTR_MAX_ROWS));
}

TEST_F(StatementAttributesTest, ApplicationDescriptorHandlesAreCheckedAndNullRestoresTheImplicitOnes)
{
    Statement* statement = AllocStatement();
    Statement* other = AllocStatement();
    void* own = nullptr;
    // Returns the descriptor object and writes its handle to own. The table needs both, the handle
    // to set the attribute and the object to compare with what GetARD or GetAPD gives.
    AppDescriptor* explicitDescriptor = AllocDescriptor(*m_connection, &own);
    // A second connection is needed only to own a descriptor whose handle is valid but belongs
    // elsewhere.
    Connection& secondConnection = NewConnection();
    ASSERT_NO_FATAL_FAILURE(Connect(secondConnection));
    void* foreign = nullptr;
    AllocDescriptor(secondConnection, &foreign);
    // This is the handle of a real descriptor, but of an implementation descriptor, so looking it
    // up among application descriptors must fail. It gets HY024, whereas an implicit application
    // descriptor in the wrong place gets HY017.
    void* const notADescriptor = statement->GetIRD()->GetHandle();
    struct Case
    {
        int attribute;
        void* handle;
        const char* outcome;
        // After a refused handle this is the descriptor in use before the call. The rows thus
        // depend on their order: another statement's implicit APD is refused while the explicit
        // one set in the row before stays in place.
        AppDescriptor* current; // the statement's ARD or APD afterwards
        const char* pins;
    };
    // The same explicit descriptor serves first as ARD and later as APD, so the role comes from
    // the attribute and not from the descriptor. The statement's own implicit ARD is accepted as
    // ARD, yet its implicit APD is refused there.
    const Case cases[] = {
        {SQL_ATTR_APP_ROW_DESC, own, "", explicitDescriptor, "an explicit descriptor of the connection"},
        {SQL_ATTR_APP_ROW_DESC, nullptr, "", statement->GetImplicitARD(), "null restores the implicit ARD"},
        {SQL_ATTR_APP_ROW_DESC, foreign, "HY024 ExplAppDescHandleNotFromSameConn", statement->GetImplicitARD(),
         "an explicit descriptor of another connection"},
        {SQL_ATTR_APP_ROW_DESC, other->GetImplicitARD()->GetHandle(), "HY017 ImplicitAppDescHandleNotOrig",
         statement->GetImplicitARD(), "another statement's implicit ARD"},
        {SQL_ATTR_APP_ROW_DESC, statement->GetImplicitAPD()->GetHandle(), "HY017 ImplicitAppDescHandleNotOrig",
         statement->GetImplicitARD(), "the statement's own APD as its ARD"},
        {SQL_ATTR_APP_ROW_DESC, statement->GetImplicitARD()->GetHandle(), "", statement->GetImplicitARD(),
         "the statement's own implicit ARD"},
        {SQL_ATTR_APP_ROW_DESC, notADescriptor, "HY024 InvalidAttrVal", statement->GetImplicitARD(),
         "a handle that is no application descriptor's"},
        {SQL_ATTR_APP_PARAM_DESC, own, "", explicitDescriptor, "an explicit APD"},
        {SQL_ATTR_APP_PARAM_DESC, other->GetImplicitAPD()->GetHandle(), "HY017 ImplicitAppDescHandleNotOrig",
         explicitDescriptor, "another statement's implicit APD"},
        {SQL_ATTR_APP_PARAM_DESC, nullptr, "", statement->GetImplicitAPD(), "null restores the implicit APD"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.outcome, SetStmtAttr(*statement, c.attribute, c.handle)) << c.pins;
        AppDescriptor* current = SQL_ATTR_APP_ROW_DESC == c.attribute ? statement->GetARD() : statement->GetAPD();
        EXPECT_EQ(c.current, current) << c.pins;
        // The application must read back the handle of the descriptor now in use, also after null
        // was set: then it gets the implicit descriptor's handle, not null.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.current->GetHandle()), GetStmtAttr(*statement, c.attribute))
            << c.pins;
    }
    // The handles of the implementation descriptors can be read although setting them is refused.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(statement->GetIRD()->GetHandle()),
              GetStmtAttr(*statement, SQL_ATTR_IMP_ROW_DESC));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(statement->GetIPD()->GetHandle()),
              GetStmtAttr(*statement, SQL_ATTR_IMP_PARAM_DESC));
}

TEST_F(StatementAttributesTest, RowArraySizeReachesAnExplicitARD)
{
    Statement* statement = AllocStatement();
    void* handle = nullptr;
    AppDescriptor* descriptor = AllocDescriptor(*m_connection, &handle);
    // The explicit descriptor has to be in place first, because a header attribute goes to
    // whichever ARD is current at the moment of the call.
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_APP_ROW_DESC, handle));
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_ROW_ARRAY_SIZE, Value(10)));
    std::uint64_t arraySize = 0;
    descriptor->GetHeaderField(SQL_DESC_ARRAY_SIZE, &arraySize, nullptr);
    EXPECT_EQ(10u, arraySize);
    // The same variable is reused while holding 10, so the expected 1 can come only from a real
    // read of the implicit ARD.
    statement->GetImplicitARD()->GetHeaderField(SQL_DESC_ARRAY_SIZE, &arraySize, nullptr);
    EXPECT_EQ(1u, arraySize) << "the implicit ARD is not in use";
}

TEST_F(StatementAttributesTest, ConnectionChangesReachTheStatementsButAsyncEnableOnlyOnce)
{
    Statement* statement = AllocStatement();
    // The statement exists already, so the value cannot come from its starting table: the
    // connection's store has to pass the change on to it.
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(SQL_ATTR_MAX_ROWS, Value(9), 0));
    EXPECT_EQ(9u, GetStmtAttr(*statement, SQL_ATTR_MAX_ROWS)) << "a DSI-only attribute";
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(SQL_ATTR_METADATA_ID, Value(SQL_TRUE), 0));
    EXPECT_EQ(SQL_TRUE, GetStmtAttr(*statement, SQL_ATTR_METADATA_ID)) << "an ODBC-only attribute";
    EXPECT_EQ(SQL_SUCCESS,
              m_connection->SQLSetConnectAttr(SQL_ATTR_ASYNC_ENABLE, Value(SQL_ASYNC_ENABLE_ON), SQL_IS_UINTEGER));
    EXPECT_EQ(SQL_ASYNC_ENABLE_ON, GetStmtAttr(*statement, SQL_ATTR_ASYNC_ENABLE));
    // Passing on a connection's changes must leave no records on the statement, as the application
    // made no call on it.
    EXPECT_TRUE(States(statement->GetDiagManager()).empty());
}

TEST_F(StatementAttributesTest, AsyncEnableFollowsTheTaskContainerAndTheDriversAsyncMode)
{
    Statement* statement = AllocStatement();
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_ASYNC_ENABLE, Value(SQL_ASYNC_ENABLE_ON)));
    // The attribute is not just stored: it decides how the statement executes, so the flag is
    // checked after switching on and again after switching off.
    EXPECT_TRUE(statement->IsExecutionAsynchronousAtomic());
    EXPECT_EQ("", SetStmtAttr(*statement, SQL_ATTR_ASYNC_ENABLE, Value(SQL_ASYNC_ENABLE_OFF)));
    EXPECT_FALSE(statement->IsExecutionAsynchronousAtomic());
}

// Repeats the environment of the other tests with a driver that offers no asynchronous execution.
class StatementAttributesNoAsyncTest : public StatementAttributesTest
{
protected:
    void SetUp() override
    {
        // The base SetUp is not called, because it would start an environment with its own
        // settings. DriverProperty2 is given at the start of the environment, before the
        // connection is made, and the rest follows the usual steps: new connection, then connect.
        ASSERT_NO_FATAL_FAILURE(
            StartEnvironment(SQL_OV_ODBC3_80, {{"DriverProperty2", "0"}, {"EnableODBCHandleValidation", "1"}}));
        m_connection = &NewConnection();
        ASSERT_NO_FATAL_FAILURE(Connect(*m_connection));
    }
};

TEST_F(StatementAttributesNoAsyncTest, AsyncEnableIsRefusedWhenTheDriverRunsNothingAsynchronously)
{
    Statement* statement = AllocStatement();
    // Unlike an unsupported cursor type, this is refused outright with HYC00 instead of replaced
    // with a warning, and the execution flag below must stay false.
    EXPECT_EQ("HYC00 SetAsyncEnabNotSupported", SetStmtAttr(*statement, SQL_ATTR_ASYNC_ENABLE, Value(1)));
    EXPECT_FALSE(statement->IsExecutionAsynchronousAtomic());
}
} // namespace StatementAttributesTestCases
