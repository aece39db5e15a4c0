// The checks a connection string's text passes before it is converted: no NUL inside a string given by its length,
// well-formed UTF-8 or UTF-16/32.
#pragma once

#include <sqltypes.h>

namespace Ovrin
{
namespace ODBC
{
/// 8-bit text of in_length bytes (SQL_NTS: up to its terminator) in the application's encoding. A NUL before the end,
/// or (in UTF-8) a byte sequence that is not UTF-8, raises HY000 "ConnStrHoldsNul" or "ConnStrInvalidUtf8" with the
/// byte's position from 1. A null text passes.
void CheckConnectionStringText(const SQLCHAR* in_text, int in_length);

/// Wide text of in_length code units (SQL_NTS: up to its terminator) in the driver manager's encoding. A NUL before
/// the end, or a surrogate that is not half of a pair (in UTF-32 any surrogate), raises HY000 "ConnStrHoldsNul" or
/// "ConnStrUnpairedSurrogate" with the unit's position from 1. A null text passes.
void CheckConnectionStringText(const SQLWCHAR* in_text, int in_length);
} // namespace ODBC
} // namespace Ovrin
