// The global logger: the process-wide fan-out to the registered sinks, under a reader-writer lock.
#include "Support/ILogger.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/RWLock.h"
#include "Support/StringUtilities.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"

#include <algorithm>
#include <cstdarg>
#include <new>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace GlobalLoggerDetail
{
/// Formats the caller's arguments once; a failure is traced and propagates.
std::string FormatOnce(const char* in_format, va_list in_args)
{
    try
    {
        return FormatStringV(in_format, in_args);
    }
    catch (...)
    {
        OVRIN_RETHROW();
    }
}

// Sinks are borrowed pointers, called while the read lock is held. That is why a sink must not
// register or unregister from inside a log call: its thread would ask for the write lock while
// still holding the read lock.
class GlobalLogger : public ILogger
{
public:
    GlobalLogger() : m_locale("en-US") {}
    ~GlobalLogger() override;

    // The lock ends on return but the reference does not. It may belong to the first sink, so a
    // caller should not keep it beyond that sink's life.
    const std::string& GetLocale() const override
    {
        ReadSectionLock lock(m_lock);
        return m_sinks.empty() ? m_locale : m_sinks.front()->GetLocale();
    }

    LogLevel GetLogLevel() const override
    {
        // Starting from LOG_OFF gives 0 without sinks. With sinks at LOG_ERROR (2) and LOG_DEBUG
        // (5) the result is 5, so an info message passes the check in Log and the error sink has
        // to filter it out itself.
        ReadSectionLock lock(m_lock);
        LogLevel highest = LOG_OFF;
        for (const ILogger* sink : m_sinks)
            highest = std::max(highest, sink->GetLogLevel());
        return highest;
    }

    void LogDebug(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        // The message argument is evaluated before Fan starts, so formatting and va_end are
        // finished before the lock is taken.
        Fan(&ILogger::LogDebug, in_namespace, in_className, in_functionName, FormatAndEnd(in_format, args));
    }

    void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const ErrorException& in_exception) override
    {
        ReadSectionLock lock(m_lock);
        for (ILogger* sink : m_sinks)
            sink->LogError(in_namespace, in_className, in_functionName, in_exception);
    }

    void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        // LogError is overloaded; the parameter type of Fan picks the variadic version.
        Fan(&ILogger::LogError, in_namespace, in_className, in_functionName, FormatAndEnd(in_format, args));
    }

    void LogFatal(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Fan(&ILogger::LogFatal, in_namespace, in_className, in_functionName, FormatAndEnd(in_format, args));
    }

    void LogFunctionEntrance(const char* in_namespace, const char* in_className, const char* in_functionName) override
    {
        ReadSectionLock lock(m_lock);
        for (ILogger* sink : m_sinks)
            sink->LogFunctionEntrance(in_namespace, in_className, in_functionName);
    }

    void LogInfo(const char* in_namespace, const char* in_className, const char* in_functionName,
                 const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Fan(&ILogger::LogInfo, in_namespace, in_className, in_functionName, FormatAndEnd(in_format, args));
    }

    void LogTrace(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Fan(&ILogger::LogTrace, in_namespace, in_className, in_functionName, FormatAndEnd(in_format, args));
    }

    void LogWarning(const char* in_namespace, const char* in_className, const char* in_functionName,
                    const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Fan(&ILogger::LogWarning, in_namespace, in_className, in_functionName, FormatAndEnd(in_format, args));
    }

    // Both setters do nothing, because the getters take their values from the sinks. To change the
    // level or the locale, set it on a sink.
    void SetLocale(const std::string&) override {}
    void SetLogLevel(LogLevel) override {}

    void Register(ILogger& in_logger)
    {
        {
            // The inner block releases the write lock before the assertion below is raised, so its
            // handling does not run under this lock.
            WriteSectionLock lock(m_lock);
            if (m_sinks.end() == std::find(m_sinks.begin(), m_sinks.end(), &in_logger))
            {
                m_sinks.push_back(&in_logger);
                return;
            }
        }
        OVRIN_ASSERT_MSG(false, "%s", "Attempted to register the same logger twice!");
    }

    void Unregister(ILogger& in_logger)
    {
        // The write lock waits for running fan-outs to finish, so once this returns no call
        // through this logger is still inside the removed sink, and the sink can then be
        // destroyed.
        WriteSectionLock lock(m_lock);
        const auto it = std::find(m_sinks.begin(), m_sinks.end(), &in_logger);
        if (m_sinks.end() == it)
            OVRIN_ABORT("%s", "Attempted to unregister logger which wasn't registered!");
        // Erasing keeps the order of the others. With sinks A, B and C, removing A makes B the
        // first, and GetLocale then answers with B's locale.
        m_sinks.erase(it);
    }

