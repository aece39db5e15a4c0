// KelmUtils: what the whole identity layer shares: setting lists, text flags, the default CA bundle, the switch
// against external plug-ins, and the layer's one way of raising a connection error.
#pragma once

#include "DriverSupport/DSMessageKeys.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// A message key of the identity layer's component with its one parameter, the whole text of the failure.
using KelmMessageKey = Support::MessageKey<DriverSupport::DS_KELM_ERROR, 1>;

/// All static; no state.
class KelmUtils
{
public:
    /// The setting split at every delimiter (one preceded by a backslash does not split), each token trimmed, as
    /// UTF-8. Never empty: an empty setting gives one empty token, a trailing delimiter an empty last token.
    static std::vector<std::string> TokenizeSetting(const Support::ovrin_wstring& in_setting,
                                                    const Support::ovrin_wstring& in_delimiter);

    /// True exactly for "true" (any letter case) and "1", after trimming; false for everything else.
    static bool ConvertWStringToBool(const Support::ovrin_wstring& in_text);
    static bool ConvertStringToBool(const std::string& in_text);

    /// The CA bundle used when no CA file is configured: "cacerts.pem" in the driver library's folder when that file
    /// can be read, otherwise the system bundle. Which one was taken goes to the global logger at debug level.
    static Support::ovrin_wstring GetDefaultCaFile();

    /// The preferred file when it is named by an absolute path and can be read, otherwise the system bundle; the
    /// choice goes to the global logger at debug level.
    static Support::ovrin_wstring GetDefaultCaFile(const Support::ovrin_wstring& in_preferred);

    /// The value of a numeric setting of the plug-ins given as text (a profile's, or the decimal text of a
    /// connection key): ASCII digits only, at most in_max. Any other text (empty, signed, not a number, too large)
    /// raises the connection error "Invalid value for <key>: "<text>". It must be a whole number from 0 to <max>.".
    static std::uint32_t ParseNumberSetting(const std::string& in_key, const std::string& in_text,
                                            std::uint32_t in_max);

    /// True exactly when the product file's "kelm-disable-external-plugin" is "1" (exact, untrimmed).
    static bool GetDisableExternalPlugin();

    /// Raises the ErrorException of SQLSTATE 08S01 in the layer's component with the key and the message as its one
    /// parameter. Every failure the layer reports goes through here.
    [[noreturn]] static void ThrowConnectionExceptionWithInfo(const Support::ovrin_wstring& in_message,
                                                              const KelmMessageKey& in_messageKey);

    /// ThrowConnectionExceptionWithInfo of the UTF-8 text with the key KelmConnectionError.
    [[noreturn]] static void ThrowConnectionError(const std::string& in_message);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
