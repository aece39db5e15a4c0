// The state behind OvrinSettingReader's static operations; only the reader's own sources use it.
#pragma once

#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/ovrin_wstring.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class CriticalSection;

namespace Internal
{
/// Switches the platform's stream converters between the optimised and the ICU ones when
/// "DisableOptimizedEncodingConverter" changes; does nothing while no platform exists.
class OvrinOptimizedEncoderListener : public OvrinSettingReader::Listener
{
public:
    ~OvrinOptimizedEncoderListener() override;
    void OnSettingChanged(const std::string& in_name, const std::string& in_oldValue,
                          const std::string& in_newValue) override;
};

/// Every operation expects the caller to hold SettingReaderLock().
class SettingReaderInstance
{
public:
    typedef OvrinSettingReader::KeyComparator KeyComparator;
    typedef std::map<std::string, std::string, KeyComparator> SettingsMap;
    typedef std::set<std::string, KeyComparator> OverrideSet;
    typedef std::map<std::string, std::vector<OvrinSettingReader::Listener*>, KeyComparator> ListenerMap;

    SettingReaderInstance();
    ~SettingReaderInstance();

    SettingReaderInstance(const SettingReaderInstance&) = delete;
    SettingReaderInstance& operator=(const SettingReaderInstance&) = delete;

    /// The state after construction and after Finalize.
    void Internal_Clear();

    void Internal_SetIniFileName(const ovrin_wstring& in_iniFileName);
    void Internal_SetConfigEnvVariable(const ovrin_wstring& in_envVariable);
    void Internal_SetSectionName(const ovrin_wstring& in_section);
    const ovrin_wstring& Internal_GetIniFileName() const { return m_iniFileName; }

    void Internal_SetSetting(const std::string& in_name, const std::string& in_value, bool in_override);
    std::string Internal_ReadSetting(const std::string& in_valueName);
    void Internal_RegisterListener(OvrinSettingReader::Listener& in_listener, const std::string& in_name);
    void Internal_UnregisterListener(OvrinSettingReader::Listener& in_listener, const std::string& in_name);
    void Internal_OverrideKeyComparator(OvrinSettingReader::KeyComparatorType in_type);

private:
    /// Locates the ini file and merges its section into the table (the platform-specific half). False when there
    /// was no file name to look for, so that a later read tries again.
    bool Internal_LoadIniFile();

    /// Where to look: the directory and file name for the ini reader. False without a file name.
    bool Internal_LocateIniFile(ovrin_wstring& out_directory, ovrin_wstring& out_fileName) const;

    OvrinSettingReader::KeyComparatorType m_keyComparatorType;
    SettingsMap m_customSettings;
    OverrideSet m_overrides;
    ovrin_wstring m_iniFileName;
    ovrin_wstring m_configEnvVariable;
    ovrin_wstring m_sectionName;
    ListenerMap m_listeners;
    bool m_loaded;
    bool m_loading; // the file is being merged: a read from a listener must not start another merge
    OvrinOptimizedEncoderListener m_optimizedEncoderListener;
};

/// The recursive lock of every settings operation.
CriticalSection& SettingReaderLock();

/// The process instance (made at load time).
SettingReaderInstance& SettingReader();

/// "DisableOptimizedEncodingConverter".
const std::string& OptimizedEncoderSettingName();
} // namespace Internal
} // namespace Support
} // namespace Ovrin
