// InvalidCTypeException: an invalid application C type.
#pragma once

#include "ODBC/ODBCDiagnostics/Exceptions/InvalidTypeException.h"

namespace Ovrin
{
namespace ODBC
{
class InvalidCTypeException : public InvalidTypeException
{
public:
    explicit InvalidCTypeException(const Support::ovrin_wstring& in_msgKey);
    ~InvalidCTypeException() override;
};
} // namespace ODBC
} // namespace Ovrin
