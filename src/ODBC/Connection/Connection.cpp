// Connection: construction, the SQLGetInfo sources, the statements and descriptors it owns, transactions and the
// child counters.
#include "ODBC/Connection/Connection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIPropertyKeys.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "ODBC/Catalog/CatalogFunctionInfo.h"
#include "ODBC/Connection/ConnAttrStrings.h"
#include "ODBC/Connection/ConnectionAttributes.h"
#include "ODBC/Connection/ConnectionState.h"
#include "ODBC/Connection/InfoTypeStrings.h"
#include "ODBC/ConnectionSettings/ConnectionSettings.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/Security/ICredentials.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Run, when set, at the start of AddStatement and DeleteStatement before either takes a lock, so
// the hook can itself use the statement list or hold the calling thread there. Atomic because it
// is read without a lock.
std::atomic<void (*)()> Connection::s_statementListHookForTesting{nullptr};

namespace
{
// Null stays null, so GetInfo can hand on a property that has no value; otherwise the caller owns
// the copy.
AutoPtr<AttributeData> Clone(const AttributeData* in_value)
{
    return AutoPtr<AttributeData>(in_value ? in_value->Clone() : nullptr);
}
} // namespace

DSI::IConnection* Internal::GetDSIConnectionOf(Connection& in_connection)
{
    return in_connection.GetDSIConnection();
}

// The base class takes the raw pointer before in_dsiConnection is moved away; from then on the
// data-store connection is reached through m_dsiConnection, since the parameter is empty.
// m_transactionManager receives a connection that is still being built, so its constructor can't
// rely on the members set up after it. in_environment must not be null.
Connection::Connection(Environment* in_environment, AutoPtr<DSI::IConnection> in_dsiConnection,
                       AutoPtr<ICredentials> in_credentials)
    : OdbcContextImpl(in_dsiConnection.Get()), m_transactionManager(*this), m_stateManager(m_transactionManager),
      m_dsiConnection(std::move(in_dsiConnection)),
      m_diagManager(*m_dsiConnection->GetMessageSource(), ovrin_wstring::Empty(), ovrin_wstring::Empty()),
      m_parentEnvironment(in_environment), m_log(m_dsiConnection->GetLog()), m_credentials(std::move(in_credentials)),
      m_asyncEnableForNewStatements(false), m_isInCancelableFunction(false), m_isCancelPending(false),
      m_delayedAutocommitOff(false), m_numChildStatementsInAsync(0), m_numChildStatementsInNeedData(0),
      m_defaultQueryTimeout(0)
{
    m_diagManager.SetODBCVersion(in_environment->GetDiagManager().GetODBCVersion());
    // From here on the constructor fills the connection's own SQLGetInfo answers. GetInfo looks at
    // them last, so a value here counts only for an info type that no driver, environment or
    // connection property answers.
    m_infoValues.Insert(SQL_NEED_LONG_DATA_LEN,
                        AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(L"N"))));
    m_infoValues.Insert(SQL_SCROLL_OPTIONS,
                        AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(SQL_SO_FORWARD_ONLY)));
    m_infoValues.Insert(SQL_FETCH_DIRECTION,
                        AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(SQL_FD_FETCH_NEXT)));
    m_infoValues.Insert(SQL_LOCK_TYPES, AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(2)));
    m_infoValues.Insert(SQL_ODBC_API_CONFORMANCE, AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(2)));
    m_infoValues.Insert(SQL_POS_OPERATIONS, AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(0)));
    m_infoValues.Insert(SQL_POSITIONED_STATEMENTS, AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(0)));
    m_infoValues.Insert(SQL_SCROLL_CONCURRENCY,
                        AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(SQL_SCCO_READ_ONLY)));
    m_infoValues.Insert(SQL_STATIC_SENSITIVITY, AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(3)));
    m_infoValues.Insert(SQL_ODBC_SAG_CLI_CONFORMANCE,
                        AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(0)));
    // The driver property may be absent, and null then counts as "not 1". With the value 1 the
    // extensions are SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND, that is 1 + 2 + 8 = 11;
    // otherwise they are 0.
    const AttributeData* cursorMode =
        in_environment->GetDSIEnvironment()->GetParentDriver()->GetProperty(DSI::DSI_DRIVER_FORWARD_ONLY_CURSOR_MODE);
    const bool anyColumn = cursorMode && 1 == cursorMode->GetInt16Value();
    m_infoValues.Insert(SQL_GETDATA_EXTENSIONS,
                        AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(
                            anyColumn ? SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND : 0)));
    // The data-store connection is given the address of a member, so m_transactionManager has to
    // stay in place for as long as the data store may report transaction states.
    m_dsiConnection->RegisterTransactionStateListener(&m_transactionManager);
    m_attributes.Reset(new ConnectionAttributes(this, in_environment->GetAttributes()));
    // The type descriptions the connection makes use the data store's encodings of character data.
    if (SqlTypeMetadataFactory* factory = m_dsiConnection->GetSqlTypeMetadataFactory())
    {
        // Each encoding is set only when the data store has the property; without it the factory
        // keeps the encoding it already had.
        const DSI::DSIConnPropertyValue narrow = m_dsiConnection->GetProperty(DSI::DSI_CONN_STRING_DATA_ENCODING);
        if (narrow)
            factory->SetSqlCharEncoding(static_cast<EncodingType>(narrow->GetInt16Value()));
        const DSI::DSIConnPropertyValue wide = m_dsiConnection->GetProperty(DSI::DSI_CONN_WIDE_STRING_DATA_ENCODING);
        if (wide)
            factory->SetSqlWCharEncoding(static_cast<EncodingType>(wide->GetInt16Value()));
    }
}

