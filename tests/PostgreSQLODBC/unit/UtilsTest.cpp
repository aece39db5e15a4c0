// The driver's utilities: minimum TLS versions of the connection key (TLS 1.3 included), setting lists, IP
// addresses, the sensitive keys, escaping the application name and the connection error.
#include "PostgreSQLODBC/Utils/VUDUtils.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/SupportTestDoubles.h"

#include <gtest/gtest.h>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace utils_test
{
// A requested TLS 1.3 minimum is TLS 1.3, never the unrestricted value that the connect turns into the TLS 1.2
// default.
TEST(VUDUtilities, TlsVersionOfTheConnectionKey)
{
    struct Case
    {
        const wchar_t* text;
        DriverSupport::DSMinTLSVersion expected;
    };
    // Whole numbers are matched first, with or without the leading 1, and other text is searched
    // for a version inside it. 65536 is one more than 16 bits hold: cut to 16 bits it would become
    // 0 and select TLS 1.0, so it must come out unrestricted like 4.
    const Case cases[] = {
        {L"0", DriverSupport::DS_TLS_1_0},
        {L"10", DriverSupport::DS_TLS_1_0},
        {L"1", DriverSupport::DS_TLS_1_1},
        {L"11", DriverSupport::DS_TLS_1_1},
        {L"2", DriverSupport::DS_TLS_1_2},
        {L"12", DriverSupport::DS_TLS_1_2},
        {L"3", DriverSupport::DS_TLS_1_3},
        {L"13", DriverSupport::DS_TLS_1_3},
        {L"1.3", DriverSupport::DS_TLS_1_3},
        {L"TLSv1.3", DriverSupport::DS_TLS_1_3},
        {L"TLSv1.1", DriverSupport::DS_TLS_1_1},
        {L"tlsv1.2", DriverSupport::DS_TLS_1_2},
        {L"11.0", DriverSupport::DS_TLS_1_0}, // not a number, but contains "1.0"
        {L"4", DriverSupport::DS_TLS_UNRESTRICTED},
        {L"65535", DriverSupport::DS_TLS_UNRESTRICTED},
        {L"65536", DriverSupport::DS_TLS_UNRESTRICTED},
        {L"TLS", DriverSupport::DS_TLS_UNRESTRICTED},
        {L"", DriverSupport::DS_TLS_UNRESTRICTED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, VUDUtils::ParseTLSVersion(ovrin_wstring(c.text))) << ovrin_wstring(c.text).GetAsUTF8();
}

TEST(VUDUtilities, SettingPieces)
{
    struct Case
    {
        const wchar_t* text; // nullptr: the NULL string
        const wchar_t* delimiter;
        std::vector<std::string> expected;
    };
    // Three delimiters in the first text make four pieces. Empty and NULL text both give one empty
    // piece, never an empty list, so a caller can't take the list's size as a sign that something
    // was set.
    const Case cases[] = {
        {L"a, b,,", L",", {"a", "b", "", ""}}, // trimmed, empty pieces kept, a last empty piece
        {L"", L",", {""}},
        {nullptr, L",", {""}},
        {L" one ", L",", {"one"}},
        {L"x;;y", L";;", {"x", "y"}},     // a delimiter of several characters
        {L"a\\,b,c", L",", {"a,b", "c"}}, // the SDK tokenizer's escape
    };
    for (const Case& c : cases)
    {
        // A default-constructed string is the NULL string, which is a different input from L"".
        const ovrin_wstring text = c.text ? ovrin_wstring(c.text) : ovrin_wstring();
        EXPECT_EQ(c.expected, VUDUtils::TokenizeSetting(text, ovrin_wstring(c.delimiter))) << text.GetAsUTF8();
    }
}

TEST(VUDUtilities, IpAddresses)
{
    // Both families count as addresses, with "::" at the start or in the middle.
    for (const char* address : {"10.0.0.1", "127.0.0.1", "::1", "fe80::1", "2001:db8::8a2e:370:7334"})
        EXPECT_TRUE(VUDUtils::IsIpAddress(address)) << address;
    // Rejected are names, a dotted address with three parts, a part above 255, the empty string
    // and a digit that is not hexadecimal.
    for (const char* host : {"localhost", "10.0.0", "10.0.0.256", "", "example.test", "::g"})
        EXPECT_FALSE(VUDUtils::IsIpAddress(host)) << host;
}

TEST(VUDUtilities, SensitiveKeysAreAppended)
{
    // The list starts with an entry of its own to show that the call appends and does not replace.
    // The comparison covers spelling, case and order, so a key added to the driver's list must be
    // added here at the same place.
    std::vector<std::string> keys = {"Own"};
    VUDUtils::MarkSensitiveConnKeys(keys);
    EXPECT_EQ((std::vector<std::string>{"Own", "client_secret", "client_secret_encrypted", "https_proxy_password",
                                        "https_proxy_encrypted_password", "PWD", "EPWD", "ProxyPwd", "EPROXYPWD",
                                        "SecretAccessKey", "SecretAccessKeyEncrypted"}),
              keys);
}

TEST(VUDUtilities, Escaping)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* token;
        const wchar_t* expected;
    };
    // Each occurrence of the token is doubled, and the search goes on behind it without overlaps:
    // in "aaa" the first "aa" becomes "aaaa" and the single "a" left over is kept, five in all. An
    // empty token leaves the text as it is.
    for (const Case& c : {Case{L"it's", L"'", L"it''s"}, Case{L"aaa", L"aa", L"aaaaa"}, Case{L"''", L"'", L"''''"},
                          Case{L"plain", L"'", L"plain"}, Case{L"x", L"", L"x"}, Case{L"", L"'", L""}})
    {
        EXPECT_EQ(ovrin_wstring(c.expected), VUDUtils::EscapeWString(ovrin_wstring(c.text), ovrin_wstring(c.token)))
            << ovrin_wstring(c.text).GetAsUTF8();
    }
    // With a list of characters, each one found is doubled by itself, the single quote and the
    // double quote alike.
    EXPECT_EQ(ovrin_wstring(L"a''b\"\"c"),
              VUDUtils::EscapeApplicationNameParam(ovrin_wstring(L"a'b\"c"), ovrin_wstring(L"'\"")));

    // The recorder is opened at debug level because the message expected below is a DEBUG line.
    OvrinTest::RecordingLogger log(LOG_DEBUG);
    EXPECT_EQ(ovrin_wstring(L"O''Brien app"),
              VUDUtils::EscapeApplicationNameParam(&log, ovrin_wstring(L"O'Brien app")));
    EXPECT_TRUE(log.lines.empty());
    // A semicolon is not escaped: the whole name is given up, the result is the NULL string and
    // one line is logged.
    EXPECT_TRUE(VUDUtils::EscapeApplicationNameParam(&log, ovrin_wstring(L"app;drop")).IsNull());
    EXPECT_EQ(std::vector<std::string>{"DEBUG:Semicolon is not allowed in app;drop. Fall back to use driver version."},
              log.lines);
    // A null logger is accepted, and the result is the same without a message.
    EXPECT_TRUE(VUDUtils::EscapeApplicationNameParam(nullptr, ovrin_wstring(L";")).IsNull());
}

TEST(VUDUtilities, ConnectionError)
{
    try
    {
        VUDUtils::ThrowConnectionExceptionWithInfo(ovrin_wstring(L"no route to the service"));
        // Reached only if the call returns instead of throwing.
        FAIL() << "returned";
    }
    catch (const ErrorException& e)
    {
        // Fatal, because the next check reads the custom state; the parameter count is asserted
        // for the same reason before element 0 is read.
        ASSERT_TRUE(e.HasCustomState());
        EXPECT_STREQ("08S01", e.GetCustomState().c_str());
        EXPECT_EQ(VUD_ERROR, e.GetComponentId());
        EXPECT_EQ("VUDConnectionError", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
        ASSERT_EQ(1u, e.GetMessageParams().size());
        // The state appears twice: as the exception's custom state and as a prefix that the call
        // puts before the given text.
        EXPECT_EQ("[SQLState 08S01] no route to the service", e.GetMessageParams()[0].GetAsUTF8());
        EXPECT_EQ(-1, e.GetRowNumber());
        EXPECT_EQ(-1, e.GetColumnNumber());
    }
}
} // namespace utils_test
