// The log namespace of the driver's lines.
#pragma once

#include "DriverSupport/DSLogHelpers.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The namespace text of the driver's log lines.
inline constexpr const char* VUD_LOG_NAMESPACE = "Ovrin::PostgreSQLODBC";
} // namespace PostgreSQLODBC
} // namespace Ovrin
