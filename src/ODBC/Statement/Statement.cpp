// Statement: construction and destruction with the implicit descriptors, the descriptor listener, state
// transitions, the query manager and the cursor name.
#include "ODBC/Statement/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/DSIStatement.h"
#include "DSI/Exceptions/OperationCanceledException.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/InvalidCTypeException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/CancelableStatementSection.h"
#include "ODBC/Statement/ColAttrStrings.h"
#include "ODBC/Statement/NonCancelableStatementSection.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "ODBC/Statement/StatementState.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementStateCursor.h"
#include "ODBC/Statement/StmtAttrStrings.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Builds an ODBC statement on the driver's own statement object and keeps its descriptors, state,
// query manager and cancel flags consistent until it is destroyed. Construction registers four
// implicit descriptors and makes two of them the current ARD and APD; explicit ones may replace
// these and are listened to while in use. TransitionState swaps the state and tells the parent
// connection when a cursor or a need-data sequence begins or ends. The cancel lock guards these
// swaps and the cancel flags, while the atomic m_postedTask tells the section methods whether a
// cancel arrived before the work started.
std::atomic<void (*)()> Statement::s_frameBodyHookForTesting{nullptr};

namespace
{
/// Binary, character or wide-character data.
bool IsCharOrBinary(const TypeMetadata& in_metadata)
{
    return in_metadata.IsBinaryType() || in_metadata.IsCharacterType() || in_metadata.IsWideCharacterType();
}

/// Makes the descriptor in place with the statement's diagnostic settings and gives it its handle; one that cannot
/// be registered is destroyed here.
template <typename Descriptor, typename Register, typename... Arguments>
void Registered(std::optional<Descriptor>& out_descriptor, const DiagManager& in_statementDiagnostics,
                Register&& in_register, Arguments&&... in_arguments)
{
    // The descriptor lives inside the optional and its address is what gets registered, so the
    // optional must not be filled again or moved while the handle exists.
    Descriptor& descriptor = out_descriptor.emplace(std::forward<Arguments>(in_arguments)...);
    descriptor.GetDiagManager().InheritFrom(in_statementDiagnostics);
    try
    {
        in_register(&descriptor);
    }
    catch (...)
    {
        // Leaves the optional empty, so that UnregisterDescriptors later skips a descriptor that
        // never got its handle.
        out_descriptor.reset();
        throw;
    }
}
} // namespace

// The log starts as the connection's, so that a failing CreateStatement can still be logged, and
// becomes the DSI statement's own once that exists. The attribute store is made before the
// descriptors and the first state, so code it calls back must cope with both being absent.
Statement::Statement(Connection* in_connection)
    : m_parentConnection(in_connection), m_diagManager(*in_connection->GetDSIConnection()->GetMessageSource(),
                                                       ovrin_wstring::Empty(), ovrin_wstring::Empty()),
      m_log(in_connection->GetDSIConnection()->GetLog()), m_currentARD(nullptr), m_currentAPD(nullptr),
      m_isCancelRequested(false), m_isInCancelableFunction(false), m_postedTask(PostedTask::NONE),
      m_isCursorNameSet(false), m_preparedBySQLPrepare(false), m_pendingEnds(0), m_resultsMade(0), m_frameDepth(0)
{
    try
    {
        DSI::IConnection* dsiConnection = in_connection->GetDSIConnection();
        m_dsiStatement = dsiConnection->CreateStatement();
        m_log = m_dsiStatement->GetLog();
        m_attributes.emplace(*this, *in_connection);
        m_dsiStatement->RegisterWarningListener(&m_diagManager);
        m_diagManager.InheritFrom(in_connection->GetDiagManager());
        InitializeDescriptors(*dsiConnection->GetMessageSource());
        m_currentState.reset(new StatementState1(*this));
        // The connection's execution mode becomes the statement's starting value. The integer
        // travels inside the pointer argument, which SQL_IS_UINTEGER declares.
        if (in_connection->GetStatementExecutionMode())
        {
            m_attributes->SetAttribute(SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<void*>(SQL_ASYNC_ENABLE_ON),
                                       SQL_IS_UINTEGER);
        }
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("EXCEPTION_LOG_SWALLOW_EXCEPTIONS",
                            ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE, CLASS_NAME,
                                                                "Statement", __LINE__));
        // The destructor does not run for an object whose constructor threw, so the handles must
        // be taken back here; otherwise the driver would keep addresses of descriptors that are
        // about to be destroyed.
        UnregisterDescriptors();
        OVRIN_TRACE(1, "%s", "Rethrowing current exception");
        throw;
    }
}

