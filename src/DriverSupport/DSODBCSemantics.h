// DSODBCSemantics: the ODBC-layer hooks of drivers built on the driver-support library.
#pragma once

#include "DSI/ODBCSemantics.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DriverSupport
{
/// The SDK's answers except for the two below.
class DSODBCSemantics : public DSI::ODBCSemantics
{
public:
    ~DSODBCSemantics() override;

    /// GetCaseInsensitiveBehaviourForDriver(), for the names of the connection settings.
    int GetCaseInsensitiveBehaviourForConnSettings(DSI::IConnection& in_connection) override;

    /// The connection's IsTransactionIgnored() ("IgnoreTransactions"); false for a connection not built on
    /// DSCommonConnection.
    bool AllowFakeTransactions(DSI::IConnection& in_connection) override;

    /// Turkish folding when the platform's locale language is "tr" or "az" (or no platform exists: default).
    static Support::ovrin_wstring::CaseInsensitiveBehaviour GetCaseInsensitiveBehaviourForDriver();
};
} // namespace DriverSupport
} // namespace Ovrin
