// Statement: construction and destruction with the implicit descriptors, the descriptor listener, state
// transitions, the query manager and the cursor name.
#include "ODBC/Statement/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/OperationCanceledException.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Attributes/StatementAttributes.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/AppDescriptorRecord.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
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
#include "ODBC/Statement/StatementState.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementStateCursor.h"
#include "ODBC/Statement/StmtAttrStrings.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/ConditionalCriticalSectionLock.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/StepUtilities.h"
#include "Support/SupportMessageKeys.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include <new>
#include <optional>

#include <sqlext.h>

#include <cstdint>
#include <exception>
#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr const char* STATEMENT_CLASS = "Statement";

/// Binary, character or wide-character data.
bool IsCharOrBinary(const TypeMetadata& in_metadata)
{
    return in_metadata.IsBinaryType() || in_metadata.IsCharacterType() || in_metadata.IsWideCharacterType();
}

/// Gives the descriptor its handle; one that cannot be registered is deleted here.
template <typename Descriptor, typename Register>
std::unique_ptr<Descriptor> Registered(Descriptor* in_descriptor, const DiagManager& in_statementDiagnostics,
                                       Register&& in_register)
{
    std::unique_ptr<Descriptor> descriptor(in_descriptor);
    descriptor->GetDiagManager().SetLocale(in_statementDiagnostics.GetLocale());
    descriptor->GetDiagManager().SetODBCVersion(in_statementDiagnostics.GetODBCVersion());
    in_register(descriptor.get());
    return descriptor;
}
} // namespace

Statement::Statement(Connection* in_connection)
    : m_parentConnection(in_connection), m_diagManager(*in_connection->GetDSIConnection()->GetMessageSource(),
                                                       ovrin_wstring::Empty(), ovrin_wstring::Empty()),
      m_log(in_connection->GetDSIConnection()->GetLog()), m_currentARD(nullptr), m_currentAPD(nullptr),
      m_isCancelRequested(false), m_isInCancelableFunction(false), m_sectionlessOperations(0),
      m_preparedBySQLPrepare(false)
{
    try
    {
        DSI::IConnection* dsiConnection = in_connection->GetDSIConnection();
        m_dsiStatement = dsiConnection->CreateStatement();
        m_log = m_dsiStatement->GetLog();
        m_attributes.reset(new StatementAttributes(*this, *in_connection));
        m_dsiStatement->RegisterWarningListener(&m_diagManager);
        m_diagManager.SetLocale(in_connection->GetDiagManager().GetLocale());
        m_diagManager.SetODBCVersion(in_connection->GetDiagManager().GetODBCVersion());
        InitializeDescriptors(*dsiConnection->GetMessageSource());
        m_currentState.reset(new StatementState1(*this));
        if (in_connection->GetStatementExecutionMode())
        {
            m_attributes->SetAttribute(SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<void*>(SQL_ASYNC_ENABLE_ON),
                                       SQL_IS_UINTEGER);
        }
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("EXCEPTION_LOG_SWALLOW_EXCEPTIONS",
                            ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE,
                                                                STATEMENT_CLASS, "Statement", __LINE__));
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
        if (m_currentState && m_currentState->IsNeedDataState())
            m_parentConnection->OnChildStatementExitingNeedData();
        if (m_currentAPD && m_currentAPD->IsExplicit())
            m_currentAPD->UnregisterListener(this);
        if (m_currentARD && m_currentARD->IsExplicit() && m_currentARD != m_currentAPD)
            m_currentARD->UnregisterListener(this);
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("EXCEPTION_LOG_SWALLOW_EXCEPTIONS",
                            ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE,
                                                                STATEMENT_CLASS, "~Statement", __LINE__));
    }
    UnregisterDescriptors();
}

