// VUDUtils: TLS version texts, setting lists, address checks, the sensitive keys, escaping and connection errors.
#include "PostgreSQLODBC/Utils/VUDUtils.h"

#include "DriverKelmSupport/Core/KelmUtils.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_throw.h"

#include <arpa/inet.h>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;
using DriverSupport::DSMinTLSVersion;

namespace
{
/// The minimum TLS version of a connection key given as a number: the short and the two-digit form of each version.
struct TlsNumber
{
    unsigned short number;
    DSMinTLSVersion version;
};
// Matched by equality and without repeated numbers, so the order of the rows does not matter here,
// unlike in TLS_TEXTS.
constexpr TlsNumber TLS_NUMBERS[] = {
    {0, DriverSupport::DS_TLS_1_0},  {10, DriverSupport::DS_TLS_1_0}, {1, DriverSupport::DS_TLS_1_1},
    {11, DriverSupport::DS_TLS_1_1}, {2, DriverSupport::DS_TLS_1_2},  {12, DriverSupport::DS_TLS_1_2},
    {3, DriverSupport::DS_TLS_1_3},  {13, DriverSupport::DS_TLS_1_3},
};

/// The version texts a longer text may contain, checked in this order.
struct TlsText
{
    const wchar_t* text;
    DSMinTLSVersion version;
};
// The first row found wins, so a text naming several versions gives the lowest of them: "1.3 or
// 1.1" gives TLS 1.1.
constexpr TlsText TLS_TEXTS[] = {
    {L"1.0", DriverSupport::DS_TLS_1_0},
    {L"1.1", DriverSupport::DS_TLS_1_1},
    {L"1.2", DriverSupport::DS_TLS_1_2},
    {L"1.3", DriverSupport::DS_TLS_1_3},
};

/// SQLSTATE of a connection that could not be made or was lost.
const char* const VUD_CONNECTION_FAILURE_STATE = "08S01";
} // namespace

DSMinTLSVersion VUDUtils::ParseTLSVersion(const ovrin_wstring& in_text)
{
    try
    {
        // The strict conversion throws for a text such as "1.2", and that exception is what leads
        // to the text search below.
        const unsigned short number = NumberConverter::ConvertWStringToUInt16(in_text, true);
        for (const TlsNumber& known : TLS_NUMBERS)
        {
            if (number == known.number)
                return known.version;
        }
        // A number outside the table, such as 4, ends here and is not searched as text.
        return DriverSupport::DS_TLS_UNRESTRICTED;
    }
    catch (const ErrorException&)
    {
        // Not a number: a text that names the version.
    }
    for (const TlsText& known : TLS_TEXTS)
    {
        // Find gives a position, and 0 is a match at the start, hence the comparison with >= 0. In
        // "TLSv1.3" the text "1.3" is found at position 4.
        if (in_text.Find(ovrin_wstring(known.text)) >= 0)
            return known.version;
    }
    return DriverSupport::DS_TLS_UNRESTRICTED;
}

std::vector<std::string> VUDUtils::TokenizeSetting(const ovrin_wstring& in_text, const ovrin_wstring& in_delimiter)
{
    return DriverKelmSupport::KelmUtils::TokenizeSetting(in_text, in_delimiter);
}

bool VUDUtils::IsIpAddress(const std::string& in_host)
{
    // Sixteen bytes hold an IPv6 address, the larger of the two forms. The bytes are not used;
    // only the result of the parse counts.
    unsigned char address[16];
    // inet_pton returns 1 only for a valid address, so comparing with 1 treats both 0 (not an
    // address) and -1 (an error) as no. Host names are not resolved.
    return 1 == inet_pton(AF_INET, in_host.c_str(), address) || 1 == inet_pton(AF_INET6, in_host.c_str(), address);
}

