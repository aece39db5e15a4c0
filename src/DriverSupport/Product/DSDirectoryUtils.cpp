// DSDirectoryUtils: the library's path from the support runtime's loader query, split once under its lock.
#include "DriverSupport/Product/DSDirectoryUtils.h"

#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/DirectoryUtil.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/ovrin_wstring.h"

#include <atomic>

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;

namespace
{
CriticalSection DRIVER_PATH_CRITICAL_SECTION;
ovrin_wstring s_driverDirectoryPath;
ovrin_wstring s_driverLibFileName;
std::atomic<bool> s_isDriverLocated(false); // both are fixed: read without the lock

/// Fills both while they are NULL; a path the loader does not give, or one without "/", leaves them NULL.
const ovrin_wstring& Located(const ovrin_wstring& in_value)
{
    if (s_isDriverLocated.load(std::memory_order_acquire))
        return in_value;
    CriticalSectionLock lock(DRIVER_PATH_CRITICAL_SECTION);
    if (in_value.IsNull())
    {
        const ovrin_wstring path = DirectoryUtil::GetBinaryPath();
        if (path.Find(FileSystemUtils::GetFileSeparator()) >= 0)
        {
            FileSystemUtils::SplitPath(path, s_driverDirectoryPath, s_driverLibFileName);
            s_isDriverLocated.store(true, std::memory_order_release);
        }
    }
    return in_value;
}
} // namespace

const ovrin_wstring& DSDirectoryUtils::GetDirectoryPath()
{
    return Located(s_driverDirectoryPath);
}

const ovrin_wstring& DSDirectoryUtils::GetDriverLibFileName()
{
    return Located(s_driverLibFileName);
}
} // namespace DriverSupport
} // namespace Ovrin
