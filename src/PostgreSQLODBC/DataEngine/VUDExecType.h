// ExecType: how a result set reads its rows (the fetch mode of one execution).
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The numbers are the modes' own; the result-set template is instantiated once per mode.
enum ExecType : std::int32_t
{
    EXEC_SINGLE_ROW = 0,         // one protocol result per row, read from the connection as the cursor moves
    EXEC_DECLARE_FETCH = 1,      // blocks of a server cursor, fetched as the cursor moves
    EXEC_WHOLE_RESULT = 2,       // the whole protocol result, rows read in place
    EXEC_MULTIPLE_STATEMENTS = 3 // every row copied at construction, so later results can be read at once
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
