// KelmConfiguration: the setters and getters of Core/KelmSettings.def over the ordered map, and the two rules written
// by hand.
#include "DriverKelmSupport/Core/KelmConfiguration.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace DriverKelmSupport
{
using Support::Variant;

namespace
{
/// One row's key and default, named after the row's setter (ROW_SetIdpHost).
template <KelmSettingKind Kind> struct SettingRow
{
    const char* key;
    typename KelmSettingType<Kind>::Absent absent;
};

#define KELM_SETTING(KEY, KIND, SETTER, GETTER, ABSENT)                                                                \
    constexpr SettingRow<KelmSettingKind::KIND> ROW_##SETTER{KEY, ABSENT};
#include "DriverKelmSupport/Core/KelmSettings.def"

template <KelmSettingKind Kind> Variant ToVariant(typename KelmSettingType<Kind>::Argument in_value);
template <> Variant ToVariant<KelmSettingKind::TEXT>(const std::string& in_value)
{
    return Variant(Support::ovrin_wstring::CreateFromUTF8(in_value));
}
template <> Variant ToVariant<KelmSettingKind::UINT16>(std::uint16_t in_value)
{
    return Variant(static_cast<unsigned short>(in_value));
}
template <> Variant ToVariant<KelmSettingKind::INT64>(std::int64_t in_value)
{
    return Variant(static_cast<long long>(in_value));
}
template <> Variant ToVariant<KelmSettingKind::BOOLEAN>(bool in_value)
{
    return Variant(in_value);
}

/// The value parsed as a number; in_absent for no value or whatever the parse raises (not a number, out of range).
template <typename Number, typename Parsed>
Number ParsedOr(const Variant* in_value, Parsed (Variant::*in_parse)() const, Number in_absent)
{
    if (in_value == nullptr)
        return in_absent;
    try
    {
        return static_cast<Number>((in_value->*in_parse)());
    }
    catch (...)
    {
        return in_absent;
    }
}
} // namespace

KelmConfiguration::KelmConfiguration(const KelmCredentials& in_credentials) : m_credentials(in_credentials) {}

void KelmConfiguration::Store(const char* in_key, Variant&& in_value)
{
    m_settings[in_key] = std::move(in_value);
}

const Variant* KelmConfiguration::Find(const char* in_key) const
{
    const auto found = m_settings.find(in_key);
    return found == m_settings.end() ? nullptr : &found->second;
}

template <> std::string KelmConfiguration::Read<KelmSettingKind::TEXT>(const char* in_key, const char* in_absent) const
{
    const Variant* value = Find(in_key);
    return value == nullptr ? std::string(in_absent) : value->GetStringValue();
}

template <>
std::uint16_t KelmConfiguration::Read<KelmSettingKind::UINT16>(const char* in_key, std::uint16_t in_absent) const
{
    return ParsedOr(Find(in_key), &Variant::GetUInt16Value, in_absent);
}

template <>
std::int64_t KelmConfiguration::Read<KelmSettingKind::INT64>(const char* in_key, std::int64_t in_absent) const
{
    return ParsedOr(Find(in_key), &Variant::GetInt64Value, in_absent);
}

template <> bool KelmConfiguration::Read<KelmSettingKind::BOOLEAN>(const char* in_key, bool) const
{
    const Variant* value = Find(in_key);
    return value != nullptr && value->GetBoolValue();
}

// The accessors of the rows, but those written by hand below.
#define KELM_SETTING_PROBE_SetVrelConnectionTimeout ~, 1
#define KELM_SETTING_PROBE_GetPluginName ~, 1
#define KELM_SETTING_SETTER(KIND, SETTER)                                                                              \
    void KelmConfiguration::SETTER(KelmSettingType<KelmSettingKind::KIND>::Argument in_value)                          \
    {                                                                                                                  \
        Store(ROW_##SETTER.key, ToVariant<KelmSettingKind::KIND>(in_value));                                           \
    }
#define KELM_SETTING_GETTER(KIND, SETTER, GETTER)                                                                      \
    KelmSettingType<KelmSettingKind::KIND>::Value KelmConfiguration::GETTER() const                                    \
    {                                                                                                                  \
        return Read<KelmSettingKind::KIND>(ROW_##SETTER.key, ROW_##SETTER.absent);                                     \
    }
#define KELM_SETTING(KEY, KIND, SETTER, GETTER, ABSENT)                                                                \
    KELM_SETTING_UNLESS(SETTER)                                                                                        \
    (KELM_SETTING_SETTER(KIND, SETTER)) KELM_SETTING_UNLESS(GETTER)(KELM_SETTING_GETTER(KIND, SETTER, GETTER))
#include "DriverKelmSupport/Core/KelmSettings.def"
#undef KELM_SETTING_SETTER
#undef KELM_SETTING_GETTER
#undef KELM_SETTING_PROBE_SetVrelConnectionTimeout
#undef KELM_SETTING_PROBE_GetPluginName

void KelmConfiguration::SetVrelConnectionTimeout(std::int64_t in_value)
{
    // A time-out below 1 ms means the default.
    const std::int64_t stored = in_value < 1 ? ROW_SetVrelConnectionTimeout.absent : in_value;
    Store(ROW_SetVrelConnectionTimeout.key, ToVariant<KelmSettingKind::INT64>(stored));
}

std::string KelmConfiguration::GetPluginName() const
{
    // An empty name, stored or not, names the default plug-in.
    const std::string name = Read<KelmSettingKind::TEXT>(ROW_SetPluginName.key, ROW_SetPluginName.absent);
    return name.empty() ? std::string(ROW_SetPluginName.absent) : name;
}
} // namespace DriverKelmSupport
} // namespace Ovrin
