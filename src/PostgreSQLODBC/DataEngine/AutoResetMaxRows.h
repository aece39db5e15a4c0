// AutoResetMaxRows: sets the client's row limit back to 0 when a scope of an execution ends, normally or by an
// exception.
#pragma once

#include "PostgreSQLODBC/API/VUDClient.h"

#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class AutoResetMaxRows
{
public:
    /// in_executionNumber: the execution the limit is set for. Once it has finished, the limit ended with it and
    /// belongs to whatever execution runs now: the scope's end leaves it alone.
    AutoResetMaxRows(VUDClient& in_client, std::int32_t in_executionNumber)
        : m_client(in_client), m_executionNumber(in_executionNumber)
    {
    }
    ~AutoResetMaxRows() { m_client.ResetExecutionSettings(m_executionNumber); }

    AutoResetMaxRows(const AutoResetMaxRows&) = delete;
    AutoResetMaxRows& operator=(const AutoResetMaxRows&) = delete;

private:
    VUDClient& m_client;
    std::int32_t m_executionNumber;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
