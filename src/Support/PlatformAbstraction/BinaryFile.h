// BinaryFile: an IFile over a C stream on a local file, with its records and both error modes.
#pragma once

#include "Support/PlatformAbstraction/IFile.h"
#include "Support/ovrin_wstring.h"

#include <cstdio>

namespace Ovrin
{
namespace Support
{
class ILogger;

/// Every descriptor is close-on-exec; directories are refused. A swap file is a new private file (0600, never
/// through an existing name or a symbolic link) whose name is removed at once. Records go to the given logger (not
/// owned; it must outlive the file) and the low-level trace. Not synchronised.
class BinaryFile : public IFile
{
public:
    /// An empty name throws ProductException "InvalidFileName". Open failures throw "CannotOpenFile" or
    /// "CannotOpenFileIsDir" when in_throwOnOpenFailure is set, else leave a closed object and an error record. A
    /// file that in_rule refuses throws "FileRefused" (the name, then why) whatever in_throwOnOpenFailure says: it is
    /// there and must not be used, which no caller may take for a missing file. Write modes create the missing
    /// parent directory (one level). ReOpen applies no rule.
    BinaryFile(const ovrin_wstring& in_filename, FileOpenMode in_mode, ILogger* in_log, bool in_throwOnOpenFailure,
               FileRule in_rule = FileRule::ANY);
    ~BinaryFile() override;

    bool IsOpen() override { return nullptr != m_file; }

    /// Throws whatever the mode; a read-only file is not flushed.
    void Flush() override;
    ErrorMode GetErrorMode() const override { return m_errorMode; }
    const ovrin_wstring& GetName() const override { return m_fileName; }
    ovrin_int64 GetPosition() override;
    using IFile::Read;
    using IFile::ReadFully;
    ovrin_int64 Read(ByteSpan io_span) override;
    bool ReOpen(FileOpenMode in_mode) override;
    ovrin_int64 Seek(ovrin_int64 in_offset, SeekDirection in_direction) override;
    void SetErrorMode(ErrorMode in_mode) override;
    using IFile::Write;
    ovrin_int64 Write(ConstByteSpan in_span) override;
    ovrin_int64 Extend(ovrin_int64 in_size) override;
    void Clear() override;
    void Close() override;

    /// Removes the name (a swap file has none), then closes.
    virtual void Delete();

    /// Cuts the file at the position; throws ErrorException "CannotClearFile" on failure.
    bool TruncateAtCurrent();

    /// The size on disk (unflushed bytes not counted); throws "BinaryFileGetSizeError" whatever the mode.
    ovrin_int64 GetSize();

    /// Releases a whole-file lock of this file; in_inDestructor ends the process on failure instead of throwing.
    void Unlock(bool in_inDestructor);
    static void Unlock(int in_fd, bool in_inDestructor, const ovrin_wstring& in_filename);

    /// For the text file that wraps this one: the stream (null while closed), the logger and the write flag.
    FILE* GetStream() const { return m_file; }
    ILogger* GetLogger() const { return m_log; }
    bool IsOpenedForWrite() const { return m_isOpenedForWrite; }

    /// Switches off the per-call records of reads and writes (for good).
    void SuppressRoutineLogging() { m_suppressRoutineLogging = true; }

    /// The argument checks of every read and write; false when the call is refused (return-value mode).
    static bool DoRWParamChecks(IFile& in_file, ILogger* in_log, const void* in_buffer, ovrin_int64 in_size,
                                bool in_isForRead, bool in_suppressRoutineLogging, const char* in_nameSpace,
                                const char* in_className);

private:
    int GetDescriptor();
    bool DoFSeekO(ovrin_int64 in_position, int in_origin, const char* in_caller);
    bool DoTruncate(ovrin_int64 in_size, const char* in_caller, ErrorMode in_mode);
    void RecordOpenFailure(const char* in_reason);

    bool m_isOpenedForWrite;
    const ovrin_wstring m_fileName;
    FILE* m_file;
    ILogger* m_log;
    ErrorMode m_errorMode;
    const bool m_shouldDeleteOnClose;
    bool m_suppressRoutineLogging;
};
} // namespace Support
} // namespace Ovrin
