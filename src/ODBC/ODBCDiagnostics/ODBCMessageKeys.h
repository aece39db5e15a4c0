// The message keys the ODBC layer posts (rows of Support/MessageRegistry.def owned by ODBC).
#pragma once

#include "Support/MessageKey.h"

#define OVRIN_MESSAGE_OWNER_ODBC OVRIN_MESSAGE_PROBE
namespace Ovrin
{
namespace Msg
{
namespace ODBC
{
#define OVRIN_MESSAGE OVRIN_MESSAGE_DECLARE_KEY
#include "Support/MessageRegistry.def"
} // namespace ODBC
} // namespace Msg
} // namespace Ovrin
#undef OVRIN_MESSAGE_OWNER_ODBC
