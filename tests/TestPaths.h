// Paths of test data and helper programs, which the build gives relative to the test program's folder so that the
// compiled tests are the same in every clone of the tree.
#pragma once

#include <filesystem>
#include <list>
#include <mutex>
#include <string>

namespace OvrinTest
{
/// The absolute, normalised path of in_relative taken from the folder of the running test program (not from the
/// working folder). The text stays valid until the program ends.
inline const char* BesideTestProgram(const char* in_relative)
{
    static std::mutex s_mutex;
    static std::list<std::string> s_paths;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    std::string path = std::filesystem::weakly_canonical(program.parent_path() / in_relative).string();
    const std::lock_guard<std::mutex> lock(s_mutex);
    return s_paths.emplace_back(std::move(path)).c_str();
}
} // namespace OvrinTest
