// What the endpoint fuzz targets share: the sdk-utilities library started once, a check that aborts, and one
// resolution of a parsed rule set over a partitions config with a fixed set of parameters.
#pragma once

#include "kiv-c-common/error.h"
#include "kiv-c-sdkutils/endpoints_rule_engine.h"
#include "kiv-c-sdkutils/partitions.h"
#include "kiv-c-sdkutils/sdkutils.h"

#include <stdlib.h>
#include <string.h>

#include <initializer_list>

namespace kiv_endpoints_fuzz
{
inline void check(bool condition)
{
    if (!condition)
        abort();
}

// The last error is one of the codes.
inline void check_last_error_among(std::initializer_list<int> codes)
{
    int error = kiv_last_error();
    bool found = false;
    for (int code : codes)
        found = found || code == error;
    check(found);
}

inline void start_library()
{
    static bool started = (kiv_sdkutils_library_init(kiv_default_allocator()), true);
    (void)started;
}

inline kiv_byte_cursor text(const char* c_str)
{
    return kiv_byte_cursor_from_c_str(c_str);
}

// Resolves the rule set with Region, the two switches, an endpoint override and a string array; every outcome is
// a result, or a failure with one of the engine's codes. Releases what it made.
inline void resolve_once(kiv_endpoints_ruleset* ruleset, kiv_partitions_config* partitions, const char* region)
{
    kiv_allocator* allocator = kiv_default_allocator();
    kiv_endpoints_rule_engine* engine = kiv_endpoints_rule_engine_new(allocator, ruleset, partitions);
    kiv_endpoints_request_context* context = kiv_endpoints_request_context_new(allocator);
    check(kiv_endpoints_request_context_add_string(allocator, context, text("Region"), text(region)) == KIV_OP_SUCCESS);
    check(kiv_endpoints_request_context_add_boolean(allocator, context, text("UseFIPS"), false) == KIV_OP_SUCCESS);
    check(kiv_endpoints_request_context_add_boolean(allocator, context, text("UseDualStack"), true) == KIV_OP_SUCCESS);
    check(kiv_endpoints_request_context_add_string(allocator, context, text("Endpoint"),
                                                   text("https://override.kiv.test:8443/base")) == KIV_OP_SUCCESS);
    const kiv_byte_cursor tags[] = {text("a"), text("b")};
    check(kiv_endpoints_request_context_add_string_array(allocator, context, text("Tags"), tags, 2) == KIV_OP_SUCCESS);
    kiv_endpoints_resolved_endpoint* resolved = nullptr;
    kiv_reset_error();
    if (kiv_endpoints_rule_engine_resolve(engine, context, &resolved) == KIV_OP_SUCCESS)
    {
        kiv_byte_cursor out;
        const kiv_hash_table* headers = nullptr;
        if (kiv_endpoints_resolved_endpoint_get_type(resolved) == KIV_ENDPOINTS_RESOLVED_ERROR)
            check(kiv_endpoints_resolved_endpoint_get_error(resolved, &out) == KIV_OP_SUCCESS);
        else
            check(kiv_endpoints_resolved_endpoint_get_url(resolved, &out) == KIV_OP_SUCCESS &&
                  kiv_endpoints_resolved_endpoint_get_properties(resolved, &out) == KIV_OP_SUCCESS &&
                  kiv_endpoints_resolved_endpoint_get_headers(resolved, &headers) == KIV_OP_SUCCESS);
    }
    else
    {
        check(resolved == nullptr);
        check_last_error_among(
            {KIV_ERROR_SDKUTILS_ENDPOINTS_EMPTY_RULESET, KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_INIT_FAILED,
             KIV_ERROR_SDKUTILS_ENDPOINTS_RULESET_EXHAUSTED, KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED});
    }
    kiv_endpoints_resolved_endpoint_release(resolved);
    kiv_endpoints_request_context_release(context);
    kiv_endpoints_rule_engine_release(engine);
}
} // namespace kiv_endpoints_fuzz
