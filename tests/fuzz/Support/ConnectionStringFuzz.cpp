// Fuzz target: any text parsed as a connection string. A parse may refuse with SupportException; every value it
// accepts must survive formatting, building and parsing again unchanged.
#include "Support/ConnectionSettingParser.h"
#include "Support/Exceptions/SupportException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Ovrin::Support;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ovrin_wstring text = ovrin_wstring::CreateFromUTF8(std::string(reinterpret_cast<const char*>(data), size));
    VariantMap settings;
    VariantMap raw;
    try
    {
        ConnectionSettingParser::ParseConnectionString(text, settings, raw);
    }
    catch (const SupportException&)
    {
        return 0;
    }
    if (settings.size() != raw.size())
        std::abort();

    // Keys are written back as they are (they are no values to quote), so the values go back under plain keys.
    VariantMap formatted;
    std::vector<ovrin_wstring> values;
    for (const VariantMap::value_type& entry : settings)
    {
        values.push_back(entry.second.GetWStringValue());
        formatted[ovrin_wstring("K" + std::to_string(values.size()))] =
            Variant(ConnectionSettingParser::FormatAttrValue(values.back()));
    }
    const ovrin_wstring rebuilt = ConnectionSettingParser::BuildConnectionString(formatted, true);
    VariantMap again;
    VariantMap againRaw;
    try
    {
        ConnectionSettingParser::ParseConnectionString(rebuilt, again, againRaw);
    }
    catch (const SupportException&)
    {
        std::abort();
    }
    if (again.size() != values.size())
        std::abort();
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (again[ovrin_wstring("K" + std::to_string(i + 1))].GetWStringValue() != values[i])
            std::abort();
    }
    return 0;
}
