// The HTML form readers of the plug-in base: their edge cases as tables, the scanners against the
// standard library's ECMAScript search of the expressions they stand for (on pages small enough for it), and a
// 1 MB page on a 512 KB stack.
#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"

#include "DriverKelmSupport/KelmTestCommon.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace kelm_html_forms_test
{
using KelmTest::EmptyConfiguration;
using KelmTest::TestPlugin;
using Fields = std::map<std::string, std::string>;

/// A plug-in whose argument map holds the user and password a form gets.
TestPlugin Signer()
{
    return TestPlugin(EmptyConfiguration(), nullptr, {{"user", "alice"}, {"password", "s3cret"}});
}

Fields FieldsOf(const std::string& in_page)
{
    TestPlugin plugin = Signer();
    return plugin.GetNameValuePairFromInputTag(plugin.GetInputTagsFromHtml(in_page));
}

TEST(KelmHtmlForms, InputFields)
{
    const struct
    {
        std::string page;
        Fields fields;
        const char* pins;
    } cases[] = {
        {"<INPUT name=\"a\" value=\"1\">", {}, "capital letters: no tag"},
        {"<input type=\"hidden\" name=\"ctx\" value=\"42\">", {{"ctx", "42"}}, "a hidden field"},
        {"<input type=\"hidden\" name=\"ctx\" value=\"42\"/>", {{"ctx", "42"}}, "self-closing"},
        {"<input name=\"UserName\" value=\"x\"><input name=\"username\">",
         {{"UserName", "alice"}},
         "the first of a name whatever its case, with the configured user"},
        {"<input name=\"Password\" value=\"on-the-page\">", {{"Password", "s3cret"}}, "the configured password"},
        {"<input name=\"amp\" value=\"x &amp; y\"><input name=\"empty\" value=\"\">",
         {{"amp", "x & y"}},
         "a decoded value; an empty one is not posted"},
        {"<input name='single' value='v'>", {}, "single quotes read as nothing"},
        {"<input data-name=\"first\" name=\"second\" value=\"v\">",
         {{"first", "v"}},
         "an attribute whose name ends with the key wins when it comes first"},
        {"<input name = \"spaced\"\nvalue=\t\"v\">", {{"spaced", "v"}}, "blanks around ="},
        {"<input name=\"broken\nline\" value=\"v\">", {}, "a value does not cross a line end"},
        {"<input value=\"v\">", {}, "no name: skipped"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fields, FieldsOf(c.page)) << c.pins;

    TestPlugin absent(EmptyConfiguration());
    EXPECT_EQ((Fields{{"j_username", ""}}),
              absent.GetNameValuePairFromInputTag(absent.GetInputTagsFromHtml("<input name=\"j_username\">")))
        << "no configured user: posted empty";
    EXPECT_EQ(1u, absent.Arguments().count("user")) << "and read with insertion";
}

TEST(KelmHtmlForms, FormActionsAndEntities)
{
    TestPlugin plugin = Signer();
    const struct
    {
        std::string page;
        std::string action;
        const char* pins;
    } actions[] = {
        {"<form method=\"post\" action=\"/login?a=1&amp;b=2\">", "/login?a=1&b=2", "&amp; separators decoded"},
        {"<form action=\"&amp;x&lt;y\">", "&x<y", "both decoded"},
        {"<form method=\"post\"\naction=\"/login\">", "", "the action on another line"},
        {"<form action=\"\" data-action=\"/real\">", "/real", "an empty action: the next on the line"},
        {"<form id=a><form action=\"/second\">", "/second", "the first form with an action on its line"},
        {"<form>\n<form action=\"/x\">", "/x", "a later form on a later line"},
        {"<p>no form</p>", "", "no form"},
    };
    for (const auto& c : actions)
        EXPECT_EQ(c.action, plugin.GetFormActionFromHtml(c.page)) << c.pins;

    const std::pair<std::string, std::string> entities[] = {
        {"&amp;lt;", "&lt;"},               // one pass only
        {"&#x2b;&nbsp;&", "&#x2b;&nbsp;&"}, // other references stay
        {"&apos;&quot;&gt;", "'\">"},
        {"&am", "&am"},
    };
    for (const auto& [text, decoded] : entities)
        EXPECT_EQ(decoded, plugin.EscapeHtmlEntity(text)) << text;
}

TEST(KelmHtmlForms, TheScannersFindWhatTheExpressionsFind)
{
    // Pages small enough for std::regex, chosen where a scanner could go wrong: lazy runs, line ends, quotes that do
    // not close, keys that repeat, partial tags.
    const std::vector<std::string> pages = {
        "<input a><input b/><input",
        "<input\n x=\"1\"><input>>",
        "<form action=\"\"action=\"x\">",
        "<form \r action=\"x\">",
        "<form action=\"x",
        "<form x action=\"a\nb\"",
        "<form><form action=\"\"\n<form action=\"y\"",
        "<formaction=\"z\">",
        "name=\"a\" name = \"b\"",
        "name\t=\n\"multi\" name=\"x",
        "xname=\"\"name=\"two\"",
        "name=\"a\rb\" name=\"ok\"",
        "name=",
        "",
    };
    const std::regex input("<input([^>]*)\\/?>");
    const std::regex form("<form.*?action=\"([^\"]+)\"");
    const std::regex name("(name)\\s*=\\s*\"(.*?)\"");
    TestPlugin plugin = Signer();
    for (const std::string& page : pages)
    {
        std::vector<std::string> tags;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), input); it != std::sregex_iterator(); ++it)
            tags.push_back((*it)[1]);
        EXPECT_EQ(tags, plugin.GetInputTagsFromHtml(page)) << page;
        std::smatch match;
        EXPECT_EQ(std::regex_search(page, match, form) ? match[1].str() : "", plugin.GetFormActionFromHtml(page))
            << page;
        EXPECT_EQ(std::regex_search(page, match, name) ? match[2].str() : "",
                  plugin.GetValueByKeyFromInput(page, "name"))
            << page;
    }
}

TEST(KelmHtmlForms, AOneMegabytePageIsReadOnASmallStack)
{
    const std::string value(1024 * 1024, 'A');
    const std::string page = "<form method=\"post\" action=\"/acs\"><input type=\"hidden\" name=\"SAMLResponse\" "
                             "value=\"" +
                             value + "\"/><input name=\"RelayState\" value=\"r\"></form>";
    Fields fields;
    std::string action;
    KelmTest::RunOnSmallStack(512 * 1024,
                              [&]
                              {
                                  TestPlugin plugin = Signer();
                                  fields = plugin.GetNameValuePairFromInputTag(plugin.GetInputTagsFromHtml(page));
                                  action = plugin.GetFormActionFromHtml(page);
                              });
    EXPECT_EQ("/acs", action);
    ASSERT_EQ(2u, fields.size());
    EXPECT_EQ(value, fields["SAMLResponse"]);
    EXPECT_EQ("r", fields["RelayState"]);
}
} // namespace kelm_html_forms_test
