// StatementState1: the allocated statement prepares.
#include "ODBC/Statement/StatementState1.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState2.h"
#include "ODBC/Statement/StatementState3.h"

namespace Ovrin
{
namespace ODBC
{
// Takes an allocated statement to a prepared state: the base call replaces the query, and the
// override only picks the successor object, which the statement then owns.
StatementState1::StatementState1(Statement& in_statement) : StatementStateAllocated(in_statement) {}

StatementState1::~StatementState1() = default;

StateResult StatementState1::SQLPrepareW(wchar_t* in_text, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState1", "SQLPrepareW");
    const StateResult prepared = StatementState::SQLPrepareW(in_text, in_length);
    if (SQL_ERROR == prepared.second)
        return {nullptr, SQL_ERROR};
    // Read after the base call, because the metadata belongs to the query just prepared: non-null
    // means a described result set, so S3, and null gives S2.
    if (m_statement.GetQueryManager()->GetPrepareMetadata())
        return {new StatementState3(m_statement), SQL_SUCCESS};
    return {new StatementState2(m_statement), SQL_SUCCESS};
}
} // namespace ODBC
} // namespace Ovrin
