// OvrinSettingReader: the process instance and its lock, values, listeners, the key comparators, and the static
// operations that take the lock around them.
#include "Support/PlatformAbstraction/OvrinSettingReader.h"

#include "Support/Assertions.h"
#include "Support/Internal/WStringStartupHooks.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/Internal/SettingReaderInstance.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/Variant.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <algorithm>
#include <stdexcept>
#include <strings.h>

namespace Ovrin
{
namespace Support
{
namespace SettingReaderCommon
{
// Keeps values, override marks and listener lists in three tables that share one name comparison,
// inside one process-wide instance. The static operations take the recursive lock, directly or
// through one another, and hand over to the instance; the Internal_ methods here take no lock and
// count on the caller holding it. A set calls the name's listeners and then stores the value,
// while the first read loads the ini file before looking the name up. Loading the library builds
// the instance, which also installs the application-encoding hook.
bool CompareWithDefaultFolding(const std::string& in_left, const std::string& in_right)
{
    return ovrin_wstring::CreateFromUTF8(in_left).Compare(ovrin_wstring::CreateFromUTF8(in_right),
                                                          ovrin_wstring::DEFAULT_CASE_FOLDING) < 0;
}

// Turkish folding pairs "I" with the dotless "ı" and "İ" with "i", so "LIMIT" and "limit" are two
// different names here but one name under the default folding.
bool CompareWithTurkishFolding(const std::string& in_left, const std::string& in_right)
{
    return ovrin_wstring::CreateFromUTF8(in_left).Compare(ovrin_wstring::CreateFromUTF8(in_right),
                                                          ovrin_wstring::TURKISH_CASE_FOLDING) < 0;
}

OvrinSettingReader::KeyComparator ComparatorOf(OvrinSettingReader::KeyComparatorType in_type)
{
    switch (in_type)
    {
    case OvrinSettingReader::KEY_COMPARATOR_ASCII:
        return OvrinSettingReader::KeyComparator(&OvrinSettingReader::KeyComparator::DefaultCompare);
    case OvrinSettingReader::KEY_COMPARATOR_DEFAULT_FOLDING:
        return OvrinSettingReader::KeyComparator(&CompareWithDefaultFolding);
    case OvrinSettingReader::KEY_COMPARATOR_TURKISH_FOLDING:
        return OvrinSettingReader::KeyComparator(&CompareWithTurkishFolding);
    default:
        // A number outside the enumeration, such as 3 cast to the type, ends here.
        // Internal_OverrideKeyComparator asks for the comparator before it builds or swaps
        // anything, so the tables are untouched by the failure.
        OVRIN_THROW_INVALID_ENUM(in_type);
    }
}

/// Made when the library is loaded, so that the application-encoding hook is in place from the start.
struct LoadTimeInstance
{
    LoadTimeInstance() { Internal::SettingReader(); }
} s_loadTimeInstance;
} // namespace SettingReaderCommon

namespace Internal
{
// A function-local static is built on first use, so the lock is ready even for a call made while
// other static objects are still being initialised.
CriticalSection& SettingReaderLock()
{
    static CriticalSection s_criticalSection;
    return s_criticalSection;
}

const std::string& OptimizedEncoderSettingName()
{
    static const std::string s_optimizedEncoderSetting("DisableOptimizedEncodingConverter");
    return s_optimizedEncoderSetting;
}

SettingReaderInstance& SettingReader()
{
    // This call and the next one finish building the lock and the setting name before s_instance.
    // Statics are destroyed in reverse order, so both outlive the instance, whose destructor still
    // needs the name.
    SettingReaderLock();
    OptimizedEncoderSettingName();
    static SettingReaderInstance s_instance;
    return s_instance;
}

OvrinOptimizedEncoderListener::~OvrinOptimizedEncoderListener() = default;

void OvrinOptimizedEncoderListener::OnSettingChanged(const std::string&, const std::string&,
                                                     const std::string& in_newValue)
{
    // The listener may run before a platform exists. The new value is still stored by the caller,
    // but nothing is passed on to the converters for that change.
    Platform* platform = Platform::GetInstance();
    if (!platform)
    {
        OVRIN_TRACE(2, "No platform yet: the stream converters are left as they are");
        return;
    }
    // The setting's name says "Disable", hence the negation: a value that StringToBool takes as
    // true switches siconv use off, and one it takes as false switches it on.
    platform->GetWStreamConverterFactory()->SetUseSiconv(!Variant::StringToBool(in_newValue));
}

SettingReaderInstance::SettingReaderInstance()
    : m_keyComparatorType(OvrinSettingReader::KEY_COMPARATOR_ASCII), m_loaded(false), m_loading(false)
{
    // Gives the tables their comparator and registers the built-in listener before the next line
    // opens a way for string code to read settings.
    Internal_Clear();
    SetAppCharEncodingSource(&OvrinSettingReader::GetAppCharEncoding);
}

SettingReaderInstance::~SettingReaderInstance()
{
    // The hook leads back to this instance through GetAppCharEncoding, so it is removed before the
    // tables go away.
    SetAppCharEncodingSource(nullptr);
    try
    {
        // Internal_Clear registers this listener again each time, so it is normally found here. An
        // exception must not leave a destructor, therefore a failure ends the process with a
        // message of its own.
        Internal_UnregisterListener(m_optimizedEncoderListener, OptimizedEncoderSettingName());
    }
    catch (...)
    {
        OVRIN_ABORT("Assertion Failed: %s", "unregistering the built-in settings listener");
    }
}

void SettingReaderInstance::Internal_Clear()
{
    OVRIN_TRACE(3, "Clearing...");
    const KeyComparator comparator = SettingReaderCommon::ComparatorOf(OvrinSettingReader::KEY_COMPARATOR_ASCII);
    // The names are carried over with empty lists. Names that differed under the old comparator
    // may be equal under the ASCII one; emplace then skips the second, which loses nothing because
    // the lists are empty.
    ListenerMap listeners(comparator);
    for (ListenerMap::value_type& entry : m_listeners)
        listeners.emplace(entry.first, std::vector<OvrinSettingReader::Listener*>());
    m_keyComparatorType = OvrinSettingReader::KEY_COMPARATOR_ASCII;
    // Assigning a whole map replaces its comparator along with its content, which clear() would
    // not do. The values vanish without any listener being told.
    m_customSettings = SettingsMap(comparator);
    m_overrides = OverrideSet(comparator);
    m_listeners.swap(listeners);
    Internal_SetIniFileName(ovrin_wstring::Empty());
    Internal_SetConfigEnvVariable(ovrin_wstring::Empty());
    m_sectionName = ovrin_wstring::Empty();
    m_loaded = false;
    // Has to follow the swap, or the built-in listener would land in the table being thrown away.
    // The index operator adds the name when it is not there yet.
    m_listeners[OptimizedEncoderSettingName()].push_back(&m_optimizedEncoderListener);
}

void SettingReaderInstance::Internal_SetIniFileName(const ovrin_wstring& in_iniFileName)
{
    // Only the name changes; m_loaded is left alone, so a name given after a successful load does
    // not cause another load by itself.
    m_iniFileName = in_iniFileName.IsNull() ? ovrin_wstring::Empty() : in_iniFileName;
    OVRIN_TRACE(2, "m_iniFileName = '%s'", m_iniFileName.GetAsUTF8().c_str());
}

void SettingReaderInstance::Internal_SetConfigEnvVariable(const ovrin_wstring& in_envVariable)
{
    m_configEnvVariable = in_envVariable.IsNull() ? ovrin_wstring::Empty() : in_envVariable;
    OVRIN_TRACE(2, "m_configEnvVariable = '%s'", m_configEnvVariable.GetAsUTF8().c_str());
}

void SettingReaderInstance::Internal_SetSectionName(const ovrin_wstring& in_section)
{
    m_sectionName = in_section.IsNull() ? ovrin_wstring::Empty() : in_section;
}

void SettingReaderInstance::Internal_SetSetting(const std::string& in_name, const std::string& in_value,
                                                bool in_override)
{
    OVRIN_ASSERT(!in_name.empty());
    // emplace leaves an existing entry as it is, including the spelling of its key: with the ASCII
    // comparator, setting "LOGLEVEL" after "LogLevel" updates the one entry still spelled
    // "LogLevel". A new name starts out empty, and that is the old value its listeners see.
    const SettingsMap::iterator stored = m_customSettings.emplace(in_name, std::string()).first;
    // Setting an equal value calls nobody. This includes a new name set to an empty value, since
    // the entry just added is empty too.
    if (stored->second != in_value)
    {
        const ListenerMap::const_iterator found = m_listeners.find(in_name);
        if (m_listeners.end() != found)
        {
            // A copy: a listener may register or unregister others from inside its call.
            const std::vector<OvrinSettingReader::Listener*> listeners = found->second;
            // Because the loop runs over the copy, a listener unregistered by an earlier one is
            // still called for this change, and one registered meanwhile is not.
            for (OvrinSettingReader::Listener* listener : listeners)
            {
                OVRIN_ASSERT_MSG(listener, "%s", "*vecIt");
                // An exception from a listener leaves at once: the old value stays, the remaining
                // listeners are not called and the override mark below is not set.
                listener->OnSettingChanged(in_name, stored->second, in_value);
            }
        }
        stored->second = in_value;
    }
    // Outside the comparison above, so that a name can be marked as an override even when its
    // value stays the same.
    if (in_override)
        m_overrides.insert(in_name);
}

std::string SettingReaderInstance::Internal_ReadSetting(const std::string& in_valueName)
{
    OVRIN_ASSERT(!in_valueName.empty());
    // The lock is recursive, so a listener called during the load can come back here on the same
    // thread. m_loading keeps that inner read from starting a second load.
    if (!m_loaded && !m_loading)
    {
        // A listener told of a file entry may read settings; it sees the table as it is.
        m_loading = true;
        try
        {
            // A result of false leaves m_loaded unset, so the next read tries the file again.
            m_loaded = Internal_LoadIniFile();
        }
        catch (...)
        {
            // Without this reset, later reads would take the load for still running and never try
            // the file again.
            m_loading = false;
            throw;
        }
        m_loading = false;
    }
    const SettingsMap::const_iterator found = m_customSettings.find(in_valueName);
    if (m_customSettings.end() != found)
        return found->second;
    // Remembers the unknown name with an empty value. No listener is called, because the new entry
    // is already equal to it.
    Internal_SetSetting(in_valueName, std::string(), false);
    return std::string();
}

void SettingReaderInstance::Internal_RegisterListener(OvrinSettingReader::Listener& in_listener,
                                                      const std::string& in_name)
{
    // The index operator creates the list for a name without listeners; the name needs no stored
    // value, so a listener can be registered before the setting exists.
    std::vector<OvrinSettingReader::Listener*>& listeners = m_listeners[in_name];
    OVRIN_ASSERT_MSG(listeners.end() == std::find(listeners.begin(), listeners.end(), &in_listener), "%s",
                     "Attempted to register same <Listener, Key> combination twice.");
    listeners.push_back(&in_listener);
}

void SettingReaderInstance::Internal_UnregisterListener(OvrinSettingReader::Listener& in_listener,
                                                        const std::string& in_name)
{
    const ListenerMap::iterator found = m_listeners.find(in_name);
    OVRIN_ASSERT_MSG(m_listeners.end() != found, "%s",
                     "Attempted to unregister <Listener, Key> combination which wasn't registered. (No listeners on "
                     "that key)");
    std::vector<OvrinSettingReader::Listener*>& listeners = found->second;
    const std::vector<OvrinSettingReader::Listener*>::iterator position =
        std::find(listeners.begin(), listeners.end(), &in_listener);
    OVRIN_ASSERT_MSG(listeners.end() != position, "%s",
                     "Attempted to unregister <Listener, Key> combination which wasn't registered.");
    // Moves the last listener into the gap and drops the end, which is cheap but changes the
    // calling order: removing A from A, B, C leaves C, B. The emptied list stays in the table
    // under its name.
    std::iter_swap(position, listeners.end() - 1);
    listeners.pop_back();
}

void SettingReaderInstance::Internal_OverrideKeyComparator(OvrinSettingReader::KeyComparatorType in_type)
{
    if (in_type == m_keyComparatorType)
        return;
    const KeyComparator comparator = SettingReaderCommon::ComparatorOf(in_type);
    // The new tables are built beside the old ones, so a throw up to the swaps leaves the reader
    // unchanged.
    SettingsMap settings(m_customSettings.begin(), m_customSettings.end(), comparator);
    OverrideSet overrides(m_overrides.begin(), m_overrides.end(), comparator);
    ListenerMap listeners(m_listeners.begin(), m_listeners.end(), comparator);
    // Names that become equal collapse into one entry on copying. With Turkish folding "limit" and
    // "LIMIT" are two entries; going back to ASCII gives 1, which is less than 2, and the change
    // is refused rather than losing a value.
    if (settings.size() < m_customSettings.size())
        OVRIN_THROW(std::runtime_error("Overriding key comparator merged existing settings!"));
    // Listener names may have no stored value, so the check of the settings does not cover them.
    OVRIN_ASSERT_MSG(listeners.size() == m_listeners.size(), "%s", "Should never happen.");
    // Swapping maps exchanges their comparators as well, so all three tables change over together
    // with the recorded type.
    m_customSettings.swap(settings);
    m_overrides.swap(overrides);
    m_listeners.swap(listeners);
    m_keyComparatorType = in_type;
}
} // namespace Internal

bool OvrinSettingReader::KeyComparator::DefaultCompare(const std::string& in_left, const std::string& in_right)
{
    // Two names are the same key when neither is less: "LogLevel" and "LOGLEVEL" compare as 0 both
    // ways. The comparison stops at a zero byte inside a name.
    return strcasecmp(in_left.c_str(), in_right.c_str()) < 0;
}

OvrinSettingReader::Listener::~Listener() = default;

void OvrinSettingReader::InitializeInstance(const ovrin_wstring& in_iniFileName, const ovrin_wstring& in_envVariable,
                                            const ovrin_wstring& in_section)
{
    // Held across all three steps, so another thread cannot see the new file name with the old
    // section. The two setters take it again, which works because it is recursive.
    CriticalSectionLock lock(Internal::SettingReaderLock());
    SetConfigurationBranding(in_iniFileName);
    SetUnixConfigEnvVariable(in_envVariable);
    Internal::SettingReader().Internal_SetSectionName(in_section);
}

void OvrinSettingReader::SetConfigurationBranding(const ovrin_wstring& in_iniFileName)
{
    CriticalSectionLock lock(Internal::SettingReaderLock());
    Internal::SettingReader().Internal_SetIniFileName(in_iniFileName);
}

void OvrinSettingReader::SetConfigurationIniFile(const ovrin_wstring& in_iniFileName)
{
    SetConfigurationBranding(in_iniFileName);
}

ovrin_wstring OvrinSettingReader::GetConfigurationIniFile()
{
    CriticalSectionLock lock(Internal::SettingReaderLock());
    // The result is built before the lock is released at the end of the scope.
    return Internal::SettingReader().Internal_GetIniFileName();
}

void OvrinSettingReader::SetUnixConfigEnvVariable(const ovrin_wstring& in_envVariable)
{
    CriticalSectionLock lock(Internal::SettingReaderLock());
    Internal::SettingReader().Internal_SetConfigEnvVariable(in_envVariable);
}

void OvrinSettingReader::OverrideKeyComparator(KeyComparatorType in_type)
{
    CriticalSectionLock lock(Internal::SettingReaderLock());
    Internal::SettingReader().Internal_OverrideKeyComparator(in_type);
}

void OvrinSettingReader::Finalize()
{
    CriticalSectionLock lock(Internal::SettingReaderLock());
    Internal::SettingReader().Internal_Clear();
}

void OvrinSettingReader::SetSetting(const std::string& in_name, const std::string& in_value, bool in_override)
{
    CriticalSectionLock lock(Internal::SettingReaderLock());
    Internal::SettingReader().Internal_SetSetting(in_name, in_value, in_override);
}

std::string OvrinSettingReader::ReadSetting(const std::string& in_name)
{
    CriticalSectionLock lock(Internal::SettingReaderLock());
    return Internal::SettingReader().Internal_ReadSetting(in_name);
}

void OvrinSettingReader::RegisterListener(Listener& in_listener, const std::string& in_name)
{
    CriticalSectionLock lock(Internal::SettingReaderLock());
    Internal::SettingReader().Internal_RegisterListener(in_listener, in_name);
}

void OvrinSettingReader::UnregisterListener(Listener& in_listener, const std::string& in_name)
{
    CriticalSectionLock lock(Internal::SettingReaderLock());
    Internal::SettingReader().Internal_UnregisterListener(in_listener, in_name);
}

void OvrinSettingReader::SetDriverLocale(const std::string& in_locale)
{
    // Without the override mark, so the value is not shielded from an entry for the same name in
    // the ini file.
    SetSetting("DriverLocale", in_locale, false);
}
} // namespace Support
} // namespace Ovrin
