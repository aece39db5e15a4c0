// The endpoint rule engine: request contexts, the rule engine over a rule set and the partitions data, resolved
// endpoints, and the resolution scope that the standard functions read. Failures return KIV_OP_ERR with the last
// error set; messages go to the resolution subject at error level.
#pragma once

#include "kiv-c-sdkutils/endpoints_types.h"

struct kiv_partitions_config;

// Scope entries: a name (its own copy) and a value.
struct kiv_endpoints_scope_value
{
    kiv_allocator* allocator;
    kiv_owning_cursor name;
    kiv_endpoints_value value;
};

struct kiv_endpoints_request_context
{
    kiv_allocator* allocator;
    kiv_ref_count ref_count;
    kiv_hash_table values; // kiv_byte_cursor* name -> kiv_endpoints_scope_value*; owns the scope values
};

struct kiv_endpoints_rule_engine
{
    kiv_allocator* allocator;
    kiv_ref_count ref_count;
    kiv_endpoints_ruleset* ruleset;           // one reference
    kiv_partitions_config* partitions_config; // one reference
};

enum kiv_endpoints_resolved_endpoint_type
{
    KIV_ENDPOINTS_RESOLVED_ENDPOINT = 0,
    KIV_ENDPOINTS_RESOLVED_ERROR = 1,
};

struct kiv_endpoints_resolved_endpoint
{
    kiv_allocator* allocator;
    kiv_ref_count ref_count;
    kiv_endpoints_resolved_endpoint_type type;
    kiv_byte_buf r; // the URL of an endpoint, the message of an error
    kiv_byte_buf properties;
    kiv_hash_table headers; // kiv_string* name -> kiv_array_list* of kiv_string*; owns both; endpoints only
};

// The state of one resolution.
struct kiv_endpoints_resolution_scope
{
    kiv_hash_table values;     // as in the request context
    kiv_array_list added_keys; // kiv_byte_cursor: names assigned by the conditions of the current rule
    size_t rule_idx;
    const kiv_array_list* rules;
    const kiv_partitions_config* partitions;
};

// An empty context with one reference, or null ("Failed to init request context values.").
kiv_endpoints_request_context* kiv_endpoints_request_context_new(kiv_allocator* allocator);
// The last release destroys the values and the record; null is ignored. Returns null.
kiv_endpoints_request_context* kiv_endpoints_request_context_release(kiv_endpoints_request_context* context);
// Each stores own copies of name and value, replacing an entry of the same name; KIV_OP_ERR with
// KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_INIT_FAILED when the table refuses the entry.
int kiv_endpoints_request_context_add_string(kiv_allocator* allocator, kiv_endpoints_request_context* context,
                                             kiv_byte_cursor name, kiv_byte_cursor value);
int kiv_endpoints_request_context_add_boolean(kiv_allocator* allocator, kiv_endpoints_request_context* context,
                                              kiv_byte_cursor name, bool value);
// An array value of the strings in the given order.
int kiv_endpoints_request_context_add_string_array(kiv_allocator* allocator, kiv_endpoints_request_context* context,
                                                   kiv_byte_cursor name, const kiv_byte_cursor* value_array,
                                                   size_t len);

// A zeroed value with its own copy of the name; destroy frees the name and cleans the value.
kiv_endpoints_scope_value* kiv_endpoints_scope_value_new(kiv_allocator* allocator, kiv_byte_cursor name_cur);
void kiv_endpoints_scope_value_destroy(kiv_endpoints_scope_value* scope_value);

// A copy of a string (own text), a boolean or an array (element by element); any other type fails with
// KIV_ERROR_INVALID_STATE.
int kiv_endpoints_deep_copy_parameter_value(kiv_allocator* allocator, const kiv_endpoints_value* from,
                                            kiv_endpoints_value* to);

// Acquires both and returns an engine with one reference.
kiv_endpoints_rule_engine* kiv_endpoints_rule_engine_new(kiv_allocator* allocator, kiv_endpoints_ruleset* ruleset,
                                                         kiv_partitions_config* partitions_config);
// The last release releases the rule set and the partitions; null is ignored. Returns null.
kiv_endpoints_rule_engine* kiv_endpoints_rule_engine_release(kiv_endpoints_rule_engine* engine);

// Resolves the context's values against the rule set: KIV_OP_SUCCESS with a new result (one reference) in
// *out_resolved_endpoint, whether an endpoint or the rule set's own error; else KIV_OP_ERR with
// KIV_ERROR_SDKUTILS_ENDPOINTS_EMPTY_RULESET, _RESOLVE_INIT_FAILED, _RULESET_EXHAUSTED or _RESOLVE_FAILED raised and
// nothing handed out. The engine, the rule set and the context are only read.
int kiv_endpoints_rule_engine_resolve(kiv_endpoints_rule_engine* engine, const kiv_endpoints_request_context* context,
                                      kiv_endpoints_resolved_endpoint** out_resolved_endpoint);

// Readers of a result; the cursors and the table stay owned by the result. Asking an error for its URL,
// properties or headers, or an endpoint for its error, raises KIV_ERROR_INVALID_ARGUMENT.
kiv_endpoints_resolved_endpoint_type
kiv_endpoints_resolved_endpoint_get_type(const kiv_endpoints_resolved_endpoint* resolved_endpoint);
int kiv_endpoints_resolved_endpoint_get_url(const kiv_endpoints_resolved_endpoint* resolved_endpoint,
                                            kiv_byte_cursor* out_url);
int kiv_endpoints_resolved_endpoint_get_properties(const kiv_endpoints_resolved_endpoint* resolved_endpoint,
                                                   kiv_byte_cursor* out_properties);
int kiv_endpoints_resolved_endpoint_get_headers(const kiv_endpoints_resolved_endpoint* resolved_endpoint,
                                                const kiv_hash_table** out_headers);
int kiv_endpoints_resolved_endpoint_get_error(const kiv_endpoints_resolved_endpoint* resolved_endpoint,
                                              kiv_byte_cursor* out_error);
// The last release frees the result; null is ignored. Returns null.
kiv_endpoints_resolved_endpoint*
kiv_endpoints_resolved_endpoint_release(kiv_endpoints_resolved_endpoint* resolved_endpoint);

// Resolves one expression in the scope into *out_value (the caller cleans it).
int kiv_endpoints_expr_resolve(kiv_allocator* allocator, const kiv_endpoints_expr* expr,
                               kiv_endpoints_resolution_scope* scope, kiv_endpoints_value* out_value);

// The standard functions: fills the table of their name hashes (the library's start-up calls it).
void kiv_endpoints_rule_engine_init(void);
// The function kind whose name hash equals the text's, or KIV_ENDPOINTS_FN_LAST.
size_t kiv_endpoints_function_kind_from_name(kiv_byte_cursor name);
// Resolves argument idx of a call; an expected type other than any must match. On failure the value is cleaned and
// KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED raised.
int kiv_endpoints_argv_expect(kiv_allocator* allocator, kiv_endpoints_resolution_scope* scope,
                              const kiv_array_list* argv, size_t idx, kiv_endpoints_value_type expected_type,
                              kiv_endpoints_value* out_value);
// Calls the standard function of that kind with the argument expressions.
int kiv_endpoints_dispatch_standard_lib_fn_resolve(size_t fn, kiv_allocator* allocator, const kiv_array_list* argv,
                                                   kiv_endpoints_resolution_scope* scope,
                                                   kiv_endpoints_value* out_value);
