// StatementState9: SQLParamData and SQLPutData in the need-data state 9.
#include "ODBC/Statement/StatementState9.h"

#include "DSI/Client/IResult.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryExecutor.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState10.h"
#include "ODBC/Statement/StatementState4.h"
#include "ODBC/Statement/StatementState5.h"
#include "ODBC/Statement/StatementState6.h"
#include "ODBC/Statement/StatementState7.h"
#include "ODBC/Statement/StatementState9.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Waits for the first piece of data of the parameter that SQLParamData has just announced.
// SQLPutData hands the piece to the query executor and moves to StatementState10, where more
// pieces or the next SQLParamData may follow. Asking for another parameter before any data has
// arrived is a sequence error.
StatementState9::StatementState9(Statement& in_statement, NeedDataSource in_source)
    : StatementStateNeedData(in_statement, in_source)
{
}

StatementState9::~StatementState9() = default;

StateResult StatementState9::SQLParamData(void**)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState9", "SQLParamData");
    // Refused outside a try block, so the exchange is not ended: the application can still go on
    // with SQLPutData.
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StateResult StatementState9::SQLPutData(void* in_data, long in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState9", "SQLPutData");
    try
    {
        // The executor knows which parameter is current from the preceding SQLParamData, so the
        // data and its length are all that is passed.
        m_statement.GetQueryManager()->GetQueryExecutor().PutData(in_data, in_length);
        return {new StatementState10(m_statement, m_needDataSource), SQL_SUCCESS};
    }
    catch (...)
    {
        // Unlike the refusal above, a failure while storing data goes through FailSequence, which
        // provides both the next state and the return code.
        return FailSequence("SQLPutData");
    }
}
} // namespace ODBC
} // namespace Ovrin
