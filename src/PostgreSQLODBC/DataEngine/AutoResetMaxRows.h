// AutoResetMaxRows: sets the client's row limit back to 0 when a scope ends, normally or by an exception.
#pragma once

#include "PostgreSQLODBC/API/VUDClient.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
class AutoResetMaxRows
{
public:
    explicit AutoResetMaxRows(VUDClient& in_client) : m_client(in_client) {}
    ~AutoResetMaxRows() { m_client.SetMaxRows(0); }

    AutoResetMaxRows(const AutoResetMaxRows&) = delete;
    AutoResetMaxRows& operator=(const AutoResetMaxRows&) = delete;

private:
    VUDClient& m_client;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
