// The message keys the driver posts (rows of Support/MessageRegistry.def owned by PostgreSQLODBC), and the component
// id of its message file.
#pragma once

#include "Support/MessageKey.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
constexpr int VUD_ERROR = 101; // the driver ("VUDMessages")
} // namespace PostgreSQLODBC
} // namespace Ovrin

#define OVRIN_MESSAGE_OWNER_PostgreSQLODBC OVRIN_MESSAGE_PROBE
namespace Ovrin
{
namespace Msg
{
namespace PostgreSQLODBC
{
#define OVRIN_MESSAGE OVRIN_MESSAGE_DECLARE_KEY
#include "Support/MessageRegistry.def"
} // namespace PostgreSQLODBC
} // namespace Msg
} // namespace Ovrin
#undef OVRIN_MESSAGE_OWNER_PostgreSQLODBC
