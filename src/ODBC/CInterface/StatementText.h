// The check a statement text passes before it is converted: a NUL character within its given length may only end it.
#pragma once

#include <sqltypes.h>

namespace Ovrin
{
namespace ODBC
{
/// 8-bit text of in_length bytes. NUL bytes that end the text (a counted terminator and zeros after it) are its end,
/// as the conversion reads it; a NUL byte with another byte after it within the length raises HY000
/// "StatementTextHoldsNul" with the NUL's position from 1 and the length. SQL_NTS, another negative length and a null
/// text pass (their own checks are elsewhere).
void CheckStatementText(const SQLCHAR* in_text, SQLINTEGER in_length);

/// Wide text of in_length code units in the driver manager's encoding, the same rule for a NUL code unit.
void CheckStatementText(const SQLWCHAR* in_text, SQLINTEGER in_length);
} // namespace ODBC
} // namespace Ovrin
