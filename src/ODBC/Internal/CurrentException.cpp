// The general-error and allocation-error records of the ODBC layer.
#include "ODBC/Internal/CurrentException.h"

#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/LocalizableString.h"

namespace Ovrin
{
namespace ODBC
{
namespace Internal
{
using namespace Support;

ErrorException GeneralErrorOfCurrentException()
{
    return ErrorException(
        DIAG_GENERAL_ERROR,
        MakeDiagnostic(Msg::ODBC::GenErr1,
                       LocalizableString(ErrorException::GetCurrentExceptionLocalizableDiagnostic())));
}

ErrorException MemoryAllocationError()
{
    return ErrorException(DIAG_MEM_ALLOC_ERR, ODBC_ERROR, Msg::ODBC::MemAllocErr);
}
} // namespace Internal
} // namespace ODBC
} // namespace Ovrin
