// The identity utilities: setting lists, text flags, the external-plug-in switch of the product file (in fresh
// processes), and the connection error as the application reads it through the component's message file.
#include "DriverKelmSupport/Core/KelmUtils.h"

#include "DriverKelmSupport/Core/KelmMessageKeys.h"
#include "KelmTestSupport.h"
#include "ODBC/DiagTestSupport.h"
#include "cloud/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelm_utils_test
{
using Ovrin::DriverKelmSupport::KelmUtils;
using Ovrin::Support::ovrin_wstring;

TEST(KelmUtils, TokenizeSettingSplitsTrimsAndKeepsEmptyTokens)
{
    const struct
    {
        std::string setting;
        std::string delimiter;
        std::vector<std::string> tokens;
        const char* pins;
    } cases[] = {
        {"", ",", {""}, "an empty setting gives one empty token"},
        {" group1 , group2 ", ",", {"group1", "group2"}, "blanks around each token are trimmed"},
        {"a,b,", ",", {"a", "b", ""}, "a trailing delimiter gives an empty last token"},
        {",a", ",", {"", "a"}, "a leading delimiter gives an empty first token"},
        {"one", ",", {"one"}, "no delimiter: the whole setting"},
        {"a;;b", ";;", {"a", "b"}, "a delimiter of two characters"},
        {"a\\,b,c", ",", {"a,b", "c"}, "an escaped delimiter does not split"},
        {"\xC3\xA9t\xC3\xA9, x", ",", {"\xC3\xA9t\xC3\xA9", "x"}, "tokens come back as UTF-8"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.tokens, KelmUtils::TokenizeSetting(ovrin_wstring::CreateFromUTF8(c.setting),
                                                       ovrin_wstring::CreateFromUTF8(c.delimiter)))
            << c.pins;
    }
}

TEST(KelmUtils, ConvertStringToBoolIsTrueOnlyForTrueAndOne)
{
    const struct
    {
        const char* text;
        bool value;
    } cases[] = {
        {"true", true}, {" TRUE ", true}, {"True", true}, {"\ttrue\n", true}, {"1", true},
        {" 1 ", true},  {"", false},      {"yes", false}, {"on", false},      {"0", false},
        {"1x", false},  {"false", false}, {"t", false},   {"11", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value, KelmUtils::ConvertStringToBool(c.text)) << "'" << c.text << "'";
        EXPECT_EQ(c.value, KelmUtils::ConvertWStringToBool(ovrin_wstring::CreateFromUTF8(c.text))) << c.text;
    }
}

TEST(KelmUtils, TheExternalPluginSwitchIsOnlyTheProductFilesOne)
{
    const struct
    {
        const char* value; // null: no such element
        const char* disabled;
    } cases[] = {
        {nullptr, "0"}, // a product file without the key
        {"1", "1"},
        {"true", "0"}, // only "1" switches external plug-ins off
        {"0", "0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value == nullptr ? "no key" : c.value);
        CloudTest::TemporaryDirectory folder;
        std::vector<std::pair<std::string, std::string>> elements = {{"vendor-name", "Norvia"}};
        if (c.value != nullptr)
            elements.emplace_back("kelm-disable-external-plugin", c.value);
        OvrinTest::WriteProductFile(OvrinTest::ProductXml(elements), (folder.Path() / "probe.did").string());
        EXPECT_EQ(std::string("disable_external_plugin=") + c.disabled + "\n",
                  KelmTest::RunProbe(folder.Path(), {"disable-external-plugin"}));
    }
}

TEST(KelmUtils, TheDefaultCaFileIsBesideTheLibraryElseTheSystemBundle)
{
    CloudTest::TemporaryDirectory withFile;
    std::ofstream(withFile.Path() / "cacerts.pem") << "-----BEGIN CERTIFICATE-----\n";
    EXPECT_EQ("default_ca_file=" + (withFile.Path() / "cacerts.pem").string() + "\n",
              KelmTest::RunProbe(withFile.Path(), {"default-ca-file"}));

    CloudTest::TemporaryDirectory withoutFile;
    EXPECT_EQ("default_ca_file=/etc/ssl/certs/ca-certificates.crt\n",
              KelmTest::RunProbe(withoutFile.Path(), {"default-ca-file"}));

    CloudTest::TemporaryDirectory withFolder; // a folder of that name is no file
    std::filesystem::create_directory(withFolder.Path() / "cacerts.pem");
    EXPECT_EQ("default_ca_file=/etc/ssl/certs/ca-certificates.crt\n",
              KelmTest::RunProbe(withFolder.Path(), {"default-ca-file"}));
}

class KelmConnectionErrorTest : public OvrinTest::DiagTest
{
};

TEST_P(KelmConnectionErrorTest, ReachesTheApplicationAs08S01WithTheMessageUnchanged)
{
    m_source->RegisterMessages("DSKelmMessages", Ovrin::DriverSupport::DS_KELM_ERROR);
    const std::string messages[] = {
        "LOGIN_URL is not a valid URL starting with https://.",
        "Okta authentication failed. Response code: 401",
        "100% of %1% and %2% stay as written: \xC3\xA9",
    };
    SQLSMALLINT record = 0;
    for (const std::string& message : messages)
    {
        try
        {
            KelmUtils::ThrowConnectionExceptionWithInfo(ovrin_wstring::CreateFromUTF8(message),
                                                        Ovrin::Msg::DriverKelmSupport::KelmConnectionError);
        }
        catch (const Ovrin::Support::ErrorException& e)
        {
            m_manager->PostError(e);
        }
        EXPECT_EQ("08S01|860001|[Ovrin][Norvia Zelvane] (860001) " + message, Record(++record));
    }
    EXPECT_EQ(3, record);
}

INSTANTIATE_TEST_SUITE_P(BothWideEncodings, KelmConnectionErrorTest,
                         ::testing::Values(Ovrin::Support::ENC_UTF_16LE, Ovrin::Support::ENC_UTF_32LE));
} // namespace kelm_utils_test
