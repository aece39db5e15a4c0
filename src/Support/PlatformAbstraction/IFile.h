// IFile: the SDK's abstract file with its open modes and two error modes; ExceptionEnabler.
#pragma once

#include "Support/OvrinTypes.h"
#include "Support/UnsafeSharedObject.h"

#include <cstddef>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// The open modes (stream mode string; operating-system flags).
enum FileOpenMode : int
{
    OPENMODE_READONLY = 1,      // "rb"; O_RDONLY; the parent directory is not created
    OPENMODE_WRITE_NEW = 2,     // "wb"; O_WRONLY | O_CREAT | O_TRUNC
    OPENMODE_APPEND = 3,        // "ab"; O_WRONLY | O_CREAT | O_APPEND
    OPENMODE_READWRITE = 4,     // "r+b"; O_RDWR; the file must exist
    OPENMODE_READWRITE_NEW = 5, // "w+b"; O_RDWR | O_CREAT | O_TRUNC
    OPENMODE_READAPPEND = 6,    // "a+b"; O_RDWR | O_CREAT | O_APPEND
    OPENMODE_SWAP = 7           // "w+b"; a new private file whose name is removed at once; cannot be reopened
};

/// What the file at a name must be before it is used, whatever the open mode; checked on the opened descriptor, so
/// that nothing can be swapped in between the check and the use. A file a rule refuses is neither read nor written.
enum class FileRule : int
{
    ANY,     // anything but a folder; a new file 0666 before the umask
    PRIVATE, // a log file: a new file 0600, made in its folder opened without following a symbolic link at the
             // folder's name; never through a symbolic link at the name; an existing file only when it
             // is a regular file of one name, owned by the process's user, that no other user may read or write
             // (emptied only after that check); a FIFO is refused, never waited on
    REGULAR  // a configuration file: a regular file only (a FIFO or a device is refused, never waited on or read)
};

/// Byte spans of reads and writes.
struct ByteSpan
{
    void* data;
    std::size_t size;
};
struct ConstByteSpan
{
    const void* data;
    std::size_t size;
};

/// Failures are reported by the error mode: an error record and -1 or false, or an exception.
class IFile : public UnsafeSharedObject
{
public:
    enum ErrorMode : int
    {
        ERRORMODE_RETURN_VALUES = 0,
        ERRORMODE_EXCEPTIONS = 1
    };

    enum SeekDirection
    {
        DIRECTION_FORWARD = 1,    // from the current position by the offset (negative moves back)
        DIRECTION_BACKWARD = 2,   // from the current position back by the offset
        DIRECTION_FROM_START = 3, // absolute
        DIRECTION_FROM_END = 4    // relative to the end
    };

    /// Forces exceptions for the scope and restores the caller's mode afterwards (never throwing then).
    class ExceptionEnabler
    {
    public:
        explicit ExceptionEnabler(IFile& in_file);
        ~ExceptionEnabler();
        ExceptionEnabler(const ExceptionEnabler&) = delete;
        ExceptionEnabler& operator=(const ExceptionEnabler&) = delete;

    private:
        IFile& m_file;
        ErrorMode m_origMode;
    };

    ~IFile() override;

    virtual bool IsOpen() = 0;
    virtual void Flush() = 0;
    virtual ErrorMode GetErrorMode() const = 0;
    virtual const ovrin_wstring& GetName() const = 0;

    /// -1 on a reported failure.
    virtual ovrin_int64 GetPosition() = 0;

    /// A negative size throws the number-cast exception; otherwise the span form.
    virtual ovrin_int64 Read(void* out_buffer, ovrin_int64 in_size);

    /// Exactly in_size bytes or ProductException "ReadFullyEOF" (after consuming what there was); one read call.
    virtual void ReadFully(void* out_buffer, ovrin_int64 in_size);

    /// The count read (0 at the end of the file), -1 when refused.
    virtual ovrin_int64 Read(ByteSpan io_span) = 0;
    virtual void ReadFully(ByteSpan io_span);
    virtual bool ReOpen(FileOpenMode in_mode) = 0;

    /// The new absolute position, -1 on a reported failure.
    virtual ovrin_int64 Seek(ovrin_int64 in_offset, SeekDirection in_direction) = 0;

    /// 0 or 1; another value throws InvalidArgumentException and keeps the mode.
    virtual void SetErrorMode(ErrorMode in_mode) = 0;

    /// A negative size throws the number-cast exception; otherwise the span form.
    virtual ovrin_int64 Write(const void* in_buffer, ovrin_int64 in_size);

    /// The count written, -1 when refused.
    virtual ovrin_int64 Write(ConstByteSpan in_span) = 0;

    /// Grows the file to exactly in_size bytes (zero-filled) and leaves the position at 0; -1 on a reported failure.
    virtual ovrin_int64 Extend(ovrin_int64 in_size) = 0;

    /// Empties the file (position 0); throws on failure whatever the mode.
    virtual void Clear() = 0;
    virtual void Close() = 0;
};
} // namespace Support
} // namespace Ovrin
