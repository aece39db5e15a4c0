// OvrinSettingReader: where the ini file is looked for (the environment variable, beside the driver library, then
// the home directory and /etc), and how its section is merged into the table.
#include "Support/PlatformAbstraction/OvrinSettingReader.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/DirectoryUtil.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"
#include "Support/PlatformAbstraction/Internal/SettingReaderInstance.h"
#include "Support/SensitiveSettings.h"
#include "Support/StringUtilities.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <cerrno>
#include <stdexcept>
#include <unistd.h>

namespace Ovrin
{
namespace Support
{
namespace SettingReaderUnix
{
/// The search's first directory when neither the environment variable nor the driver's directory named the file.
/// The working directory is never searched: the "Driver" section names an installer library that is loaded into
/// the process, so a file planted where an application starts must not be read.
const ovrin_wstring g_homeDirectory(L"$HOME");

std::string Narrow(const ovrin_wstring& in_text)
{
    return in_text.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
}
} // namespace SettingReaderUnix

namespace Internal
{
bool SettingReaderInstance::Internal_LocateIniFile(ovrin_wstring& out_directory, ovrin_wstring& out_fileName) const
{
    using namespace SettingReaderUnix;
    out_directory = ovrin_wstring::Empty();
    out_fileName = m_iniFileName;

    if (!m_configEnvVariable.IsEmpty())
    {
        const std::string name = Narrow(m_configEnvVariable);
        if (const char* value = ovrin_getenv(nullptr, nullptr, name.c_str()))
        {
            OVRIN_TRACE(1, "Read environment variable '%s' to find name of .ini file: '%s'", name.c_str(), value);
            // The variable decides, also with a relative path: that is the user's explicit choice.
            FileSystemUtils::SplitPath(ovrin_wstring(value), out_directory, out_fileName);
            return !out_fileName.IsEmpty();
        }
        OVRIN_TRACE(1, "Failed to read configured environment variable '%s':", name.c_str());
    }

    if (out_fileName.IsEmpty())
        return false;

    const ovrin_wstring driverDirectory = DirectoryUtil::GetDirectoryPath();
    if (driverDirectory.IsEmpty())
    {
        OVRIN_TRACE(1, "DirectoryUtil::GetDirectoryPath() returned an empty string?");
    }
    else
    {
        const ovrin_wstring candidate = driverDirectory + m_iniFileName;
        const std::string path = Narrow(candidate);
        OVRIN_TRACE(2, "Possible configuration file path alongside driver: '%s'", path.c_str());
        if (0 == access(path.c_str(), R_OK))
        {
            OVRIN_TRACE(1, "Readable ini file found at '%s'", path.c_str());
            FileSystemUtils::SplitPath(candidate, out_directory, out_fileName);
            return true;
        }
        const int error = errno;
        if (ENOENT != error)
            OVRIN_THROW(std::runtime_error(
                FormatString("OvrinSettingReader::Internal_ReadSetting(): access(\"%s\", R_OK) failed: (%d) %s",
                             path.c_str(), error, ovrin_strerror(error).c_str())));
    }
    out_directory = g_homeDirectory;
    return true;
}

bool SettingReaderInstance::Internal_LoadIniFile()
{
    ovrin_wstring directory;
    ovrin_wstring fileName;
    if (!Internal_LocateIniFile(directory, fileName))
        return false;

    VariantMap configMap(ovrin_wstring::CaseInsensitiveComparator(OvrinSettingReader::KEY_COMPARATOR_TURKISH_FOLDING ==
                                                                          m_keyComparatorType
                                                                      ? ovrin_wstring::TURKISH_CASE_FOLDING
                                                                      : ovrin_wstring::DEFAULT_CASE_FOLDING));
    IniFileConfigurationReader reader(false);
    reader.LoadConfiguration(configMap, directory, fileName, &m_sectionName);
    if (configMap.empty())
        OVRIN_TRACE(2, "configMap was empty.");

    for (const VariantMap::value_type& entry : configMap)
    {
        const std::string key = entry.first.GetAsUTF8();
        const std::string value = entry.second.GetWStringValue().GetAsUTF8();
        if (key.empty())
        {
            OVRIN_TRACE(1, "Config setting with empty name returned from INI file, with value \"%s\"",
                        MaskSettingValue(key, value).c_str());
            continue;
        }
        if (m_overrides.count(key))
        {
            OVRIN_ASSERT(m_customSettings.count(key));
            OVRIN_TRACE(2, "Already set (not to be overriden): k=\"%s\"", key.c_str());
            continue;
        }
        OVRIN_TRACE(2, "k=\"%s\" v=\"%s\"", key.c_str(), MaskSettingValue(key, value).c_str());
        Internal_SetSetting(key, value, false);
    }
    return true;
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
