// The masking of credentials under the environment's locale: names compare as ASCII, so a Turkish locale, whose
// tolower leaves "I" as it is, still masks headers and JSON members named in capitals.
#include "kiv-sdk-core/http/SecretMask.h"

#include <gtest/gtest.h>

#include <string>

namespace secret_mask_locale_test
{
// Mend: the names were compared through the process locale's tolower.
TEST(KivSecretMaskLocale, NamesInCapitalsAreMasked)
{
    const struct
    {
        std::string text;
        std::string masked;
    } cases[] = {
        {"AUTHORIZATION: Bearer abc", "AUTHORIZATION: *****"},
        {"PROXY-AUTHORIZATION: Basic dTo=", "PROXY-AUTHORIZATION: *****"},
        {"COOKIE: a=1", "COOKIE: *****"},
        {"GET /p?X-NRV-SECURITY-TOKEN=abc HTTP/1.1", "GET /p?X-NRV-SECURITY-TOKEN=***** HTTP/1.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kiv::Http::MaskSecrets(c.text), c.masked) << c.text;
    EXPECT_EQ(Kiv::Http::MaskPage(R"({"error":"x","CLIENT_SECRET":"s1","ID_TOKEN":"t1"})", 200),
              R"({"error":"x","CLIENT_SECRET":"*****","ID_TOKEN":"*****"})");
    EXPECT_EQ(Kiv::Http::MaskPage(R"(<INPUT NAME="a" VALUE="v1">)", 200), R"(<INPUT NAME="a" VALUE="*****">)");
}
} // namespace secret_mask_locale_test