private:
    typedef void (ILogger::*FormattedLogFunction)(const char*, const char*, const char*, const char*, ...);

    /// Hands one formatted message to every sink through the given operation.
    void Fan(FormattedLogFunction in_log, const char* in_namespace, const char* in_className,
             const char* in_functionName, const std::string& in_message)
    {
        ReadSectionLock lock(m_lock);
        // The finished text goes in as an argument of "%s", never as the format. The format "%d%%
        // done" with 50 gives "50% done", and reading that as a format again would take "% d" for
        // a conversion without an argument.
        for (ILogger* sink : m_sinks)
            (sink->*in_log)(in_namespace, in_className, in_functionName, "%s", in_message.c_str());
    }

    /// Formats, then ends the argument list on every path.
    static std::string FormatAndEnd(const char* in_format, va_list& io_args)
    {
        // The list comes by reference, so va_end closes the one the calling method started, and
        // that method must not end it again.
        try
        {
            std::string message = FormatOnce(in_format, io_args);
            va_end(io_args);
            return message;
        }
        catch (...)
        {
            va_end(io_args);
            throw;
        }
    }

    // Guards m_sinks. m_locale is constant and needs no lock.
    RWLock m_lock;
    // Not owned, in registration order and without duplicates, since Register compares addresses
    // first.
    std::vector<ILogger*> m_sinks;
    const std::string m_locale;
};

GlobalLogger::~GlobalLogger() = default;

/// The counter of live initialisers (static initialisation and exit run on one thread) and the state's storage.
unsigned int s_initializerCount = 0;
// Raw bytes, so no constructor or destructor runs on its own; the counted initialisers decide when
// the object exists.
alignas(GlobalLogger) unsigned char s_globalLoggerStorage[sizeof(GlobalLogger)];

GlobalLogger& TheGlobalLogger()
{
    // Valid only between the first initialiser's constructor and the last one's destructor, since
    // outside that span the storage holds no object.
    return *std::launder(reinterpret_cast<GlobalLogger*>(s_globalLoggerStorage));
}
} // namespace GlobalLoggerDetail
using namespace GlobalLoggerDetail;

namespace Impl
{
GlobalLoggerInitializer::GlobalLoggerInitializer()
{
    // The old value is tested. With three including files the count goes from 0 to 3 and only the
    // first step constructs; at exit it falls back to 0 and the last step destroys.
    if (0 == s_initializerCount++)
        new (s_globalLoggerStorage) GlobalLogger();
}

GlobalLoggerInitializer::~GlobalLoggerInitializer()
{
    if (0 == --s_initializerCount)
        TheGlobalLogger().~GlobalLogger();
}
} // namespace Impl

ILogger* ILogger::GetGlobalLogger()
{
    return &TheGlobalLogger();
}

void ILogger::RegisterGlobalLoggerSink(ILogger& in_logger)
{
    TheGlobalLogger().Register(in_logger);
}

void ILogger::UnregisterGlobalLoggerSink(ILogger& in_logger)
{
    TheGlobalLogger().Unregister(in_logger);
}
} // namespace Support
} // namespace Ovrin
