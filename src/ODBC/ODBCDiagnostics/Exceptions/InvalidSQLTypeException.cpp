// InvalidSQLTypeException: its constructors.
#include "ODBC/ODBCDiagnostics/Exceptions/InvalidSQLTypeException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Forwards the key through InvalidTypeException, so the state and component are those of
// ODBCInternalException; a handler can tell SQL types from C types by class alone.
InvalidSQLTypeException::InvalidSQLTypeException(const ovrin_wstring& in_msgKey) : InvalidTypeException(in_msgKey) {}

InvalidSQLTypeException::~InvalidSQLTypeException() = default;
} // namespace ODBC
} // namespace Ovrin
