// Helpers of the data-store interface tests (and of the driver-support tests): temporary folders and files, a private
// ini file with the settings a test needs, a fixture that holds the platform and the settings reader for each test,
// and the key and parameters of a thrown exception.
#pragma once

#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SettingsTestUtilities.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace OvrinTest
{
/// "<type> <value>" of a numeric property value ("UInt32 7"), "type <n>" for a string or another type; each test
/// writes strings in its own form.
inline std::string NumericAttributeText(const Ovrin::Support::AttributeData& in_value)
{
    using namespace Ovrin::Support;
    switch (in_value.GetType())
    {
    case ATTR_INT16:
        return "Int16 " + std::to_string(in_value.GetInt16Value());
    case ATTR_UINT16:
        return "UInt16 " + std::to_string(in_value.GetUInt16Value());
    case ATTR_INT32:
        return "Int32 " + std::to_string(in_value.GetInt32Value());
    case ATTR_UINT32:
        return "UInt32 " + std::to_string(in_value.GetUInt32Value());
    case ATTR_UINT_NATIVE:
        return "UIntNative " + std::to_string(in_value.GetUIntNativeValue());
    default:
        return "type " + std::to_string(in_value.GetType());
    }
}

/// A new folder under /tmp, removed with everything in it at the end of the scope.
class TempDir
{
public:
    TempDir()
    {
        char pattern[] = "/tmp/ovrin-dsi-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        m_path = made ? made : "";
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder with a trailing "/".
    std::string Path() const { return m_path + "/"; }

private:
    std::string m_path;
};

/// The message key of the exception the body throws and its parameters joined by "|"; "<nothing thrown>" when it
/// throws nothing.
inline std::string ThrownKeyAndParams(const std::function<void()>& in_body)
{
    try
    {
        in_body();
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        std::string text = e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        for (const Ovrin::Support::ovrin_wstring& param : e.GetMessageParams())
            text += "|" + param.GetAsUTF8();
        return text;
    }
    return "<nothing thrown>";
}

/// Writes the text as the whole file, making its folders.
inline void WriteFile(const std::string& in_path, const std::string& in_text)
{
    std::filesystem::create_directories(std::filesystem::path(in_path).parent_path());
    std::ofstream file(in_path, std::ios::binary | std::ios::trunc);
    file << in_text;
}

/// The settings of a test, written to a private ini file ([Driver] section) that "OVRININI" names.
class PrivateIni
{
public:
    explicit PrivateIni(const std::map<std::string, std::string>& in_settings)
        : m_env("OVRININI", m_dir.Path() + "ovrin.ini")
    {
        std::string text = "[Driver]\n";
        for (const auto& setting : in_settings)
            text += setting.first + "=" + setting.second + "\n";
        WriteFile(m_dir.Path() + "ovrin.ini", text);
    }

private:
    TempDir m_dir;
    ScopedEnv m_env;
};

/// Holds the platform and a settings reader set up for "ovrin.ini", "OVRININI" and "Driver" during each test; a
/// test calls UseSettings before it reads any setting.
class WithSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ovrin::Support::Platform::InitializePlatform(false, Ovrin::Support::Platform::ODBC);
        Ovrin::Support::OvrinSettingReader::InitializeInstance(Ovrin::Support::ovrin_wstring(L"ovrin.ini"),
                                                               Ovrin::Support::ovrin_wstring(L"OVRININI"),
                                                               Ovrin::Support::ovrin_wstring(L"Driver"));
    }
    void TearDown() override
    {
        Ovrin::Support::OvrinSettingReader::Finalize();
        m_ini.reset();
        Ovrin::Support::Platform::UninitializePlatform();
    }

    void UseSettings(const std::map<std::string, std::string>& in_settings)
    {
        m_ini = std::make_unique<PrivateIni>(in_settings);
    }

private:
    std::unique_ptr<PrivateIni> m_ini;
};

/// Holds the platform and the process-wide SQL type utilities during each test.
class WithTypeUtilities : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ovrin::Support::Platform::InitializePlatform(false, Ovrin::Support::Platform::ODBC);
        Ovrin::Support::SingletonWrapperT<Ovrin::Support::SqlDataTypeUtilities>::SetInstance(
            Ovrin::Support::AutoPtr<Ovrin::Support::SqlDataTypeUtilities>(new Ovrin::Support::SqlDataTypeUtilities()));
    }
    void TearDown() override
    {
        Ovrin::Support::SingletonWrapperT<Ovrin::Support::SqlDataTypeUtilities>::DeleteInstance();
        Ovrin::Support::Platform::UninitializePlatform();
    }
};
} // namespace OvrinTest
