// The namespace text of the identity layer's log lines and its function-entrance line.
#pragma once

#include "DriverSupport/DSLogHelpers.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
inline constexpr const char* KELM_LOG_NAMESPACE = "Ovrin::DriverKelmSupport";
} // namespace DriverKelmSupport
} // namespace Ovrin

/// "+++++ enter +++++" at trace level, named after the layer, the class and the function.
#define KELM_LOG_FUNCTION_ENTRANCE(log, cls, fn)                                                                       \
    DS_LOG_FUNCTION_ENTRANCE((log), ::Ovrin::DriverKelmSupport::KELM_LOG_NAMESPACE, (cls), (fn))