Statement::~Statement()
{
    // An operation still running synchronously is a broken invariant: the assertion leaves this noexcept
    // destructor and ends the process.
    if (GetTask())
        SetTask(AutoPtr<IODBCTask>());
    try
    {
        // The connection was told when the need-data state was entered; a statement destroyed in
        // the middle of such a sequence has to report the matching exit.
        if (m_currentState && m_currentState->IsNeedDataState())
            m_parentConnection->OnChildStatementExitingNeedData();
        if (m_currentAPD && m_currentAPD->IsExplicit())
            m_currentAPD->UnregisterListener(this);
        // One explicit descriptor may serve as both ARD and APD. The APD branch has then already
        // removed the listener, so it is not removed a second time.
        if (m_currentARD && m_currentARD->IsExplicit() && m_currentARD != m_currentAPD)
            m_currentARD->UnregisterListener(this);
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("EXCEPTION_LOG_SWALLOW_EXCEPTIONS",
                            ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE, CLASS_NAME,
                                                                "~Statement", __LINE__));
    }
    // Runs even when the block above threw, and before the members are destroyed, because the
    // handles are read from the descriptors themselves.
    UnregisterDescriptors();
}

// Each descriptor is registered as soon as it is made. If a later one fails, the earlier ones stay
// registered and the constructor's handler removes them.
void Statement::InitializeDescriptors(IMessageSource& in_messageSource)
{
    Driver* driver = Driver::GetDriverUnchecked();
    const auto implementation = [driver](Descriptor* in_descriptor) { driver->RegisterImplDescriptor(in_descriptor); };
    const auto application = [driver](AppDescriptor* in_descriptor) { driver->RegisterAppDescriptor(in_descriptor); };
    Registered(m_ipd, m_diagManager, implementation, &in_messageSource, m_log, m_statementLock, m_parentConnection);
    // The row descriptor gets a callback instead of a value, so it can see the bookmark attribute
    // as it stands at the time of asking. The callback holds this statement's address.
    Registered(m_ird, m_diagManager, implementation, &in_messageSource, m_log, m_statementLock, m_parentConnection,
               [this]() { return AreBookmarksOn(); });
    Registered(m_implicitAPD, m_diagManager, application, &in_messageSource, m_log, false, m_statementLock,
               m_parentConnection);
    Registered(m_implicitARD, m_diagManager, application, &in_messageSource, m_log, true, m_statementLock,
               m_parentConnection);
    m_currentARD = GetImplicitARD();
    m_currentAPD = GetImplicitAPD();
}

// Serves both the destructor and a constructor that failed halfway, hence the test of each
// optional. Without a driver there is no map left to remove handles from.
void Statement::UnregisterDescriptors() noexcept
{
    Driver* driver = Driver::GetDriverIfSet();
    if (!driver)
        return;
    try
    {
        if (m_ipd)
            driver->UnregisterImplDescriptor(m_ipd->GetHandle());
        if (m_ird)
            driver->UnregisterImplDescriptor(m_ird->GetHandle());
        if (m_implicitAPD)
            driver->UnregisterAppDescriptor(m_implicitAPD->GetHandle());
        if (m_implicitARD)
            driver->UnregisterAppDescriptor(m_implicitARD->GetHandle());
    }
    catch (...)
    {
        // Removing a handle fails only on a broken map.
        std::terminate();
    }
}

// Bookmarks count as off while the attribute store does not exist yet or holds no value for them.
bool Statement::AreBookmarksOn() const
{
    if (!m_attributes)
        return false;
    const AttributeData* value = m_attributes->GetAttribute(SQL_ATTR_USE_BOOKMARKS);
    return value && SQL_UB_OFF != value->GetUIntNativeValue();
}

