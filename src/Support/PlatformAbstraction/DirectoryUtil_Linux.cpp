// DirectoryUtil: the driver library's own path from the dynamic loader, cached under one critical section.
#include "Support/PlatformAbstraction/DirectoryUtil.h"

#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>

namespace Ovrin
{
namespace Support
{
namespace DriverPaths
{
ovrin_wstring s_driverBinaryPath;
ovrin_wstring s_driverDirectoryPath;
ovrin_wstring s_driverLibFileName;
CriticalSection DRIVER_PATH_CRITICAL_SECTION;

/// The file of the image that holds this code. The loader names the executable itself only by its start-up
/// argument (possibly relative, or empty), so the executable's real path is taken from /proc instead.
ovrin_wstring ImageOfThisCode()
{
    Dl_info info;
    struct link_map* map = nullptr;
    void* address = reinterpret_cast<void*>(&DirectoryUtil::ReadDriverLibDirPathAndLibFileName);
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
        return ovrin_wstring();
    if (map->l_name && map->l_name[0])
        return ovrin_wstring(map->l_name);
    char resolved[PATH_MAX];
    if (!realpath("/proc/self/exe", resolved))
        return ovrin_wstring();
    return ovrin_wstring(resolved);
}
/// One of the cached values, looked up first while it is still unknown.
ovrin_wstring Cached(const ovrin_wstring& in_value)
{
    CriticalSectionLock lock(DRIVER_PATH_CRITICAL_SECTION);
    if (in_value.IsNull())
        DirectoryUtil::ReadDriverLibDirPathAndLibFileName();
    return in_value;
}
} // namespace DriverPaths

ovrin_wstring DirectoryUtil::GetBinaryPath()
{
    return DriverPaths::Cached(DriverPaths::s_driverBinaryPath);
}

ovrin_wstring DirectoryUtil::GetDirectoryPath()
{
    return DriverPaths::Cached(DriverPaths::s_driverDirectoryPath);
}

void DirectoryUtil::ReadDriverLibDirPathAndLibFileName()
{
    const ovrin_wstring path = DriverPaths::ImageOfThisCode();
    if (!path.IsNull())
        ExtractDriverLibDirPathAndLibFileName(path);
}

void DirectoryUtil::ExtractDriverLibDirPathAndLibFileName(const ovrin_wstring& in_path)
{
    using namespace DriverPaths;
    OVRIN_TRACE(1, "%s", in_path.GetAsUTF8().c_str());
    if (in_path.Find(FileSystemUtils::GetFileSeparator()) < 0)
        return;
    s_driverBinaryPath = in_path;
    FileSystemUtils::SplitPath(in_path, s_driverDirectoryPath, s_driverLibFileName);
}

bool DirectoryUtil::IsPathRelative(const ovrin_wstring& in_path)
{
    if (in_path.IsEmpty())
        return false;
    return u'/' != in_path.GetConstBuffer()[0];
}
} // namespace Support
} // namespace Ovrin
