// The message keys the support runtime posts (rows of Support/MessageRegistry.def owned by Support).
#pragma once

#include "Support/MessageKey.h"

#define OVRIN_MESSAGE_OWNER_Support OVRIN_MESSAGE_PROBE
namespace Ovrin
{
namespace Msg
{
namespace Support
{
#define OVRIN_MESSAGE OVRIN_MESSAGE_DECLARE_KEY
#include "Support/MessageRegistry.def"
} // namespace Support
} // namespace Msg
} // namespace Ovrin
#undef OVRIN_MESSAGE_OWNER_Support
