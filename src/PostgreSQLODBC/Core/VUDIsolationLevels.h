// VUDIsolationLevels: ODBC's transaction isolation levels, loosest first, with their names in the server's SQL.
#pragma once

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Ovrin
{
namespace PostgreSQLODBC
{
struct VUDIsolationLevel
{
    std::uint32_t level; // SQL_TXN_*: each level prevents what the one before it allows
    const char* name;    // as SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL takes it
};

inline constexpr VUDIsolationLevel VUD_ISOLATION_LEVELS[] = {
    {SQL_TXN_READ_UNCOMMITTED, "READ UNCOMMITTED"},
    {SQL_TXN_READ_COMMITTED, "READ COMMITTED"},
    {SQL_TXN_REPEATABLE_READ, "REPEATABLE READ"},
    {SQL_TXN_SERIALIZABLE, "SERIALIZABLE"},
};

/// The row of an SQL_TXN_* level; null for a value that is no single level.
inline const VUDIsolationLevel* FindIsolationLevel(std::uint32_t in_level)
{
    const auto row = std::find_if(std::begin(VUD_ISOLATION_LEVELS), std::end(VUD_ISOLATION_LEVELS),
                                  [&](const VUDIsolationLevel& in_row) { return in_row.level == in_level; });
    return row != std::end(VUD_ISOLATION_LEVELS) ? row : nullptr;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
