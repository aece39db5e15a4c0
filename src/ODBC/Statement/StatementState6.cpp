// StatementState6: the cursor fetched with SQLFetch or SQLFetchScroll; SQLExtendedFetch is refused.
#include "ODBC/Statement/StatementState6.h"

#include "ODBC/Statement/Statement.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
StatementState6::StatementState6(Statement& in_statement) : StatementStateCursor(in_statement, true) {}

StatementState6::~StatementState6() = default;

StateResult StatementState6::SQLFetch()
{
    const SQLRETURN rc = DoFetchScroll(SQL_FETCH_NEXT, 0);
    CheckFetchResult(rc);
    return {nullptr, rc};
}

StateResult StatementState6::SQLFetchScroll(short in_orientation, long in_offset)
{
    const SQLRETURN rc = DoFetchScroll(in_orientation, in_offset);
    CheckFetchResult(rc);
    return {nullptr, rc};
}
} // namespace ODBC
} // namespace Ovrin