// The order matters: statements go first, because their attribute stores leave the connection's
// store and they may still listen to descriptors; then the data store is disconnected, the
// explicit descriptors are deleted, and the attribute store goes last.
Connection::~Connection()
{
    // An exception must not leave a destructor, so a failure is logged and the teardown goes on
    // with the disconnect.
    OVRIN_ODBC_SAFE_LOG("EXCEPTION_LOG_SWALLOW_EXCEPTIONS", {
        try
        {
            DeleteAllStatements();
        }
        catch (...)
        {
            ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE, CLASS_NAME, "~Connection",
                                                __LINE__);
        }
    });
    // A connection attempt that stopped to ask for more data also has something to end on the
    // data-store side, although it does not count as connected.
    if (m_stateManager.GetIsConnected() || m_stateManager.GetNeedsData())
    {
        OVRIN_ODBC_SAFE_LOG("EXCEPTION_LOG_SWALLOW_EXCEPTIONS", {
            try
            {
                m_dsiConnection->Disconnect();
            }
            catch (...)
            {
                ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE, CLASS_NAME, "~Connection",
                                                    __LINE__);
            }
        });
    }
    // The statements are gone: no descriptor has a listener left.
    for (AppDescriptor* descriptor : m_explicitAppDescriptors)
    {
        OVRIN_ASSERT_MSG(descriptor, "%s", "desc");
        try
        {
            // The handle is taken out of the driver before the descriptor is deleted, so that no
            // lookup can yield a freed object. If that fails the process ends, because the handle
            // would go on pointing at freed memory.
            Driver::GetDriverUnchecked()->UnregisterAppDescriptor(descriptor->GetHandle());
        }
        catch (...)
        {
            std::terminate();
        }
        delete descriptor;
    }
    m_explicitAppDescriptors.clear();
    // Reset by hand rather than left to member destruction, which fixes its place after the
    // statements whose stores are attached to it.
    m_attributes.Reset();
}