// The old explicit descriptor loses its listener only if it is not also the current APD, which
// still needs to hear of its being dropped. Implicit descriptors belong to the statement and are
// never listened to. The argument is dereferenced, so it must not be null.
void Statement::SetARDExplicitDescriptor(AppDescriptor* in_descriptor)
{
    if (m_currentARD->IsExplicit() && m_currentARD != m_currentAPD)
        m_currentARD->UnregisterListener(this);
    if (in_descriptor->IsExplicit())
        in_descriptor->RegisterListener(this);
    m_currentARD = in_descriptor;
}

// Mirrors SetARDExplicitDescriptor: an old descriptor still in use as the ARD keeps its listener.
void Statement::SetAPDExplicitDescriptor(AppDescriptor* in_descriptor)
{
    if (m_currentAPD->IsExplicit() && m_currentAPD != m_currentARD)
        m_currentAPD->UnregisterListener(this);
    if (in_descriptor->IsExplicit())
        in_descriptor->RegisterListener(this);
    m_currentAPD = in_descriptor;
}

bool Statement::IsOriginalImplicitARD(const AppDescriptor* in_descriptor) const
{
    return in_descriptor == GetImplicitARD();
}

bool Statement::IsOriginalImplicitAPD(const AppDescriptor* in_descriptor) const
{
    return in_descriptor == GetImplicitAPD();
}

// Puts the implicit descriptor back in every role the dropped one held. Both roles are tested, not
// just the first match, since an application may use one descriptor for both. A descriptor found
// in neither role throws before its listener is touched.
void Statement::DropDescriptor(Descriptor* in_descriptor)
{
    if (!in_descriptor->IsExplicit())
        throw ODBCInternalException(Msg::ODBC::DropImplicitAppDesc);
    bool found = false;
    if (in_descriptor == m_currentAPD)
    {
        found = true;
        m_currentAPD = GetImplicitAPD();
    }
    if (in_descriptor == m_currentARD)
    {
        found = true;
        m_currentARD = GetImplicitARD();
    }
    if (!found)
        throw ODBCInternalException(Msg::ODBC::ExplAppDescNotFound);
    in_descriptor->UnregisterListener(this);
}

// Takes ownership of the new state; null means stay in the current one. Callers must not use the
// old state after a change, because the swap deletes it.
void Statement::TransitionState(StatementState* in_nextState)
{
    if (!in_nextState)
        return;
    bool hadCursor;
    bool hasCursor;
    bool wasNeedData;
    bool isNeedData;
    {
        // All four answers are read before the swap, as the old state is gone after it.
        CriticalSectionLock lock(m_cancelLock);
        hadCursor = m_currentState->HasCursor();
        hasCursor = in_nextState->HasCursor();
        wasNeedData = m_currentState->IsNeedDataState();
        isNeedData = in_nextState->IsNeedDataState();
        // A state may return itself as the next one; resetting to the same pointer would delete
        // the state in use.
        if (in_nextState != m_currentState.get())
            m_currentState.reset(in_nextState);
    }
    // The connection is told after the cancel lock is released, and only of a change: going from
    // one cursor state to another reports nothing.
    if (hadCursor && !hasCursor)
        m_parentConnection->NotifyCursorClosed();
    else if (!hadCursor && hasCursor)
        m_parentConnection->NotifyCursorOpened();
    if (!wasNeedData && isNeedData)
        m_parentConnection->OnChildStatementEnteringNeedData();
    else if (wasNeedData && !isNeedData)
        m_parentConnection->OnChildStatementExitingNeedData();
}

bool Statement::IsFunctionRunning()
{
    {
        // This lock is released at the end of the block, before the statement lock is tried, so
        // the two are never held together here.
        CriticalSectionLock lock(GetTaskCondition());
        if (IsOperationExecutingSynchronously() || GetTask())
            return true;
    }
    // Only tried, as SQLCancel does: a function inside its frame holds the lock.
    if (!m_statementLock.TryEnter())
        return true;
    // The lock was taken only as a probe. The answer describes that moment, and a function may
    // start right after it.
    m_statementLock.Leave();
    return false;
}

bool Statement::HasCursor()
{
    CriticalSectionLock lock(m_cancelLock);
    // The attribute store asks while the statement is still being made, before it has a state.
    return m_currentState && m_currentState->HasCursor();
}

