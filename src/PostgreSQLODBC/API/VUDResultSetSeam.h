// The protocol client's narrow way to the driver's result sets: the factory over a protocol result and the
// few operations the client asks of a result set. Each function is defined beside the result-set class it serves.
#pragma once

#include "libpq/pq_fe.h"

#include <cstdint>
#include <memory>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace PostgreSQLODBC
{
class VUDClient;
class VUDResultColumnCache;
class VUDResultSet;

/// Destroys a result set the client made (defined beside the result-set class).
struct VUDResultSetDeleter
{
    void operator()(VUDResultSet* in_resultSet) const noexcept;
};

/// An owned result set; a whole result takes its protocol result over from the client, the others borrow theirs,
/// which the client keeps and releases later.
using VUDResultSetPtr = std::unique_ptr<VUDResultSet, VUDResultSetDeleter>;

namespace VUDResultSetSeam
{
/// A new result set over in_result, fitting the client's settings and declare/fetch flag. in_describes is true for
/// the description of a prepared statement; in_maxRows 0 means no limit. A given column cache (a prepared
/// statement's executions) gives the columns (VUDResultSet::CreateVUDResultSet).
VUDResultSetPtr Create(VUDClient& in_client, pg_result* in_result, Support::ILogger* in_log, bool in_describes,
                       bool in_odbc3, std::int32_t in_executionNumber, std::uint64_t in_maxRows,
                       VUDResultColumnCache* in_columns = nullptr);

/// The row count of the result set's own result, or all bits set when it has none.
std::uint64_t GetRowCount(VUDResultSet& in_resultSet);

/// Adds in_count to the result set's row count.
void AddRowCount(VUDResultSet& in_resultSet, std::uint64_t in_count);

/// The number of parameters of a described statement.
int GetInputParamNum(VUDResultSet& in_resultSet);

/// The type of parameter in_index (0-based) of a described statement.
Oid GetParamOid(VUDResultSet& in_resultSet, int in_index);
} // namespace VUDResultSetSeam
} // namespace PostgreSQLODBC
} // namespace Ovrin
