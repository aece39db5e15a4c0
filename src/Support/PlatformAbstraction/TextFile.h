// TextFile: an IFile over one BinaryFile that adds line reading and string, line and formatted writing.
#pragma once

#include "Support/PlatformAbstraction/BinaryFile.h"

#include <cstdarg>
#include <string>

namespace Ovrin
{
namespace Support
{
/// Lines end at a line feed only; a carriage return is ordinary data. Not synchronised.
class TextFile : public IFile
{
public:
    /// Opens as BinaryFile does with the same arguments.
    TextFile(const ovrin_wstring& in_filename, FileOpenMode in_mode, ILogger* in_log, bool in_throwOnOpenFailure,
             FileRule in_rule = FileRule::ANY);
    ~TextFile() override;

    bool IsOpen() override { return m_file.IsOpen(); }
    void Flush() override { m_file.Flush(); }
    ErrorMode GetErrorMode() const override { return m_file.GetErrorMode(); }
    void SetErrorMode(ErrorMode in_mode) override { m_file.SetErrorMode(in_mode); }
    const ovrin_wstring& GetName() const override { return m_file.GetName(); }
    ovrin_int64 GetPosition() override { return m_file.GetPosition(); }
    ovrin_int64 GetSize() { return m_file.GetSize(); }
    using IFile::Read;
    using IFile::ReadFully;
    using IFile::Write;
    ovrin_int64 Read(ByteSpan io_span) override { return m_file.Read(io_span); }
    ovrin_int64 Write(ConstByteSpan in_span) override { return m_file.Write(in_span); }
    bool ReOpen(FileOpenMode in_mode) override { return m_file.ReOpen(in_mode); }
    ovrin_int64 Seek(ovrin_int64 in_offset, SeekDirection in_direction) override
    {
        return m_file.Seek(in_offset, in_direction);
    }
    void Clear() override { m_file.Clear(); }

    /// Never grows a text file: an error record and -1 in both modes.
    ovrin_int64 Extend(ovrin_int64 in_size) override;

    /// Releases a held lock first; closing while still locked ends the process.
    void Close() override;

    /// The next line without its line feed; false at the end of the file with nothing read. Throws ProductException
    /// "IOErrorWContext" on a read error, whatever the mode. A zero byte ends the text of its 4095-byte piece.
    bool ReadLine(std::string& out_line);

    /// Writes the bytes; anything but the whole length throws ("TextFileShortWrite" or the write's failure).
    std::size_t WriteString(const char* in_buffer, std::size_t in_length);

    /// One line feed.
    void WriteLine();

    /// printf-style writing straight to the stream; failure throws ProductException "VFPrintFError".
    void WriteFormattedString(const char* in_format, va_list& in_varArgs);

    void EnsureFileUnlocked();
    void DoUnlockFile(bool in_closingOrDestroying);

    /// The wrapped file, for its owner.
    BinaryFile m_file;

private:
    bool m_isLocked;
};
} // namespace Support
} // namespace Ovrin
