// What the identity layer's tests share: a credentials record that records its setters, the text of a raised
// connection error, and the layer's probe run in a folder of its own.
#pragma once

#include "DriverKelmSupport/Core/KelmCredentials.h"
#include "DriverSupport/ProductFiles.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace KelmTest
{
/// A record whose setters note each call ("SetDbUser(u)", "SetForceLowercase(1)") before storing.
class RecordingCredentials : public Ovrin::DriverKelmSupport::KelmCredentials
{
public:
    RecordingCredentials() : KelmCredentials("", "", "") {}

    std::vector<std::string> calls;

    void SetDbUser(const std::string& in_dbUser) override
    {
        calls.push_back("SetDbUser(" + in_dbUser + ")");
        KelmCredentials::SetDbUser(in_dbUser);
    }
    void SetDbGroups(const std::string& in_dbGroups) override
    {
        calls.push_back("SetDbGroups(" + in_dbGroups + ")");
        KelmCredentials::SetDbGroups(in_dbGroups);
    }
    void SetForceLowercase(bool in_value) override
    {
        calls.push_back("SetForceLowercase(" + std::to_string(in_value) + ")");
        KelmCredentials::SetForceLowercase(in_value);
    }
    void SetAutoCreate(bool in_value) override
    {
        calls.push_back("SetAutoCreate(" + std::to_string(in_value) + ")");
        KelmCredentials::SetAutoCreate(in_value);
    }
};

/// The one parameter of the connection error the body raises ("<no error>" when it raises none); the error must be
/// the layer's: SQLSTATE 08S01, component 860, key KelmConnectionError.
inline std::string ConnectionErrorOf(const std::function<void()>& in_body)
{
    try
    {
        in_body();
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        EXPECT_STREQ("08S01", e.GetCustomState().c_str());
        EXPECT_EQ(860, e.GetComponentId());
        EXPECT_EQ("KelmConnectionError", e.GetMessageKeyOrText().GetAsUTF8());
        if (e.GetMessageParams().size() != 1)
            return "<" + std::to_string(e.GetMessageParams().size()) + " parameters>";
        return e.GetMessageParams()[0].GetAsUTF8();
    }
    return "<no error>";
}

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
