// The records the ODBC layer posts for exceptions that are not its own: HY000 "GenErr1" and HY001 "MemAllocErr".
#pragma once

#include "Support/ErrorException.h"

namespace Ovrin
{
namespace ODBC
{
namespace Internal
{
/// Inside a catch block: DIAG_GENERAL_ERROR "GenErr1" of ODBC_ERROR with the handled exception's message.
Support::ErrorException GeneralErrorOfCurrentException();

/// DIAG_MEM_ALLOC_ERR "MemAllocErr" of ODBC_ERROR.
Support::ErrorException MemoryAllocationError();
} // namespace Internal
} // namespace ODBC
} // namespace Ovrin