// Takes ownership of the manager. Null clears the query: the old manager is destroyed first and
// the data engine after it, and the next GetOrCreateDataEngine makes a new engine. A non-null
// manager leaves the engine in place.
void Statement::ReplaceQueryManager(QueryManager* in_queryManager)
{
    {
        CriticalSectionLock lock(m_cancelLock);
        if (in_queryManager != m_queryManager.get())
            m_queryManager.reset(in_queryManager);
        if (!in_queryManager)
            m_dataEngine.Reset();
    }
    // A new query (prepared, or a catalog function's result) comes after an end the statement kept meanwhile.
    if (in_queryManager)
        NoteResultMade();
}

// The statement keeps ownership; the pointer is good until ReplaceQueryManager is called with
// null. No lock is taken here.
DSI::IDataEngine* Statement::GetOrCreateDataEngine()
{
    if (m_dataEngine.IsNull())
        m_dataEngine = m_dsiStatement->CreateDataEngine();
    return m_dataEngine.Get();
}

void Statement::SetCursorName(const ovrin_wstring& in_name)
{
    CriticalSectionLock lock(m_statementLock);
    // Find must answer 0, so only a name that begins with a reserved prefix is refused: SQL_CUR7
    // is, MYSQL_CUR is not.
    if (0 == in_name.Find(ovrin_wstring("SQL_CUR")) || 0 == in_name.Find(ovrin_wstring("SQLCUR")))
        throw ErrorException(DIAG_INVALID_CURSOR_NAME, ODBC_ERROR, Msg::ODBC::CursorNameBeginWithReservedPrefix);
    // The DSI statement hears of the name first; if it throws, the old name stays in force.
    m_dsiStatement->NotifyCursorNameChange(in_name);
    m_cursorName = in_name;
    m_isCursorNameSet = true;
}

// Until a name is set, the default is derived from the handle on each call and not stored.
ovrin_wstring Statement::GetCursorName() const
{
    return m_isCursorNameSet ? m_cursorName : DSI::DSIStatement::DefaultCursorName(GetHandle());
}

// Both flags are needed: a request noted while no cancelable function runs does not throw here,
// and the next section decides whether to clear it.
void Statement::CheckAndThrowCanceledOperation()
{
    CriticalSectionLock lock(m_cancelLock);
    if (m_isInCancelableFunction && m_isCancelRequested)
        OVRIN_THROW(DSI::OperationCanceledException(ODBC_ERROR, Msg::DSI::OperationCanceled));
}

// The exchange reads and clears the mark in one step, so a cancel cannot slip in between. If
// ClearCancel throws, the request stays noted and the function is not marked as running.
void Statement::EnterCancelableSection()
{
    CriticalSectionLock lock(m_cancelLock);
    // A cancel that reached a posted task before it started is this section's to serve, not a leftover.
    const bool canceledBeforeStart = PostedTask::WAITING_CANCELED == m_postedTask.exchange(PostedTask::NONE);
    if (m_isCancelRequested && !canceledBeforeStart)
    {
        m_dsiStatement->ClearCancel();
        m_isCancelRequested = false;
    }
    m_isInCancelableFunction = true;
}

void Statement::LeaveCancelableSection()
{
    CriticalSectionLock lock(m_cancelLock);
    m_isInCancelableFunction = false;
}

// NonCancelableStatementSection already holds the cancel lock when it calls this, so the lock has
// to allow a second entry by the same thread. The mark is only read here, not cleared as in
// EnterCancelableSection, so a cancel that came before the start is kept.
void Statement::EnterNonCancelableSection()
{
    CriticalSectionLock lock(m_cancelLock);
    if (m_isCancelRequested && PostedTask::WAITING_CANCELED != m_postedTask)
    {
        m_dsiStatement->ClearCancel();
        m_isCancelRequested = false;
    }
    m_isInCancelableFunction = false;
}

// Pairs with OnTaskFinished, which undoes the two steps in reverse order, so the mark is set only
// while the connection counts the statement as running asynchronously.
void Statement::OnTaskStarted()
{
    m_parentConnection->OnChildStatementStartAsync();
    m_postedTask = PostedTask::WAITING;
}

