// ConnectionState: the default behaviour of every connection operation.
#include "ODBC/Connection/ConnectionState.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIPropertyKeys.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Attributes/Attributes.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionAttributes.h"
#include "ODBC/Connection/ConnectionTransactionManager.h"
#include "ODBC/Connection/InfoTypes.h"
#include "ODBC/Connection/ODBCFunctionsHelper.h"
#include "ODBC/Descriptor/ExplicitAppDescriptor.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Environment/EnvironmentAttributes.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "ODBC/Statement/Statement.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr const char* STATE_CLASS = "ConnectionState";

/// Info types answered with a 32-bit 0 whatever the connection holds.
constexpr SQLUSMALLINT INFO_DRIVER_AWARE_POOLING_SUPPORTED = 10024;
constexpr SQLUSMALLINT INFO_ASYNC_NOTIFICATION = 10025;
/// The cursor-sensitivity info type, written as 32 bits whatever its stored width.
constexpr SQLUSMALLINT INFO_CURSOR_SENSITIVITY = 10001;
/// Driver-manager-specific attributes one driver manager sets without wanting them kept.
constexpr SQLINTEGER ATTR_DM_SPECIFIC_1041 = 1041;
constexpr SQLINTEGER ATTR_DM_SPECIFIC_1042 = 1042;
constexpr const char* DM_IGNORING_1041_1042 = "DataDirect Driver Manager";

void Write32(void* out_value, SQLSMALLINT* out_length, std::uint32_t in_value)
{
    if (out_value)
        std::memcpy(out_value, &in_value, sizeof(in_value));
    if (out_length)
        *out_length = static_cast<SQLSMALLINT>(sizeof(in_value));
}

/// The execution shared by SQLExecute and SQLExecDirectW; in_execute runs the statement's own function.
template <typename ExecuteFn>
SQLRETURN RunCountedExecution(Connection& in_connection, Statement& in_statement, ExecuteFn&& in_execute)
{
    ConnectionTransactionManager::NotifyExecuting executing(in_connection.GetTransactionManager());
    if (!in_connection.BeginTransaction(in_statement))
        return SQL_ERROR; // the reason is on the statement's diagnostics
    try
    {
        const SQLRETURN result = in_execute();
        if (!in_connection.IsTransactionInProgress())
            in_connection.CompleteStatementTransactions();
        return result;
    }
    catch (...)
    {
        in_connection.CompleteStatementTransactions();
        OVRIN_TRACE(1, "%s", "Rethrowing current exception");
        throw;
    }
}

std::uint32_t DriverProperty(Connection& in_connection, DSI::DSIDriverPropertyKey in_key)
{
    const AttributeData* value =
        in_connection.GetParentEnvironment()->GetDSIEnvironment()->GetParentDriver()->GetProperty(in_key);
    return value ? value->GetUInt32Value() : 0;
}
} // namespace

ConnectionState::~ConnectionState() = default;

SQLRETURN ConnectionState::SQLCancelHandle(Connection& in_connection)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLCancelHandle");
    if (in_connection.IsInCancelableFunction())
        in_connection.GetDSIConnection()->OnCancel();
    return SQL_SUCCESS;
}

SQLRETURN ConnectionState::SQLExecute(Connection& in_connection, Statement& in_statement)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLExecute");
    return RunCountedExecution(in_connection, in_statement, [&] { return in_statement.SQLExecute(); });
}

SQLRETURN ConnectionState::SQLExecDirectW(Connection& in_connection, Statement& in_statement, wchar_t* in_text,
                                          int in_textLength)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLExecDirectW");
    return RunCountedExecution(in_connection, in_statement,
                               [&] { return in_statement.SQLExecDirectW(in_text, in_textLength); });
}

