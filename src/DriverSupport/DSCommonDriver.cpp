// DSCommonDriver: hands out the library's ODBC semantics.
#include "DriverSupport/DSCommonDriver.h"

#include "DriverSupport/DSODBCSemantics.h"

namespace Ovrin
{
namespace DriverSupport
{
DSCommonDriver::~DSCommonDriver() = default;

Support::AutoPtr<DSI::ODBCSemantics> DSCommonDriver::CreateODBCSemantics()
{
    return Support::AutoPtr<DSI::ODBCSemantics>(new DSODBCSemantics());
}
} // namespace DriverSupport
} // namespace Ovrin
