// DSLogger: the file logger behind the driver's and the connections' logs, rebuilt from a connection's logging keys.
#include "DriverSupport/DSLogger.h"

#include "DSI/DSIDriver.h"
#include "DriverSupport/DSConnectionKeys.h"
#include "DriverSupport/DSFileLogger.h"
#include "DriverSupport/DSStringUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/FileHandler.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;

namespace
{
/// The setting's value, or null when the key is absent.
const Variant* FindSetting(const VariantMap& in_settings, const wchar_t* in_key)
{
    // The lookup follows the map's own key comparison. The pointer refers into the caller's map,
    // so it holds only while that map lives and keeps the entry.
    const auto found = in_settings.find(ovrin_wstring(in_key));
    return in_settings.end() == found ? nullptr : &found->second;
}
} // namespace

// The initialisers run in the order the members are declared, so the name and the prefix must stay
// declared before the file logger, whose path is built from both.
DSLogger::DSLogger(const ovrin_wstring& in_fileName)
    : m_fileName(in_fileName), m_logPrefix(DSI::DSIDriver::GetDriverLogPrefix()),
      m_fileLogger(new DSFileLogger(m_logPrefix + m_fileName))
{
}

// Defined here because the header only forward-declares DSFileLogger, and deleting the owned file
// logger needs the complete type.
DSLogger::~DSLogger() = default;

// Without a log level the call returns before the lock, so level, prefix and file all stay as they
// were.
void DSLogger::UpdateLoggingConfigs(const VariantMap& in_settings)
{
    const Variant* logLevel = FindSetting(in_settings, DS_KEY_LOG_LEVEL);
    if (!logLevel)
        return;
    const LogLevel level = ConvertStringToLogLevel(logLevel->GetWStringValue());

    // Held to the end so that no line is written between the new level and the new file. The lock
    // has to be recursive: LogProductInfo below comes back through LogLine, which takes it again.
    CriticalSectionLock lock(m_criticalSection);
    SetLogLevel(level);

    const Variant* usePrefix = FindSetting(in_settings, DS_KEY_USE_LOG_PREFIX);
    if (usePrefix && usePrefix->GetBoolValue())
    {
        // A prefix that is already set, by the constructor or an earlier call, is kept. Otherwise
        // user "ann" in process 4120 gives "ann_4120_".
        if (m_logPrefix.IsEmpty())
        {
            const Platform* platform = Platform::GetInstance();
            m_logPrefix = platform ? platform->GetCurrentUserName() + ovrin_wstring(L"_") +
                                         platform->GetDriverProcessId() + ovrin_wstring(L"_")
                                   : ovrin_wstring::Empty();
        }
    }
    else
    {
        // Clearing it also means that a later call with the prefix switched on builds it anew.
        m_logPrefix = ovrin_wstring::Empty();
    }

    const Variant* logPath = FindSetting(in_settings, DS_KEY_LOG_PATH);
    const std::string given = logPath ? logPath->GetStringValue() : std::string();
    // The empty text is replaced first because back() needs at least one character. "/var/log"
    // becomes "/var/log/", and an absent path becomes "./".
    std::string folder = given.empty() ? std::string(".") : given;
    if ('/' != folder.back())
        folder.push_back('/');
    const ovrin_wstring path = ovrin_wstring::CreateFromUTF8(folder) + m_logPrefix + m_fileName;

    const Variant* fileCount = FindSetting(in_settings, DS_KEY_LOG_FILE_COUNT);
    const unsigned int count =
        fileCount ? FileHandler::ConvertStringToMaxFileCount(fileCount->GetStringValue(), DS_DEFAULT_LOG_FILE_COUNT)
                  : DS_DEFAULT_LOG_FILE_COUNT;
    // An absent key is passed on as empty text, which holds no number and so yields the default
    // size.
    const Variant* fileSize = FindSetting(in_settings, DS_KEY_LOG_FILE_SIZE);
    const std::uint64_t size = DSStringUtils::ConvertStringToMaxFileSize(
        fileSize ? fileSize->GetStringValue() : std::string(), DS_DEFAULT_LOG_FILE_SIZE);

    // The new file logger is constructed before Reset runs, so if its constructor throws, the
    // present one stays in place.
    m_fileLogger.Reset(new DSFileLogger(path, level, OvrinSettingReader::GetLogNamespace(), size, count));
    // The flag spoke for the file logger just replaced. The lost-line total is not reset, since it
    // counts over all files of this logger.
    m_writeFailureWaiting.store(false, std::memory_order_release);
    // Comes after the replacement so that the product lines land in the new file.
    DSProductHelper::LogProductInfo(*this);
}

std::string DSLogger::GetLogFile() const
{
    // Keeps UpdateLoggingConfigs from replacing the file logger during the call.
    CriticalSectionLock lock(m_criticalSection);
    return m_fileLogger->GetLogFile();
}

bool DSLogger::TakeWriteFailure(std::string& out_file, std::string& out_error)
{
    // Checked without the lock, so the usual case costs one atomic read and leaves both output
    // texts untouched.
    if (!HasWriteFailure())
        return false;
    CriticalSectionLock lock(m_criticalSection);
    // LogLine raises the flag under this same lock, so a failure arriving later raises it again
    // and is not wiped out here.
    m_writeFailureWaiting.store(false, std::memory_order_relaxed);
    return m_fileLogger->TakeWriteFailure(out_file, out_error);
}

bool DSLogger::CanWriteLogFile(std::string& out_file, std::string& out_error)
{
    if (LOG_OFF == GetLogLevel())
        return true;
    CriticalSectionLock lock(m_criticalSection);
    // On success the file path is not filled in; callers may read it only after false.
    if (m_fileLogger->CanWriteFile(out_error))
        return true;
    out_file = m_fileLogger->GetLogFile();
    return false;
}

void DSLogger::LogLine(LogLevel in_level, const char* in_namespace, const char* in_className,
                       const char* in_functionName, const char* in_format, va_list& io_args)
{
    if (in_level < LOG_FATAL || in_level > LOG_TRACE)
        return;
    CriticalSectionLock lock(m_criticalSection);
    // The file logger reports a running total, so the loss of this call is a difference: 3 before
    // and 5 after adds 2. The lock keeps other threads' lines out of it.
    const std::uint64_t lostBefore = m_fileLogger->GetLostLineCount();
    m_fileLogger->LogLine(in_level, in_namespace, in_className, in_functionName, in_format, io_args);
    const std::uint64_t lost = m_fileLogger->GetLostLineCount() - lostBefore;
    if (0 == lost)
        return;
    m_lostLines.fetch_add(lost, std::memory_order_acq_rel);
    // Raised only after a loss, and only while the file logger holds a failure to hand out, so
    // that TakeWriteFailure has something to fetch.
    if (m_fileLogger->HasWriteFailure())
        m_writeFailureWaiting.store(true, std::memory_order_release);
}
} // namespace DriverSupport
} // namespace Ovrin
