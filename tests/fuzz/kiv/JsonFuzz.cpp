// Fuzz target: any bytes through the SDK's JSON reader, as a whole text and over a length, then the document. What
// parses prints (unless it keeps an integer text over 25 characters), and the printed text reads back to the same
// compact text, from both print forms.
#include "kiv-sdk-core/external/cjson/cJSON.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace
{
using namespace Kiv;

void check(bool condition)
{
    if (!condition)
        abort();
}

std::string take(char* text)
{
    std::string result = text != nullptr ? text : "";
    cJSON_QORVEX_free(text);
    return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* end = nullptr;
    cJSON* overLength = cJSON_QORVEX_ParseWithLengthOpts(text.c_str(), size + 1, &end, false);
    check(end == nullptr || (end >= text.c_str() && end <= text.c_str() + size));
    cJSON_QORVEX_Delete(overLength);

    cJSON* item = cJSON_QORVEX_ParseWithOpts(text.c_str(), &end, true);
    if (item != nullptr)
    {
        char* compact = cJSON_QORVEX_PrintUnformatted(item);
        char* readable = cJSON_QORVEX_Print(item);
        check((compact == nullptr) == (readable == nullptr));
        if (compact != nullptr)
        {
            std::string first = take(compact);
            std::string formatted = take(readable);
            cJSON* again = cJSON_QORVEX_ParseWithOpts(first.c_str(), nullptr, true);
            cJSON* fromFormatted = cJSON_QORVEX_ParseWithOpts(formatted.c_str(), nullptr, true);
            check(again != nullptr && fromFormatted != nullptr);
            std::string second = take(cJSON_QORVEX_PrintUnformatted(again));
            check(second == first);
            check(take(cJSON_QORVEX_PrintUnformatted(fromFormatted)) == second);
            cJSON_QORVEX_Delete(again);
            cJSON_QORVEX_Delete(fromFormatted);
        }
        cJSON* copy = cJSON_QORVEX_Duplicate(item, true);
        cJSON_QORVEX_Delete(copy);
        cJSON_QORVEX_Delete(item);
    }

    Utils::Json::JsonValue value(text);
    check(value.WasParseSuccessful() == (item != nullptr));
    Utils::Json::JsonView view = value.View();
    for (const auto& member : view.GetAllObjects())
    {
        view.GetInt64(member.first);
        member.second.IsIntegerType();
        member.second.AsArray();
    }
    view.WriteReadable();
    return 0;
}
