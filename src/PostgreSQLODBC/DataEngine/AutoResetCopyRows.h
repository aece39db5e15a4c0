// AutoResetCopyRows: switches the client's copying of result rows off when a scope ends, normally or by an exception.
#pragma once

#include "PostgreSQLODBC/API/VUDClient.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
class AutoResetCopyRows
{
public:
    /// Sets the switch for the scope.
    AutoResetCopyRows(VUDClient& in_client, bool in_on) : m_client(in_client) { m_client.SetCopyRows(in_on); }
    ~AutoResetCopyRows() { m_client.SetCopyRows(false); }

    AutoResetCopyRows(const AutoResetCopyRows&) = delete;
    AutoResetCopyRows& operator=(const AutoResetCopyRows&) = delete;

private:
    VUDClient& m_client;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
