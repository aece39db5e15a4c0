// InvalidTypeException: its constructors.
#include "ODBC/ODBCDiagnostics/Exceptions/InvalidTypeException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Passes the key to ODBCInternalException and serves as the common base by which a handler catches
// invalid C and SQL types together.
InvalidTypeException::InvalidTypeException(const ovrin_wstring& in_msgKey) : ODBCInternalException(in_msgKey) {}

InvalidTypeException::~InvalidTypeException() = default;
} // namespace ODBC
} // namespace Ovrin
