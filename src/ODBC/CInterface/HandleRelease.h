// HandleRelease: the free routine shared by SQLFreeHandle and SQLFreeStmt(SQL_DROP).
#pragma once

#include <sql.h>

namespace Ovrin
{
namespace ODBC
{
/// Frees the handle of the type. Outside the ready state: SQL_SUCCESS silently when errors are relaxed during
/// unload, else the driver-not-ready line and SQL_ERROR. A handle that (or one of whose statements) holds an
/// uncollected asynchronous task is refused with HY010. Never throws.
SQLRETURN SQLFreeHandle_IMPL(SQLSMALLINT in_handleType, SQLHANDLE in_handle);
} // namespace ODBC
} // namespace Ovrin
