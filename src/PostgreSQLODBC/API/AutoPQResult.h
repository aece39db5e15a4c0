// AutoPQResult: the sole owner of one protocol result.
#pragma once

#include "libpq/pq_fe.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Holds one result or none; storing a new one or destruction releases the one held (PQclear).
class AutoPQResult
{
public:
    AutoPQResult() = default;
    ~AutoPQResult() { Reset(); }

    AutoPQResult(const AutoPQResult&) = delete;
    AutoPQResult& operator=(const AutoPQResult&) = delete;

    /// Releases the held result and takes in_result (null leaves the holder empty).
    void Reset(pg_result* in_result = nullptr)
    {
        if (m_result != nullptr)
            PQclear(m_result);
        m_result = in_result;
    }

    /// Gives the held result away without releasing it; the holder is then empty.
    pg_result* Release()
    {
        pg_result* result = m_result;
        m_result = nullptr;
        return result;
    }

    /// The held result, still owned here; null when empty.
    pg_result* Get() const { return m_result; }

private:
    pg_result* m_result = nullptr;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
