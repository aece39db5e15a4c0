// Helpers shared by the cloud test suites: hex texts, a temporary directory, and running a command (the tests' own
// Python scripts under /usr/bin/python3) with its standard output captured.
#pragma once

#include "TestPaths.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <vector>

namespace CloudTest
{
inline std::vector<uint8_t> FromHex(std::string_view hex)
{
    auto nibble = [](char c) -> uint8_t
    {
        if (c >= '0' && c <= '9')
            return static_cast<uint8_t>(c - '0');
        if (c >= 'a' && c <= 'f')
            return static_cast<uint8_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return static_cast<uint8_t>(c - 'A' + 10);
        throw std::invalid_argument("not a hex digit");
    };
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    return bytes;
}

inline std::string ToHex(const uint8_t* bytes, size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < length; ++i)
    {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 15]);
    }
    return hex;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes)
{
    return ToHex(bytes.data(), bytes.size());
}

// Debian's interpreter, which sees Debian's python3-cryptography (the first python3 on PATH may not).
inline const char* Python3()
{
    return "/usr/bin/python3";
}

// A test script checked in beside the suites, by its path below tests/.
inline std::string TestScript(const std::string& relativePath)
{
    return std::string(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR)) + "/" + relativePath;
}

struct CommandResult
{
    int exitCode = -1;  // the exit status, or -1 when the command could not run or was killed
    std::string output; // standard output
};

// Runs the command through /bin/sh; the arguments are the tests' own (hex texts, paths), never quoted input.
inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char block[4096];
    size_t n = 0;
    while ((n = fread(block, 1, sizeof(block), pipe)) > 0)
        result.output.append(block, n);
    int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

// A fresh directory below the system's temporary directory, removed with everything in it.
class TemporaryDirectory
{
public:
    TemporaryDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cloud-test.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        m_path = pattern;
    }
    ~TemporaryDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
} // namespace CloudTest
