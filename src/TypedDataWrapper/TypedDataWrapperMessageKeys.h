// The message keys the typed data model posts (rows of Support/MessageRegistry.def owned by TypedDataWrapper).
#pragma once

#include "Support/MessageKey.h"
#include "Support/SupportMessageKeys.h"

#define OVRIN_MESSAGE_OWNER_TypedDataWrapper OVRIN_MESSAGE_PROBE
namespace Ovrin
{
namespace Msg
{
namespace TypedDataWrapper
{
#define OVRIN_MESSAGE OVRIN_MESSAGE_DECLARE_KEY
#include "Support/MessageRegistry.def"
} // namespace TypedDataWrapper
} // namespace Msg
} // namespace Ovrin
#undef OVRIN_MESSAGE_OWNER_TypedDataWrapper
