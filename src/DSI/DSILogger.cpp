// DSILogger: level and namespace checks, the level texts and the parsing of "LogLevel".
#include "DSI/DSILogger.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <strings.h>

#include <cstring>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
/// The level texts, always 5 characters, by level.
constexpr const char* LOGLEVEL_STRINGS[] = {"OFF  ", "FATAL", "ERROR", "WARN ", "INFO ", "DEBUG", "TRACE"};
// ConvertLogLevelToCString uses the level itself as the index, so the texts must stand in level
// order. The assertion catches a missing or extra text, not two that are swapped.
static_assert(7 == sizeof(LOGLEVEL_STRINGS) / sizeof(LOGLEVEL_STRINGS[0]), "one text per level 0 to 6");

/// The names and digits each level is given by, in the order they are tried.
struct LevelName
{
    const char* name;
    // Compared as a whole text, so "3" matches here while "12" goes on to the number conversion.
    const char* digit;
    LogLevel level;
};
// Read in both directions: ConvertStringToLogLevel goes from text to level, GetLogLevelName from
// level to name.
constexpr LevelName LEVEL_NAMES[] = {
    {"Off", "0", LOG_OFF},   {"Fatal", "1", LOG_FATAL}, {"Error", "2", LOG_ERROR}, {"Warning", "3", LOG_WARNING},
    {"Info", "4", LOG_INFO}, {"Debug", "5", LOG_DEBUG}, {"Trace", "6", LOG_TRACE},
};
} // namespace

// The settings are read once, here. Afterwards the level and locale change only through their
// setters, and the namespace filter stays as it is for the logger's life.
DSILogger::DSILogger()
    : m_logLevel(ConvertStringToLogLevel(OvrinSettingReader::GetLogLevel())),
      m_logNamespace(OvrinSettingReader::GetLogNamespace()), m_locale(OvrinSettingReader::GetDriverLocale())
{
}

DSILogger::DSILogger(LogLevel in_logLevel, const std::string& in_logNamespace)
    : m_logLevel(in_logLevel), m_logNamespace(in_logNamespace)
{
    OVRIN_ASSERT_MSG((in_logLevel >= LOG_MIN) && (in_logLevel <= LOG_MAX), "%s",
                     "(\"Invalid Log Level\", (in_logLevel >= LOG_MIN) && (in_logLevel <= LOG_MAX))");
    m_locale = OvrinSettingReader::GetDriverLocale();
}

DSILogger::~DSILogger() = default;

bool DSILogger::Admits(LogLevel in_level, const char* in_namespace) const
{
    // LOG_OFF needs its own test: it is the lowest level, so the comparison alone would let a line
    // of level 0 through even with logging off. With the logger at LOG_INFO (4), an error (2)
    // passes and a debug line (5) is refused.
    if (LOG_OFF == in_level || GetLogLevel() < in_level)
        return false;
    // Only the filter's length is compared, with case: the filter "Ovrin::DSI" admits "Ovrin::DSI"
    // and "Ovrin::DSIExtra" but not "Ovrin". A null namespace passes only when the filter is
    // empty.
    return m_logNamespace.empty() ||
           (in_namespace && 0 == std::strncmp(m_logNamespace.c_str(), in_namespace, m_logNamespace.size()));
}

// A macro because va_start must run in the variadic function itself and name its last fixed
// parameter; the functions using it must therefore keep these parameter names. The check returns
// before va_start, so a refused line has no va_end to make up for. LogLine may throw, and the
// catch block pairs va_start with va_end before passing the exception on. The level argument is
// evaluated more than once, so it should have no side effects.
#define OVRIN_DSI_LOG_AT(level)                                                                                        \
    if (!Admits((level), in_namespace))                                                                                \
        return;                                                                                                        \
    va_list args;                                                                                                      \
    va_start(args, in_format);                                                                                         \
    try                                                                                                                \
    {                                                                                                                  \
        LogLine((level), in_namespace, in_className, in_functionName, in_format, args);                                \
    }                                                                                                                  \
    catch (...)                                                                                                        \
    {                                                                                                                  \
        va_end(args);                                                                                                  \
        throw;                                                                                                         \
    }                                                                                                                  \
    va_end(args)

void DSILogger::LogFatal(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...)
{
    OVRIN_DSI_LOG_AT(LOG_FATAL);
}

void DSILogger::LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...)
{
    OVRIN_DSI_LOG_AT(LOG_ERROR);
}

void DSILogger::LogWarning(const char* in_namespace, const char* in_className, const char* in_functionName,
                           const char* in_format, ...)
{
    OVRIN_DSI_LOG_AT(LOG_WARNING);
}

void DSILogger::LogInfo(const char* in_namespace, const char* in_className, const char* in_functionName,
                        const char* in_format, ...)
{
    OVRIN_DSI_LOG_AT(LOG_INFO);
}

