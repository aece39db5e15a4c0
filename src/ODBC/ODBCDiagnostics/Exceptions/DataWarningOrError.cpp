// DataWarningOrError: its constructors.
#include "ODBC/ODBCDiagnostics/Exceptions/DataWarningOrError.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Hands the state, key, row and column to ErrorException with the component fixed to ODBC_ERROR,
// and keeps only the flag that tells the catcher whether to post an error or a warning.
DataWarningOrError::DataWarningOrError(bool in_isError, DiagState in_state, const ovrin_wstring& in_msgKey,
                                       long in_rowNum, int in_colNum)
    : ErrorException(in_state, ODBC_ERROR, in_msgKey, in_rowNum, in_colNum), m_isError(in_isError)
{
}

DataWarningOrError::~DataWarningOrError() = default;
} // namespace ODBC
} // namespace Ovrin
