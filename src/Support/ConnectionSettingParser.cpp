// ConnectionSettingParser: a byte scanner over the UTF-8 form of the connection string, and the builders.
#include "Support/ConnectionSettingParser.h"

#include "Support/Exceptions/SupportException.h"
#include "Support/ovrin_throw.h"

#include <cstring>
#include <string>

namespace Ovrin
{
namespace Support
{
const ovrin_wstring DRIVER_STR(L"DRIVER");
const ovrin_wstring DSN_STR(L"DSN");
const ovrin_wstring KEYVALUE_SEPARATOR_STR(L"=");
const ovrin_wstring KEYVALUE_TERMINATOR_STR(L";");
const ovrin_wstring REQ_INDICATOR(L"?");

namespace ConnStrParsing
{
const ovrin_wstring g_asterix(L"*");
const ovrin_wstring g_colon(L":");
const ovrin_wstring g_openBrace(L"{");
const ovrin_wstring g_closeBrace(L"}");
const ovrin_wstring g_equals(L"=");
const ovrin_wstring g_comma(L",");
const ovrin_wstring g_semicolon(L";");

[[noreturn]] void ThrowParseError()
{
    OVRIN_THROW(SupportException(SupportError(SI_ERR_PARSE_CONN_STR)));
}

bool IsBlank(char in_char)
{
    return ' ' == in_char || '\t' == in_char || '\n' == in_char || '\v' == in_char || '\f' == in_char ||
           '\r' == in_char;
}

size_t SkipBlanks(const std::string& in_text, size_t in_position)
{
    while (in_position < in_text.size() && IsBlank(in_text[in_position]))
        ++in_position;
    return in_position;
}

bool SameKey(const VariantMap& in_map, const ovrin_wstring& in_left, const ovrin_wstring& in_right)
{
    return !in_map.key_comp()(in_left, in_right) && !in_map.key_comp()(in_right, in_left);
}

/// The characters that make a value need braces.
bool NeedsBraces(const std::string& in_value)
{
    if (!in_value.empty() && IsBlank(in_value[0]))
        return true;
    return std::string::npos != in_value.find_first_of("!()*,;=?[]{}@");
}
} // namespace ConnStrParsing

bool ConnectionSettingParser::ParseConnectionString(const ovrin_wstring& in_connectionString, VariantMap& io_settings,
                                                    VariantMap& io_rawValues)
{
    using namespace ConnStrParsing;
    if (in_connectionString.IsNull())
        ThrowParseError();

    const std::string text = in_connectionString.GetAsUTF8();
    bool isDriverConnection = false;
    bool decided = false;
    size_t position = 0;
    for (;;)
    {
        // Blanks and empty pairs before the key.
        position = SkipBlanks(text, position);
        while (position < text.size() && ';' == text[position])
            position = SkipBlanks(text, position + 1);
        if (position >= text.size())
            break;

        // The key runs to the first "=" (a ";" inside it belongs to it).
        const size_t equals = text.find('=', position);
        if (std::string::npos == equals || equals == position)
            ThrowParseError();
        ovrin_wstring key = ovrin_wstring::CreateFromUTF8(text.substr(position, equals - position));
        key.Trim();
        if (key.IsEmpty())
            ThrowParseError();

        if (!decided)
        {
            if (SameKey(io_settings, key, DRIVER_STR))
                decided = isDriverConnection = true;
            else if (SameKey(io_settings, key, DSN_STR))
                decided = true;
        }

        // The value: braced up to the first "}" not followed by another, or up to the next ";".
        position = SkipBlanks(text, equals + 1);
        const size_t valueStart = position;
        std::string value;
        if (position < text.size() && '{' == text[position])
        {
            ++position;
            for (;;)
            {
                if (position >= text.size())
                    ThrowParseError();
                const char c = text[position++];
                if ('}' != c)
                {
                    value.push_back(c);
                }
                else if (position < text.size() && '}' == text[position])
                {
                    value.push_back('}');
                    ++position;
                }
                else
                {
                    break;
                }
            }
        }
        else
        {
            const size_t end = text.find(';', position);
            position = std::string::npos == end ? text.size() : end;
            value = text.substr(valueStart, position - valueStart);
        }
        const std::string rawValue = text.substr(valueStart, position - valueStart);

        if (io_settings.end() == io_settings.find(key))
        {
            io_settings[key] = Variant(ovrin_wstring::CreateFromUTF8(value));
            io_rawValues[key] = Variant(ovrin_wstring::CreateFromUTF8(rawValue));
        }

        // One optional ";" between blanks ends the pair.
        position = SkipBlanks(text, position);
        if (position < text.size() && ';' == text[position])
            position = SkipBlanks(text, position + 1);
    }
    return isDriverConnection;
}

ovrin_wstring ConnectionSettingParser::BuildConnectionString(const VariantMap& in_settings, bool in_driverFirst)
{
    using namespace ConnStrParsing;
    if (in_settings.empty())
        return ovrin_wstring::Empty();

    std::vector<ovrin_wstring> parts;
    parts.reserve(in_settings.size() * 4);
    const VariantMap::const_iterator first = in_settings.find(in_driverFirst ? DRIVER_STR : DSN_STR);
    auto append = [&parts](const VariantMap::value_type& in_entry)
    {
        parts.push_back(in_entry.first);
        parts.push_back(g_equals);
        parts.push_back(in_entry.second.GetWStringValue());
        parts.push_back(g_semicolon);
    };
    if (in_settings.end() != first)
        append(*first);
    for (VariantMap::const_iterator it = in_settings.begin(); it != in_settings.end(); ++it)
    {
        if (it != first)
            append(*it);
    }
    return ovrin_wstring::Join(parts.begin(), parts.end(), ovrin_wstring::Empty());
}

ovrin_wstring ConnectionSettingParser::BuildConnectionString(const ConnectionSettingMap& in_settings)
{
    using namespace ConnStrParsing;
    if (in_settings.empty())
        return ovrin_wstring::Empty();

    std::vector<ovrin_wstring> parts;
    for (const ConnectionSettingMap::value_type& entry : in_settings)
    {
        const ConnectionSetting& setting = entry.second;
        if (setting.IsOptional())
            parts.push_back(g_asterix);
        parts.push_back(entry.first);
        ovrin_wstring label;
        setting.GetLabel(label);
        if (!label.IsEmpty())
        {
            parts.push_back(g_colon);
            parts.push_back(label);
        }
        parts.push_back(g_equals);
        const std::vector<Variant>& values = setting.GetValues();
        if (1 == values.size())
        {
            parts.push_back(values.front().GetWStringValue());
        }
        else
        {
            parts.push_back(g_openBrace);
            for (size_t i = 0; i < values.size(); ++i)
            {
                if (i)
                    parts.push_back(g_comma);
                parts.push_back(values[i].GetWStringValue());
            }
            parts.push_back(g_closeBrace);
        }
        parts.push_back(g_semicolon);
    }
    return ovrin_wstring::Join(parts.begin(), parts.end(), ovrin_wstring::Empty());
}

ovrin_wstring ConnectionSettingParser::FormatAttrValue(const ovrin_wstring& in_value)
{
    using namespace ConnStrParsing;
    const std::string value = in_value.GetAsUTF8();
    std::string result;
    result.reserve(value.size() + 2);
    for (const char c : value)
    {
        result.push_back(c);
        if ('}' == c)
            result.push_back('}');
    }
    if (NeedsBraces(value))
        result = "{" + result + "}";
    return ovrin_wstring::CreateFromUTF8(result);
}
} // namespace Support
} // namespace Ovrin
