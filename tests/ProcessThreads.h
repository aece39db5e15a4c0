// ProcessThreads: the names of this process's threads as the kernel lists them (/proc/self/task/<id>/comm), and
// counts of those a test looks for.
#pragma once

#include <dirent.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace OvrinTest
{
/// One name per thread the kernel lists (a thread that has just ended may be listed a moment longer); none when the
/// list cannot be read.
inline std::vector<std::string> ProcessThreadNames()
{
    std::vector<std::string> names;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir))
    {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    closedir(dir);
    return names;
}

/// How many of the threads have a name for which the predicate holds.
template <typename Predicate> std::size_t CountThreadsWhere(Predicate&& in_predicate)
{
    std::size_t count = 0;
    for (const std::string& name : ProcessThreadNames())
        count += in_predicate(name) ? 1 : 0;
    return count;
}

/// The cloud runtime's own threads: its event loops, their clean-up thread and the host resolver.
inline std::size_t CountCloudRuntimeThreads()
{
    return CountThreadsWhere(
        [](const std::string& in_name) {
            return in_name.rfind("KivEventLoop", 0) == 0 || in_name == "KivHostResolver" ||
                   in_name == "EvntLoopCleanup";
        });
}
} // namespace OvrinTest