void Statement::InitializeDescriptors(IMessageSource& in_messageSource)
{
    Driver* driver = Driver::GetDriverUnchecked();
    m_ipd = Registered(new ImplParamDescriptor(&in_messageSource, m_log, m_statementLock, m_parentConnection),
                       m_diagManager,
                       [driver](Descriptor* in_descriptor) { driver->RegisterImplDescriptor(in_descriptor); });
    m_ird = Registered(new ImplRowDescriptor(&in_messageSource, m_log, m_statementLock, m_parentConnection,
                                             [this]() { return AreBookmarksOn(); }),
                       m_diagManager,
                       [driver](Descriptor* in_descriptor) { driver->RegisterImplDescriptor(in_descriptor); });
    m_implicitAPD = Registered(
        new ImplicitAppDescriptor(&in_messageSource, m_log, false, m_statementLock, m_parentConnection), m_diagManager,
        [driver](AppDescriptor* in_descriptor) { driver->RegisterAppDescriptor(in_descriptor); });
    m_implicitARD = Registered(
        new ImplicitAppDescriptor(&in_messageSource, m_log, true, m_statementLock, m_parentConnection), m_diagManager,
        [driver](AppDescriptor* in_descriptor) { driver->RegisterAppDescriptor(in_descriptor); });
    m_currentARD = m_implicitARD.get();
    m_currentAPD = m_implicitAPD.get();
}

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

bool Statement::AreBookmarksOn() const
{
    if (!m_attributes)
        return false;
    const AttributeData* value = m_attributes->GetAttribute(SQL_ATTR_USE_BOOKMARKS);
    return value && SQL_UB_OFF != value->GetUIntNativeValue();
}

void Statement::SetARDExplicitDescriptor(AppDescriptor* in_descriptor)
{
    if (m_currentARD->IsExplicit() && m_currentARD != m_currentAPD)
        m_currentARD->UnregisterListener(this);
    if (in_descriptor->IsExplicit())
        in_descriptor->RegisterListener(this);
    m_currentARD = in_descriptor;
}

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
    return in_descriptor == m_implicitARD.get();
}

bool Statement::IsOriginalImplicitAPD(const AppDescriptor* in_descriptor) const
{
    return in_descriptor == m_implicitAPD.get();
}

void Statement::DropDescriptor(Descriptor* in_descriptor)
{
    if (!in_descriptor->IsExplicit())
        throw ODBCInternalException(Msg::ODBC::DropImplicitAppDesc);
    bool found = false;
    if (in_descriptor == m_currentAPD)
    {
        found = true;
        m_currentAPD = m_implicitAPD.get();
    }
    if (in_descriptor == m_currentARD)
    {
        found = true;
        m_currentARD = m_implicitARD.get();
    }
    if (!found)
        throw ODBCInternalException(Msg::ODBC::ExplAppDescNotFound);
    in_descriptor->UnregisterListener(this);
}

void Statement::TransitionState(StatementState* in_nextState)
{
    if (!in_nextState)
        return;
    bool hadCursor;
    bool hasCursor;
    bool wasNeedData;
    bool isNeedData;
    {
        CriticalSectionLock lock(m_cancelLock);
        hadCursor = m_currentState->HasCursor();
        hasCursor = in_nextState->HasCursor();
        wasNeedData = m_currentState->IsNeedDataState();
        isNeedData = in_nextState->IsNeedDataState();
        if (in_nextState != m_currentState.get())
            m_currentState.reset(in_nextState);
    }
    if (hadCursor && !hasCursor)
        m_parentConnection->NotifyCursorClosed();
    else if (!hadCursor && hasCursor)
        m_parentConnection->NotifyCursorOpened();
    if (!wasNeedData && isNeedData)
        m_parentConnection->OnChildStatementEnteringNeedData();
    else if (wasNeedData && !isNeedData)
        m_parentConnection->OnChildStatementExitingNeedData();
}

bool Statement::HasCursor()
{
    CriticalSectionLock lock(m_cancelLock);
    // The attribute store asks while the statement is still being made, before it has a state.
    return m_currentState && m_currentState->HasCursor();
}

void Statement::ReplaceQueryManager(QueryManager* in_queryManager)
{
    CriticalSectionLock lock(m_cancelLock);
    if (in_queryManager != m_queryManager.get())
        m_queryManager.reset(in_queryManager);
    if (!in_queryManager)
        m_dataEngine.Reset();
}

DSI::IDataEngine* Statement::GetOrCreateDataEngine()
{
    if (m_dataEngine.IsNull())
        m_dataEngine = m_dsiStatement->CreateDataEngine();
    return m_dataEngine.Get();
}

