// Masking of credential values in logged HTTP text.
#include "kiv-sdk-core/http/SecretMask.h"

#include "kiv-sdk-core/http/HttpTypes.h"

#include <algorithm>
#include <array>

namespace Kiv
{
namespace Http
{
namespace
{
constexpr std::array<std::string_view, 4> SECRET_HEADER_NAME_PARTS = {"token", "authorization", "secret", "cookie"};
// JSON members of these names carry credentials: access_token, refresh_token, id_token, client_secret, password...
constexpr std::array<std::string_view, 3> SECRET_JSON_NAME_PARTS = {"token", "secret", "password"};

// ASCII only, whatever the locale: a Turkish one leaves "I" as it is, and "CLIENT_SECRET" would go unmasked.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view lowerPart)
{
    auto equal = [](char a, char b) { return AsciiLower(a) == b; };
    return std::search(text.begin(), text.end(), lowerPart.begin(), lowerPart.end(), equal) != text.end();
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    return true;
}

// One line without its line end: a secret header's value, then every security-token query value.
std::string MaskLine(std::string_view line)
{
    std::string masked;
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && IsSecretHeaderName(line.substr(0, colon)))
    {
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
            ++valueStart;
        masked.assign(line.substr(0, valueStart));
        if (valueStart < line.size())
            masked += SECRET_MASK;
        return masked;
    }

    const std::string_view parameter = KIV_SECURITY_TOKEN;
    size_t copied = 0;
    for (size_t i = 0; i < line.size(); ++i)
    {
        if ((line[i] != '?' && line[i] != '&') || !StartsWithIgnoringCase(line.substr(i + 1), parameter) ||
            line.substr(i + 1 + parameter.size(), 1) != "=")
            continue;
        const size_t valueStart = i + 1 + parameter.size() + 1;
        size_t valueEnd = valueStart;
        while (valueEnd < line.size() && line[valueEnd] != '&' && line[valueEnd] != '#' && line[valueEnd] != ' ')
            ++valueEnd;
        masked.append(line.substr(copied, valueStart - copied));
        masked += SECRET_MASK;
        copied = valueEnd;
        i = valueEnd - 1;
    }
    masked.append(line.substr(copied));
    return masked;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Where the value of a "value" attribute whose name ends before at begins, or npos when no "=" follows the name.
size_t AttributeValueStart(std::string_view page, size_t at)
{
    while (at < page.size() && IsBlank(page[at]))
        ++at;
    if (at == page.size() || page[at] != '=')
        return std::string_view::npos;
    ++at;
    while (at < page.size() && IsBlank(page[at]))
        ++at;
    return at;
}

// The page with the text of every value attribute replaced by the mask (an unclosed quote masks to the end).
std::string MaskAttributeValues(std::string_view page)
{
    constexpr std::string_view name = "value";
    std::string masked;
    size_t copied = 0;
    for (size_t at = 0; at + name.size() <= page.size(); ++at)
    {
        if (!StartsWithIgnoringCase(page.substr(at), name))
            continue;
        size_t start = AttributeValueStart(page, at + name.size());
        if (start == std::string_view::npos || start == page.size())
            continue;
        size_t end = start;
        if (page[start] == '"' || page[start] == '\'')
        {
            const char quote = page[start++];
            end = page.find(quote, start);
            end = end == std::string_view::npos ? page.size() : end;
        }
        else
        {
            while (end < page.size() && !IsBlank(page[end]) && page[end] != '>')
                ++end;
        }
        masked.append(page.substr(copied, start - copied));
        if (end > start)
            masked += SECRET_MASK;
        copied = end;
        at = end == start ? start : end - 1;
    }
    masked.append(page.substr(copied));
    return masked;
}
// The end of the JSON string that starts at the quote at start (the index after its closing quote), or npos.
size_t JsonStringEnd(std::string_view text, size_t start)
{
    for (size_t at = start + 1; at < text.size(); ++at)
    {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return std::string_view::npos;
}

// The text with the value of every JSON member whose name holds one of the secret name parts replaced by the mask:
// the characters of a string value, a number or literal whole; names, nesting and the rest stay.
std::string MaskJsonMembers(std::string_view text)
{
    std::string masked;
    size_t copied = 0;
    for (size_t at = text.find('"'); at != std::string_view::npos; at = text.find('"', at))
    {
        const size_t nameEnd = JsonStringEnd(text, at);
        if (nameEnd == std::string_view::npos)
            break;
        size_t value = nameEnd;
        while (value < text.size() && IsBlank(text[value]))
            ++value;
        const std::string_view name = text.substr(at + 1, nameEnd - at - 2);
        at = nameEnd;
        if (value >= text.size() || text[value] != ':' ||
            std::none_of(SECRET_JSON_NAME_PARTS.begin(), SECRET_JSON_NAME_PARTS.end(),
                         [name](std::string_view part) { return ContainsIgnoringCase(name, part); }))
            continue;
        ++value;
        while (value < text.size() && IsBlank(text[value]))
            ++value;
        if (value >= text.size() || text[value] == '{' || text[value] == '[')
            continue;
        size_t start = value;
        size_t end = value;
        if (text[value] == '"')
        {
            ++start;
            at = JsonStringEnd(text, value);
            end = at == std::string_view::npos ? text.size() : at - 1;
            at = at == std::string_view::npos ? text.size() : at;
        }
        else
        {
            while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' && !IsBlank(text[end]))
                ++end;
            at = end;
        }
        masked.append(text.substr(copied, start - copied));
        if (end > start)
            masked += SECRET_MASK;
        copied = end;
    }
    masked.append(text.substr(copied));
    return masked;
}
} // namespace

bool IsSecretHeaderName(std::string_view headerName)
{
    return std::any_of(SECRET_HEADER_NAME_PARTS.begin(), SECRET_HEADER_NAME_PARTS.end(),
                       [headerName](std::string_view part) { return ContainsIgnoringCase(headerName, part); });
}

std::string MaskSecrets(std::string_view text)
{
    std::string masked;
    masked.reserve(text.size());
    size_t lineStart = 0;
    while (lineStart < text.size())
    {
        size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        masked += MaskLine(text.substr(lineStart, lineEnd - lineStart));
        size_t next = text.find_first_not_of("\r\n", lineEnd);
        if (next == std::string_view::npos)
            next = text.size();
        masked.append(text.substr(lineEnd, next - lineEnd));
        lineStart = next;
    }
    return masked;
}

std::string MaskPage(std::string_view page, size_t maxBytes)
{
    std::string masked = MaskSecrets(MaskJsonMembers(MaskAttributeValues(page)));
    if (masked.size() <= maxBytes)
        return masked;
    masked.resize(maxBytes);
    return masked + "... (" + std::to_string(page.size()) + " bytes)";
}
} // namespace Http
} // namespace Kiv
