// Logging that never throws: a failure while writing a log line goes to the low-level trace as
// "Exception thrown during <kind>" and is dropped.
#pragma once

#include "Support/LogAndOrTr4ce.h"

/// Runs one of the OVRIN_LOG_* macros; kind names the form ("ERROR_LOG", "WARNING_LOG", ...).
#define OVRIN_DSI_SAFE_LOG(kind, logMacro, ...)                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        try                                                                                                            \
        {                                                                                                              \
            logMacro(__VA_ARGS__);                                                                                     \
        }                                                                                                              \
        catch (...)                                                                                                    \
        {                                                                                                              \
            OVRIN_TRACE(1, "Exception thrown during %s", kind);                                                        \
        }                                                                                                              \
    } while (0)

namespace Ovrin
{
namespace DSI
{
namespace Internal
{
/// The namespace text of the layer's log lines.
inline constexpr const char* LOG_NAMESPACE = "Ovrin::DSI";
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
