// Connection: construction, the SQLGetInfo sources and the end of a transaction for the environment.
#include "ODBC/Connection/Connection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIPropertyKeys.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "ODBC/Attributes/ConnectionAttributes.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/Security/ICredentials.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <new>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
AutoPtr<AttributeData> Clone(const AttributeData* in_value)
{
    return AutoPtr<AttributeData>(in_value ? in_value->Clone() : nullptr);
}
} // namespace

Connection::Connection(Environment* in_environment, AutoPtr<DSI::IConnection> in_dsiConnection,
                       AutoPtr<ICredentials> in_credentials)
    : m_transactionManager(*this), m_dsiConnection(std::move(in_dsiConnection)),
      m_diagManager(*m_dsiConnection->GetMessageSource(), ovrin_wstring::Empty(), ovrin_wstring::Empty()),
      m_parentEnvironment(in_environment), m_log(m_dsiConnection->GetLog()), m_credentials(std::move(in_credentials)),
      m_asyncEnableForNewStatements(false)
{
    m_diagManager.SetODBCVersion(in_environment->GetDiagManager().GetODBCVersion());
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
    const AttributeData* cursorMode =
        in_environment->GetDSIEnvironment()->GetParentDriver()->GetProperty(DSI::DSI_DRIVER_FORWARD_ONLY_CURSOR_MODE);
    const bool anyColumn = cursorMode && 1 == cursorMode->GetInt16Value();
    m_infoValues.Insert(SQL_GETDATA_EXTENSIONS,
                        AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(
                            anyColumn ? SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND : 0)));
    m_dsiConnection->RegisterTransactionStateListener(&m_transactionManager);
    m_attributes.Reset(new ConnectionAttributes(this, in_environment->GetAttributes()));
}

Connection::~Connection()
{
    m_attributes.Reset();
}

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
    if (DSI::DSIConnProperties::MapConnInfoKeyToDSIConnPropKey(in_infoType, connectionKey))
        return Clone(m_dsiConnection->GetProperty(connectionKey).get());
    CriticalSectionLock lock(m_infoValuesLock);
    return Clone(m_infoValues.Find(in_infoType));
}

bool Connection::IsTransactionsSupported()
{
    const AutoPtr<AttributeData> capable = GetInfo(SQL_TXN_CAPABLE);
    return capable && SQL_TC_NONE != capable->GetUInt16Value();
}

void Connection::SetStatementExecutionMode(bool in_isAsynchronous)
{
    CriticalSectionLock lock(m_statementsLock);
    m_asyncEnableForNewStatements = in_isAsynchronous;
}

bool Connection::GetStatementExecutionMode() const
{
    CriticalSectionLock lock(m_statementsLock);
    return m_asyncEnableForNewStatements;
}

void Connection::SetDataSourceName(const ovrin_wstring& in_name)
{
    CriticalSectionLock lock(m_infoValuesLock);
    m_infoValues.Insert(SQL_DATA_SOURCE_NAME,
                        AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(in_name)));
}

SQLRETURN Connection::SQLEndTran(SQLSMALLINT, SQLSMALLINT in_completionType, DiagManager* in_diagnostics)
{
    try
    {
        CriticalSectionLock lock(m_connectionLock);
        if (!m_transactionManager.GetTransactionInProgress())
            return SQL_SUCCESS;
        try
        {
            if (SQL_COMMIT == in_completionType)
                m_transactionManager.CommitAllTransactions(false);
            else
                m_transactionManager.RollbackAllTransactions(false);
        }
        catch (...)
        {
            m_transactionManager.OnEndTranError();
            throw;
        }
        return SQL_SUCCESS;
    }
    catch (const ErrorException& e)
    {
        in_diagnostics->PostError(e);
    }
    catch (const std::bad_alloc&)
    {
        in_diagnostics->PostError(Internal::MemoryAllocationError());
    }
    catch (...)
    {
        in_diagnostics->PostError(Internal::GeneralErrorOfCurrentException());
    }
    OVRIN_ERROR_TRACE();
    return SQL_ERROR;
}
} // namespace ODBC
} // namespace Ovrin