void Statement::SetCursorName(const ovrin_wstring& in_name)
{
    CriticalSectionLock lock(m_statementLock);
    if (0 == in_name.Find(ovrin_wstring("SQL_CUR")) || 0 == in_name.Find(ovrin_wstring("SQLCUR")))
        throw ErrorException(DIAG_INVALID_CURSOR_NAME, ODBC_ERROR, Msg::ODBC::CursorNameBeginWithReservedPrefix);
    m_dsiStatement->NotifyCursorNameChange(in_name);
    m_cursorName = in_name;
}

namespace
{
/// A trace name, or the text for a number the table does not name.
const char* TraceName(const char* in_name, const char* in_unknown)
{
    return in_name ? in_name : in_unknown;
}
} // namespace

void Statement::PostCurrentException(const char* in_function)
{
    try
    {
        throw;
    }
    catch (const InvalidCTypeException& e)
    {
        OVRIN_TRACE(1, "Throwing: %s", "ErrorException(DIAG_INVALID_APP_BUFFER_TYPE, e.GetLocalizableDiagnostic())");
        OVRIN_ODBC_SAFE_LOG("POST", m_diagManager.PostError(
                                        ErrorException(DIAG_INVALID_APP_BUFFER_TYPE, e.GetLocalizableDiagnostic())));
    }
    catch (const ErrorException& e)
    {
        OVRIN_ODBC_SAFE_LOG("POST", m_diagManager.PostError(e));
    }
    catch (const std::bad_alloc&)
    {
        OVRIN_ODBC_SAFE_LOG("POST", m_diagManager.PostError(Internal::MemoryAllocationError()));
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("POST", m_diagManager.PostError(Internal::GeneralErrorOfCurrentException()));
    }
    OVRIN_ERROR_TRACE();
    OVRIN_ODBC_SAFE_LOG("ERROR_LOG", ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE,
                                                                         STATEMENT_CLASS, in_function, __LINE__));
}

SQLRETURN Statement::Install(const std::pair<StatementState*, SQLRETURN>& in_result)
{
    TransitionState(in_result.first);
    return in_result.second;
}

template <typename Body>
SQLRETURN Statement::RunFrame(const char* in_function, FrameLock in_lock, FrameSection in_section,
                              FrameResult in_result, const char* in_stepBefore, const char* in_stepAfter,
                              bool in_clearDiagnostics, Body&& in_body)
{
    ConditionalCriticalSectionLock connectionLock(m_parentConnection->GetCriticalSection(),
                                                  FrameLock::CONDITIONAL == in_lock &&
                                                      !Driver::s_allowIncreasedStmtConc);
    if (in_stepBefore && FrameLock::CONDITIONAL == in_lock)
        StepUtilities::SendStepMessage(in_stepBefore);
    CriticalSectionLock statementLock(m_statementLock);
    std::optional<NonCancelableStatementSection> nonCancelable;
    std::optional<CancelableStatementSection> cancelable;
    if (FrameSection::NON_CANCELABLE == in_section)
        nonCancelable.emplace(*this);
    else if (FrameSection::CANCELABLE == in_section)
        cancelable.emplace(*this);
    if (in_stepBefore && FrameLock::NONE == in_lock)
        StepUtilities::SendStepMessage(in_stepBefore);
    // An operation in no section is counted under the cancel lock, so that a cancel meanwhile treats the statement
    // as busy and leaves its cursor and execution alone.
    struct SectionlessCount
    {
        Statement* statement;
        ~SectionlessCount()
        {
            if (statement)
            {
                CriticalSectionLock lock(statement->m_cancelLock);
                --statement->m_sectionlessOperations;
            }
        }
    } sectionless{FrameSection::NONE == in_section ? this : nullptr};
    if (sectionless.statement)
    {
        CriticalSectionLock lock(m_cancelLock);
        ++m_sectionlessOperations;
    }
    SQLRETURN rc = SQL_ERROR;
    try
    {
        if (in_function)
            OVRIN_ODBC_ENTRANCE(m_log, STATEMENT_CLASS, in_function);
        if (in_clearDiagnostics)
            m_diagManager.Clear();
        rc = in_body();
        if (FrameResult::WARNINGS_ONLY == in_result)
            rc = m_diagManager.HasWarning() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
        else if (SQL_SUCCESS == rc && m_diagManager.HasWarning())
            rc = SQL_SUCCESS_WITH_INFO;
    }
    catch (...)
    {
        PostCurrentException(in_function ? in_function : "SQLGetData");
        return SQL_ERROR;
    }
    if (in_stepAfter)
        StepUtilities::SendStepMessage(in_stepAfter);
    return rc;
}