// The sources are asked in a fixed order: driver, environment, connection, then the connection's
// own values. The first map that knows the info type decides, even when its property is null;
// later sources are not tried. The result is a copy the caller owns, or null when there is no
// value.
AutoPtr<AttributeData> Connection::GetInfo(std::uint16_t in_infoType)
{
    DSI::IEnvironment* environment = m_dsiConnection->GetParentEnvironment();
    DSI::DSIDriverPropertyKey driverKey;
    if (DSI::DSIDriverProperties::GetInstance().MapDriverInfoKeyToDSIDriverPropKey(in_infoType, driverKey))
        return Clone(environment->GetParentDriver()->GetProperty(driverKey));
    DSI::DSIEnvPropertyKey environmentKey;
    if (DSI::DSIEnvProperties::GetInstance().MapEnvInfoKeyToDSIEnvPropKey(in_infoType, environmentKey))
        return Clone(environment->GetProperty(environmentKey));
    DSI::DSIConnPropertyKey connectionKey;
    // The property comes back in an owning pointer that lives until the end of the return
    // expression, so the copy is complete before the original can go.
    if (DSI::DSIConnProperties::MapConnInfoKeyToDSIConnPropKey(in_infoType, connectionKey))
        return Clone(m_dsiConnection->GetProperty(connectionKey).get());
    // Only the connection's own values need this lock; SetDataSourceName can insert into them
    // while another thread asks.
    CriticalSectionLock lock(m_infoValuesLock);
    return Clone(m_infoValues.Find(in_infoType));
}

bool Connection::IsTransactionsSupported()
{
    // A data store that gives no value for SQL_TXN_CAPABLE is treated like one that answers
    // SQL_TC_NONE.
    const AutoPtr<AttributeData> capable = GetInfo(SQL_TXN_CAPABLE);
    return capable && SQL_TC_NONE != capable->GetUInt16Value();
}

void Connection::SetStatementExecutionMode(bool in_isAsynchronous)
{
    // Held over the whole loop and the assignment at the end, so a statement can't join the list
    // between the two. The lock order is m_statementsLock first, then each statement's own lock;
    // taking them the other way round could deadlock.
    CriticalSectionLock lock(m_statementsLock);
    for (Statement* statement : m_statements)
    {
        // As SQLSetStmtAttr on each statement: a statement's refusal stays with that statement.
        CriticalSectionLock statementLock(statement->GetCriticalSection());
        try
        {
            statement->GetDiagManager().Clear();
            // ODBC passes integer attributes in the pointer argument itself: true becomes a
            // pointer of value 1, which is never dereferenced.
            statement->GetAttributes()->SetAttribute(
                SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(in_isAsynchronous ? 1 : 0)),
                SQL_IS_UINTEGER);
        }
        catch (const ErrorException& e)
        {
            OVRIN_ODBC_SAFE_LOG("POST", statement->GetDiagManager().PostError(e));
        }
    }
    // Set even if some statements refused the mode, since it concerns statements made later. An
    // exception other than ErrorException leaves the loop early, and the old setting then stays.
    m_asyncEnableForNewStatements = in_isAsynchronous;
}

bool Connection::GetStatementExecutionMode() const
{
    CriticalSectionLock lock(m_statementsLock);
    return m_asyncEnableForNewStatements;
}

void Connection::SetDataSourceName()
{
    CriticalSectionLock lock(m_infoValuesLock);
    m_infoValues.Insert(SQL_DATA_SOURCE_NAME, AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(
                                                  m_dsiConnection->GetDataSourceName())));
}

void Connection::SetSettings(AutoPtr<ConnectionSettings> in_settings)
{
    if (in_settings.Get() != m_settings.Get())
        m_settings = std::move(in_settings);
}

