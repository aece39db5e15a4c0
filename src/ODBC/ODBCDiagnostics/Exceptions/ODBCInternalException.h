// ODBCInternalException: a failure of the ODBC layer itself; state DIAG_GENERAL_ERROR (HY000), component ODBC_ERROR, no
// row or column.
#pragma once

#include "Support/ErrorException.h"

namespace Ovrin
{
namespace ODBC
{
class ODBCInternalException : public Support::ErrorException
{
public:
    /// A key of component ODBC_ERROR without parameters.
    explicit ODBCInternalException(const Support::ovrin_wstring& in_msgKey);

    /// A ready diagnostic.
    explicit ODBCInternalException(const Support::LocalizableDiagnostic& in_diagnostic);
    ~ODBCInternalException() override;
};
} // namespace ODBC
} // namespace Ovrin