SQLRETURN Statement::SQLBindCol(unsigned short in_column, short in_cType, void* in_target, long in_bufferLength,
                                long* in_indicator)
{
    return RunFrame("SQLBindCol", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLBindCol(in_column, in_cType, in_target, in_bufferLength, in_indicator);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLBindParameter(unsigned short in_parameter, short in_ioType, short in_cType, short in_sqlType,
                                      unsigned long in_columnSize, short in_decimalDigits, void* in_value,
                                      long in_bufferLength, long* in_indicator)
{
    return RunFrame("SQLBindParameter", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        m_currentState->SQLBindParameter(in_parameter, in_ioType, in_cType, in_sqlType, in_columnSize,
                                                         in_decimalDigits, in_value, in_bufferLength, in_indicator);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLCancel()
{
    CriticalSectionLock cancelLock(m_cancelLock);
    const bool running = m_isInCancelableFunction;
    // A sectionless SQLGetData may be reading the cursor on another thread: the cancel then acts as the cancel of a
    // running function and only tells the DSI statement.
    const bool busy = !running && 0 != m_sectionlessOperations;
    try
    {
        if (!running && !busy && !IsExecutionAsynchronousAtomic())
            m_diagManager.Clear();
        m_isCancelRequested = true;
        OVRIN_ODBC_ENTRANCE(m_log, STATEMENT_CLASS, "SQLCancel");
        if (busy)
        {
            m_dsiStatement->OnCancel();
        }
        else
        {
            StatementState* next = m_currentState->SQLCancel();
            if (next && !running)
                TransitionState(next);
            else
                delete next;
        }
        return m_diagManager.HasWarning() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    }
    catch (...)
    {
        try
        {
            const ErrorException error = ErrorException::GetCurrentExceptionAsErrorException();
            if (!running && !busy)
                m_diagManager.PostError(error);
            OVRIN_ERROR_TRACE();
            OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                                ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE,
                                                                    STATEMENT_CLASS, "SQLCancel", __LINE__));
        }
        catch (...)
        {
            OVRIN_TRACE(1, "%s", "OVRIN_ERROR_TRACE(ErrorException::GetCurrentExceptionAsErrorException()) threw!");
        }
    }
    return SQL_ERROR;
}

SQLRETURN Statement::SQLCloseCursor()
{
    return RunFrame("SQLCloseCursor", FrameLock::CONDITIONAL, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    "GetConnectionLock_SQLCloseCursor", "FreeConnectionLock_SQLCloseCursor", true,
                    [&]
                    {
                        TransitionState(m_currentState->SQLCloseCursor());
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                      short in_bufferLength, short* out_stringLength, long* out_numeric)
{
    return RunFrame(
        "SQLColAttributeW", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr, nullptr, true,
        [&]
        {
            OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                                OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, STATEMENT_CLASS, "SQLColAttributeW",
                                               "FieldIdentifier: %s (%u)",
                                               TraceName(ColAttrStrings::GetName(in_field), "Unknown FieldIdentifier"),
                                               static_cast<unsigned>(in_field)));
            return Install(m_currentState->SQLColAttributeW(in_column, in_field, out_character, in_bufferLength,
                                                            out_stringLength, out_numeric));
        });
}

SQLRETURN Statement::SQLDescribeColW(unsigned short in_column, wchar_t* out_name, short in_bufferLength,
                                     short* out_nameLength, short* out_dataType, unsigned long* out_columnSize,
                                     short* out_decimalDigits, short* out_nullable)
{
    return RunFrame("SQLDescribeColW", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLDescribeColW(in_column, out_name, in_bufferLength, out_nameLength,
                                                        out_dataType, out_columnSize, out_decimalDigits, out_nullable);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLDescribeParam(unsigned short in_parameter, short* out_dataType, unsigned long* out_size,
                                      short* out_decimalDigits, short* out_nullable)
{
    return RunFrame("SQLDescribeParam", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLDescribeParam(in_parameter, out_dataType, out_size, out_decimalDigits,
                                                         out_nullable);
                        if (out_size && 0 == *out_size)
                        {
                            Driver* driver = Driver::GetDriverIfSet();
                            if (DSI::ODBCSemantics* semantics = driver ? driver->GetSemantics() : nullptr)
                                semantics->OnSqlDescribeParamReturnsZeroSize(*m_dsiStatement);
                        }
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::EndTransaction(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted)
{
    return RunFrame(
        "EndTransaction", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::PROMOTED, nullptr, nullptr, false,
        [&] { return Install(m_currentState->EndTransaction(in_completionType, in_keepStatementsExecuted)); });
}

SQLRETURN Statement::SQLExecDirectW(wchar_t* in_text, int in_length)
{
    return RunFrame("SQLExecDirectW", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    "SetCancelable_SQLExecDirect", nullptr, true,
                    [&]
                    {
                        if (in_length <= 0 && SQL_NTS != in_length)
                            OVRIN_THROW(ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR,
                                                       Msg::Support::InvalidStrOrBuffLen));
                        return Install(m_currentState->SQLExecDirectW(in_text, in_length));
                    });
}

SQLRETURN Statement::SQLExecute()
{
    return RunFrame("SQLExecute", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    "SetCancelable_SQLExecute", nullptr, true, [&] { return Install(m_currentState->SQLExecute()); });
}

SQLRETURN Statement::SQLExtendedFetch(unsigned short in_orientation, long in_offset, unsigned long* out_rowCount,
                                      unsigned short* out_rowStatus)
{
    return RunFrame(
        "SQLExtendedFetch", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr, nullptr, true,
        [&]
        { return Install(m_currentState->SQLExtendedFetch(in_orientation, in_offset, out_rowCount, out_rowStatus)); });
}

SQLRETURN Statement::SQLFetch()
{
    return RunFrame("SQLFetch", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr, nullptr,
                    true, [&] { return Install(m_currentState->SQLFetch()); });
}

SQLRETURN Statement::SQLFetchScroll(short in_orientation, long in_offset)
{
    return RunFrame("SQLFetchScroll", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr,
                    nullptr, true, [&] { return Install(m_currentState->SQLFetchScroll(in_orientation, in_offset)); });
}

SQLRETURN Statement::SQLFreeStmt(unsigned short in_option)
{
    return RunFrame("SQLFreeStmt", FrameLock::CONDITIONAL, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    "GetConnectionLock_SQLFreeStmt", "FreeConnectionLock_SQLFreeStmt", true,
                    [&]
                    {
                        TransitionState(m_currentState->SQLFreeStmt(in_option));
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLGetCursorNameW(wchar_t* out_name, short in_bufferLength, short* out_nameLength)
{
    return RunFrame("SQLGetCursorNameW", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        m_currentState->SQLGetCursorNameW(out_name, in_bufferLength, out_nameLength);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLGetData(unsigned short in_column, short in_cType, void* out_target, long in_bufferLength,
                                long* out_indicator)
{
    return RunFrame(
        nullptr, FrameLock::NONE,
        Driver::s_allowSqlGetDataToBeCancelledOrRunAsynchronously ? FrameSection::CANCELABLE : FrameSection::NONE,
        FrameResult::PROMOTED, nullptr, nullptr, true,
        [&]
        {
            if (m_currentState->HasCursor())
            {
                // The cursor states share one SQLGetData; fetching never allocates a state here.
                return static_cast<StatementStateCursor*>(m_currentState.get())
                    ->StatementStateCursor::SQLGetData(in_column, in_cType, out_target, in_bufferLength, out_indicator)
                    .second;
            }
            return Install(m_currentState->SQLGetData(in_column, in_cType, out_target, in_bufferLength, out_indicator));
        });
}

SQLRETURN Statement::SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength)
{
    return RunFrame("SQLGetStmtAttrW", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, STATEMENT_CLASS,
                                                                       "SQLGetStmtAttrW", "Attribute: %s (%ld)",
                                                                       TraceName(StmtAttrStrings::GetName(in_attribute),
                                                                                 "Unknown Attribute"),
                                                                       static_cast<long>(in_attribute)));
                        m_currentState->SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLMoreResults()
{
    return RunFrame("SQLMoreResults", FrameLock::CONDITIONAL, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    "GetConnectionLock_SQLMoreResults", "FreeConnectionLock_SQLMoreResults", true,
                    [&] { return Install(m_currentState->SQLMoreResults()); });
}

SQLRETURN Statement::SQLNumParams(short* out_count)
{
    return RunFrame("SQLNumParams", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLNumParams(out_count);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLNumResultCols(short* out_count)
{
    return RunFrame("SQLNumResultCols", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLNumResultCols(out_count);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLParamData(void** out_value)
{
    return RunFrame("SQLParamData", FrameLock::CONDITIONAL, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr,
                    nullptr, true, [&] { return Install(m_currentState->SQLParamData(out_value)); });
}

SQLRETURN Statement::SQLPrepareW(wchar_t* in_text, int in_length)
{
    return RunFrame("SQLPrepareW", FrameLock::CONDITIONAL, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    "GetConnectionLock_SQLPrepare", "FreeConnectionLock_SQLPrepare", true,
                    [&] { return Install(m_currentState->SQLPrepareW(in_text, in_length)); });
}

SQLRETURN Statement::SQLPutData(void* in_data, long in_length)
{
    return RunFrame("SQLPutData", FrameLock::CONDITIONAL, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr,
                    nullptr, true, [&] { return Install(m_currentState->SQLPutData(in_data, in_length)); });
}

SQLRETURN Statement::SQLRowCount(long* out_count)
{
    return RunFrame("SQLRowCount", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLRowCount(out_count);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLSetCursorNameW(wchar_t* in_name, short in_length)
{
    return RunFrame("SQLSetCursorNameW", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        m_currentState->SQLSetCursorNameW(in_name, in_length);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType)
{
    return RunFrame("SQLSetPos", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr, nullptr,
                    true, [&] { return Install(m_currentState->SQLSetPos(in_row, in_operation, in_lockType)); });
}

SQLRETURN Statement::ExecuteCatalogFunction(CatalogFunctionId in_function,
                                            const std::vector<Support::Variant>& in_arguments)
{
    return RunFrame("ExecuteCatalogFunction", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr,
                    nullptr, true,
                    [&] { return Install(m_currentState->ExecuteCatalogFunction(in_function, in_arguments)); });
}

SQLRETURN Statement::SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length)
{
    return RunFrame("SQLSetStmtAttrW", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, STATEMENT_CLASS,
                                                                       "SQLSetStmtAttrW", "Attribute: %s (%ld)",
                                                                       TraceName(StmtAttrStrings::GetName(in_attribute),
                                                                                 "Unknown Attribute"),
                                                                       static_cast<long>(in_attribute)));
                        m_currentState->SQLSetStmtAttrW(in_attribute, in_value, in_length);
                        return SQL_SUCCESS;
                    });
}

void Statement::CheckAndThrowCanceledOperation()
{
    CriticalSectionLock lock(m_cancelLock);
    if (m_isInCancelableFunction && m_isCancelRequested)
        OVRIN_THROW(DSI::OperationCanceledException(ODBC_ERROR, Msg::DSI::OperationCanceled));
}

void Statement::EnterCancelableSection()
{
    CriticalSectionLock lock(m_cancelLock);
    if (m_isCancelRequested)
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

void Statement::EnterNonCancelableSection()
{
    CriticalSectionLock lock(m_cancelLock);
    if (m_isCancelRequested)
    {
        m_dsiStatement->ClearCancel();
        m_isCancelRequested = false;
    }
    m_isInCancelableFunction = false;
}

void Statement::OnTaskStarted()
{
    m_parentConnection->OnChildStatementStartAsync();
}

void Statement::OnTaskFinished()
{
    m_parentConnection->OnChildStatementFinishAsync();
}

void Statement::OnHandleSet()
{
    m_cursorName =
        ovrin_wstring("SQL_CUR") + ovrin_wstring(std::to_string(reinterpret_cast<std::uintptr_t>(GetHandle())));
    m_dsiStatement->NotifyCursorNameChange(m_cursorName);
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

bool Statement::ShouldQELHandlePushedParamsFor(const SqlTypeMetadata& in_sqlType, AppDescriptorRecord& in_record) const
{
    const SqlCTypeMetadata& cType = in_record.GetMetadata();
    const bool effective = SQL_C_DEFAULT == cType.GetSqlCType() ? IsCharOrBinary(in_sqlType) : IsCharOrBinary(cType);
    return !(effective && IsCharOrBinary(in_sqlType));
}
} // namespace ODBC
} // namespace Ovrin
