// Formatting of SDK log lines.
#include "kiv-sdk-core/utils/logging/FormattedLogSystem.h"

#include "kiv-sdk-core/utils/DateTime.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

namespace Kiv
{
namespace Utils
{
namespace Logging
{
namespace
{
constexpr size_t kPrefixReserve = 54;

constexpr std::array<const char*, 7> kLevelTexts = {
    "[UNKNOWN] ", // Off is never a statement's level
    "[FATAL] ",   "[ERROR] ", "[WARN] ", "[INFO] ", "[DEBUG] ", "[TRACE] ",
};
static_assert(kLevelTexts.size() == static_cast<size_t>(LogLevel::Trace) + 1);

const char* levelText(LogLevel logLevel)
{
    auto index = static_cast<int32_t>(logLevel);
    return index >= static_cast<int32_t>(LogLevel::Fatal) && index <= static_cast<int32_t>(LogLevel::Trace)
               ? kLevelTexts[static_cast<size_t>(index)]
               : kLevelTexts[0];
}

// The calling thread's identifier in the standard library's text form, made once per thread.
const std::string& threadIdText()
{
    thread_local const std::string s_text = []
    {
        std::ostringstream text;
        text << std::this_thread::get_id();
        return text.str();
    }();
    return s_text;
}
} // namespace

FormattedLogSystem::FormattedLogSystem(LogLevel logLevel) : m_logLevel(static_cast<int32_t>(logLevel)) {}

FormattedLogSystem::~FormattedLogSystem() = default;

LogLevel FormattedLogSystem::GetLogLevel() const
{
    return static_cast<LogLevel>(m_logLevel.load());
}

void FormattedLogSystem::SetLogLevel(LogLevel logLevel)
{
    m_logLevel.store(static_cast<int32_t>(logLevel));
}

std::string FormattedLogSystem::CreateLogPrefixLine(LogLevel logLevel, const char* tag, size_t statementSize)
{
    std::string line;
    line.reserve(statementSize + std::strlen(tag) + kPrefixReserve);
    line += levelText(logLevel);
    DateTime now = DateTime::Now();
    line += now.ToGmtString("%Y-%m-%d %H:%M:%S");
    char millis[8];
    std::snprintf(millis, sizeof(millis), ".%03d", static_cast<int>(now.Millis() % 1000));
    line += millis;
    line += ' ';
    line += tag;
    line += " [";
    line += threadIdText();
    line += "] ";
    return line;
}

void FormattedLogSystem::Log(LogLevel logLevel, const char* tag, const char* formatStr, ...)
{
    va_list args;
    va_start(args, formatStr);
    vaLog(logLevel, tag, formatStr, args);
    va_end(args);
}

void FormattedLogSystem::vaLog(LogLevel logLevel, const char* tag, const char* formatStr, va_list args)
{
    va_list measuring;
    va_copy(measuring, args);
    int size = std::vsnprintf(nullptr, 0, formatStr, measuring);
    va_end(measuring);
    if (size < 0)
    {
        std::string line = CreateLogPrefixLine(logLevel, tag, 1);
        line.back() = '\n';
        ProcessFormattedStatement(std::move(line));
        return;
    }
    auto messageSize = static_cast<size_t>(size);
    std::string line = CreateLogPrefixLine(logLevel, tag, messageSize + 1);
    size_t prefixSize = line.size();
    line.resize(prefixSize + messageSize + 1);
    std::vsnprintf(line.data() + prefixSize, messageSize + 1, formatStr, args);
    line[prefixSize + messageSize] = '\n'; // where the formatting put its terminator
    ProcessFormattedStatement(std::move(line));
}

void FormattedLogSystem::LogStream(LogLevel logLevel, const char* tag, const std::ostringstream& messageStream)
{
    std::string message = messageStream.str();
    std::string line = CreateLogPrefixLine(logLevel, tag, message.size() + 1);
    line += message;
    line += '\n';
    ProcessFormattedStatement(std::move(line));
    if (logLevel == LogLevel::Fatal)
        Flush();
}

void FormattedLogSystem::Stop()
{
    SetLogLevel(LogLevel::Off);
}
} // namespace Logging
} // namespace Utils
} // namespace Kiv
