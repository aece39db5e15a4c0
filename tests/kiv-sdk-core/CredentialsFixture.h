// What the credentials-provider tests share: the pipeline start steps, a private HOME whose shared files the test
// writes and then loads into the process-wide config cache, scripts that count their runs, a capturing log, and a
// check at the end that no secret the test named reached any log line.
#pragma once

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PipelineStartup.h"
#include "kiv-sdk-core/PrivateHome.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace CloudTest
{
class CredentialsFixture : public PipelineStartup
{
protected:
    void SetUp() override
    {
        PipelineStartup::SetUp();
        for (const char* name :
             {"KIV_DEFAULT_REGION", "KIV_REGION", "KIV_ROLE_QOX", "KIV_WEB_IDENTITY_TOKEN_FILE",
              "KIV_ROLE_SESSION_NAME", "KIV_CONTAINER_CREDENTIALS_RELATIVE_URI", "KIV_CONTAINER_CREDENTIALS_FULL_URI",
              "KIV_CONTAINER_AUTHORIZATION_TOKEN", "KIV_CONTAINER_AUTHORIZATION_TOKEN_FILE"})
            home.Environment().Unset(name);
        home.Environment().Set("KIV_HOSTIX_METADATA_DISABLED", "true");
    }

    void TearDown() override
    {
        for (const std::string& secret : m_secrets)
            EXPECT_FALSE(log->AnyLineContains(secret)) << "a log line holds the secret " << secret;
        Kiv::Config::CleanupConfigAndCredentialsCacheManager();
        PipelineStartup::TearDown();
    }

    /// Writes the config file (and the credentials file when given) and loads both into the process-wide cache.
    void WriteSharedFiles(const std::string& config, const std::string& credentials = "")
    {
        home.Write(".kiv/config", config);
        if (!credentials.empty())
            home.Write(".kiv/credentials", credentials);
        Kiv::Config::CleanupConfigAndCredentialsCacheManager();
        Kiv::Config::InitConfigAndCredentialsCacheManager();
    }

    /// A shell script of mode 0755 below the home that appends a line to <name>.runs on each run, then runs the body.
    std::string WriteScript(const std::string& name, const std::string& body)
    {
        const std::string runs = (home.Path() / (name + ".runs")).string();
        const std::string path = home.Write("bin/" + name, "#!/bin/sh\necho run >> '" + runs + "'\n" + body + "\n");
        chmod(path.c_str(), 0755);
        return path;
    }

    /// How often the script of that name ran.
    int Runs(const std::string& name) const
    {
        std::ifstream file(home.Path() / (name + ".runs"));
        int count = 0;
        for (std::string line; std::getline(file, line);)
            ++count;
        return count;
    }

    /// The text must not appear in any log line of the test.
    void Secret(const std::string& text) { m_secrets.push_back(text); }

    PrivateHome home;
    ScopedCapturingLog log;

private:
    std::vector<std::string> m_secrets;
};
} // namespace CloudTest