void VUDUtils::MarkSensitiveConnKeys(std::vector<std::string>& io_keys)
{
    static const char* const s_sensitiveKeys[] = {"client_secret",
                                                  "client_secret_encrypted",
                                                  "https_proxy_password",
                                                  "https_proxy_encrypted_password",
                                                  "PWD",
                                                  "EPWD",
                                                  "ProxyPwd",
                                                  "EPROXYPWD",
                                                  "SecretAccessKey",
                                                  "SecretAccessKeyEncrypted"};
    // Names already in the list stay, and duplicates are not checked for: a second call on the
    // same list adds all the names again.
    io_keys.insert(io_keys.end(), std::begin(s_sensitiveKeys), std::end(s_sensitiveKeys));
}

ovrin_wstring VUDUtils::EscapeWString(const ovrin_wstring& in_text, const ovrin_wstring& in_token)
{
    // The token check also keeps the loop below finite, because a token of length 0 would never
    // move the start position forward.
    if (in_text.IsEmpty() || in_token.IsEmpty())
        return in_text;
    ovrin_wstring escaped = ovrin_wstring::Empty();
    int start = 0;
    for (int found = in_text.Find(in_token, start); found >= 0; found = in_text.Find(in_token, start))
    {
        // For "a'b" and an apostrophe, found is 1: "a" and two apostrophes are appended, start
        // becomes 2, and the rest "b" follows after the loop, giving "a''b".
        escaped += in_text.Substr(start, found - start) + in_token + in_token;
        // The search goes on in the original text behind the token, so the copies just added are
        // not found and doubled again.
        start = found + in_token.GetLength();
    }
    // Without a match start is still 0 and the whole text is returned.
    return escaped + in_text.Substr(start);
}

ovrin_wstring VUDUtils::EscapeApplicationNameParam(ILogger* in_log, const ovrin_wstring& in_name)
{
    if (in_name.Find(ovrin_wstring(L";")) >= 0)
    {
        OVRIN_LOG_DEBUG(in_log, VUD_LOG_NAMESPACE, "VUDUtils", "EscapeApplicationNameParam",
                        "Semicolon is not allowed in %s. Fall back to use driver version.",
                        in_name.GetAsUTF8().c_str());
        // The NULL text tells the caller that the name was refused, which an empty but valid name
        // would not.
        return ovrin_wstring();
    }
    return EscapeApplicationNameParam(in_name, ovrin_wstring(L"'"));
}

ovrin_wstring VUDUtils::EscapeApplicationNameParam(const ovrin_wstring& in_name,
                                                   const ovrin_wstring& in_charactersToEscape)
{
    ovrin_wstring escaped = in_name;
    // Each pass works on the result of the one before, so a character listed twice is doubled
    // twice: one apostrophe becomes four.
    for (int i = 0; i < in_charactersToEscape.GetLength(); ++i)
        escaped = EscapeWString(escaped, in_charactersToEscape.Substr(i, 1));
    return escaped;
}

void VUDUtils::ThrowConnectionExceptionWithInfo(const ovrin_wstring& in_message)
{
    // The state is also written into the message text, so it can be read where only the text is
    // shown.
    const ovrin_wstring detail =
        ovrin_wstring(L"[SQLState ") + ovrin_wstring(VUD_CONNECTION_FAILURE_STATE) + ovrin_wstring(L"] ") + in_message;
    OVRIN_THROW(ErrorException(SQLState(VUD_CONNECTION_FAILURE_STATE), VUD_ERROR,
                               Msg::PostgreSQLODBC::VUDConnectionError,
                               MakeMessageParams(Msg::PostgreSQLODBC::VUDConnectionError, detail)));
}

// The template overload in the header ends here with the key's text and the finished parameters.
// The parameter vector is moved into the exception, so the caller must not rely on its contents
// afterwards.
void VUDUtils::ThrowConnectionError(const ovrin_wstring& in_key, std::vector<ovrin_wstring>&& in_params)
{
    OVRIN_THROW(
        ErrorException(SQLState(VUD_CONNECTION_FAILURE_STATE), VUD_ERROR, in_key, std::move(in_params), -1, -1));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
