// A log system that formats each statement into one line, "[LEVEL] YYYY-MM-DD HH:MM:SS.mmm tag [thread] message\n",
// on the caller's thread, and hands the finished line to its subclass.
#pragma once

#include "kiv-sdk-core/utils/logging/LogSystemInterface.h"

#include <atomic>
#include <cstddef>
#include <string>

namespace Kiv
{
namespace Utils
{
namespace Logging
{
class FormattedLogSystem : public LogSystemInterface
{
public:
    explicit FormattedLogSystem(LogLevel logLevel);
    ~FormattedLogSystem() override;

    LogLevel GetLogLevel() const override;
    /// Atomic: Off stops new statements at once.
    void SetLogLevel(LogLevel logLevel);

    void Log(LogLevel logLevel, const char* tag, const char* formatStr, ...) override
        __attribute__((format(printf, 4, 5)));
    /// A format whose measuring pass fails yields the prefix alone, its last blank replaced by the line feed.
    void vaLog(LogLevel logLevel, const char* tag, const char* formatStr, va_list args) override;
    /// A Fatal statement is flushed at once.
    void LogStream(LogLevel logLevel, const char* tag, const std::ostringstream& messageStream) override;

    /// Sets the level to Off.
    virtual void Stop();

    /// The line's beginning, "[INFO] 2024-03-05 10:20:30.123 tag [thread] ", in a text reserved for
    /// statementSize + the tag's length + 54 characters. Levels outside 1 to 6 print as "[UNKNOWN] ".
    static std::string CreateLogPrefixLine(LogLevel logLevel, const char* tag, size_t statementSize);

protected:
    /// Consumes a finished line (ending with its line feed).
    virtual void ProcessFormattedStatement(std::string&& statement) = 0;

private:
    std::atomic<int32_t> m_logLevel;
};
} // namespace Logging
} // namespace Utils
} // namespace Kiv
