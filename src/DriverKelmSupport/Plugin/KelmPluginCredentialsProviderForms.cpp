// KelmPluginCredentialsProvider: the HTML form readers. Each is a scanner with the meaning of the expression it names
// under the standard library's ECMAScript search ("." stops at LF and CR; lazy runs take as little as they can), in
// time linear in the page and with no recursion, so that pages of any size are read on a small stack.
#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "Support/ovrin_wstring.h"
#include "kiv-sdk-core/utils/StringUtils.h"

#include <set>
#include <string_view>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char FORMS_LOG_CLASS[] = "KelmPluginCredentialsProvider";
constexpr std::string_view INPUT_TAG_START = "<input"; // INPUT_TAG_PATTERN "<input([^>]*)\/?>"
constexpr std::string_view FORM_START = "<form";       // FORM_ACTION_PATTERN "<form.*?action="([^"]+)""
constexpr std::string_view FORM_ACTION = "action=\"";
constexpr char LINE_ENDS[] = "\n\r";

struct HtmlEntity
{
    std::string_view text;
    char character;
};
constexpr HtmlEntity HTML_ENTITIES[] = {
    {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'},
};

/// ECMAScript's \s in the C locale.
bool IsRegexSpace(char c)
{
    return ' ' == c || '\t' == c || '\n' == c || '\v' == c || '\f' == c || '\r' == c;
}

/// The capture of FORM_ACTION_PATTERN's first match: its start and end, or npos as its start.
std::pair<std::size_t, std::size_t> FindFormAction(std::string_view in_page)
{
    constexpr std::pair<std::size_t, std::size_t> NONE{std::string_view::npos, 0};
    for (std::size_t form = in_page.find(FORM_START); std::string_view::npos != form;)
    {
        const std::size_t from = form + FORM_START.size();
        const std::size_t lineEnd = std::min(in_page.find_first_of(LINE_ENDS, from), in_page.size());
        for (std::size_t action = in_page.find(FORM_ACTION, from); action < lineEnd;
             action = in_page.find(FORM_ACTION, action + 1))
        {
            const std::size_t start = action + FORM_ACTION.size();
            if (start < in_page.size() && '"' == in_page[start])
                continue; // an empty value: a later action on the line may do
            const std::size_t end = start < in_page.size() ? in_page.find('"', start) : std::string_view::npos;
            if (std::string_view::npos == end)
                return NONE; // no closing quote: none after a later action either
            return {start, end};
        }
        // A later form on this line has no candidate this one lacked: go on after the line.
        form = in_page.find(FORM_START, lineEnd);
    }
    return NONE;
}

/// The capture (.*?) of "(" + key + ")\s*=\s*"(.*?)"" at the first place it matches: its start and end, or npos.
std::pair<std::size_t, std::size_t> FindAttributeValue(std::string_view in_tag, std::string_view in_key)
{
    for (std::size_t at = in_tag.find(in_key); std::string_view::npos != at; at = in_tag.find(in_key, at + 1))
    {
        std::size_t next = at + in_key.size();
        while (next < in_tag.size() && IsRegexSpace(in_tag[next]))
            ++next;
        if (next == in_tag.size() || '=' != in_tag[next])
            continue;
        ++next;
        while (next < in_tag.size() && IsRegexSpace(in_tag[next]))
            ++next;
        if (next == in_tag.size() || '"' != in_tag[next])
            continue;
        const std::size_t start = next + 1;
        const std::size_t end = in_tag.find_first_of("\"\n\r", start);
        if (std::string_view::npos != end && '"' == in_tag[end])
            return {start, end};
    }
    return {std::string_view::npos, 0};
}

/// ASCII lower case, whatever the locale (a Turkish one would turn "I" into a dotless i); other bytes unchanged.
std::string LowerCase(const std::string& in_text)
{
    return Kiv::Utils::StringUtils::ToLower(in_text.c_str());
}
} // namespace

std::vector<std::string> KelmPluginCredentialsProvider::GetInputTagsFromHtml(const std::string& in_page)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, FORMS_LOG_CLASS, "GetInputTagsFromHtml");
    std::vector<std::string> tags;
    for (std::size_t tag = in_page.find(INPUT_TAG_START); std::string::npos != tag;)
    {
        const std::size_t start = tag + INPUT_TAG_START.size();
        const std::size_t end = in_page.find('>', start);
        if (std::string::npos == end)
            break; // no later tag has a ">" either
        tags.push_back(in_page.substr(start, end - start));
        tag = in_page.find(INPUT_TAG_START, end + 1);
    }
    return tags;
}

std::map<std::string, std::string>
KelmPluginCredentialsProvider::GetNameValuePairFromInputTag(const std::vector<std::string>& in_tags)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, FORMS_LOG_CLASS, "GetNameValuePairFromInputTag");
    std::map<std::string, std::string> fields;
    std::set<std::string> seen;
    for (const std::string& tag : in_tags)
    {
        const std::string name = GetValueByKeyFromInput(tag, "name");
        const std::string value = GetValueByKeyFromInput(tag, "value");
        const std::string lower = LowerCase(name);
        if (lower.empty() || !seen.insert(lower).second)
            continue;
        if (std::string::npos != lower.find("username"))
            fields[name] = m_argsMap[ARG_USER];
        else if (std::string::npos != lower.find("password"))
            fields[name] = m_argsMap[ARG_PASSWORD];
        else if (!value.empty())
            fields[name] = value;
    }
    return fields;
}

std::string KelmPluginCredentialsProvider::GetFormActionFromHtml(const std::string& in_page)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, FORMS_LOG_CLASS, "GetFormActionFromHtml");
    const auto [start, end] = FindFormAction(in_page);
    return std::string::npos == start ? std::string() : EscapeHtmlEntity(in_page.substr(start, end - start));
}

std::string KelmPluginCredentialsProvider::EscapeHtmlEntity(const std::string& in_text)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, FORMS_LOG_CLASS, "EscapeHtmlEntity");
    std::string decoded;
    decoded.reserve(in_text.size());
    for (std::size_t at = 0; at < in_text.size();)
    {
        const HtmlEntity* entity = nullptr;
        if ('&' == in_text[at])
        {
            for (const HtmlEntity& candidate : HTML_ENTITIES)
            {
                if (0 == in_text.compare(at, candidate.text.size(), candidate.text))
                    entity = &candidate;
            }
        }
        decoded.push_back(nullptr == entity ? in_text[at] : entity->character);
        at += nullptr == entity ? 1 : entity->text.size();
    }
    return decoded;
}

std::string KelmPluginCredentialsProvider::GetValueByKeyFromInput(const std::string& in_tag, const std::string& in_key)
{
    const auto [start, end] = FindAttributeValue(in_tag, in_key);
    return std::string::npos == start ? std::string() : EscapeHtmlEntity(in_tag.substr(start, end - start));
}
} // namespace DriverKelmSupport
} // namespace Ovrin
