// InvalidSQLTypeException: an invalid SQL type.
#pragma once

#include "ODBC/ODBCDiagnostics/Exceptions/InvalidTypeException.h"

namespace Ovrin
{
namespace ODBC
{
class InvalidSQLTypeException : public InvalidTypeException
{
public:
    explicit InvalidSQLTypeException(const Support::ovrin_wstring& in_msgKey);
    ~InvalidSQLTypeException() override;
};
} // namespace ODBC
} // namespace Ovrin
