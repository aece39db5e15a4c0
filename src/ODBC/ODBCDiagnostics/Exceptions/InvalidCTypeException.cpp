// InvalidCTypeException: its constructors.
#include "ODBC/ODBCDiagnostics/Exceptions/InvalidCTypeException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Forwards the key through InvalidTypeException to ODBCInternalException, which supplies the state
// and component; what this class adds is a separate type to catch.
InvalidCTypeException::InvalidCTypeException(const ovrin_wstring& in_msgKey) : InvalidTypeException(in_msgKey) {}

InvalidCTypeException::~InvalidCTypeException() = default;
} // namespace ODBC
} // namespace Ovrin
