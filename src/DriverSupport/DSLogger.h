// DSLogger: the driver log and each connection's log: a DSILogger writing through a file logger that a connection's
// logging keys can replace.
#pragma once

#include "DSI/DSILogger.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/VariantMap.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace DriverSupport
{
class DSFileLogger;

/// Any thread may log through it; lines and the replacement of the file logger are serialised by one recursive
/// lock.
class DSLogger : public DSI::DSILogger
{
public:
    /// Level, namespace filter and locale from the driver-wide settings; the file is the driver-wide "LogPath"
    /// folder followed by the driver's log prefix ("UseLogPrefix") and the file name.
    explicit DSLogger(const Support::ovrin_wstring& in_fileName);
    ~DSLogger() override;

    /// Nothing without "LogLevel" in the settings. Otherwise the level, the prefix ("UseLogPrefix": the user name,
    /// "_", the process id and "_" when true, none otherwise), the folder ("LogPath", "." when absent or empty), the
    /// file count ("LogFileCount", 50 when absent, empty, invalid or 0) and the size limit ("LogFileSize", 20 MiB
    /// when unusable) come from the connection's keys; the namespace filter stays the driver-wide one. The product
    /// lines go to the new file.
    void UpdateLoggingConfigs(const Support::VariantMap& in_settings);

    /// The current file.
    std::string GetLogFile() const override;

    /// Lines lost by this logger's files since it was made.
    std::uint64_t GetLostLineCount() const override { return m_lostLines.load(std::memory_order_acquire); }

    /// The current file's first write failure, once (Support::ILogger).
    bool TakeWriteFailure(std::string& out_file, std::string& out_error) override;

    /// One atomic read.
    bool HasWriteFailure() const override { return m_writeFailureWaiting.load(std::memory_order_acquire); }

    /// Whether the log asked for can be written: true at level 0, which asks for no file. Otherwise the file is
    /// opened unless it is open; when it cannot be, false with its path and the system's error, or why the file at
    /// that name is not used (a symbolic link, a file of another user, one that others may read or write).
    bool CanWriteLogFile(std::string& out_file, std::string& out_error);

protected:
    /// Levels outside 1 to 6 write nothing.
    void LogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                 const char* in_functionName, const char* in_format, va_list& io_args) override;

private:
    Support::ovrin_wstring m_fileName;
    Support::ovrin_wstring m_logPrefix;
    Support::AutoPtr<DSFileLogger> m_fileLogger;
    Support::CriticalSection m_criticalSection;
    std::atomic<std::uint64_t> m_lostLines{0};      // lines the file loggers could not write
    std::atomic<bool> m_writeFailureWaiting{false}; // the current file logger holds a write failure to report
};
} // namespace DriverSupport
} // namespace Ovrin
