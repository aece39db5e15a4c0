// Masking of secret setting values (passwords, identity-provider secrets, tokens) in trace and log lines.
#pragma once

#include <string>

namespace Ovrin
{
namespace Support
{
/// What a masked value is written as.
extern const char* const SENSITIVE_VALUE_MASK; // "*****"

/// True when the name, in any letter case, contains PWD, PASSWORD, PASSPHRASE, SECRET, TOKEN or CREDENTIAL
/// ("PWD", "ProxyPWD", "KerberosPassword", "client_secret", "web_identity_token", ...).
bool IsSensitiveSettingName(const std::string& in_name);

/// The mask for a sensitive name, else the value itself.
std::string MaskSettingValue(const std::string& in_name, const std::string& in_value);

/// A raw "name=value" line with everything after the first "=" masked when the (trimmed) name is sensitive;
/// other lines are returned unchanged.
std::string MaskSettingLine(const std::string& in_line);
} // namespace Support
} // namespace Ovrin