// Connects the data store with the settings gathered so far. The locale and the default query
// timeout are read only after Connect has succeeded.
void Connection::CompleteConnection(ConnectionSettings& in_settings)
{
    // Set ahead of Connect so that the data store can read the string while connecting. If
    // building the string throws, the property has not been touched.
    m_dsiConnection->SetProperty(DSI::DSI_CONN_CONNECTION_STRING,
                                 AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(
                                     in_settings.GetResultConnectionString(*this))));
    try
    {
        ODBCConnectionSettingsRequest request = in_settings.GetConnectionSettingRequest();
        m_dsiConnection->Connect(request);
    }
    catch (...)
    {
        // A failed attempt leaves no connection string behind on the data-store connection. The
        // bare rethrow below keeps the original exception and its type for the caller.
        m_dsiConnection->SetProperty(
            DSI::DSI_CONN_CONNECTION_STRING,
            AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring())));
        OVRIN_TRACE(1, "%s", "Rethrowing current exception");
        throw;
    }
    m_diagManager.SetLocale(m_dsiConnection->GetLocale());
    const DSI::DefaultConnStrBehaviourMap& behaviour = m_dsiConnection->GetDefaultConnStrBehaviour();
    // Two lookups: the behaviour map gives the name of the timeout setting, and the master
    // settings give its value under that name. If either is missing, m_defaultQueryTimeout keeps
    // its value, which is 0 from construction.
    const auto timeoutKey = behaviour.find(static_cast<DSI::DefaultConnStrBehaviour>(1));
    if (behaviour.end() != timeoutKey)
    {
        const VariantMap& settings = in_settings.GetMasterSettings();
        const auto timeout = settings.find(ovrin_wstring(timeoutKey->second));
        if (settings.end() != timeout)
            m_defaultQueryTimeout = timeout->second.GetUIntNativeValue();
    }
}

// Puts the statement into the connection's ownership: it is deleted by DeleteStatement or
// DeleteAllStatements. A pointer listed twice would be deleted twice, hence the assertion.
void Connection::AddStatement(Statement* in_statement)
{
    if (void (*hook)() = s_statementListHookForTesting.load())
        hook();
    {
        CriticalSectionLock lock(m_statementsLock);
        OVRIN_ASSERT_MSG(m_statements.end() == std::find(m_statements.begin(), m_statements.end(), in_statement), "%s",
                         "m_statements.end() == std::find( m_statements.begin(), m_statements.end(), in_statement)");
        // Whoever changes m_statements holds both locks, m_statementsLock first; a reader needs
        // just one of them. SetCursorNameForStatement relies on this when it reads the list under
        // m_statementListLock alone.
        CriticalSectionLock listLock(m_statementListLock);
        m_statements.push_back(in_statement);
    }
    // The state manager is told after both list locks are released, so its work never runs inside
    // them.
    m_stateManager.NotifyStatementAllocated();
}

// Removes the statement from the list and deletes it. A statement that is not in the list raises
// InvalidStmt, and then nothing is deleted or counted.
void Connection::DeleteStatement(Statement* in_statement)
{
    if (void (*hook)() = s_statementListHookForTesting.load())
        hook();
    {
        CriticalSectionLock lock(m_statementsLock);
        const auto it = std::find(m_statements.begin(), m_statements.end(), in_statement);
        if (m_statements.end() == it)
        {
            const ODBCInternalException error(Msg::ODBC::InvalidStmt);
            OVRIN_TRACE(1, "Throwing: %s", error.GetMessageKeyOrText().GetAsUTF8().c_str());
            throw error;
        }
        CriticalSectionLock listLock(m_statementListLock);
        // Swapping with the last entry avoids shifting the rest, at the cost of the order:
        // removing A from A, B, C leaves C, B. Nothing may depend on the order of the statements.
        std::iter_swap(it, m_statements.end() - 1);
        m_statements.pop_back();
    }
    // Read once the statement has left the list, which it left under the lock an end of a transaction holds while it
    // closes the statements' cursors and counts them closed: a cursor an end closed is counted by that end alone, and
    // no end reaches the statement from here on. (Read outside the connection's locks: the statement's own lock is
    // taken before them elsewhere.)
    const bool hadCursor = in_statement->HasCursor();
    // Deleted outside the statement locks: the statement's attribute store leaves the connection's store under that
    // store's lock, which SQLSetConnectAttr holds while it reaches every listed statement.
    delete in_statement;
    // Uses the value saved before the delete, as the statement can no longer be asked. The cursor
    // is reported closed before its statement is reported freed.
    if (hadCursor)
        m_stateManager.NotifyCursorClosed(1);
    m_stateManager.NotifyStatementFreed(1);
}

