// The log namespace of the driver-support library and the function-entrance line every operation writes first.
#pragma once

#include "Support/LogAndOrTr4ce.h"

namespace Ovrin
{
namespace DriverSupport
{
/// The namespace text of the library's log lines.
inline constexpr const char* DS_LOG_NAMESPACE = "Ovrin::DriverSupport";
} // namespace DriverSupport
} // namespace Ovrin

/// "+++++ enter +++++" at trace level: one level test when the logger and the low-level trace are off.
#define DS_LOG_FUNCTION_ENTRANCE(log, ns, cls, fn)                                                                     \
    OVRIN_LOG_AT((log), ::Ovrin::Support::LOG_TRACE, ::Ovrin::Support::Impl::LAT_FUNCTION_ENTRANCE, (ns), (cls), (fn), \
                 "%s", "")