SQLRETURN ConnectionState::SQLAllocHandle(Connection& in_connection, SQLSMALLINT in_handleType, void*,
                                          void** out_handle)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLAllocHandle");
    OVRIN_ASSERT_MSG(out_handle, "%s", "OutputHandlePtr");
    Driver* driver = Driver::GetDriverUnchecked();
    if (SQL_HANDLE_STMT == in_handleType)
    {
        std::unique_ptr<Statement> statement(new Statement(&in_connection));
        void* const handle = driver->RegisterStatement(statement.get());
        try
        {
            in_connection.AddStatement(statement.get());
        }
        catch (...)
        {
            driver->UnregisterStatement(handle);
            OVRIN_TRACE(1, "%s", "Rethrowing current exception");
            throw;
        }
        statement.release();
        // Written last: a failed allocation leaves the application's handle untouched.
        *out_handle = handle;
        return SQL_SUCCESS;
    }
    if (SQL_HANDLE_DESC == in_handleType)
    {
        IMessageSource* messageSource = in_connection.GetDSIConnection()->GetMessageSource().Get();
        std::unique_ptr<ExplicitAppDescriptor> descriptor(
            new ExplicitAppDescriptor(messageSource, in_connection.GetLog(), &in_connection));
        void* const handle = driver->RegisterAppDescriptor(descriptor.get());
        try
        {
            descriptor->GetDiagManager().SetLocale(in_connection.GetDiagManager().GetLocale());
            descriptor->GetDiagManager().SetODBCVersion(in_connection.GetDiagManager().GetODBCVersion());
            in_connection.AddExplicitAppDescriptor(descriptor.get());
        }
        catch (...)
        {
            driver->UnregisterAppDescriptor(handle);
            OVRIN_TRACE(1, "%s", "Rethrowing current exception");
            throw;
        }
        descriptor.release();
        *out_handle = handle;
        return SQL_SUCCESS;
    }
    throw ODBCInternalException(Msg::ODBC::AllocNonStmtDescInConn);
}

SQLRETURN ConnectionState::SQLFreeHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLFreeHandle");
    Driver* driver = Driver::GetDriverUnchecked();
    if (SQL_HANDLE_DESC == in_handleType)
    {
        AppDescriptor* descriptor = driver->GetAppDescriptor(in_handle);
        if (!descriptor)
            throw ODBCInternalException(Msg::ODBC::InvalidAppDesc);
        if (!descriptor->IsExplicit())
            throw ErrorException(DIAG_INVALID_USE_AUTO_DSCPTR_HANDLE, ODBC_ERROR, Msg::ODBC::FreeImplicitAppDesc);
        in_connection.DeleteExplicitAppDescriptor(descriptor);
        driver->UnregisterAppDescriptor(in_handle);
        return SQL_SUCCESS;
    }
    if (SQL_HANDLE_STMT == in_handleType)
    {
        Statement* statement = driver->GetStatement(in_handle);
        if (!statement)
            throw ODBCInternalException(Msg::ODBC::InvalidStmt);
        in_connection.DeleteStatement(statement);
        driver->UnregisterStatement(in_handle);
        return SQL_SUCCESS;
    }
    throw ODBCInternalException(Msg::ODBC::FreeNonStmtDescInConn);
}

void ConnectionState::RefuseAllocation(SQLSMALLINT in_handleType)
{
    if (SQL_HANDLE_STMT == in_handleType || SQL_HANDLE_DESC == in_handleType)
        throw ErrorException(DIAG_CONN_DOES_NOT_EXIST, ODBC_ERROR, Msg::ODBC::NoEstConn);
    throw ODBCInternalException(Msg::ODBC::AllocNonStmtDescInConn);
}

SQLRETURN ConnectionState::FreeWithoutStatements(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle)
{
    if (SQL_HANDLE_DESC == in_handleType)
        return ConnectionState::SQLFreeHandle(in_connection, in_handleType, in_handle);
    if (SQL_HANDLE_STMT == in_handleType)
        throw ODBCInternalException(Msg::ODBC::FreeStmtWithoutAllocStmt);
    throw ODBCInternalException(Msg::ODBC::FreeNonStmtDescInConn);
}

SQLRETURN ConnectionState::SQLEndTran(Connection& in_connection, SQLSMALLINT, SQLSMALLINT)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLEndTran");
    return SQL_SUCCESS;
}

SQLRETURN ConnectionState::SQLGetFunctions(Connection& in_connection, SQLUSMALLINT in_functionId,
                                           SQLUSMALLINT* out_supported)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLGetFunctions");
    if (SQL_API_ALL_FUNCTIONS == in_functionId)
        ODBCFunctionsHelper::GetFunctionsODBC2(out_supported);
    else if (SQL_API_ODBC3_ALL_FUNCTIONS == in_functionId)
        ODBCFunctionsHelper::GetFunctionsODBC3(out_supported);
    else
    {
        const AttributeData* version =
            in_connection.GetParentEnvironment()->GetAttributes()->GetAttribute(SQL_ATTR_ODBC_VERSION);
        ODBCFunctionsHelper::FunctionIsSupported(in_functionId, out_supported, version->GetInt32Value());
    }
    return SQL_SUCCESS;
}

