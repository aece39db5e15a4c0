// The message keys the driver-support library posts (rows of Support/MessageRegistry.def owned by DriverSupport), and
// the component ids of its message file and of the identity layer's.
#pragma once

#include "Support/MessageKey.h"

namespace Ovrin
{
namespace DriverSupport
{
constexpr int DS_ERROR = 110;      // the driver-support library ("DSMessages")
constexpr int DS_KELM_ERROR = 860; // the identity layer ("DSKelmMessages")
} // namespace DriverSupport
} // namespace Ovrin

#define OVRIN_MESSAGE_OWNER_DriverSupport OVRIN_MESSAGE_PROBE
namespace Ovrin
{
namespace Msg
{
namespace DriverSupport
{
#define OVRIN_MESSAGE OVRIN_MESSAGE_DECLARE_KEY
#include "Support/MessageRegistry.def"
} // namespace DriverSupport
} // namespace Msg
} // namespace Ovrin
#undef OVRIN_MESSAGE_OWNER_DriverSupport