bool Connection::HasStatements() const
{
    CriticalSectionLock lock(m_statementsLock);
    return !m_statements.empty();
}

// A snapshot: the list is locked, but a statement may start or finish a function as soon as it has
// been asked.
bool Connection::IsStatementFunctionRunning() const
{
    CriticalSectionLock lock(m_statementsLock);
    for (Statement* statement : m_statements)
    {
        if (statement->IsFunctionRunning())
            return true;
    }
    return false;
}

void Connection::DeleteAllStatements()
{
    std::size_t numCursors = 0;
    std::vector<Statement*> statements;
    {
        CriticalSectionLock lock(m_statementsLock);
        CriticalSectionLock listLock(m_statementListLock);
        // The swap empties the member list in one step under both locks. From then on other
        // threads see no statements, while this thread alone works through the local copy.
        statements.swap(m_statements);
    }
    // Deleted outside the statement locks, as in DeleteStatement.
    Driver* driver = Driver::GetDriverIfSet();
    for (Statement*& statement : statements)
    {
        // Asked before the delete; the total is reported once after the loop instead of cursor by
        // cursor.
        if (statement->HasCursor())
            ++numCursors;
        // The driver object may already be gone, and then there is no handle table to clean.
        // Otherwise the handle is withdrawn before the statement it names is deleted.
        if (driver)
            driver->UnregisterStatement(statement->GetHandle());
        delete statement;
        statement = nullptr;
    }
    // The loop nulls the entries but does not remove them, so the size is still the number
    // deleted. With three statements, one of which had a cursor, the state manager hears of 1
    // cursor closed and then 3 statements freed.
    const std::size_t numStatements = statements.size();
    m_stateManager.NotifyCursorClosed(numCursors);
    m_stateManager.NotifyStatementFreed(numStatements);
}

// The connection owns the descriptor from here on and deletes it in DeleteExplicitAppDescriptor or
// in its destructor.
void Connection::AddExplicitAppDescriptor(AppDescriptor* in_descriptor)
{
    CriticalSectionLock lock(m_explicitAppDescriptorsLock);
    OVRIN_ASSERT_MSG(m_explicitAppDescriptors.end() ==
                         std::find(m_explicitAppDescriptors.begin(), m_explicitAppDescriptors.end(), in_descriptor),
                     "%s",
                     "m_explicitAppDescriptors.end() == std::find( m_explicitAppDescriptors.begin(), "
                     "m_explicitAppDescriptors.end(), in_descriptor)");
    m_explicitAppDescriptors.push_back(in_descriptor);
}

// Only descriptors added through AddExplicitAppDescriptor can be deleted here; another pointer
// raises InvalidExplAppDesc and is left alone. Unlike the destructor, this does not withdraw the
// handle from the driver.
void Connection::DeleteExplicitAppDescriptor(AppDescriptor* in_descriptor)
{
    CriticalSectionLock lock(m_explicitAppDescriptorsLock);
    const auto it = std::find(m_explicitAppDescriptors.begin(), m_explicitAppDescriptors.end(), in_descriptor);
    if (m_explicitAppDescriptors.end() == it)
        throw ODBCInternalException(Msg::ODBC::InvalidExplAppDesc);
    // Same removal as for statements: the last descriptor takes the free place, so the order is
    // not kept.
    std::iter_swap(it, m_explicitAppDescriptors.end() - 1);
    delete m_explicitAppDescriptors.back();
    m_explicitAppDescriptors.pop_back();
}

