// FileSystemUtils, FileUtils and the swap-file limit.
#include "Support/PlatformAbstraction/FileSystemUtils.h"

#include "Support/ComponentId.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/ProductException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/crt.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace FileSystemDetail
{
const ovrin_wstring s_separator(L"/");

std::string SystemName(const ovrin_wstring& in_name)
{
    return in_name.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
}

/// The index of the last code unit equal to in_char, or -1.
int LastIndexOf(const ovrin_wstring& in_text, char16_t in_char)
{
    const char16_t* units = in_text.GetConstBuffer();
    for (int i = in_text.GetLength() - 1; i >= 0; --i)
    {
        if (units[i] == in_char)
            return i;
    }
    return -1;
}

ovrin_wstring Substring(const ovrin_wstring& in_text, int in_start, int in_length)
{
    if (in_length <= 0)
        return ovrin_wstring::Empty();
    return ovrin_wstring(in_text.GetConstBuffer() + in_start, in_length * 2, ENC_UTF_16LE);
}

/// Guards the swap-file statics.
CriticalSection& SwapLock()
{
    static CriticalSection s_lock;
    return s_lock;
}
std::uint64_t s_usedSwapDiskSize = 0;
std::uint64_t s_maximumSwapDiskSize = 0;
} // namespace FileSystemDetail
using namespace FileSystemDetail;

const ovrin_wstring& FileSystemUtils::GetFileSeparator()
{
    return s_separator;
}

ovrin_wstring FileSystemUtils::GetCurrentWorkingDirectory()
{
    for (std::size_t size = 1024;; size *= 2)
    {
        std::vector<char> buffer(size, '\0');
        if (getcwd(buffer.data(), buffer.size()))
            return ovrin_wstring(buffer.data(), static_cast<int>(std::strlen(buffer.data())), ovrin_wstring::s_appCharEncoding);
        if (ERANGE != errno)
        {
            OVRIN_THROW(std::runtime_error("FileSystemUtils::GetCurrentWorkingDirectory(): getcwd failed: " +
                                           ovrin_strerror(errno)));
        }
    }
}

void FileSystemUtils::SplitPath(const ovrin_wstring& in_path, ovrin_wstring& out_directory, ovrin_wstring& out_file)
{
    const int separator = LastIndexOf(in_path, u'/');
    if (separator < 0)
    {
        out_directory = ovrin_wstring::Empty();
        out_file = in_path;
        return;
    }
    out_directory = Substring(in_path, 0, separator + 1);
    out_file = Substring(in_path, separator + 1, in_path.GetLength() - separator - 1);
}

void FileSystemUtils::SplitFilenameExt(const ovrin_wstring& in_basename, ovrin_wstring& out_name, ovrin_wstring& out_ext)
{
    if (LastIndexOf(in_basename, u'/') >= 0)
    {
        OVRIN_TRACE(1, "'%s' contained a directory separator!", in_basename.GetAsUTF8().c_str());
        OVRIN_THROW(std::runtime_error(
            "Ovrin::Support::FileSystemUtils::SplitFilenameExt(): in_basename contained a directory separator!"));
    }
    const int dot = LastIndexOf(in_basename, u'.');
    if (dot >= 2)
    {
        out_name = Substring(in_basename, 0, dot);
        out_ext = Substring(in_basename, dot, in_basename.GetLength() - dot);
        return;
    }
    out_name = in_basename;
    out_ext = ovrin_wstring::Empty();
}

bool FileSystemUtils::CreateDirectory(const ovrin_wstring& in_path)
{
    if (0 == mkdir(SystemName(in_path).c_str(), 0755))
        return true;
    const int error = errno;
    if (EEXIST == error)
        return false;
    OVRIN_THROW(ProductException(
        QEL_LOCALIZABLE_DIAG2(SUPPORT_ERROR, Msg::Support::CannotOpenFile, in_path, std::to_string(error))));
}

void FileSystemUtils::CreateFileDirectory(const ovrin_wstring& in_path)
{
    ovrin_wstring directory, file;
    SplitPath(in_path, directory, file);
    if (!directory.IsEmpty())
        CreateDirectory(directory);
}

bool FileSystemUtils::RemoveFile(const ovrin_wstring& in_fileName)
{
    if (0 == unlink(SystemName(in_fileName).c_str()))
        return true;
    const int error = errno;
    if (ENOENT == error)
        return false;
    OVRIN_THROW(ProductException(
        QEL_LOCALIZABLE_DIAG2(SUPPORT_ERROR, Msg::Support::RemoveFileError, in_fileName, ovrin_strerror(error))));
}

void FileSystemUtils::RenameFile(const ovrin_wstring& in_source, const ovrin_wstring& in_dest)
{
    if (0 == std::rename(SystemName(in_source).c_str(), SystemName(in_dest).c_str()))
        return;
    const int error = errno;
    OVRIN_THROW(ProductException(QEL_LOCALIZABLE_DIAG3(SUPPORT_ERROR, Msg::Support::RenameFileError, in_source, in_dest,
                                                       ovrin_strerror(error))));
}

void FileUtils::GetModeString(FileOpenMode in_mode, char* out_mode)
{
    const char* mode = nullptr;
    switch (in_mode)
    {
    case OPENMODE_READONLY:
        mode = "rb";
        break;
    case OPENMODE_WRITE_NEW:
        mode = "wb";
        break;
    case OPENMODE_APPEND:
        mode = "ab";
        break;
    case OPENMODE_READWRITE:
        mode = "r+b";
        break;
    case OPENMODE_READWRITE_NEW:
    case OPENMODE_SWAP:
        mode = "w+b";
        break;
    case OPENMODE_READAPPEND:
        mode = "a+b";
        break;
    }
    if (!mode)
        OVRIN_THROW(ProductException(Msg::Support::UnrecognizedOpenMode));
    std::memcpy(out_mode, mode, std::strlen(mode) + 1);
}

void SwapFile::SetSwapFileLimit(std::uint64_t in_limit)
{
    CriticalSectionLock lock(SwapLock());
    if (0 != in_limit && in_limit < s_usedSwapDiskSize)
    {
        OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG)));
    }
    s_maximumSwapDiskSize = in_limit;
}
} // namespace Support
} // namespace Ovrin
