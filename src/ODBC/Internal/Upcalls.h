// Upcalls: the few values the floors below the handle objects read of the driver and of a connection, declared here
// and defined beside those objects (Driver/Driver.cpp, Connection/Connection.cpp).
#pragma once

#include "Support/PlatformAbstraction/Threading/ThreadPool.h"

namespace Ovrin
{
namespace DSI
{
class IConnection;
class ODBCSemantics;
} // namespace DSI
namespace Support
{
class ILogger;
} // namespace Support
namespace ODBC
{
class Connection;

namespace Internal
{
/// The driver-wide switch Driver::s_disableOdbcAsyncExecution.
bool IsOdbcAsyncExecutionDisabled();

/// The driver's DSI log, or null when there is no driver.
Support::ILogger* GetDriverLogIfSet();

/// The driver's ODBC semantics; the driver must exist (the assertion "result" otherwise).
DSI::ODBCSemantics* GetDriverSemantics();

/// The driver's thread event handler (null when the data-store driver has none); the driver must exist.
Support::ThreadEventHandler GetDriverEventHandler();

/// The data-store connection of a connection.
DSI::IConnection* GetDSIConnectionOf(Connection& in_connection);
} // namespace Internal
} // namespace ODBC
} // namespace Ovrin