void Connection::SetCursorNameForStatement(const ovrin_wstring& in_name, Statement& in_statement)
{
    OVRIN_ODBC_ENTRANCE(m_log, CLASS_NAME, "SetCursorNameForStatement");
    // A missing maximum or a maximum of 0 means no limit. With a maximum of 18, a name of 18
    // characters passes and one of 19 is refused.
    const AutoPtr<AttributeData> maximum = GetInfo(SQL_MAX_CURSOR_NAME_LEN);
    if (maximum && 0 != maximum->GetUInt16Value() && in_name.GetLength() > maximum->GetUInt16Value())
        throw ErrorException(DIAG_INVALID_CURSOR_NAME, ODBC_ERROR, Msg::ODBC::CursorNameTooLong);
    // Not m_statementsLock: the caller holds the statement's lock, and the holders of m_statementsLock take statement
    // locks (ends of transactions, the execution mode).
    CriticalSectionLock lock(m_statementListLock);
    for (Statement* statement : m_statements)
    {
        // The statement itself is left out, so giving it the name it already has is no duplicate.
        if (statement != &in_statement && statement->GetCursorName() == in_name)
            throw ErrorException(DIAG_DUPLICATE_CURSOR_NAME, ODBC_ERROR, Msg::ODBC::DuplicateCursorName);
    }
    // Set under the same lock as the search; otherwise two statements could both find a name free
    // and both take it.
    in_statement.SetCursorName(in_name);
}

// The statements stay allocated and listed; only those with a cursor are called.
void Connection::CloseOpenCursors()
{
    CriticalSectionLock lock(m_statementsLock);
    for (Statement* statement : m_statements)
    {
        if (statement->HasCursor())
            statement->SQLCloseCursor(); // its result is not looked at: the disconnect goes on
    }
}

void Connection::NotifyCursorOpened()
{
    m_stateManager.NotifyCursorOpened();
}

void Connection::NotifyCursorClosed()
{
    m_stateManager.NotifyCursorClosed(1);
}

bool Connection::BeginTransaction()
{
    return m_transactionManager.BeginTransaction(m_diagManager);
}

// Differs from the overload without arguments in the diagnostics manager handed over: here it is
// the statement's, there the connection's.
bool Connection::BeginTransaction(Statement& in_statement)
{
    return m_transactionManager.BeginTransaction(in_statement.GetDiagManager());
}

void Connection::CommitAllTransactions(bool in_keepStatementsExecuted)
{
    m_transactionManager.CommitAllTransactions(in_keepStatementsExecuted);
}

void Connection::RollbackAllTransactions(bool in_keepStatementsExecuted)
{
    m_transactionManager.RollbackAllTransactions(in_keepStatementsExecuted);
}

void Connection::CompleteStatementTransactions()
{
    m_transactionManager.CompleteStatementTransactions();
}

void Connection::EndStatementTransactions(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted)
{
    // Held until every statement has ended its transaction. DeleteStatement counts on this: a
    // statement is either still listed and handled here, or already off the list and out of reach.
    CriticalSectionLock lock(m_statementsLock);
    for (Statement* statement : m_statements)
        statement->EndTransaction(in_completionType, in_keepStatementsExecuted);
}

// Tells the transaction manager only; the SQL_ATTR_AUTOCOMMIT value in the attribute store is not
// changed here.
void Connection::SetAutocommitEnabled(bool in_enabled)
{
    m_transactionManager.SetAutoCommitEnabled(in_enabled);
}

void Connection::SetDelayedAutocommitOff(bool in_autocommitSetting)
{
    OVRIN_ODBC_SAFE_LOG("DEBUG_LOG",
                        OVRIN_LOG_DEBUG(m_log, Internal::LOG_NAMESPACE, CLASS_NAME, "SetDelayedAutocommitOff",
                                        "in_autocommitSetting=%s", in_autocommitSetting ? "True" : "False"));
    // Only remembered here; nothing reaches the attribute store or the transaction manager until
    // ApplyDelayedAutocommitSetting runs.
    m_delayedAutocommitOff = in_autocommitSetting;
}

