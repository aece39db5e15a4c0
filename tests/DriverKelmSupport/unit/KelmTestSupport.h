// What the identity layer's unit tests share: the layer's probe run in a folder of its own.
#pragma once

#include "DriverKelmSupport/KelmTestCommon.h"
#include "DriverSupport/ProductFiles.h"
#include "Support/ovrin_wstring.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace KelmTest
{
/// Copies the layer's probe library into the folder and runs it in a fresh process (working folder "/", the
/// environment HOME, the sanitizers' options and the variables given) with the questions; its "name=value" lines.
inline std::string RunProbe(const std::filesystem::path& in_folder, const std::vector<std::string>& in_questions,
                            const std::vector<std::string>& in_environment = {})
{
    const std::filesystem::path library = in_folder / "libkelmprobe.so";
    std::filesystem::copy_file(OvrinTest::BesideTestProgram(OVRIN_KELM_PROBE), library,
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> argv = {OvrinTest::BesideTestProgram(OVRIN_PROBE_RUNNER), library.string()};
    argv.insert(argv.end(), in_questions.begin(), in_questions.end());
    std::vector<std::string> environment = in_environment;
    environment.push_back("HOME=" + in_folder.string());
    for (const char* passed : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    {
        if (const char* value = std::getenv(passed))
            environment.push_back(std::string(passed) + "=" + value);
    }
    const OvrinTest::ProgramRun run = OvrinTest::RunProgram(argv, environment, "/");
    EXPECT_EQ(0, run.exitCode) << run.output;
    return run.output;
}
} // namespace KelmTest
