// DSIFileLogger: a DSILogger writing each line, behind a prefix of time, level, thread and source position, to a
// rotating log file, or to standard error when the file cannot be written.
#pragma once

#include "DSI/DSILogger.h"
#include "Support/SharedPtr.h"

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

protected:
    /// The line goes to the file; when the file cannot be opened or written, the same line goes to standard error.
    void LogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                 const char* in_functionName, const char* in_format, va_list& io_args) override;

    /// Appends "Mon dd hh:mm:ss.mmm LEVEL <thread> namespace::class::function: " with every "%" doubled, then the
    /// caller's format unchanged.
    virtual void CreateFormatString(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                                    const char* in_functionName, const char* in_format, std::string& out_format);

private:
    Support::SharedPtr<Support::FileHandler> m_fileHandler;
};
} // namespace DSI
} // namespace Ovrin