void Connection::ApplyDelayedAutocommitSetting()
{
    if (!m_delayedAutocommitOff)
        return;
    // Without transactions in the data store, autocommit can't be turned off, so the request is
    // dropped without an error. This is the same test as IsTransactionsSupported.
    const AutoPtr<AttributeData> capable = GetInfo(SQL_TXN_CAPABLE);
    if (!capable || SQL_TC_NONE == capable->GetUInt16Value())
        return;
    m_attributes->SetAttribute(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), SQL_IS_INTEGER);
    // The value is read back rather than assumed, so the transaction manager follows what the
    // attribute store really holds. If the store took SQL_AUTOCOMMIT_OFF (0), the comparison with
    // SQL_AUTOCOMMIT_ON (1) gives false.
    const DSI::DSIConnPropertyValue attrData = m_attributes->GetAttribute(SQL_ATTR_AUTOCOMMIT);
    OVRIN_ASSERT(attrData);
    m_transactionManager.SetAutoCommitEnabled(SQL_AUTOCOMMIT_ON == attrData->GetUInt32Value());
}

void Connection::OnChildStatementStartAsync()
{
    CriticalSectionLock lock(m_childStatementCountersLock);
    // Checked before the increment: at 4294967295 one more would wrap to 0, and the connection
    // would seem to have no asynchronous statements.
    if (std::numeric_limits<std::uint32_t>::max() == m_numChildStatementsInAsync)
        throw std::overflow_error("Too many async statements.");
    ++m_numChildStatementsInAsync;
}

void Connection::OnChildStatementFinishAsync()
{
    CriticalSectionLock lock(m_childStatementCountersLock);
    // Each finish must pair with an earlier start; an unmatched one at 0 would wrap the counter to
    // 4294967295.
    OVRIN_ASSERT_MSG(0 != m_numChildStatementsInAsync, "%s",
                     "Should not be called when no m_numChildStatementsInAsync is 0.");
    --m_numChildStatementsInAsync;
}

// Every call needs a matching OnChildStatementExitingNeedData; while the count is above 0,
// RefuseEndWhileStatementsNeedData throws.
void Connection::OnChildStatementEnteringNeedData()
{
    CriticalSectionLock lock(m_childStatementCountersLock);
    if (std::numeric_limits<std::uint32_t>::max() == m_numChildStatementsInNeedData)
        throw std::overflow_error("Too many NEED DATA statements.");
    ++m_numChildStatementsInNeedData;
}

void Connection::OnChildStatementExitingNeedData()
{
    CriticalSectionLock lock(m_childStatementCountersLock);
    OVRIN_ASSERT_MSG(0 != m_numChildStatementsInNeedData, "%s",
                     "Should not be called when no m_numChildStatementsInNeedData is 0.");
    --m_numChildStatementsInNeedData;
}

// Both counts are copied under one lock and so belong to the same moment. With 0 asynchronous and
// 2 waiting for data, the result is true.
bool Connection::HasStatementsInAsyncOrNeedData(std::uint32_t& out_asyncCount, std::uint32_t& out_needDataCount) const
{
    CriticalSectionLock lock(m_childStatementCountersLock);
    out_asyncCount = m_numChildStatementsInAsync;
    out_needDataCount = m_numChildStatementsInNeedData;
    return 0 != out_asyncCount || 0 != out_needDataCount;
}

void Connection::RefuseEndWhileStatementsNeedData() const
{
    std::uint32_t needDataCount = 0;
    {
        CriticalSectionLock lock(m_childStatementCountersLock);
        // Copied out so that the logging and the throw below happen without the counter lock.
        needDataCount = m_numChildStatementsInNeedData;
    }
    if (0 == needDataCount)
        return;
    OVRIN_ODBC_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR(m_log, Internal::LOG_NAMESPACE, CLASS_NAME, "SQLEndTran",
                                                     "Cannot end the transaction, since %u child statements are in a "
                                                     "NEED DATA state.",
                                                     needDataCount));
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}

