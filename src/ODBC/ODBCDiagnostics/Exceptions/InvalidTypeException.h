// InvalidTypeException: an application type the ODBC layer cannot accept.
#pragma once

#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"

namespace Ovrin
{
namespace ODBC
{
class InvalidTypeException : public ODBCInternalException
{
public:
    explicit InvalidTypeException(const Support::ovrin_wstring& in_msgKey);
    ~InvalidTypeException() override;
};
} // namespace ODBC
} // namespace Ovrin
