// Fuzz target: any bytes as a sign-in page: its input tags, the form fields a plug-in would post, the form action and
// the SAML assertion found by the plug-ins' expression. What is found is cut from the page; on pages small enough,
// the scanners find what the standard library's ECMAScript search of their expressions finds, and so does the
// assertion search. Nothing raises but the layer's "SAML assertion not found.".
#include "../FuzzRequire.h"
#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"
#include "Support/ErrorException.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmCredentials;
using OvrinFuzz::Require;

constexpr char ASSERTION_PATTERN[] = "SAMLResponse.+?value=\"([^\"]+)\""; // the form plug-ins' expression
constexpr std::size_t COMPARED_BYTES = 512; // std::regex recurses per character: small pages only

class PagePlugin : public Ovrin::DriverKelmSupport::KelmSamlPluginCredentialsProvider
{
public:
    PagePlugin()
        : KelmSamlPluginCredentialsProvider(nullptr, KelmConfiguration(KelmCredentials("", "", "")),
                                            {{"user", "fuzz-user"}, {"password", "fuzz-password"}})
    {
        InitArgumentsMap();
    }
};

void CompareWithTheExpressions(PagePlugin& io_plugin, const std::string& in_page,
                               const std::vector<std::string>& in_tags, const std::string& in_assertion, bool in_found)
{
    static const std::regex input("<input([^>]*)\\/?>");
    static const std::regex form("<form.*?action=\"([^\"]+)\"");
    static const std::regex name("(name)\\s*=\\s*\"(.*?)\"");
    static const std::regex assertion(ASSERTION_PATTERN);
    std::vector<std::string> tags;
    for (auto it = std::sregex_iterator(in_page.begin(), in_page.end(), input); it != std::sregex_iterator(); ++it)
        tags.push_back((*it)[1]);
    Require(tags == in_tags, "the input tags of the expression");
    std::smatch match;
    const std::string action = std::regex_search(in_page, match, form) ? match[1].str() : std::string();
    Require(io_plugin.EscapeHtmlEntity(action) == io_plugin.GetFormActionFromHtml(in_page), "the form action");
    const std::string value = std::regex_search(in_page, match, name) ? match[2].str() : std::string();
    Require(io_plugin.EscapeHtmlEntity(value) == io_plugin.GetValueByKeyFromInput(in_page, "name"), "a value");
    const bool searched = std::regex_search(in_page, match, assertion);
    Require(searched == in_found && (!searched || match[1].str() == in_assertion), "the assertion");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string page(reinterpret_cast<const char*>(data), size);
    PagePlugin plugin;
    const std::vector<std::string> tags = plugin.GetInputTagsFromHtml(page);
    for (const std::string& tag : tags)
        Require(std::string::npos != page.find("<input" + tag + ">"), "a tag is cut from the page");
    const std::map<std::string, std::string> fields = plugin.GetNameValuePairFromInputTag(tags);
    Require(fields.size() <= tags.size(), "at most a field per tag");
    const std::string action = plugin.GetFormActionFromHtml(page);
    Require(action.empty() || std::string::npos != page.find("<form"), "an action only in a form");

    std::string assertion;
    bool found = true;
    try
    {
        assertion = plugin.ExtractSamlAssertion(page, ASSERTION_PATTERN);
        Require(!assertion.empty() && std::string::npos != page.find(assertion) &&
                    std::string::npos == assertion.find('"'),
                "the assertion is a quoted run of the page");
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        Require(1 == e.GetMessageParams().size() && "SAML assertion not found." == e.GetMessageParams()[0].GetAsUTF8(),
                "only the not-found error");
        found = false;
    }
    if (size <= COMPARED_BYTES)
        CompareWithTheExpressions(plugin, page, tags, assertion, found);
    return 0;
}
