// CatalogQueryManager: the result of a catalog function and its cursor.
#include "ODBC/QueryManager/CatalogQueryManager.h"

#include "DSI/Client/IResult.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"

#include <exception>

namespace Ovrin
{
namespace ODBC
{
// Holds the single, ready-made result of a catalog function, so nothing is prepared or executed
// here: the executor request throws, the prepare metadata asserts and a cancel does nothing.
// Detach moves ownership from the caller's pointer into m_result.
CatalogQueryManager::CatalogQueryManager(Support::AutoPtr<DSI::IResult>& io_result, IQueryStatement& in_statement)
    : QueryManager(in_statement), m_result(io_result.Detach())
{
}

CatalogQueryManager::~CatalogQueryManager()
{
    try
    {
        // Has to happen in this body: m_result is still alive and virtual calls still reach this
        // class, neither of which holds in the base destructor.
        CloseCursor();
    }
    catch (const std::exception& e)
    {
        OVRIN_ABORT("Closing the cursor of a query manager failed: %s", e.what());
    }
}

QueryExecutor& CatalogQueryManager::GetQueryExecutor()
{
    OVRIN_THROW(ODBCInternalException(Msg::ODBC::NoQueryExecutor));
}

const DSI::IColumns* CatalogQueryManager::GetPrepareMetadata()
{
    OVRIN_ASSERT_MSG(false, "Should never be called!");
    return nullptr;
}

void CatalogQueryManager::DoCancelOperation(bool) {}
} // namespace ODBC
} // namespace Ovrin