SQLRETURN ConnectionState::SQLGetInfoW(Connection& in_connection, SQLUSMALLINT in_infoType, void* out_value,
                                       SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLGetInfoW");
    if (INFO_DRIVER_AWARE_POOLING_SUPPORTED == in_infoType || INFO_ASYNC_NOTIFICATION == in_infoType)
    {
        Write32(out_value, out_length, 0);
        return SQL_SUCCESS;
    }
    DiagManager& diagnostics = in_connection.GetDiagManager();
    if (SQL_DTC_TRANSITION_COST == in_infoType)
    {
        OVRIN_ODBC_SAFE_LOG(
            "WARNING_LOG",
            OVRIN_LOG_WARNING(in_connection.GetLog(), Internal::LOG_NAMESPACE, STATE_CLASS, "SQLGetInfoW",
                              "Optional field not supported: SQL_DTC_TRANSITION_COST (%hu)", in_infoType));
        diagnostics.PostError(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::DTCNotSupported));
        return SQL_ERROR;
    }
    const AutoPtr<AttributeData> value = in_connection.GetInfo(in_infoType);
    if (!value)
    {
        OVRIN_ODBC_SAFE_LOG("WARNING_LOG", OVRIN_LOG_WARNING(in_connection.GetLog(), Internal::LOG_NAMESPACE,
                                                             STATE_CLASS, "SQLGetInfoW", "Unknown property %u",
                                                             static_cast<unsigned>(in_infoType)));
        diagnostics.PostError(ErrorException(
            DIAG_INVALID_INFO_TYPE, ODBC_ERROR, Msg::ODBC::GetInfoPropNotFound,
            MakeMessageParams(Msg::ODBC::GetInfoPropNotFound, ovrin_wstring(std::to_wstring(in_infoType)))));
        return SQL_ERROR;
    }
    if (INFO_CURSOR_SENSITIVITY == in_infoType)
    {
        // Stored as a native-width number: read whole (a narrower type fills the low bytes), answered in 32 bits.
        std::uint64_t stored = 0;
        Attributes::ExtractAttrData(&diagnostics, *value, in_bufferLength, &stored, nullptr);
        Write32(out_value, out_length, static_cast<std::uint32_t>(stored));
        return SQL_SUCCESS;
    }
    InfoTypes::GetInfoSqlType(in_infoType);
    int length = 0;
    Attributes::ExtractAttrData(&diagnostics, *value, in_bufferLength, out_value, &length);
    if (out_length)
        *out_length = OvrinWStringHelper::ToReportedSmallLength(length);
    return SQL_SUCCESS;
}

void ConnectionState::SQLNativeSqlW(Connection& in_connection, wchar_t* in_text, SQLINTEGER in_length,
                                    wchar_t* out_text, SQLINTEGER in_bufferLength, SQLINTEGER* out_length)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLNativeSqlW");
    ovrin_wstring in;
    Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
        reinterpret_cast<const unsigned char*>(in_text), in_length, false, in, false);
    OVRIN_ODBC_SAFE_LOG("DEBUG_LOG", OVRIN_LOG_DEBUG(in_connection.GetLog(), Internal::LOG_NAMESPACE, STATE_CLASS,
                                                     "SQLNativeSqlW", "Query Before: %s", in.GetAsUTF8().c_str()));
    ovrin_wstring out;
    in_connection.GetDSIConnection()->ToNativeSQL(in, out);
    OVRIN_ODBC_SAFE_LOG("DEBUG_LOG", OVRIN_LOG_DEBUG(in_connection.GetLog(), Internal::LOG_NAMESPACE, STATE_CLASS,
                                                     "SQLNativeSqlW", "Query After: %s", out.GetAsUTF8().c_str()));
    OvrinWStringHelper::ExtractWStringForODBCReturnValue(out, true, out_text, in_bufferLength, out_length,
                                                         &in_connection.GetDiagManager(), nullptr);
}

SQLRETURN ConnectionState::SQLGetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* out_value,
                                             SQLINTEGER in_bufferLength, SQLINTEGER* out_length)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLGetConnectAttr");
    ConnectionAttributes* attributes = in_connection.GetAttributes();
    OVRIN_ASSERT(attributes);
    attributes->GetAttribute(in_attribute, out_value, in_bufferLength, out_length);
    return SQL_SUCCESS;
}

