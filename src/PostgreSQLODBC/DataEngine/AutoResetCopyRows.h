// AutoResetCopyRows: switches the client's copying of result rows off when a scope of an execution ends, normally or
// by an exception.
#pragma once

#include "PostgreSQLODBC/API/VUDClient.h"

#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class AutoResetCopyRows
{
public:
    /// Sets the switch for the scope of the execution, which must hold the client's lock. Once the execution has
    /// finished the switch ended with it: the scope's end leaves the next execution's alone.
    AutoResetCopyRows(VUDClient& in_client, std::int32_t in_executionNumber, bool in_on)
        : m_client(in_client), m_executionNumber(in_executionNumber)
    {
        m_client.SetCopyRows(in_on);
    }
    ~AutoResetCopyRows() { m_client.ResetExecutionSettings(m_executionNumber); }

    AutoResetCopyRows(const AutoResetCopyRows&) = delete;
    AutoResetCopyRows& operator=(const AutoResetCopyRows&) = delete;

private:
    VUDClient& m_client;
    std::int32_t m_executionNumber;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
