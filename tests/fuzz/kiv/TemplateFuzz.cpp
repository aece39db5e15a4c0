// Fuzz target: the first byte picks plain or JSON mode, the rest is a template. Expanded with a callback that knows
// two names, it gives a text or fails with the resolution code and an empty buffer. Then the template is the URL
// and a properties value of a rule set, so that the engine's own names, array paths and JSON paths resolve it.
#include "EndpointsFuzzSupport.h"

#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/endpoints_util.h"

#include <stdio.h>

#include <string>

namespace
{
const char kPartitions[] = R"({"version":"1.1","partitions":[{"id":"kiv","outputs":{"name":"kiv",
 "dnsSuffix":"kiv.test","list":["a",{"b":"c"}],"flag":true},"regionRegex":"^kv\\-\\w+\\-\\d+$","regions":{}}]})";

// "a" borrows a text; "o" hands over an owned one holding a quote and braces; any other name fails.
int resolve_name(kiv_byte_cursor name, void*, kiv_owning_cursor* out)
{
    if (kiv_byte_cursor_eq_c_str(&name, "a"))
    {
        *out = kiv_endpoints_non_owning_cursor_create(kiv_byte_cursor_from_c_str("A"));
        return KIV_OP_SUCCESS;
    }
    if (kiv_byte_cursor_eq_c_str(&name, "o"))
    {
        *out = kiv_endpoints_owning_cursor_from_cursor(kiv_default_allocator(), kiv_byte_cursor_from_c_str("\"}{"));
        return KIV_OP_SUCCESS;
    }
    return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
}

// The bytes as the content of a JSON string.
std::string json_escaped(kiv_byte_cursor text)
{
    std::string escaped;
    for (size_t i = 0; i < text.len; ++i)
    {
        uint8_t c = text.ptr[i];
        if (c == '"' || c == '\\')
            escaped += std::string("\\") + static_cast<char>(c);
        else if (c < 0x20)
        {
            char code[8];
            snprintf(code, sizeof(code), "\\u%04x", c);
            escaped += code;
        }
        else
            escaped += static_cast<char>(c);
    }
    return escaped;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kiv_endpoints_fuzz;
    start_library();
    if (size == 0)
        return 0;
    kiv_allocator* allocator = kiv_default_allocator();
    bool json_mode = (data[0] & 1) != 0;
    kiv_byte_cursor template_text = kiv_byte_cursor_from_array(data + 1, size - 1);
    kiv_byte_buf out;
    kiv_reset_error();
    if (kiv_byte_buf_init_from_resolved_templated_string(allocator, &out, template_text, resolve_name, nullptr,
                                                         json_mode) == KIV_OP_SUCCESS)
        kiv_byte_buf_clean_up(&out);
    else
        check(kiv_last_error() == KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED && out.buffer == nullptr && out.len == 0);

    std::string escaped = json_escaped(template_text);
    std::string rules = R"({"version":"1","parameters":{},"rules":[{"type":"endpoint","conditions":[)"
                        R"({"fn":"kiv.partition","argv":[{"ref":"Region"}],"assign":"part"}],"endpoint":{"url":")" +
                        escaped + R"(","properties":{"p":")" + escaped + R"("}}}]})";
    kiv_endpoints_ruleset* ruleset =
        kiv_endpoints_ruleset_new_from_string(allocator, kiv_byte_cursor_from_array(rules.data(), rules.size()));
    if (ruleset == nullptr)
        return 0;
    kiv_partitions_config* partitions = kiv_partitions_config_new_from_string(allocator, text(kPartitions));
    check(partitions != nullptr);
    resolve_once(ruleset, partitions, "kv-east-1");
    kiv_partitions_config_release(partitions);
    kiv_endpoints_ruleset_release(ruleset);
    return 0;
}
