// DSIFileLogger: a DSILogger writing each line, behind a prefix of time, level, thread and source position, to a
// rotating log file; the lines the file cannot take are counted, and its first failed write is kept for a report.
#pragma once

#include "DSI/DSILogger.h"
#include "Support/SharedPtr.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
class FileHandler;
}

namespace DSI
{
class DSIFileLogger : public DSILogger
{
public:
    /// The file of that name in the "LogPath" folder ("./" when unset), rotated at "LogFileSize" bytes (20971520
    /// when unusable) over "LogFileCount" files (50 when unusable); level and filter from the settings.
    explicit DSIFileLogger(const Support::ovrin_wstring& in_fileName);

    /// Exactly these values; a file count of 0 throws.
    DSIFileLogger(const Support::ovrin_wstring& in_path, Support::LogLevel in_logLevel,
                  const std::string& in_logNamespace, unsigned long in_maxFileSize, unsigned int in_maxFileCount);
    ~DSIFileLogger() override;

    /// The file's path.
    std::string GetLogFile() const override;

    /// Lines LogLine could not write, whatever the reason (a file that cannot be opened, a failed write).
    std::uint64_t GetLostLineCount() const override { return m_lostLines.load(std::memory_order_acquire); }

    /// The first line that could not be written after the file had been open, once.
    bool TakeWriteFailure(std::string& out_file, std::string& out_error) override;

    /// One atomic read.
    bool HasWriteFailure() const override
    {
        return WRITE_FAILURE_WAITING == m_writeFailure.load(std::memory_order_acquire);
    }

    /// Opens the file unless it is open (as a private file: Support::FileHandler); false with the system's error
    /// when it cannot be, or with why the file at the name is not used.
    bool CanWriteFile(std::string& out_error);

protected:
    /// The line goes to the file; when the file cannot be opened or written, the line is lost (counted, and written
    /// to the low-level trace when that is on).
    void LogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                 const char* in_functionName, const char* in_format, va_list& io_args) override;

    /// Appends "Mon dd hh:mm:ss.mmm LEVEL <thread> namespace::class::function: " with every "%" doubled, then the
    /// caller's format unchanged.
    virtual void CreateFormatString(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                                    const char* in_functionName, const char* in_format, std::string& out_format);

private:
    enum WriteFailure : int
    {
        WRITE_FAILURE_NONE,    // no line failed after the file was open
        WRITE_FAILURE_WAITING, // one did; TakeWriteFailure has not reported it
        WRITE_FAILURE_TAKEN    // reported; later failures are not
    };

    Support::SharedPtr<Support::FileHandler> m_fileHandler;
    std::atomic<std::uint64_t> m_lostLines{0};
    std::atomic<int> m_writeFailure{WRITE_FAILURE_NONE};
};
} // namespace DSI
} // namespace Ovrin
