// The message keys the identity layer raises: the rows of Support/MessageRegistry.def owned by DriverKelmSupport.
#pragma once

#include "Support/MessageKey.h"

#define OVRIN_MESSAGE_OWNER_DriverKelmSupport OVRIN_MESSAGE_PROBE
namespace Ovrin
{
namespace Msg
{
namespace DriverKelmSupport
{
#define OVRIN_MESSAGE OVRIN_MESSAGE_DECLARE_KEY
#include "Support/MessageRegistry.def"
} // namespace DriverKelmSupport
} // namespace Msg
} // namespace Ovrin
#undef OVRIN_MESSAGE_OWNER_DriverKelmSupport