void DSILogger::LogDebug(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...)
{
    OVRIN_DSI_LOG_AT(LOG_DEBUG);
}

void DSILogger::LogTrace(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...)
{
    OVRIN_DSI_LOG_AT(LOG_TRACE);
}

void DSILogger::Log(LogLevel in_level, const char* in_namespace, const char* in_className, const char* in_functionName,
                    const char* in_format, ...)
{
    // The level is the caller's choice here, so LOG_OFF can arrive; Admits turns it away.
    OVRIN_DSI_LOG_AT(in_level);
}
#undef OVRIN_DSI_LOG_AT

void DSILogger::LogFunctionEntrance(const char* in_namespace, const char* in_className, const char* in_functionName)
{
    // LogLineVarArgs does not check the level or the filter, so the check has to come first.
    if (Admits(LOG_TRACE, in_namespace))
        LogLineVarArgs(LOG_TRACE, in_namespace, in_className, in_functionName, "+++++ enter +++++");
}

void DSILogger::LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const ErrorException& in_exception)
{
    // Checked before the text is built, so a refused line costs no message lookup.
    if (!Admits(LOG_ERROR, in_namespace))
        return;
    ovrin_wstring text;
    // Without a registered driver there is no message source to look the text up in, so the
    // exception's own text is used and the locale plays no part.
    if (IDriver* driver = DSIDriverSingleton::GetDSIDriver())
        text = in_exception.GetMessageText(driver->GetMessageSource(), m_locale);
    else
        text = in_exception.ToString();
    // The text is passed as an argument, not as the format: a message such as "100% done" would
    // otherwise have its percent sign read as a conversion.
    LogLineVarArgs(LOG_ERROR, in_namespace, in_className, in_functionName, "%s", text.GetAsUTF8().c_str());
}

// Turns plain arguments into the va_list that LogLine takes, for callers that have none of their
// own.
void DSILogger::LogLineVarArgs(LogLevel in_level, const char* in_namespace, const char* in_className,
                               const char* in_functionName, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    try
    {
        LogLine(in_level, in_namespace, in_className, in_functionName, in_format, args);
    }
    catch (...)
    {
        // va_end must also run when LogLine throws, before the exception leaves this function.
        va_end(args);
        throw;
    }
    va_end(args);
}

LogLevel DSILogger::ConvertStringToLogLevel(const std::string& in_text)
{
    const char* name = in_text.c_str();
    // At least one character must follow the prefix, so "LOG_" alone is not cut down to an empty
    // name. "log_info" is looked up as "info" and gives 4; "LOG_3" is looked up as "3" and gives
    // 3.
    if (in_text.size() >= 5 && 0 == strncasecmp(name, "LOG_", 4))
        name += 4;
    for (const LevelName& level : LEVEL_NAMES)
    {
        if (0 == strcasecmp(name, level.name) || 0 == std::strcmp(name, level.digit))
            return level.level;
    }
    // Tested before the conversion, so that an empty setting turns logging off without the trace
    // message below.
    if (in_text.empty())
        return LOG_OFF;
    try
    {
        // Converts the full text, not the shortened name, so the "LOG_" prefix helps only with the
        // names and digits of the table.
        const int value = NumberConverter::ConvertStringToInt32(in_text, true);
        // Clamped before the cast, so the result is a valid level: 9 becomes LOG_TRACE and -2
        // becomes LOG_OFF.
        return value < LOG_OFF ? LOG_OFF : (value > LOG_TRACE ? LOG_TRACE : static_cast<LogLevel>(value));
    }
    catch (...)
    {
        // The default constructor calls this while initialising its members, so an exception
        // leaving here would keep the logger from being made. The bad text is reported through the
        // low-level trace instead.
        OVRIN_TRACE(1, "Unusable log level \"%s\"; logging is off", in_text.c_str());
        return LOG_OFF;
    }
}

LogLevel DSILogger::ConvertStringToLogLevel(const ovrin_wstring& in_text)
{
    return ConvertStringToLogLevel(in_text.GetAsUTF8());
}

const char* DSILogger::ConvertLogLevelToCString(LogLevel in_level)
{
    // The range test guards the array index, since SetLogLevel and Log accept a level unchecked.
    // "UNKWN" has 5 characters like the other texts, which keeps the log columns aligned.
    return (in_level >= LOG_OFF && in_level <= LOG_TRACE) ? LOGLEVEL_STRINGS[in_level] : "UNKWN";
}

const char* DSILogger::GetLogLevelName(LogLevel in_level)
{
    // Returns a spelling that ConvertStringToLogLevel reads back to the same level: LOG_WARNING
    // gives "Warning", not the padded "WARN " of the log lines.
    for (const LevelName& level : LEVEL_NAMES)
    {
        if (level.level == in_level)
            return level.name;
    }
    return "Unknown";
}
} // namespace DSI
} // namespace Ovrin
