// Fuzz target: any bytes as a shared config or credentials file, read by the profile loader. Nothing escapes the
// reader; Load() is true exactly when profiles were read; every profile has its name as its key and at least one
// pair, its keys lower-case and its keys and values trimmed, and its fields are those of its pairs. Profiles the
// writer can express (both keys set, no bracket, no "profile " in the name, no value starting with "=") come back
// from the writer's file as they were.
#include "../FuzzRequire.h"
#include "DriverKelmSupport/Core/KelmProfileConfigLoader.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace
{
using Ovrin::DriverKelmSupport::KelmConfigFileProfileConfigLoader;
using Ovrin::DriverKelmSupport::KelmProfile;
using OvrinFuzz::Require;

void RemoveFiles();

/// A private folder for the read and the written file, removed at exit.
const std::string& Folder()
{
    static const std::string* folder = []
    {
        char pattern[] = "/tmp/ovrin-fuzz-profiles-XXXXXX";
        if (nullptr == mkdtemp(pattern))
            abort();
        atexit(RemoveFiles);
        return new std::string(pattern); // never freed: the exit handler still needs it
    }();
    return *folder;
}

void RemoveFiles()
{
    unlink((Folder() + "/read").c_str());
    unlink((Folder() + "/written").c_str());
    rmdir(Folder().c_str());
}

void WriteFile(const std::string& in_path, const uint8_t* in_data, size_t in_size)
{
    FILE* file = fopen(in_path.c_str(), "wb");
    if (nullptr == file || fwrite(in_data, 1, in_size, file) != in_size)
        abort();
    fclose(file);
}

bool IsBlank(char in_byte)
{
    return ' ' == in_byte || '\t' == in_byte || '\n' == in_byte || '\v' == in_byte || '\f' == in_byte ||
           '\r' == in_byte;
}

bool Trimmed(const std::string& in_text)
{
    return in_text.empty() || (!IsBlank(in_text.front()) && !IsBlank(in_text.back()));
}

std::string Fields(const KelmProfile& in_profile)
{
    const Kiv::Auth::KIVCredentials& keys = in_profile.GetCredentials();
    return in_profile.GetName() + "|" + in_profile.GetRegion() + "|" + keys.GetKIVAccessKeyId() + "|" +
           keys.GetKIVSecretKey() + "|" + keys.GetSessionToken() + "|" + in_profile.GetRoleQox() + "|" +
           in_profile.GetRoleSessionName() + "|" + in_profile.GetSourceProfile();
}

/// What the writer writes of the profile reads back unchanged.
bool Writable(const KelmProfile& in_profile)
{
    const Kiv::Auth::KIVCredentials& keys = in_profile.GetCredentials();
    if (keys.GetKIVAccessKeyId().empty() || keys.GetKIVSecretKey().empty() ||
        std::string::npos != in_profile.GetName().find("profile "))
    {
        return false;
    }
    // A value read as " = x" starts with "=" once trimmed; written as "key== x" it reads back without it.
    for (const std::string& value :
         {in_profile.GetRegion(), keys.GetKIVAccessKeyId(), keys.GetKIVSecretKey(), keys.GetSessionToken(),
          in_profile.GetRoleQox(), in_profile.GetRoleSessionName(), in_profile.GetSourceProfile()})
    {
        if (!value.empty() && '=' == value.front())
            return false;
    }
    return std::string::npos == Fields(in_profile).find_first_of("[]");
}

void CheckProfiles(const std::map<std::string, KelmProfile>& in_profiles)
{
    for (const auto& [name, profile] : in_profiles)
    {
        Require(name == profile.GetName() && !name.empty(), "a profile is kept under its non-empty name");
        const auto& pairs = profile.GetAllKeyValPairs();
        Require(!pairs.empty(), "a profile has pairs");
        for (const auto& [key, value] : pairs)
        {
            Require(Trimmed(key) && Trimmed(value), "keys and values trimmed");
            for (char byte : key)
                Require(byte < 'A' || byte > 'Z', "keys lower-case");
        }
        Require(profile.GetRegion() == profile.GetValue("region") &&
                    profile.GetRoleQox() == profile.GetValue("role_qox") &&
                    profile.GetRoleSessionName() == profile.GetValue("role_session_name") &&
                    profile.GetSourceProfile() == profile.GetValue("source_profile"),
                "the fields are their pairs");
        const Kiv::Auth::KIVCredentials& keys = profile.GetCredentials();
        const bool hasKey = pairs.count("kiv_access_key_id") != 0;
        Require(keys.GetKIVAccessKeyId() == profile.GetValue("kiv_access_key_id") &&
                    keys.GetKIVSecretKey() == (hasKey ? profile.GetValue("kiv_secret_access_key") : "") &&
                    keys.GetSessionToken() == (hasKey ? profile.GetValue("kiv_session_token") : ""),
                "the credentials are their pairs, and only with a key id");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string read = Folder() + "/read";
    WriteFile(read, data, size);
    for (bool prefix : {false, true})
    {
        KelmConfigFileProfileConfigLoader loader(read, prefix);
        const bool loaded = loader.Load();
        Require(loaded == !loader.GetProfiles().empty(), "true exactly when profiles were read");
        CheckProfiles(loader.GetProfiles());
    }

    KelmConfigFileProfileConfigLoader loader(read, true);
    loader.Load();
    std::map<std::string, KelmProfile> writable;
    for (const auto& [name, profile] : loader.GetProfiles())
    {
        if (Writable(profile))
            writable[name] = profile;
    }
    KelmConfigFileProfileConfigLoader written(Folder() + "/written", true);
    Require(written.PersistInternal(writable), "the writer opens its file");
    written.Load();
    Require(written.GetProfiles().size() == writable.size(), "every profile written reads back");
    for (const auto& [name, profile] : writable)
    {
        const auto back = written.GetProfiles().find(name);
        Require(written.GetProfiles().end() != back && Fields(back->second) == Fields(profile),
                "a written profile reads back with its fields");
    }
    return 0;
}
