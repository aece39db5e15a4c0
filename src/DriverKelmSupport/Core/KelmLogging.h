// The namespace text of the identity layer's log lines, the length of a logged page and the function-entrance line.
#pragma once

#include "DriverSupport/DSLogHelpers.h"

#include <cstddef>

namespace Ovrin
{
namespace DriverKelmSupport
{
inline constexpr const char* KELM_LOG_NAMESPACE = "Ovrin::DriverKelmSupport";
/// A page or body in a log line is cut after this many bytes (Kiv::Http::MaskPage).
inline constexpr std::size_t KELM_LOGGED_PAGE_BYTES = 256;
} // namespace DriverKelmSupport
} // namespace Ovrin

/// "+++++ enter +++++" at trace level, named after the layer, the class and the function.
#define KELM_LOG_FUNCTION_ENTRANCE(log, cls, fn)                                                                       \
    DS_LOG_FUNCTION_ENTRANCE((log), ::Ovrin::DriverKelmSupport::KELM_LOG_NAMESPACE, (cls), (fn))
