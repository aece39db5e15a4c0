// KelmUtils: the shared static operations of the identity layer.
#include "DriverKelmSupport/Core/KelmUtils.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmMessageKeys.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/SQLState.h"
#include "Support/ovrin_throw.h"
#include "kiv-sdk-core/utils/StringUtils.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
using DriverSupport::DSProductHelper;
using Support::ILogger;
using Support::ovrin_wstring;

namespace
{
constexpr wchar_t DEFAULT_CA_FILE_NAME[] = L"cacerts.pem";                         // beside the driver library
constexpr wchar_t SYSTEM_CA_BUNDLE[] = L"/etc/ssl/certs/ca-certificates.crt";      // Debian's bundle of trusted roots
constexpr wchar_t DISABLE_EXTERNAL_PLUGIN_KEY[] = L"kelm-disable-external-plugin"; // in the product file
constexpr char UTILS_LOG_CLASS[] = "KelmUtils";

std::string LogText(const ovrin_wstring& in_text)
{
    return in_text.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
}
} // namespace

std::vector<std::string> KelmUtils::TokenizeSetting(const ovrin_wstring& in_setting, const ovrin_wstring& in_delimiter)
{
    std::vector<std::string> tokens;
    int position = 0;
    do
    {
        ovrin_wstring token = in_setting.Tokenize(position, in_delimiter);
        token.Trim();
        tokens.push_back(token.GetAsUTF8());
    } while (position != -1);
    return tokens;
}

bool KelmUtils::ConvertWStringToBool(const ovrin_wstring& in_text)
{
    ovrin_wstring text(in_text);
    text.Trim();
    const std::string trimmed = text.GetAsUTF8();
    return Kiv::Utils::StringUtils::CaselessCompare(trimmed.c_str(), "true") || "1" == trimmed;
}

bool KelmUtils::ConvertStringToBool(const std::string& in_text)
{
    return ConvertWStringToBool(ovrin_wstring::CreateFromUTF8(in_text));
}

std::uint32_t KelmUtils::ParseNumberSetting(const std::string& in_key, const std::string& in_text, std::uint32_t in_max)
{
    std::uint64_t value = 0;
    bool valid = !in_text.empty();
    for (const char c : in_text)
    {
        valid = valid && c >= '0' && c <= '9';
        if (!valid)
            break;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        valid = value <= in_max;
    }
    if (!valid)
        ThrowConnectionError("Invalid value for " + in_key + ": \"" + in_text +
                             "\". It must be a whole number from 0 to " + std::to_string(in_max) + ".");
    return static_cast<std::uint32_t>(value);
}

ovrin_wstring KelmUtils::GetDefaultCaFile()
{
    // Without the library's folder the file name alone would be looked up in the working folder: never that.
    const ovrin_wstring& folder = DSProductHelper::GetDirectoryPath();
    return GetDefaultCaFile(folder.GetLength() > 0 ? folder + ovrin_wstring(DEFAULT_CA_FILE_NAME) : ovrin_wstring());
}

ovrin_wstring KelmUtils::GetDefaultCaFile(const ovrin_wstring& in_preferred)
{
    ILogger* log = ILogger::GetGlobalLogger();
    if (in_preferred.StartsWith(ovrin_wstring(L"/")) && DSProductHelper::IsReadableFile(in_preferred))
    {
        OVRIN_LOG_DEBUG(log, KELM_LOG_NAMESPACE, UTILS_LOG_CLASS, "GetDefaultCaFile", "Default CA file: %s",
                        LogText(in_preferred).c_str());
        return in_preferred;
    }
    OVRIN_LOG_DEBUG(log, KELM_LOG_NAMESPACE, UTILS_LOG_CLASS, "GetDefaultCaFile",
                    "No %s beside the driver library; default CA file: %s",
                    LogText(in_preferred.GetLength() > 0 ? in_preferred : ovrin_wstring(DEFAULT_CA_FILE_NAME)).c_str(),
                    LogText(ovrin_wstring(SYSTEM_CA_BUNDLE)).c_str());
    return ovrin_wstring(SYSTEM_CA_BUNDLE);
}

bool KelmUtils::GetDisableExternalPlugin()
{
    return DSProductHelper::GetDriverIDValue(ovrin_wstring(DISABLE_EXTERNAL_PLUGIN_KEY))
        .IsEqual(ovrin_wstring(L"1"), true);
}

void KelmUtils::ThrowConnectionExceptionWithInfo(const ovrin_wstring& in_message, const KelmMessageKey& in_messageKey)
{
    OVRIN_THROW(Support::ErrorException(Support::SQLState(Support::DIAG_COMM_LINK_FAILURE),
                                        KelmMessageKey::COMPONENT_ID, in_messageKey.Key(),
                                        Support::MakeMessageParams(in_messageKey, in_message), -1, -1));
}

void KelmUtils::ThrowConnectionError(const std::string& in_message)
{
    ThrowConnectionExceptionWithInfo(ovrin_wstring::CreateFromUTF8(in_message),
                                     Msg::DriverKelmSupport::KelmConnectionError);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
