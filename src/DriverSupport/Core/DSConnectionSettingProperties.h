// DSConnectionSettingProperties: the options of one read of a connection key.
#pragma once

#include "Support/ovrin_wstring.h"

#include <map>
#include <vector>

namespace Ovrin
{
namespace DriverSupport
{
/// The library's default record: no aliases, every flag false.
struct DSConnectionSettingProperties
{
    /// For a key (matched exactly, code-unit order), the other names the same setting may be given under, tried in
    /// order.
    std::map<Support::ovrin_wstring, std::vector<Support::ovrin_wstring>> m_aliases;
    bool m_useDriverWideConfigurations = false;    // also read the ini file's "Driver" section
    bool m_preferDriverWideConfigurations = false; // read that section before the connection settings
    bool m_useDriverIDValues = false;              // the product file's value of the key is the default
};
} // namespace DriverSupport
} // namespace Ovrin
