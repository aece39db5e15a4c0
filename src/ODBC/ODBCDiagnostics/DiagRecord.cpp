// DiagRecord: the rank of a record.
#include "ODBC/ODBCDiagnostics/DiagRecord.h"

#include "ODBC/ODBCDiagnostics/StateUtilities.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// The states whose records rank with the transaction failures.
constexpr DiagState TRANSACTION_STATES[] = {
    DIAG_CONN_FAILURE_IN_TRANSACTION,            // 08007
    DIAG_INVALID_TRANSACTION_STATE,              // 25000
    DIAG_TRANSACTION_STATE_UNKNOWN,              // 25S01
    DIAG_TRANSACTION_STILL_ACTIVE,               // 25S02
    DIAG_TRANSACTION_ROLLED_BACK,                // 25S03
    DIAG_TRANSACTION_SERIALIZATION_FAILURE,      // 40001
    DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION, // 40002
    DIAG_STMT_COMPLETION_UNKNOWN,                // 40003
    DIAG_INVALID_TRANSACTION_OPCODE,             // HY012
};
} // namespace

// The text pointer starts at the record's own string, so it can be dereferenced before any text is
// set.
DiagRecord::DiagRecord()
    : m_messageText(&m_ownText), m_rowNumber(0), m_columnNumber(0), m_diagState(static_cast<DiagState>(0)), m_rank(0),
      m_nativeErrorCode(0)
{
}

// The tests run in order and the first match decides. Both m_sqlState and m_diagState must be set
// beforehand, since the rank is stored and not recomputed here when they change.
void DiagRecord::UpdateRank()
{
    const char* sqlState = m_sqlState.c_str();
    const bool odbcSpecific = StateUtilities::IsStateODBCSpecific(m_diagState);
    // An ODBC-specific 01 state fails this test and ends with rank 200 or more.
    if ('0' == sqlState[0] && '1' == sqlState[1] && !odbcSpecific)
    {
        m_rank = 1;
        return;
    }
    if ('0' == sqlState[0] && '2' == sqlState[1])
    {
        m_rank = 100;
        return;
    }
    bool transaction = false;
    for (const DiagState state : TRANSACTION_STATES)
        transaction = transaction || state == m_diagState;
    // This gives 200 or 250 for ODBC-specific states and 201 or 251 for the others, so a 40001
    // state that is not ODBC-specific gets 251.
    m_rank = (transaction ? 250 : 200) + (odbcSpecific ? 0 : 1);
}
} // namespace ODBC
} // namespace Ovrin
