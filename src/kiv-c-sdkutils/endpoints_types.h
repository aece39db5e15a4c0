// The records of a parsed endpoint rule set (parameters, rules, conditions, expressions, function calls) and the value
// record that the rule engine and the standard functions share, with their clean-ups.
#pragma once

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/ref_count.h"

#include <stddef.h>

struct kiv_json_value;
struct kiv_string;

// A view plus the runtime string it points into; string is null when the view borrows.
struct kiv_owning_cursor
{
    kiv_byte_cursor cur;
    kiv_string* string;
};

enum kiv_endpoints_value_type
{
    KIV_ENDPOINTS_VALUE_ANY = 0, // the zeroed state; also what a function that takes any type expects
    KIV_ENDPOINTS_VALUE_NONE = 1,
    KIV_ENDPOINTS_VALUE_STRING = 2,
    KIV_ENDPOINTS_VALUE_BOOLEAN = 3,
    KIV_ENDPOINTS_VALUE_OBJECT = 4, // a compact JSON text
    KIV_ENDPOINTS_VALUE_NUMBER = 5,
    KIV_ENDPOINTS_VALUE_ARRAY = 6, // a list of kiv_endpoints_value
};

struct kiv_endpoints_value
{
    kiv_endpoints_value_type type;
    union
    {
        kiv_owning_cursor owning_cursor_string;
        kiv_owning_cursor owning_cursor_object;
        bool boolean;
        double number;
        kiv_array_list array;
    } v;
    bool is_ref; // the payload belongs to something else: cleaning frees nothing
};

enum kiv_endpoints_parameter_type
{
    KIV_ENDPOINTS_PARAMETER_STRING = 0,
    KIV_ENDPOINTS_PARAMETER_BOOLEAN = 1,
    KIV_ENDPOINTS_PARAMETER_STRING_ARRAY = 2,
};

// Every view points into the rule set's JSON document.
struct kiv_endpoints_parameter
{
    kiv_allocator* allocator;
    kiv_byte_cursor name;
    kiv_endpoints_parameter_type type;
    kiv_byte_cursor built_in; // empty when absent
    bool has_default_value;
    kiv_endpoints_value default_value; // strings view the document
    bool is_required;
    kiv_byte_cursor documentation;
    kiv_byte_cursor deprecated_message;
    kiv_byte_cursor deprecated_since;
};

enum kiv_endpoints_expr_type
{
    KIV_ENDPOINTS_EXPR_STRING = 0, // a template
    KIV_ENDPOINTS_EXPR_NUMBER = 1,
    KIV_ENDPOINTS_EXPR_BOOLEAN = 2,
    KIV_ENDPOINTS_EXPR_ARRAY = 3,
    KIV_ENDPOINTS_EXPR_REFERENCE = 4,
    KIV_ENDPOINTS_EXPR_FUNCTION = 5,
};

// The standard functions, in table order; KIV_ENDPOINTS_FN_LAST (12) means none.
enum kiv_endpoints_fn_type
{
#define KIV_ENDPOINTS_FUNCTION(ENUM, NAME, IMPL) ENUM,
#include "kiv-c-sdkutils/endpoints_functions.def"
    KIV_ENDPOINTS_FN_LAST,
};

// fn is a kiv_endpoints_fn_type.
struct kiv_endpoints_function
{
    size_t fn;
    kiv_array_list argv; // kiv_endpoints_expr
};

struct kiv_endpoints_expr
{
    kiv_endpoints_expr_type type;
    union
    {
        kiv_byte_cursor template_string;
        double number;
        bool boolean;
        kiv_array_list array; // kiv_endpoints_expr
        kiv_byte_cursor reference;
        kiv_endpoints_function function;
    } e;
};

struct kiv_endpoints_condition
{
    kiv_endpoints_expr expr; // always a function
    kiv_byte_cursor assign;  // empty when the condition assigns nothing
};

