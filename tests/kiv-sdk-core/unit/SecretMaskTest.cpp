// The masking of credentials in logged HTTP text and pages.
#include "kiv-sdk-core/http/SecretMask.h"

#include <gtest/gtest.h>

#include <string>

namespace secret_mask_test
{
// A header is recognised by its name and loses its whole value up to the line end, so the cookie
// row also loses "Path=/; Secure". A query parameter must match the full name directly after "?"
// or "&", and its value ends at the next "&" or blank: in the GET row "b=2" and "HTTP/1.1" remain.
TEST(KivSecretMask, CredentialValuesAreMaskedAndEverythingElseStays)
{
    const struct
    {
        // The complete output is compared, so a lost blank, a changed letter case of a name or a
        // missing "\r\n" fails the row as much as a visible secret does.
        std::string text;
        std::string masked;
    } cases[] = {
        {"authorization: KIV4-HMAC-SHA256 Signature=abc", "authorization: *****"},
        {"Proxy-Authorization: Basic dTo=", "Proxy-Authorization: *****"},
        {"X-Nrv-Security-Token:tok", "X-Nrv-Security-Token:*****"},                       // no blank after the colon
        {"x-nrv-sso_bearer_token: b", "x-nrv-sso_bearer_token: *****"},                   // any name holding "token"
        {"x-kiv-hostix-metadata-token: t\r\n", "x-kiv-hostix-metadata-token: *****\r\n"}, // the line end stays
        {"x-client-SECRET: s", "x-client-SECRET: *****"},                                 // or "secret", any case
        {"Set-Cookie: sid=abc; Path=/; Secure", "Set-Cookie: *****"},                     // cookies too
        {"cookie: a=1; b=2", "cookie: *****"},
        {"AUTHORIZATION: Bearer abc", "AUTHORIZATION: *****"}, // capitals: ASCII, also under a Turkish locale
        {"COOKIE: a=1", "COOKIE: *****"},
        {"content-type: text/plain", "content-type: text/plain"},
        {"x-empty;", "x-empty;"},             // an empty header for libcurl
        {"authorization:", "authorization:"}, // nothing to hide
        {"GET /p?a=1&X-Nrv-Security-Token=abc&b=2 HTTP/1.1", "GET /p?a=1&X-Nrv-Security-Token=*****&b=2 HTTP/1.1"},
        {"https://h.test:8443/p?x-nrv-security-token=abc", "https://h.test:8443/p?x-nrv-security-token=*****"},
        {"https://h.test/p?X-Nrv-Security-Tokens=abc", "https://h.test/p?X-Nrv-Security-Tokens=abc"},   // another name
        {"https://h.test/p?a=X-Nrv-Security-Token=abc", "https://h.test/p?a=X-Nrv-Security-Token=abc"}, // a value
        {"PUT /x HTTP/1.1\r\nHost: h\r\nauthorization: a\r\nX-Nrv-Security-Token: t\r\n\r\n",
         "PUT /x HTTP/1.1\r\nHost: h\r\nauthorization: *****\r\nX-Nrv-Security-Token: *****\r\n\r\n"},
        {"", ""},
    };
    // The input is printed on a failure to identify the row, and the remaining rows still run.
    for (const auto& c : cases)
        EXPECT_EQ(Kiv::Http::MaskSecrets(c.text), c.masked) << c.text;
}

// Several rules meet on one page: attributes, header lines and JSON members. In the
// "client_secret" row the header rule takes the rest of that line, its final comma included, while
// "Password" on the next line falls under the member rule, which replaces only P1 and keeps
// "expires_in". A masked number or literal becomes bare asterisks, so the result need not be valid
// JSON.
TEST(KivSecretMask, PagesKeepTheirShapeWithoutValuesAndAreCutShort)
{
    const struct
    {
        // The limits of 100 and 200 exceed the length of their pages, so those rows show masking
        // alone. The row with 300 letters tests the cut: 10 bytes keep "<p>" and seven letters,
        // and the note gives the full length, 3 + 300 + 4 = 307.
        std::string page;
        size_t maxBytes;
        std::string masked;
        const char* pins;
    } cases[] = {
        {"<input type=\"hidden\" name=\"SAMLResponse\" value=\"PHNhbWw+\"/>", 100,
         "<input type=\"hidden\" name=\"SAMLResponse\" value=\"*****\"/>", "a double-quoted value"},
        {"<input VALUE='tok en' name=a><input value=bare>", 100, "<input VALUE='*****' name=a><input value=*****>",
         "single-quoted, bare, any letter case"},
        {"<input value = \"x\" data-value=\"y\">", 100, "<input value = \"*****\" data-value=\"*****\">",
         "blanks around =; any name ending in value"},
        {"<input value=\"\" value>", 100, "<input value=\"\" value>", "empty and valueless attributes"},
        {"<input value=\"unclosed and long", 100, "<input value=\"*****", "an unclosed quote masks to the end"},
        {"Set-Cookie: sid=abc\r\n<p>value of nothing</p>", 100, "Set-Cookie: *****\r\n<p>value of nothing</p>",
         "header lines as MaskSecrets; a word value"},
        {R"({"error":"invalid_grant","access_token":"A1","refresh_token":"R1","id_token":"I1"})", 200,
         R"({"error":"invalid_grant","access_token":"*****","refresh_token":"*****","id_token":"*****"})",
         "mend: JSON members of a refusal by name, compact"},
        {"{\n  \"client_secret\" : \"S \\\" 1\",\n  \"Password\": \"P1\", \"expires_in\": 3600\n}", 200,
         "{\n  \"client_secret\" : *****\n  \"Password\": \"*****\", \"expires_in\": 3600\n}",
         "blanks, an escaped quote inside, any letter case; other members stay (a line whose first name is a secret's "
         "is masked whole after its colon, as a header line)"},
        {R"({"expires_in": 3600, "sessionToken": 12345, "nested": {"token": null}, "tokens": ["t1"]})", 200,
         R"({"expires_in": 3600, "sessionToken": *****, "nested": {"token": *****}, "tokens": ["t1"]})",
         "a number or literal whole; an array is left as it is"},
        {R"({"note": "password", "password"})", 200, R"({"note": "password", "password"})",
         "a string that is no member's name"},
        {R"({"error":"x","access_token":"unclosed)", 200, R"({"error":"x","access_token":"*****)",
         "an unclosed value masks to the end"},
        {"<p>" + std::string(300, 'x') + "</p>", 10, "<p>xxxxxxx... (307 bytes)", "cut after the bytes given"},
        {"", 10, "", "empty"},
    };
    // The message is the rule the row pins, since the page alone would not tell which one broke.
    for (const auto& c : cases)
        EXPECT_EQ(Kiv::Http::MaskPage(c.page, c.maxBytes), c.masked) << c.pins;
}
} // namespace secret_mask_test
