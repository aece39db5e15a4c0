// Helpers of the product tests: helper programs run in a chosen environment and folder, and product files made
// with the build's generator.
#pragma once

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace OvrinTest
{
/// What a helper program did: its exit status (-1 when it did not end normally) and its standard output.
struct ProgramRun
{
    int exitCode;
    std::string output;
};

/// Runs the program (argv[0] is its path) in the folder, with exactly the given environment ("NAME=value"), and
/// reads its standard output; standard error stays the test's.
inline ProgramRun RunProgram(const std::vector<std::string>& in_argv, const std::vector<std::string>& in_environment,
                             const std::string& in_folder)
{
    std::vector<char*> argv;
    for (const std::string& arg : in_argv)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (const std::string& entry : in_environment)
        environment.push_back(const_cast<char*>(entry.c_str()));
    environment.push_back(nullptr);

    int pipeEnds[2];
    if (0 != ::pipe2(pipeEnds, O_CLOEXEC))
        return {-1, "pipe failed"};
    const pid_t child = ::fork();
    if (0 == child)
    {
        // Only calls that are safe between fork and exec in a program with threads.
        if (::dup2(pipeEnds[1], STDOUT_FILENO) < 0 || ::chdir(in_folder.c_str()) != 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), environment.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof(buffer))) != 0;)
    {
        if (got < 0)
        {
            if (EINTR == errno)
                continue;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return {-1, output};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

/// Enciphers the XML text into a product file at the path with tools/ovrin_product_file.
inline void WriteProductFile(const std::string& in_xml, const std::string& in_path)
{
    const std::string plain = in_path + ".xml";
    std::ofstream(plain, std::ios::binary | std::ios::trunc) << in_xml;
    const std::string tool = BesideTestProgram(OVRIN_PRODUCT_FILE_TOOL);
    const ProgramRun run = RunProgram({tool, plain, in_path}, {}, "/");
    ASSERT_EQ(0, run.exitCode) << "the product file generator " << tool << " failed for " << in_path << ": "
                               << run.output;
    std::remove(plain.c_str());
}

/// A product file's XML with the elements given in order (name, text).
inline std::string ProductXml(const std::vector<std::pair<std::string, std::string>>& in_elements)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<product>\n";
    for (const auto& element : in_elements)
        xml += "  <" + element.first + ">" + element.second + "</" + element.first + ">\n";
    return xml + "</product>\n";
}
} // namespace OvrinTest
