// NoDataException: the handle layers return SQL_NO_DATA for it instead of posting a record.
#pragma once

#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"

namespace Ovrin
{
namespace ODBC
{
class NoDataException : public ODBCInternalException
{
public:
    explicit NoDataException(const Support::ovrin_wstring& in_msgKey);
    ~NoDataException() override;
};
} // namespace ODBC
} // namespace Ovrin
