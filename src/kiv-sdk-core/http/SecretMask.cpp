// Masking of credential values in logged HTTP text.
#include "kiv-sdk-core/http/SecretMask.h"

#include "kiv-sdk-core/http/HttpTypes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Kiv
{
namespace Http
{
namespace
{
constexpr std::array<std::string_view, 4> SECRET_HEADER_NAME_PARTS = {"token", "authorization", "secret", "cookie"};

bool ContainsIgnoringCase(std::string_view text, std::string_view lowerPart)
{
    auto equal = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    return std::search(text.begin(), text.end(), lowerPart.begin(), lowerPart.end(), equal) != text.end();
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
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
    std::string masked = MaskSecrets(MaskAttributeValues(page));
    if (masked.size() <= maxBytes)
        return masked;
    masked.resize(maxBytes);
    return masked + "... (" + std::to_string(page.size()) + " bytes)";
}
} // namespace Http
} // namespace Kiv
