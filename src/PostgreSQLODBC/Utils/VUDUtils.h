// VUDUtils: the driver's small services: the minimum TLS version of a connection key, setting lists, IP addresses,
// the sensitive connection keys, the escaped application name and the connection error.
#pragma once

#include "DriverSupport/DSMinTLSVersion.h"
#include "Support/MessageKey.h"
#include "Support/ovrin_wstring.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace PostgreSQLODBC
{
/// All static; no operation but ThrowConnectionExceptionWithInfo fails on bad text.
class VUDUtils
{
public:
    /// A number (strict unsigned 16-bit): 0 and 10 give TLS 1.0, 1 and 11 TLS 1.1, 2 and 12 TLS 1.2, 3 and 13 TLS
    /// 1.3, any other number DS_TLS_UNRESTRICTED. Any other text: the first of "1.0", "1.1", "1.2", "1.3" it contains
    /// in that order of checks gives that version ("TLSv1.3" gives TLS 1.3), none gives DS_TLS_UNRESTRICTED.
    static DriverSupport::DSMinTLSVersion ParseTLSVersion(const Support::ovrin_wstring& in_text);

    /// The pieces between delimiters, each trimmed and in UTF-8, empty pieces included; an empty or NULL text gives
    /// one empty piece, a delimiter at the end a last empty piece. A delimiter right after a backslash does not
    /// split (the SDK tokenizer's rule).
    static std::vector<std::string> TokenizeSetting(const Support::ovrin_wstring& in_text,
                                                    const Support::ovrin_wstring& in_delimiter);

    /// Whether the text is an IPv4 address in dotted form or an IPv6 address.
    static bool IsIpAddress(const std::string& in_host);

    /// Appends the names whose values are secrets: client_secret, client_secret_encrypted, https_proxy_password,
    /// https_proxy_encrypted_password, PWD, EPWD, ProxyPwd, EPROXYPWD, SecretAccessKey, SecretAccessKeyEncrypted.
    static void MarkSensitiveConnKeys(std::vector<std::string>& io_keys);

    /// Every occurrence of the token written twice (left to right, not overlapping); an empty text or token gives
    /// the text unchanged.
    static Support::ovrin_wstring EscapeWString(const Support::ovrin_wstring& in_text,
                                                const Support::ovrin_wstring& in_token);

    /// NULL for a name with ";" (with a debug line when the log or the low-level trace admits it: the caller then
    /// uses the driver version instead); otherwise the name with every apostrophe doubled.
    static Support::ovrin_wstring EscapeApplicationNameParam(Support::ILogger* in_log,
                                                             const Support::ovrin_wstring& in_name);

    /// The name with each character of in_charactersToEscape doubled, one character after the other.
    static Support::ovrin_wstring EscapeApplicationNameParam(const Support::ovrin_wstring& in_name,
                                                             const Support::ovrin_wstring& in_charactersToEscape);

    /// Throws ErrorException 08S01, component 101, "VUDConnectionError" with "[SQLState 08S01] " and the message.
    [[noreturn]] static void ThrowConnectionExceptionWithInfo(const Support::ovrin_wstring& in_message);

    /// Throws ErrorException 08S01 of the driver's message key with its parameters: the connection errors whose
    /// texts are the driver's own (the cloud-identity login's).
    template <unsigned ParamCount, typename... Params>
    [[noreturn]] static void ThrowConnectionError(const Support::MessageKey<101, ParamCount>& in_key,
                                                  Params&&... in_params)
    {
        ThrowConnectionError(in_key.Key(), Support::MakeMessageParams(in_key, std::forward<Params>(in_params)...));
    }
    [[noreturn]] static void ThrowConnectionError(const Support::ovrin_wstring& in_key,
                                                  std::vector<Support::ovrin_wstring>&& in_params);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
