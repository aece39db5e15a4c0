// NoDataException: its constructors.
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Passes the key on to ODBCInternalException; since it derives from that class, a handler for it
// must come before one for the base.
NoDataException::NoDataException(const ovrin_wstring& in_msgKey) : ODBCInternalException(in_msgKey) {}

NoDataException::~NoDataException() = default;
} // namespace ODBC
} // namespace Ovrin
