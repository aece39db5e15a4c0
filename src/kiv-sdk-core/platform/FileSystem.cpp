// The user's home directory.
#include "kiv-sdk-core/platform/FileSystem.h"

#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Kiv
{
namespace FileSystem
{
namespace
{
// Finds the home directory in the HOME variable first and in the user database second, then
// normalizes it to end in one delimiter so that callers can append a file name directly. An empty
// result means that neither source gave a directory.
const char* const FILE_SYSTEM_LOG_TAG = "FileSystemUtils";
const char* const HOME_DIR_ENV_VAR = "HOME";

std::string HomeFromUserDatabase()
{
    // The strings of the passwd entry lie in this buffer, so pw_dir must be copied into the
    // returned string before the buffer goes away.
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry; only the null result pointer tells
    // that case apart.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return std::string();
}
} // namespace

std::string GetHomeDirectory()
{
    KIV_LOGSTREAM_TRACE(FILE_SYSTEM_LOG_TAG, "Checking " << HOME_DIR_ENV_VAR << " for the home directory.");
    std::string home = Environment::GetEnv(HOME_DIR_ENV_VAR);
    KIV_LOGSTREAM_DEBUG(FILE_SYSTEM_LOG_TAG, "Environment value for variable " << HOME_DIR_ENV_VAR << " is " << home);
    if (home.empty())
    {
        KIV_LOGSTREAM_WARN(FILE_SYSTEM_LOG_TAG,
                           "Home dir not stored in environment, trying to fetch manually from the OS.");
        home = HomeFromUserDatabase();
        KIV_LOGSTREAM_INFO(FILE_SYSTEM_LOG_TAG, "Pulled " << home << " as home directory from the OS.");
    }
    // Returned before the delimiter is added, since an empty path would otherwise become "/", the
    // root directory.
    if (home.empty())
        return home;
    std::string result = Utils::StringUtils::Trim(home.c_str());
    if (result.empty() || result.back() != PATH_DELIM)
    {
        KIV_LOGSTREAM_DEBUG(FILE_SYSTEM_LOG_TAG,
                            "Home directory is missing the final " << PATH_DELIM << " appending one to normalize");
        result.push_back(PATH_DELIM);
    }
    KIV_LOGSTREAM_DEBUG(FILE_SYSTEM_LOG_TAG, "Final Home Directory is " << result);
    return result;
}
} // namespace FileSystem
} // namespace Kiv
