// FileHandler: one rotating log file, written a whole line at a time under its lock.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/ThreadSafeSharedObject.h"
#include "Support/ovrin_wstring.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
class TextFile;
enum FileOpenMode : int;

/// The live file D/B.E is opened in append mode on first use as a private file (FileRule::PRIVATE: created
/// owner-only, never through a symbolic link, never a file of another user or one others may read or write); at the
/// size limit it becomes D/B.1.E, older files move up to D/B.<count-1>.E, the oldest is dropped, and the new live
/// file is opened the same way. A failed rotation stops this log for good (the handler answers CanWrite false from
/// then on).
class FileHandler : public ThreadSafeSharedObject
{
public:
    /// in_maxFileSize 0: never rotated. in_maxFileCount counts the live file; 0 throws InvalidArgumentException.
    FileHandler(const ovrin_wstring& in_filePath, unsigned long in_maxFileSize, unsigned int in_maxFileCount);
    ~FileHandler() override;

    /// Opens the file on first use (failures traced, not thrown); whether a line can be written now.
    bool CanWrite();

    /// The live file's path as given.
    const ovrin_wstring& GetFilePath() const { return m_filePath; }

    /// The system's error of the last failure to open, write or rotate the file ("No space left on device"), or
    /// why the file at the name is not used ("it is a symbolic link, ..."), in UTF-8; empty before any failure.
    std::string GetLastError();

    /// Why a line was not written, asked right after: the file never opened; it was open and failed (a write, a
    /// rotation that failed); or the handler was rotating it, on this thread (the record of closing the file, which
    /// the file layer logs, cannot reach the file being closed).
    enum class Refusal
    {
        NOT_OPENED,
        FAILED,
        ROTATING
    };
    Refusal GetRefusal();

    /// Writes the formatted line and a line feed, flushes, and rotates at the size limit. False when the file
    /// cannot be opened and in_throwOnError is false; write errors throw.
    bool WriteFormattedLine(const char* in_format, va_list& in_args, bool in_throwOnError);

    /// A number with an optional unit K, M or G and an optional B ("10MB", "1.5K", "512"); unusable texts give the
    /// default, values beyond 2^64-1 give 2^64-1.
    static unsigned long ConvertStringToMaxFileSize(const std::string& in_text, unsigned long in_default);

    /// An unsigned 32-bit decimal; unusable texts and 0 give the default.
    static unsigned int ConvertStringToMaxFileCount(const std::string& in_text, unsigned int in_default);

    FileHandler(const FileHandler&) = delete;
    FileHandler& operator=(const FileHandler&) = delete;

private:
    /// A failure records its system's error; with in_throwOnError false nothing is thrown, and false returned.
    bool OpenFile(FileOpenMode in_mode, bool in_throwOnError);
    void RotateLogFiles();
    std::int64_t FindOldestExistingFile(const ovrin_wstring& in_unused, const ovrin_wstring& in_directory);
    ovrin_wstring FileOfIndex(std::int64_t in_index) const;

    bool m_openCalled;
    const std::uint64_t m_maxFileSize;
    const std::uint32_t m_maxFileCount;
    std::int64_t m_currentIndex;
    CriticalSection m_lock;
    const ovrin_wstring m_filePath;
    AutoPtr<TextFile> m_textFile;
    std::string m_lastError; // the system's error of the last failure
    bool m_isRotating;       // RotateLogFiles runs (a line arriving meanwhile comes from its own thread)
};
} // namespace Support
} // namespace Ovrin
