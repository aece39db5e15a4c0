// DSDirectoryUtils: the folder and the file name of the driver library itself.
#pragma once

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}

namespace DriverSupport
{
/// Found once through the dynamic loader (the library that holds this code) and kept for the process.
class DSDirectoryUtils
{
public:
    /// The folder, ending with "/"; NULL while the loader cannot name the library (tried again on the next call).
    static const Support::ovrin_wstring& GetDirectoryPath();

    /// The file name without the folder; NULL while the loader cannot name the library.
    static const Support::ovrin_wstring& GetDriverLibFileName();
};
} // namespace DriverSupport
} // namespace Ovrin
