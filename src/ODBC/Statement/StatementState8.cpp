// StatementState8: SQLParamData and SQLPutData in the need-data state 8.
#include "ODBC/Statement/StatementState8.h"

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
// Starts the exchange for parameters whose data is supplied at execution. SQLParamData has to come
// first: it hands out the token of the parameter that is waiting and moves to StatementState9,
// where SQLPutData is accepted. SQLPutData called here is out of order, since no parameter has
// been selected yet.
StatementState8::StatementState8(Statement& in_statement, NeedDataSource in_source)
    : StatementStateNeedData(in_statement, in_source)
{
}

StatementState8::~StatementState8() = default;

StateResult StatementState8::SQLParamData(void** out_value)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState8", "SQLParamData");
    try
    {
        bool needMore = false;
        void* token = m_statement.GetQueryManager()->GetQueryExecutor().GetNextNeedDataPtr(needMore);
        // This state is entered because execution asked for data, so at least one parameter must
        // still be waiting.
        OVRIN_ASSERT_MSG(needMore, "needMoreData");
        // The token lets the application recognise which parameter to supply. A null out_value
        // loses the token, but the sequence still advances.
        if (out_value)
            *out_value = token;
        // SQL_NEED_DATA is the normal answer here, not a failure. The source is passed on so that
        // the later states still know which call began the execution.
        return {new StatementState9(m_statement, m_needDataSource), SQL_NEED_DATA};
    }
    catch (...)
    {
        return FailSequence("SQLParamData");
    }
}

StateResult StatementState8::SQLPutData(void*, long)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState8", "SQLPutData");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}
} // namespace ODBC
} // namespace Ovrin
