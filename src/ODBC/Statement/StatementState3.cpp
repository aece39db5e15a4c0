// StatementState3: the prepared statement with a result set: column information and execution.
#include "ODBC/Statement/StatementState3.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Statement/Statement.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Serves a prepared statement whose result columns are known before execution. Column attributes
// are answered for the requested field through DoColAttributeAllFields, where StatementState2
// answers the count alone. Execution takes the same route as there, DoExecute followed by
// AfterExecute.
StatementState3::StatementState3(Statement& in_statement) : StatementStatePrepared(in_statement) {}

StatementState3::~StatementState3() = default;

StateResult StatementState3::SQLExecute()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState3", "SQLExecute");
    // DoExecute runs first, and its return code is the input of AfterExecute. The second argument
    // tells AfterExecute which prepared state is asking: 3 here, 2 in StatementState2.
    return AfterExecute(DoExecute(), 3);
}

StateResult StatementState3::SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                              short in_bufferLength, short* out_stringLength, long* out_numeric)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState3", "SQLColAttributeW");
    return DoColAttributeAllFields(in_column, in_field, out_character, in_bufferLength, out_stringLength, out_numeric);
}
} // namespace ODBC
} // namespace Ovrin
