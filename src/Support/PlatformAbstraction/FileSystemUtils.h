// FileSystemUtils: path splitting and file-system helpers; FileUtils: open-mode strings; SwapFile: the swap limit.
#pragma once

#include "Support/PlatformAbstraction/IFile.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// Names given to the system are converted to the application encoding. "/" is the only separator.
class FileSystemUtils
{
public:
    /// "/".
    static const ovrin_wstring& GetFileSeparator();

    /// Throws std::runtime_error when getcwd fails other than for room.
    static ovrin_wstring GetCurrentWorkingDirectory();

    /// Directory part up to and including the last "/" (empty without one) and the rest.
    static void SplitPath(const ovrin_wstring& in_path, ovrin_wstring& out_directory, ovrin_wstring& out_file);

    /// Name and extension at the last "." when it stands at index 2 or later; otherwise the whole name and an empty
    /// extension. A name containing "/" throws std::runtime_error.
    static void SplitFilenameExt(const ovrin_wstring& in_basename, ovrin_wstring& out_name, ovrin_wstring& out_ext);

    /// mkdir 755 of the last component: true when created, false when it existed; otherwise ProductException
    /// "CannotOpenFile" (path, error number).
    static bool CreateDirectory(const ovrin_wstring& in_path);

    /// Creates the directory part of a file path (one level), if any.
    static void CreateFileDirectory(const ovrin_wstring& in_path);

    /// True when removed, false when missing; otherwise ProductException "RemoveFileError".
    static bool RemoveFile(const ovrin_wstring& in_fileName);

    /// Replaces an existing target; failure throws ProductException "RenameFileError".
    static void RenameFile(const ovrin_wstring& in_source, const ovrin_wstring& in_dest);
};

class FileUtils
{
public:
    /// The stream mode string into a buffer of at least 4 bytes; unknown modes throw ProductException
    /// "UnrecognizedOpenMode".
    static void GetModeString(FileOpenMode in_mode, char* out_mode);
};

/// The process-wide limit on swap-file space.
class SwapFile
{
public:
    /// 0 removes the limit; a non-zero limit below the bytes in use throws InvalidArgumentException.
    static void SetSwapFileLimit(std::uint64_t in_limit);
};
} // namespace Support
} // namespace Ovrin
