// ConnectionStateAllocated: the refusals of a connection that is not connected.
#pragma once

#include "ODBC/Connection/ConnectionState.h"

namespace Ovrin
{
namespace ODBC
{
class ConnectionStateAllocated : public ConnectionState
{
public:
    ~ConnectionStateAllocated() override;

    /// 08003 "NoEstConn".
    SQLRETURN SQLDisconnect(Connection& in_connection) override;

protected:
    ConnectionStateAllocated() = default;
};
} // namespace ODBC
} // namespace Ovrin
