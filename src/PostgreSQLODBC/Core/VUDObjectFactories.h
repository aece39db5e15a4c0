// The driver's objects that its driver, environment and statement hand out but that belong to the connection, the
// execution and the type layers: each function is defined beside the class it makes.
#pragma once

#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace DSI
{
class IConnection;
class IDataEngine;
} // namespace DSI
namespace Support
{
class UtilityFactory;
}

namespace PostgreSQLODBC
{
class VUDEnvironment;
class VUDStatement;

/// A new connection of the environment, owned by the caller.
Support::AutoPtr<DSI::IConnection> MakeVUDConnection(VUDEnvironment& in_environment);

/// A new data engine of the statement, owned by the caller.
Support::AutoPtr<DSI::IDataEngine> MakeVUDDataEngine(VUDStatement& in_statement);

/// A new utility factory (the driver's data types and converters), owned by the caller.
Support::AutoPtr<Support::UtilityFactory> MakeVUDUtilityFactory();
} // namespace PostgreSQLODBC
} // namespace Ovrin