// The caller must hold m_cancelLock, as both section classes do. The flag is dropped only after
// ClearCancel has returned; if that throws, the cancel stays pending and the next section tries
// again.
void Connection::ClearPendingCancel()
{
    if (!m_isCancelPending)
        return;
    m_dsiConnection->ClearCancel();
    m_isCancelPending = false;
}

Connection::NonCancelableConnectionSection::NonCancelableConnectionSection(Connection& in_connection)
    : m_connection(in_connection)
{
    // Kept until the destructor, so a thread that wants m_cancelLock waits for the whole function.
    m_connection.m_cancelLock.Enter();
    try
    {
        m_connection.ClearPendingCancel();
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("EXCEPTION_LOG_SWALLOW_EXCEPTIONS.",
                            ErrorException::LogCurrentException(m_connection.m_log, __FILE__, Internal::LOG_NAMESPACE,
                                                                "NonCancelableConnectionSection",
                                                                "NonCancelableConnectionSection", __LINE__));
        // A destructor does not run for an object whose constructor threw, so the lock has to be
        // left by hand here.
        m_connection.m_cancelLock.Leave();
        throw;
    }
    m_connection.m_isInCancelableFunction = false;
}

Connection::NonCancelableConnectionSection::~NonCancelableConnectionSection()
{
    m_connection.m_cancelLock.Leave();
}

Connection::CancelableConnectionSection::CancelableConnectionSection(Connection& in_connection)
    : m_connection(in_connection)
{
    // Held only while the state changes, unlike in NonCancelableConnectionSection. During the
    // function itself the lock is free, so another thread can take it and find
    // m_isInCancelableFunction set. If clearing throws, the flag is not set.
    CriticalSectionLock lock(m_connection.m_cancelLock);
    m_connection.ClearPendingCancel();
    m_connection.m_isInCancelableFunction = true;
}

Connection::CancelableConnectionSection::~CancelableConnectionSection()
{
    CriticalSectionLock lock(m_connection.m_cancelLock);
    // A cancel still pending at this point is not cleared here; the next section to start does
    // that.
    m_connection.m_isInCancelableFunction = false;
}

// On the early return both m_marked and m_taken stay false, so the destructor has nothing to undo.
Connection::ExecutionTurn::ExecutionTurn(DSI::IConnection& io_dsiConnection, Statement& io_statement)
    : m_dsiConnection(io_dsiConnection), m_statement(io_statement), m_marked(false), m_taken(false)
{
    // Where statement operations take the connection lock too (increased statement concurrency off), one of them may
    // wait for the data source inside that lock: a turn held while waiting for the lock would wait for it for ever.
    if (!Driver::s_allowIncreasedStmtConc)
        return;
    // The statement is marked before the call that may wait, so the mark covers the wait as well
    // as the turn. The result records whether there is a mark to remove later.
    m_marked = io_statement.BeginTurnWait();
    try
    {
        m_taken = m_dsiConnection.TakeExecutionTurn(*io_statement.GetDSIStatement());
    }
    catch (...)
    {
        // The destructor won't run after a throw from the constructor, so the mark is removed here
        // before the exception goes on.
        if (m_marked)
            m_statement.EndTurnWait();
        throw;
    }
}

Connection::ExecutionTurn::~ExecutionTurn()
{
    // Undone in reverse order: the turn ends first, then the mark goes. An exception from ending
    // the turn is only traced, because it must not leave the destructor and the mark still has to
    // be removed.
    if (m_taken)
    {
        try
        {
            m_dsiConnection.EndExecutionTurn();
        }
        catch (...)
        {
            OVRIN_TRACE(1, "%s", "EndExecutionTurn threw");
        }
    }
    if (m_marked)
        m_statement.EndTurnWait();
}
} // namespace ODBC
} // namespace Ovrin
