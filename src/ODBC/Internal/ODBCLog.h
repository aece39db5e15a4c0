// The ODBC layer's logging forms: a function-entry line and log lines whose own failures never escape.
#pragma once

#include "Support/LogAndOrTr4ce.h"
#include "Support/qel-tools/ovrin_trace.h"

namespace Ovrin
{
namespace ODBC
{
namespace Internal
{
/// The namespace the ODBC layer's log lines name.
inline constexpr const char* LOG_NAMESPACE = "Ovrin::ODBC";
} // namespace Internal
} // namespace ODBC
} // namespace Ovrin

/// Runs one logging form; a failure inside it goes to the low-level trace and is dropped.
#define OVRIN_ODBC_SAFE_LOG(kind, ...)                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        try                                                                                                            \
        {                                                                                                              \
            __VA_ARGS__;                                                                                               \
        }                                                                                                              \
        catch (...)                                                                                                    \
        {                                                                                                              \
            OVRIN_TRACE(1, "Exception thrown during %s", kind);                                                        \
        }                                                                                                              \
    } while (0)

/// The function-entry line of an ODBC-layer operation (trace level).
#define OVRIN_ODBC_ENTRANCE(log, cls, fn)                                                                              \
    OVRIN_ODBC_SAFE_LOG("ENTRANCE_LOG", OVRIN_LOG_AT((log), ::Ovrin::Support::LOG_TRACE,                               \
                                                     ::Ovrin::Support::Impl::LAT_FUNCTION_ENTRANCE,                    \
                                                     ::Ovrin::ODBC::Internal::LOG_NAMESPACE, (cls), (fn), "%s", ""))
