// ODBCInternalException: its constructors.
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Both constructors fix the state to DIAG_GENERAL_ERROR; the first builds the message from a key
// of ODBC_ERROR, while the second takes component and message from a diagnostic that is already
// complete.
ODBCInternalException::ODBCInternalException(const ovrin_wstring& in_msgKey)
    : ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, in_msgKey)
{
}

ODBCInternalException::ODBCInternalException(const LocalizableDiagnostic& in_diagnostic)
    : ErrorException(DIAG_GENERAL_ERROR, in_diagnostic)
{
}

ODBCInternalException::~ODBCInternalException() = default;
} // namespace ODBC
} // namespace Ovrin