enum kiv_endpoints_rule_type
{
    KIV_ENDPOINTS_RULE_ENDPOINT = 0,
    KIV_ENDPOINTS_RULE_ERROR = 1,
    KIV_ENDPOINTS_RULE_TREE = 2,
};

struct kiv_endpoints_rule_data_endpoint
{
    kiv_allocator* allocator;
    kiv_endpoints_expr url;
    kiv_byte_buf properties; // the compact JSON text of "properties"; empty when absent
    kiv_hash_table headers;  // kiv_string* header name -> kiv_array_list* of kiv_endpoints_expr; owns both
};

struct kiv_endpoints_rule_data_error
{
    kiv_endpoints_expr error_expr;
};

struct kiv_endpoints_rule_data_tree
{
    kiv_array_list rules; // kiv_endpoints_rule
};

struct kiv_endpoints_rule
{
    kiv_array_list conditions; // kiv_endpoints_condition
    kiv_byte_cursor documentation;
    kiv_endpoints_rule_type type;
    union
    {
        kiv_endpoints_rule_data_endpoint endpoint;
        kiv_endpoints_rule_data_error error;
        kiv_endpoints_rule_data_tree tree;
    } rule_data;
};

struct kiv_endpoints_ruleset
{
    kiv_allocator* allocator;
    kiv_ref_count ref_count;
    kiv_json_value* json_root; // kept alive: every view of the rule set points into it
    kiv_array_list rules;      // kiv_endpoints_rule, in document order
    kiv_byte_cursor version;
    kiv_byte_cursor service_id;       // empty when absent
    kiv_hash_table param_name_to_ptr; // kiv_byte_cursor* name -> kiv_endpoints_parameter*; owns the parameters
};

// Byte-wise equality of two kiv_byte_cursor pointers: the equality of every name table of the library.
bool kiv_endpoints_byte_cursor_eq(const void* a, const void* b);

// A zeroed record with the name; destroy cleans the default value of a string-array parameter.
kiv_endpoints_parameter* kiv_endpoints_parameter_new(kiv_allocator* allocator, kiv_byte_cursor name);
void kiv_endpoints_parameter_destroy(kiv_endpoints_parameter* parameter);

// Each frees what its record owns, recursively, and leaves the record zeroed where it says so. A kind outside its
// table is a fatal assertion; the parser never produces one.
void kiv_endpoints_value_clean_up(kiv_endpoints_value* value); // unless is_ref; then zeroes the record
void kiv_endpoints_expr_clean_up(kiv_endpoints_expr* expr);
void kiv_endpoints_function_clean_up(kiv_endpoints_function* function);
void kiv_endpoints_condition_clean_up(kiv_endpoints_condition* condition);
void kiv_endpoints_rule_data_endpoint_clean_up(kiv_endpoints_rule_data_endpoint* data);
void kiv_endpoints_rule_data_error_clean_up(kiv_endpoints_rule_data_error* data);
void kiv_endpoints_rule_data_tree_clean_up(kiv_endpoints_rule_data_tree* data);
void kiv_endpoints_rule_clean_up(kiv_endpoints_rule* rule);

// Parses a rule-set text (the format is described in endpoints_ruleset.cpp). Returns a rule set with one reference,
// or null with KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_RULESET (missing version, bad service id) or
// KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED raised; a failure leaves no allocation behind.
kiv_endpoints_ruleset* kiv_endpoints_ruleset_new_from_string(kiv_allocator* allocator, kiv_byte_cursor ruleset_json);
// Null passes through; returns the rule set.
kiv_endpoints_ruleset* kiv_endpoints_ruleset_acquire(kiv_endpoints_ruleset* ruleset);
// The last release destroys parameters, rules, JSON document and record; null is ignored. Returns null.
kiv_endpoints_ruleset* kiv_endpoints_ruleset_release(kiv_endpoints_ruleset* ruleset);