// Sets the mark only if there is none. False means a posted task already has one, possibly
// WAITING_CANCELED, which a plain store would overwrite and so lose the cancel.
bool Statement::BeginTurnWait()
{
    PostedTask none = PostedTask::NONE;
    return m_postedTask.compare_exchange_strong(none, PostedTask::WAITING);
}

void Statement::EndTurnWait()
{
    // An execution refused before its section leaves the mark (and a cancel it kept ends with the call).
    m_postedTask = PostedTask::NONE;
}

void Statement::OnTaskFinished()
{
    m_postedTask = PostedTask::NONE;
    m_parentConnection->OnChildStatementFinishAsync();
}

// What happens to cursors when a transaction ends. Any completion type other than SQL_COMMIT is
// treated as a rollback, and a missing connection value counts as SQL_CB_PRESERVE.
std::uint16_t Statement::GetCursorBehaviorAtEnd(short in_completionType) const
{
    const auto answer = [this](std::uint16_t in_infoType)
    {
        const Support::AutoPtr<Support::AttributeData> behavior = m_parentConnection->GetInfo(in_infoType);
        return behavior ? behavior->GetUInt16Value() : static_cast<std::uint16_t>(SQL_CB_PRESERVE);
    };
    const std::uint16_t own = answer(SQL_COMMIT == in_completionType ? SQL_CURSOR_COMMIT_BEHAVIOR
                                                                     : SQL_CURSOR_ROLLBACK_BEHAVIOR);
    const Support::DMCharacteristics* manager = Support::DMCharacteristicsSingleton::GetInstance();
    if (manager == nullptr || Support::IODBC_NAME != manager->GetDriverManagerName())
        return own;
    // SQL_CB_DELETE (0) is stricter than SQL_CB_CLOSE (1), which is stricter than SQL_CB_PRESERVE (2).
    const std::uint16_t other = answer(SQL_COMMIT == in_completionType ? SQL_CURSOR_ROLLBACK_BEHAVIOR
                                                                       : SQL_CURSOR_COMMIT_BEHAVIOR);
    // Under iODBC the stricter of the two behaviors applies to both kinds of end: commit 2
    // (preserve) with rollback 1 (close) gives 1 even for a commit.
    return std::min(own, other);
}

void Statement::OnHandleSet()
{
    // The default cursor name is made when it is asked for.
    m_dsiStatement->NotifyHandle(GetHandle());
}

bool Statement::IsSpecialAttrToSetOnStmt(int in_attribute)
{
    switch (in_attribute)
    {
    case SQL_ATTR_CURSOR_SENSITIVITY:
    case SQL_ATTR_CURSOR_SCROLLABLE:
    case SQL_ATTR_CURSOR_TYPE:
    case SQL_ATTR_CONCURRENCY:
    case SQL_ATTR_SIMULATE_CURSOR:
    case SQL_ATTR_USE_BOOKMARKS:
        return true;
    default:
        return false;
    }
}

AttributeData* Statement::GetStatementAttribute(int in_attribute)
{
    return m_attributes->GetAttribute(in_attribute);
}

// True means the ODBC layer converts the pushed value before the driver sees it; false means the
// driver gets the application's bytes as they are.
bool Statement::ShouldQELHandlePushedParamsFor(const SqlTypeMetadata& in_sqlType, AppDescriptorRecord& in_record) const
{
    const SqlCTypeMetadata& cType = in_record.GetMetadata();
    // Character data goes to the driver as the application's text for every SQL type, as a bound buffer of it goes:
    // the ODBC layer's own conversion would hand the driver a typed value read from the text instead.
    if (cType.IsCharacterType() || cType.IsWideCharacterType())
        return false;
    // SQL_C_DEFAULT takes its kind from the SQL type. SQL_C_BINARY into a binary column gives
    // false; into an integer column it gives true, as does SQL_C_LONG into any column.
    const bool effective = SQL_C_DEFAULT == cType.GetSqlCType() ? IsCharOrBinary(in_sqlType) : IsCharOrBinary(cType);
    return !(effective && IsCharOrBinary(in_sqlType));
}
} // namespace ODBC
} // namespace Ovrin
