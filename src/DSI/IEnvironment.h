// IEnvironment: the driver's object behind one ODBC environment handle; it makes the connections.
#pragma once

#include "DSI/DSIPropertyKeys.h"
#include "DSI/IWarningSource.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
class AttributeData;
class ICredentials;
class ILogger;
} // namespace Support

namespace DSI
{
class IConnection;
class IDriver;

class IEnvironment : public IWarningSource
{
public:
    ~IEnvironment() override;

    /// A new connection owned by the caller.
    virtual Support::AutoPtr<IConnection> CreateConnection() = 0;
    virtual Support::AutoPtr<IConnection> CreateConnection(Support::ICredentials* in_credentials) = 0;
    virtual Support::ILogger* GetLog() = 0;
    virtual IDriver* GetParentDriver() = 0;

    /// The stored value (still the environment's).
    virtual Support::AttributeData* GetProperty(DSIEnvPropertyKey in_key) = 0;

    /// Takes the value, also when the call fails.
    virtual void SetProperty(DSIEnvPropertyKey in_key, Support::AutoPtr<Support::AttributeData> in_value) = 0;
};
} // namespace DSI
} // namespace Ovrin
