// A private home directory for a test: HOME points at a fresh temporary directory, the variables that name the shared
// files and the profile are unset, and files can be written below the home.
#pragma once

#include "cloud/TestSupport.h"
#include "kiv-sdk-core/ScopedEnvironment.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace CloudTest
{
class PrivateHome
{
public:
    PrivateHome()
    {
        m_environment.Set("HOME", m_directory.Path().string());
        for (const char* name :
             {"KIV_CONFIG_FILE", "KIV_SHARED_CREDENTIALS_FILE", "KIV_DEFAULT_PROFILE", "KIV_PROFILE",
              "KIV_MAX_ATTEMPTS", "KIV_RETRY_MODE", "KIV_ACCESS_KEY_ID", "KIV_SECRET_ACCESS_KEY", "KIV_SESSION_TOKEN"})
            m_environment.Unset(name);
    }

    const std::filesystem::path& Path() const { return m_directory.Path(); }
    ScopedEnvironment& Environment() { return m_environment; }

    /// Writes the text, bytes as given, to the path below the home, creating directories; returns the full path.
    std::string Write(const std::string& relativePath, const std::string& text) const
    {
        std::filesystem::path path = m_directory.Path() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        return path.string();
    }

    /// The file's bytes; "" when it cannot be read.
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

private:
    TemporaryDirectory m_directory;
    ScopedEnvironment m_environment;
};
} // namespace CloudTest
