// Masking of secret setting values: one rule for every trace and log line that shows settings.
#include "Support/SensitiveSettings.h"

#include "Support/StringUtilities.h"

#include <algorithm>

namespace Ovrin
{
namespace Support
{
const char* const SENSITIVE_VALUE_MASK = "*****";

bool IsSensitiveSettingName(const std::string& in_name)
{
    static const char* const s_markers[] = {"PWD", "PASSWORD", "PASSPHRASE", "SECRET", "TOKEN", "CREDENTIAL"};
    std::string upper(in_name);
    // ASCII only, whatever the process locale.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return ('a' <= c && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    for (const char* marker : s_markers)
    {
        if (std::string::npos != upper.find(marker))
            return true;
    }
    return false;
}

std::string MaskSettingValue(const std::string& in_name, const std::string& in_value)
{
    return IsSensitiveSettingName(in_name) ? std::string(SENSITIVE_VALUE_MASK) : in_value;
}

std::string MaskSettingLine(const std::string& in_line)
{
    const size_t equals = in_line.find('=');
    if (std::string::npos == equals)
        return in_line;
    std::string name = in_line.substr(0, equals);
    LTrim(RTrim(name));
    if (!IsSensitiveSettingName(name))
        return in_line;
    return in_line.substr(0, equals + 1) + SENSITIVE_VALUE_MASK;
}
} // namespace Support
} // namespace Ovrin
