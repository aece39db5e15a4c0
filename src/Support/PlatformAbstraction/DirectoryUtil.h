// DirectoryUtil: where the driver library lies (full path, directory and file name), found once and cached.
#pragma once

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// The NULL string stands for "not found"; a failed look-up is retried on the next call.
class DirectoryUtil
{
public:
    /// The full path of the image that holds this library (the executable when linked statically).
    static ovrin_wstring GetBinaryPath();

    /// Its directory, ending with "/".
    static ovrin_wstring GetDirectoryPath();

    /// The look-up itself, without the lock.
    static void ReadDriverLibDirPathAndLibFileName();

    /// Stores a path holding "/" as the binary path, split into directory and file name; other paths change
    /// nothing.
    static void ExtractDriverLibDirPathAndLibFileName(const ovrin_wstring& in_path);

    /// False for an empty path, true unless it begins with "/".
    static bool IsPathRelative(const ovrin_wstring& in_path);
};
} // namespace Support
} // namespace Ovrin
