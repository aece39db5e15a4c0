// EnvironmentState: reading attributes and allocating a connection, the same in both states.
#include "ODBC/Environment/EnvironmentState.h"

#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Environment/EnvironmentAttributes.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/Security/ICredentialFactory.h"
#include "Support/Security/ICredentials.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Holds what both environment states share: reading an attribute and building a connection. Reads
// go to the environment's attribute store. DoSQLAllocHandle gets a DSI connection from the DSI
// environment, wraps it in a Connection, lists that with the environment and then registers it
// with the driver to obtain the handle. The derived states call it and decide which state follows.
EnvironmentState::EnvironmentState(Environment* in_environment) : m_environment(in_environment)
{
    OVRIN_ASSERT(m_environment);
}

EnvironmentState::~EnvironmentState() = default;

void EnvironmentState::SQLGetEnvAttr(SQLINTEGER in_attribute, void* out_value, SQLINTEGER in_bufferLength,
                                     SQLINTEGER* out_stringLength)
{
    m_environment->GetAttributes()->GetAttribute(in_attribute, out_value, in_bufferLength, out_stringLength);
}

Connection* EnvironmentState::DoSQLAllocHandle(SQLSMALLINT in_handleType, void*, void** out_outputHandle)
{
    OVRIN_ODBC_ENTRANCE(m_environment->GetLog(), "EnvironmentState", "DoSQLAllocHandle");
    if (SQL_HANDLE_DBC != in_handleType)
        throw ODBCInternalException(Msg::ODBC::AllocNonConnInEnv);
    DSI::IEnvironment* dsiEnvironment = m_environment->GetDSIEnvironment();
    DSI::IDriver* dsiDriver = dsiEnvironment->GetParentDriver();
    AutoPtr<ICredentialFactory> factory;
    AutoPtr<ICredentials> credentials;
    // Without this driver property no credentials are fetched and the plain CreateConnection is
    // used.
    if (const AttributeData* withCredentials = dsiDriver->GetProperty(DSI::DSI_DRIVER_CONNECT_WITH_CREDENTIALS))
    {
        // Only the lowest bit counts, whether the value is signed or unsigned: 1 and 3 switch
        // credentials on, 0 and 2 do not.
        const bool bit0 = ATTR_UINT32 == withCredentials->GetType() ? 0 != (withCredentials->GetUInt32Value() & 1)
                                                                    : 0 != (withCredentials->GetInt32Value() & 1);
        if (bit0)
        {
            factory = dsiDriver->CreateCredentialFactory();
            // A null factory leaves the credentials empty, which also leads to the plain
            // CreateConnection.
            if (factory)
                credentials = factory->GetLocalCredentials();
        }
    }
    // The credentials are only lent here; they are moved into the Connection afterwards, so this
    // call has to come first.
    AutoPtr<DSI::IConnection> dsiConnection =
        credentials ? dsiEnvironment->CreateConnection(credentials.Get()) : dsiEnvironment->CreateConnection();
    AutoPtr<Connection> connection(new Connection(m_environment, std::move(dsiConnection), std::move(credentials)));
    Connection* const added = connection.Get();
    // Detach empties the AutoPtr and the environment becomes the owner. The raw pointer is kept
    // for the steps below, and a failure from here on has to be undone through DeleteConnection.
    m_environment->AddConnection(connection.Detach());
    try
    {
        added->GetDSIConnection()->RegisterWarningListener(&added->GetDiagManager());
        *out_outputHandle = Driver::GetDriverUnchecked()->RegisterConnection(added);
    }
    catch (...)
    {
        // A connection that did not get a handle is not kept.
        m_environment->DeleteConnection(added);
        throw;
    }
    return added;
}
} // namespace ODBC
} // namespace Ovrin
