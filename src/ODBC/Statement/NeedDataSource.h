// NeedDataSource: where a data-at-execution sequence came from, and so the state that follows it.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
enum NeedDataSource : std::int32_t
{
    NEED_DATA_EXEC_DIRECT = 0,   // SQLExecDirect: back to S1
    NEED_DATA_EXECUTE = 1,       // SQLExecute of a prepared query: back to S2 or S3
    NEED_DATA_CURSOR_STATE7 = 2, // back to S7
    NEED_DATA_CURSOR_STATE5 = 3, // back to S5
    NEED_DATA_CURSOR_STATE6 = 4  // back to S6
};
} // namespace ODBC
} // namespace Ovrin
