// ConnectionSetting: one setting that a connection still asks for during browse-connect.
#pragma once

#include "Support/Variant.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
enum ConnectionSettingStatus : std::int32_t
{
    SETTING_OPTIONAL = 0,
    SETTING_REQUIRED = 1,
    SETTING_PROCESSED = 2
};

/// A label, the values the application may choose from (in insertion order), a status and whether an empty value
/// is allowed (true when made).
class ConnectionSetting
{
public:
    explicit ConnectionSetting(ConnectionSettingStatus in_status)
        : m_label(), m_values(), m_status(in_status), m_allowEmpty(true)
    {
    }

    bool IsOptional() const { return SETTING_OPTIONAL == m_status; }
    bool IsRequired() const { return SETTING_REQUIRED == m_status; }
    bool IsProcessed() const { return SETTING_PROCESSED == m_status; }

    void SetAllowEmpty(bool in_allowEmpty) { m_allowEmpty = in_allowEmpty; }
    bool AllowsEmpty() const { return m_allowEmpty; }

    void SetLabel(ovrin_wstring in_label) { m_label = std::move(in_label); }
    void GetLabel(ovrin_wstring& out_label) const { out_label = m_label; }

    /// Appends an allowed value. A TYPE_NULL value is ignored; a processed setting keeps at most one value.
    void InsertValue(Variant in_value);

    const std::vector<Variant>& GetValues() const { return m_values; }

private:
    ovrin_wstring m_label;
    std::vector<Variant> m_values;
    ConnectionSettingStatus m_status;
    bool m_allowEmpty;
};
} // namespace Support
} // namespace Ovrin
