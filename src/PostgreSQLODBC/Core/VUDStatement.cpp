// VUDStatement: data engines through the driver's engine factory, the cursor name and a catalog function's cancel.
#include "PostgreSQLODBC/Core/VUDStatement.h"

#include "DSI/IDataEngine.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Holds what the data engine and a cancelling thread need to know of a statement. Notifications
// store the cursor name and the handle, and GetCursorName chooses between them when asked.
// OnCancel may run on another thread than the call it ends, so of this class's fields it reads
// only the two atomics, and it reaches the client through the parent connection.
VUDStatement::VUDStatement(DSI::IConnection* in_connection)
    : DSIStatement(in_connection, true), m_cursorName(Support::ovrin_wstring::Empty()), m_isCursorNameSet(false),
      m_handle(nullptr)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, "VUDStatement", "VUDStatement");
}

VUDStatement::~VUDStatement() = default;

Support::AutoPtr<DSI::IDataEngine> VUDStatement::CreateDataEngine()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, "VUDStatement", "CreateDataEngine");
    return MakeVUDDataEngine(*this);
}

void VUDStatement::NotifyCursorNameChange(const Support::ovrin_wstring& in_cursorName)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, "VUDStatement", "NotifyCursorNameChange");
    m_cursorName = in_cursorName;
    // A flag of its own, so that a name set to empty still counts as set.
    m_isCursorNameSet = true;
}

void VUDStatement::NotifyHandle(const void* in_handle)
{
    m_handle = in_handle;
}

void VUDStatement::OnCancel()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, "VUDStatement", "OnCancel");
    if (!m_runningCatalogFunction.load())
        return;
    auto* connection = dynamic_cast<VUDConnection*>(GetParentConnection());
    // With no VUDConnection as parent or no client yet, there is nothing to cancel and the call
    // returns quietly.
    if (VUDClient* client = connection != nullptr ? connection->GetClient() : nullptr)
        client->Cancel(GetExecutionNumber());
}

Support::ovrin_wstring VUDStatement::GetCursorName() const
{
    // Without a handle and before any name is set, this returns the empty name from the
    // constructor.
    if (m_isCursorNameSet || !m_handle)
        return m_cursorName;
    return DefaultCursorName(m_handle);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