void ConnectionState::SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                                        SQLINTEGER in_stringLength)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE_CLASS, "SQLSetConnectAttr");
    const auto integerValue = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(in_value));
    switch (in_attribute)
    {
    case SQL_ATTR_AUTOCOMMIT:
        if (SQL_AUTOCOMMIT_OFF != integerValue || in_connection.IsTransactionsSupported())
            break;
        if (!in_connection.IsConnected())
        {
            if (1 != DriverProperty(in_connection, DSI::DSI_DRIVER_AUTOCOMMIT_OFF_BEFORE_CONNECT))
                in_connection.SetDelayedAutocommitOff(true);
            throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::TransNotSupported);
        }
        {
            const AutoPtr<AttributeData> readOnlyAttrData = in_connection.GetInfo(SQL_DATA_SOURCE_READ_ONLY);
            OVRIN_ASSERT(readOnlyAttrData);
            const ovrin_wstring* readOnly = readOnlyAttrData->GetWStringValue();
            if (readOnly && L"Y" == readOnly->GetAsPlatformWString())
                return;
        }
        if (Driver::GetDriverUnchecked()->GetSemantics()->AllowFakeTransactions(*in_connection.GetDSIConnection()))
            return;
        throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::TransNotSupported);
    case SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE:
        if (!in_connection.GetDiagManager().IsAtLeastODBCVersion(SQL_OV_ODBC3_80))
        {
            throw ErrorException(
                DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, Msg::ODBC::InvalidAttrIdent,
                MakeMessageParams(Msg::ODBC::InvalidAttrIdent, ovrin_wstring(L"SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE")));
        }
        break;
    case SQL_ATTR_CURRENT_CATALOG:
        if (in_connection.HasOpenCursors())
            throw ErrorException(DIAG_INVALID_CURSOR_STATE, ODBC_ERROR, Msg::ODBC::InvalidCursorStateSetCatalog);
        break;
    case ATTR_DM_SPECIFIC_1041:
    case ATTR_DM_SPECIFIC_1042:
        if (DMCharacteristicsSingleton::IsSet() &&
            DM_IGNORING_1041_1042 == DMCharacteristicsSingleton::GetInstance()->GetDriverManagerName())
            return;
        break;
    default:
        break;
    }
    ConnectionAttributes* connectionAttr = in_connection.GetAttributes();
    OVRIN_ASSERT(connectionAttr);
    connectionAttr->SetAttribute(in_attribute, in_value, in_stringLength);
    // A reset puts autocommit back to its default as well: the transaction manager follows the attribute.
    if (SQL_ATTR_AUTOCOMMIT == in_attribute || SQL_ATTR_RESET_CONNECTION == in_attribute)
    {
        const DSI::DSIConnPropertyValue attrData = connectionAttr->GetAttribute(SQL_ATTR_AUTOCOMMIT);
        OVRIN_ASSERT(attrData);
        in_connection.SetAutocommitEnabled(SQL_AUTOCOMMIT_ON == attrData->GetUInt32Value());
    }
}

void ConnectionState::CommitBeforeAutocommit(Connection& in_connection, SQLINTEGER in_attribute, void* in_value)
{
    if (SQL_ATTR_AUTOCOMMIT != in_attribute)
        return;
    const auto mode = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(in_value));
    ConnectionTransactionManager& transactions = in_connection.GetTransactionManager();
    const bool autoCommit = transactions.GetAutoCommitEnabled();
    // The switch to manual commit ends nothing, unless the session was lost inside the application's own
    // transaction: that end has no answer but the session's failure, which the switch gives as the commit would,
    // rather than a manual-commit mode whose transaction is already gone.
    const bool toAutoCommit = SQL_AUTOCOMMIT_ON == mode && !autoCommit;
    const bool lostToManual = SQL_AUTOCOMMIT_OFF == mode && autoCommit && transactions.IsTransactionLost();
    if (!toAutoCommit && !lostToManual)
        return;
    try
    {
        in_connection.CommitAllTransactions(false);
    }
    catch (...)
    {
        in_connection.GetTransactionManager().OnEndTranError();
        throw;
    }
}

void ConnectionState::PostTruncationWarning(Connection& in_connection)
{
    in_connection.GetDiagManager().PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, Msg::ODBC::StrRightTruncWarn,
                                               -1, -1);
}

SQLRETURN ConnectionState::Disconnect(Connection& in_connection)
{
    DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
    dsiConnection->Disconnect();
    dsiConnection->SetProperty(DSI::DSI_CONN_CONNECTION_STRING,
                               AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring())));
    return SQL_SUCCESS;
}
} // namespace ODBC
} // namespace Ovrin
