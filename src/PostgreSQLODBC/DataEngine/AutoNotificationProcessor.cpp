// AutoNotificationProcessor: the notice callback and its registration with the client.
#include "PostgreSQLODBC/DataEngine/AutoNotificationProcessor.h"

#include "PostgreSQLODBC/API/VUDClient.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Routes the server's notices to a statement's and a connection's listener while the object lives.
// The client is given the addresses of this object and its two sinks, so the object must stay in
// place and the client must outlive it.
AutoNotificationProcessor::AutoNotificationProcessor(VUDClient& io_client, std::int32_t in_executionNumber,
                                                     Support::IWarningListener* in_statementListener,
                                                     Support::IWarningListener* in_connectionListener)
    : m_client(io_client),
      m_executionNumber(in_executionNumber), m_statementSink{in_statementListener, io_client.GetLog()},
      m_connectionSink{in_connectionListener, io_client.GetLog()}
{
    m_client.RouteNotices(m_executionNumber, this, &PostNotice, &m_statementSink, &m_connectionSink);
}

AutoNotificationProcessor::~AutoNotificationProcessor()
{
    // Runs before the sinks are destroyed; the number and the pointer are those given at
    // registration.
    m_client.StopRoutingNotices(m_executionNumber, this);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
