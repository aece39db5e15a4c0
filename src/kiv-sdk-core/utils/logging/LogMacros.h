// The SDK core's log statements: each takes the installed log system, tests it for null and compares the level
// before anything is formatted, so a disabled statement costs a pointer load and one virtual call.
#pragma once

#include "kiv-sdk-core/utils/logging/KIVLogging.h"

#include <sstream>

/// A printf-style statement: KIV_LOG(LogLevel::Warn, "DateTime", "format %s", text).
#define KIV_LOG(level, tag, ...)                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        ::Kiv::Utils::Logging::LogSystemInterface* kivLogSystem_ = ::Kiv::Utils::Logging::GetLogSystem();              \
        if (kivLogSystem_ != nullptr && kivLogSystem_->GetLogLevel() >= (level))                                       \
            kivLogSystem_->Log((level), (tag), __VA_ARGS__);                                                           \
    } while (0)

/// A stream statement: KIV_LOGSTREAM(LogLevel::Error, "CRTHash", "code: " << code).
#define KIV_LOGSTREAM(level, tag, streamExpression)                                                                    \
    do                                                                                                                 \
    {                                                                                                                  \
        ::Kiv::Utils::Logging::LogSystemInterface* kivLogSystem_ = ::Kiv::Utils::Logging::GetLogSystem();              \
        if (kivLogSystem_ != nullptr && kivLogSystem_->GetLogLevel() >= (level))                                       \
        {                                                                                                              \
            std::ostringstream kivLogStream_;                                                                          \
            kivLogStream_ << streamExpression;                                                                         \
            kivLogSystem_->LogStream((level), (tag), kivLogStream_);                                                   \
        }                                                                                                              \
    } while (0)

#define KIV_LOGSTREAM_FATAL(tag, streamExpression)                                                                     \
    KIV_LOGSTREAM(::Kiv::Utils::Logging::LogLevel::Fatal, tag, streamExpression)
#define KIV_LOGSTREAM_ERROR(tag, streamExpression)                                                                     \
    KIV_LOGSTREAM(::Kiv::Utils::Logging::LogLevel::Error, tag, streamExpression)
#define KIV_LOGSTREAM_WARN(tag, streamExpression)                                                                      \
    KIV_LOGSTREAM(::Kiv::Utils::Logging::LogLevel::Warn, tag, streamExpression)
#define KIV_LOGSTREAM_INFO(tag, streamExpression)                                                                      \
    KIV_LOGSTREAM(::Kiv::Utils::Logging::LogLevel::Info, tag, streamExpression)
#define KIV_LOGSTREAM_DEBUG(tag, streamExpression)                                                                     \
    KIV_LOGSTREAM(::Kiv::Utils::Logging::LogLevel::Debug, tag, streamExpression)
#define KIV_LOGSTREAM_TRACE(tag, streamExpression)                                                                     \
    KIV_LOGSTREAM(::Kiv::Utils::Logging::LogLevel::Trace, tag, streamExpression)
