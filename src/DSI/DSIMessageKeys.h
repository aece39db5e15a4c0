// The message keys the data-store interface layer posts (rows of Support/MessageRegistry.def owned by DSI).
#pragma once

#include "Support/MessageKey.h"

#define OVRIN_MESSAGE_OWNER_DSI OVRIN_MESSAGE_PROBE
namespace Ovrin
{
namespace Msg
{
namespace DSI
{
#define OVRIN_MESSAGE OVRIN_MESSAGE_DECLARE_KEY
#include "Support/MessageRegistry.def"
} // namespace DSI
} // namespace Msg
} // namespace Ovrin
#undef OVRIN_MESSAGE_OWNER_DSI
