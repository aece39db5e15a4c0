// DSCommonDriver: the driver object of drivers built on the driver-support library.
#pragma once

#include "DSI/DSIDriver.h"

namespace Ovrin
{
namespace DriverSupport
{
/// The SDK's driver base with the library's ODBC semantics; a driver still supplies CreateEnvironment.
class DSCommonDriver : public DSI::DSIDriver
{
public:
    ~DSCommonDriver() override;

    /// A new DSODBCSemantics owned by the caller.
    Support::AutoPtr<DSI::ODBCSemantics> CreateODBCSemantics() override;
};
} // namespace DriverSupport
} // namespace Ovrin
