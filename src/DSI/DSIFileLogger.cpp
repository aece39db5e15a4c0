// DSIFileLogger: the line prefix and writing through the rotating file, with standard error as the fallback.
#include "DSI/DSIFileLogger.h"

#include "Support/FileHandler.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Threading/Thread.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <cstdio>
#include <ctime>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr unsigned long DEFAULT_MAX_FILE_SIZE = 20971520;
constexpr unsigned int DEFAULT_MAX_FILE_COUNT = 50;
} // namespace

DSIFileLogger::DSIFileLogger(const ovrin_wstring& in_fileName)
    : m_fileHandler(new FileHandler(
          ovrin_wstring::CreateFromUTF8(OvrinSettingReader::GetLogPath()) + in_fileName,
          FileHandler::ConvertStringToMaxFileSize(OvrinSettingReader::GetLogFileSize(), DEFAULT_MAX_FILE_SIZE),
          FileHandler::ConvertStringToMaxFileCount(OvrinSettingReader::GetLogFileCount(), DEFAULT_MAX_FILE_COUNT)))
{
}

DSIFileLogger::DSIFileLogger(const ovrin_wstring& in_path, LogLevel in_logLevel, const std::string& in_logNamespace,
                             unsigned long in_maxFileSize, unsigned int in_maxFileCount)
    : DSILogger(in_logLevel, in_logNamespace), m_fileHandler(new FileHandler(in_path, in_maxFileSize, in_maxFileCount))
{
}

DSIFileLogger::~DSIFileLogger() = default;

std::string DSIFileLogger::GetLogFile() const
{
    return m_fileHandler->GetFilePath().GetAsUTF8();
}

bool DSIFileLogger::TakeWriteFailure(std::string& out_file, std::string& out_error)
{
    int waiting = WRITE_FAILURE_WAITING;
    if (!HasWriteFailure() ||
        !m_writeFailure.compare_exchange_strong(waiting, WRITE_FAILURE_TAKEN, std::memory_order_acq_rel))
        return false;
    out_file = GetLogFile();
    out_error = m_fileHandler->GetLastError();
    return true;
}

bool DSIFileLogger::CanWriteFile(std::string& out_error)
{
    if (m_fileHandler->CanWrite())
        return true;
    out_error = m_fileHandler->GetLastError();
    return false;
}

void DSIFileLogger::CreateFormatString(LogLevel in_level, const char* in_namespace, const char* in_className,
                                       const char* in_functionName, const char* in_format, std::string& out_format)
{
    char time[40] = "";
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local = {};
    localtime_r(&now.tv_sec, &local);
    const std::size_t length = std::strftime(time, sizeof(time) - 4, "%b %d %H:%M:%S", &local);
    std::snprintf(time + length, sizeof(time) - length, ".%03ld", now.tv_nsec / 1000000);

    std::string prefix(time);
    prefix += ' ';
    prefix += ConvertLogLevelToCString(in_level);
    prefix += ' ';
    prefix += std::to_string(Thread::GetThreadId());
    prefix += ' ';
    prefix += in_namespace ? in_namespace : "";
    prefix += "::";
    prefix += in_className ? in_className : "";
    prefix += "::";
    prefix += in_functionName ? in_functionName : "";
    prefix += ": ";
    for (const char c : prefix)
    {
        out_format += c;
        if ('%' == c)
            out_format += '%';
    }
    out_format += in_format ? in_format : "";
}

void DSIFileLogger::LogLine(LogLevel in_level, const char* in_namespace, const char* in_className,
                            const char* in_functionName, const char* in_format, va_list& io_args)
{
    std::string format;
    format.reserve(256);
    CreateFormatString(in_level, in_namespace, in_className, in_functionName, in_format, format);

    va_list fallbackArgs;
    va_copy(fallbackArgs, io_args);
    bool written = false;
    try
    {
        if (m_fileHandler->CanWrite())
            written = m_fileHandler->WriteFormattedLine(format.c_str(), io_args, false);
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
    // A line the file cannot take goes to the low-level trace (when it is on), never to the application's
    // standard error, which belongs to the application.
    if (!written && 0 != ovrin_trace_level())
        ovrin_trace_va(1, in_functionName ? in_functionName : "", __FILE__, __LINE__, format.c_str(), fallbackArgs);
    va_end(fallbackArgs);
    if (written)
        return;
    // The record the file layer makes of closing the file while it rotates cannot reach that file: neither lost
    // nor a failure. A file that was open and now loses lines (a full disk, a failed rotation) waits to be reported
    // once; one that never opened is the connect's to report.
    const FileHandler::Refusal refusal = m_fileHandler->GetRefusal();
    if (FileHandler::Refusal::ROTATING == refusal)
        return;
    m_lostLines.fetch_add(1, std::memory_order_acq_rel);
    int none = WRITE_FAILURE_NONE;
    if (FileHandler::Refusal::FAILED == refusal)
        m_writeFailure.compare_exchange_strong(none, WRITE_FAILURE_WAITING, std::memory_order_acq_rel);
}
} // namespace DSI
} // namespace Ovrin
