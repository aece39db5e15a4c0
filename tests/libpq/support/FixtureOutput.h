// What the test fixtures that start servers put into a failure message: a command's exit code and the end of a log.
#pragma once

#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>

namespace LibpqTest
{
// The exit code of a command that system() ran; -1 when it did not run or did not exit normally.
inline int exitCode(int systemStatus)
{
    return systemStatus != -1 && WIFEXITED(systemStatus) ? WEXITSTATUS(systemStatus) : -1;
}

// The last four kilobytes of a log under a line naming it.
inline std::string logTail(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t keep = 4000;
    if (text.size() > keep)
        text = "..." + text.substr(text.size() - keep);
    return "\n--- " + path + " ---\n" + (text.empty() ? "(empty or missing)\n" : text);
}
} // namespace LibpqTest
