// The rule engine: request contexts, the resolution scope, expression and template resolution, the rule loop and
// the resolved endpoints it hands out.
#include "kiv-c-sdkutils/endpoints_rule_engine.h"

#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/Internal/log.h"
#include "kiv-c-sdkutils/endpoints_util.h"
#include "kiv-c-sdkutils/partitions.h"

#include <string.h>

using namespace kiv_sdkutils_internal;

namespace
{
// Initial room only; the list is dynamic and can hold more names.
constexpr size_t kAddedKeysInitialRoom = 10;

// Failures while the scope is set up raise a code of their own, so a caller can tell a missing
// required parameter from a rule that failed to resolve.
int scope_init_failure(const char* message)
{
    return fail_with(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, message, KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_INIT_FAILED);
}

void destroy_scope_value(void* value)
{
    kiv_endpoints_scope_value_destroy(static_cast<kiv_endpoints_scope_value*>(value));
}

// Request contexts and resolution scopes both use this kind of table. Each key points at the name
// inside its own value, so there is no key destructor: destroying the value frees the name with
// it.
int init_values_table(kiv_hash_table* values, kiv_allocator* allocator)
{
    return kiv_hash_table_init(values, allocator, 0, kiv_hash_byte_cursor_ptr, kiv_endpoints_byte_cursor_eq, nullptr,
                               destroy_scope_value);
}

// The scope value of a name, or null.
const kiv_endpoints_scope_value* find_in(const kiv_hash_table* values, kiv_byte_cursor name)
{
    kiv_hash_element* element = nullptr;
    // A miss is reported through a null element, not through the return value, so the result is
    // not checked here.
    kiv_hash_table_find(values, &name, &element);
    return element != nullptr ? static_cast<const kiv_endpoints_scope_value*>(element->value) : nullptr;
}

// Puts a scope value under its own name; the table owns it afterwards, also when an earlier value is replaced.
int put_scope_value(kiv_hash_table* values, kiv_endpoints_scope_value* scope_value)
{
    // The key is the address of the cursor inside the value. The value must therefore stay where
    // it is, with its name unchanged, for as long as it is in the table.
    return kiv_hash_table_put(values, &scope_value->name.cur, scope_value, nullptr);
}

// Takes over the scope value whatever the outcome: the table owns it on success, and it is
// destroyed here on failure, so callers must not touch it afterwards. A name added twice keeps the
// later value.
int add_to_context(kiv_endpoints_request_context* context, kiv_endpoints_scope_value* scope_value)
{
    if (put_scope_value(&context->values, scope_value) != KIV_OP_SUCCESS)
    {
        kiv_endpoints_scope_value_destroy(scope_value);
        return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_INIT_FAILED);
    }
    return KIV_OP_SUCCESS;
}

// Runs when the last reference goes. The table's destructor frees the names and values; the record
// goes last because its allocator is read from it.
void request_context_destroy(void* object)
{
    auto* context = static_cast<kiv_endpoints_request_context*>(object);
    kiv_hash_table_clean_up(&context->values);
    kiv_mem_release(context->allocator, context);
}

// Gives back the two references taken in kiv_endpoints_rule_engine_new; the ruleset and the
// partitions live on while others hold them.
void rule_engine_destroy(void* object)
{
    auto* engine = static_cast<kiv_endpoints_rule_engine*>(object);
    kiv_endpoints_ruleset_release(engine->ruleset);
    kiv_partitions_config_release(engine->partitions_config);
    kiv_mem_release(engine->allocator, engine);
}

// Cleans up every field whatever the result's type. An error result fills only r, and a failed
// resolution may stop earlier still, so this relies on the zeroed memory from
// resolved_endpoint_new for the fields never set.
void resolved_endpoint_destroy(void* object)
{
    auto* resolved = static_cast<kiv_endpoints_resolved_endpoint*>(object);
    kiv_byte_buf_clean_up(&resolved->r);
    kiv_byte_buf_clean_up(&resolved->properties);
    kiv_hash_table_clean_up(&resolved->headers);
    kiv_mem_release(resolved->allocator, resolved);
}

// Value destructor of the resolved header table. The strings, the list's storage and the list
// record are separate allocations made while resolving headers, so they are freed in that order.
void destroy_string_list(void* value)
{
    auto* list = static_cast<kiv_array_list*>(value);
    // Kept aside because the record is freed after the list's clean-up, when its alloc field can
    // no longer be relied on.
    kiv_allocator* allocator = list->alloc;
    for (size_t i = 0; i < kiv_array_list_length(list); ++i)
    {
        kiv_string* text = nullptr;
        kiv_array_list_get_at(list, &text, i);
        kiv_string_destroy(text);
    }
    kiv_array_list_clean_up(list);
    kiv_mem_release(allocator, list);
}

// The result starts zeroed and with one reference, which passes to the caller of
// kiv_endpoints_rule_engine_resolve when resolution succeeds.
kiv_endpoints_resolved_endpoint* resolved_endpoint_new(kiv_allocator* allocator,
                                                       kiv_endpoints_resolved_endpoint_type type)
{
    auto* resolved = static_cast<kiv_endpoints_resolved_endpoint*>(
        kiv_mem_calloc(allocator, 1, sizeof(kiv_endpoints_resolved_endpoint)));
    resolved->allocator = allocator;
    resolved->type = type;
    kiv_ref_count_init(&resolved->ref_count, resolved, resolved_endpoint_destroy);
    return resolved;
}

// What the template callback needs: where to allocate and what to look names up in.
struct template_context
{
    kiv_allocator* allocator;
    kiv_endpoints_resolution_scope* scope;
};

// Splits the template name at the first '#' into a variable and an optional path: "region" gives
// the text of region, while "partition#name" looks up partition and follows name inside it. On
// success the cursor in out either borrows the variable's text or owns a string the path lookup
// made.
int resolve_template_name(kiv_byte_cursor template_name, const template_context* context, kiv_owning_cursor* out)
{
    kiv_byte_cursor name = template_name;
    kiv_byte_cursor path = {0, nullptr};
    bool has_path = false;
    // memchr must not be given a null pointer even for a length of zero, so an empty name skips
    // the search.
    if (const void* hash = template_name.len == 0 ? nullptr : memchr(template_name.ptr, '#', template_name.len))
    {
        has_path = true;
        name.len = static_cast<const uint8_t*>(hash) - template_name.ptr;
        path = kiv_byte_cursor_from_array(name.ptr + name.len + 1, template_name.len - name.len - 1);
        // A second '#' ends the path, and what follows it is ignored. In "a#b#c" the name is 1
        // byte long, the path starts as the 5 - 1 - 1 = 3 bytes "b#c" and is then cut to "b".
        if (const void* end = path.len == 0 ? nullptr : memchr(path.ptr, '#', path.len))
            path.len = static_cast<const uint8_t*>(end) - path.ptr;
    }
    // Catches an empty template as well as one that starts with '#'.
    if (name.len == 0)
        return resolve_failure("Invalid value in template string.");
    const kiv_endpoints_scope_value* scope_value = find_in(&context->scope->values, name);
    if (scope_value == nullptr)
    {
        KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "Templated value does not exist: %.*s",
                       static_cast<int>(name.len), reinterpret_cast<const char*>(name.ptr));
        return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
    }
    const kiv_endpoints_value* value = &scope_value->value;
    // Without a '#' the variable must itself be a string, and its text is lent rather than copied
    // because the scope outlives the expansion. A trailing '#', as in "name#", counts as a path,
    // though an empty one, and goes on to the lookups below.
    if (!has_path)
    {
        if (value->type != KIV_ENDPOINTS_VALUE_STRING)
            return resolve_failure("Unexpected type: must be string if pathing is not provided");
        *out = kiv_endpoints_non_owning_cursor_create(value->v.owning_cursor_string.cur);
        return KIV_OP_SUCCESS;
    }

    kiv_endpoints_value found;
    // Zeroed so that type and is_ref, both read below, are defined even if a lookup leaves them
    // unwritten.
    memset(&found, 0, sizeof(found));
    if (value->type == KIV_ENDPOINTS_VALUE_ARRAY)
    {
        if (kiv_endpoints_path_through_array(context->allocator, context->scope, value, path, &found) != KIV_OP_SUCCESS)
            return resolve_failure("Failed to path through array.");
    }
    else if (value->type == KIV_ENDPOINTS_VALUE_OBJECT)
    {
        if (kiv_endpoints_path_through_object(context->allocator, value, path, &found) != KIV_OP_SUCCESS)
            return resolve_failure("Failed to path through object.");
    }
    else
    {
        KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "Invalid value type for pathing through. type %d",
                       static_cast<int>(value->type));
        return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
    }
    // The path may end at something other than a string, and that value may own memory, so it is
    // cleaned up before failing. For a string, is_ref decides: a borrowed text is lent on, an
    // owned one moves to out, which is why found is not cleaned up after that.
    if (found.type != KIV_ENDPOINTS_VALUE_STRING)
    {
        kiv_endpoints_value_clean_up(&found);
        return resolve_failure("Templated string didn't resolve to string");
    }
    *out = found.is_ref ? kiv_endpoints_non_owning_cursor_create(found.v.owning_cursor_string.cur)
                        : found.v.owning_cursor_string;
    return KIV_OP_SUCCESS;
}

// The engine's template callback: a variable's text, or a path into an array or object variable.
int resolve_template(kiv_byte_cursor template_name, void* user_data, kiv_owning_cursor* out)
{
    // The inner call has already logged the precise cause, so a failed template leaves the
    // specific message first and this general one after it.
    if (resolve_template_name(template_name, static_cast<const template_context*>(user_data), out) == KIV_OP_SUCCESS)
        return KIV_OP_SUCCESS;
    return resolve_failure("Failed to resolve template value.");
}

// Joins the template expander to the scope. The context lives on this stack frame, so the callback
// may use it only during the call. Rule properties are expanded with is_json true, string
// expressions with false.
int expand_into(kiv_allocator* allocator, kiv_endpoints_resolution_scope* scope, kiv_byte_cursor text,
                kiv_byte_buf* out, bool is_json)
{
    template_context context = {allocator, scope};
    return kiv_byte_buf_init_from_resolved_templated_string(allocator, out, text, resolve_template, &context, is_json);
}

// Decides whether a condition holds. For strings, objects and arrays presence counts, not content:
// an empty string is true. The boolean false, the number 0 and the none value of an unknown
// reference are false.
bool is_value_truthy(const kiv_endpoints_value* value)
{
    switch (value->type)
    {
    case KIV_ENDPOINTS_VALUE_STRING:
    case KIV_ENDPOINTS_VALUE_OBJECT:
    case KIV_ENDPOINTS_VALUE_ARRAY:
        return true;
    case KIV_ENDPOINTS_VALUE_BOOLEAN:
        return value->v.boolean;
    case KIV_ENDPOINTS_VALUE_NUMBER:
        return value->v.number != 0.0;
    default:
        return false;
    }
}

// Gives the address of the item inside the list's own storage, not a copy, so the pointer holds
// only until the list grows or is cleaned up. The callers here keep the index below the list's
// length.
template <typename T> T* item_at(const kiv_array_list* list, size_t index)
{
    void* item = nullptr;
    kiv_array_list_get_at_ptr(list, &item, index);
    return static_cast<T*>(item);
}

// Removes the names the current rule's conditions assigned, and forgets them.
void drop_added_names(kiv_endpoints_resolution_scope* scope)
{
    // Removing an entry destroys its scope value and with it the bytes the recorded cursor points
    // at, so the cursors in added_keys are stale after this loop. Setting the length to zero
    // forgets them and keeps the storage for the next rule.
    for (size_t i = 0; i < kiv_array_list_length(&scope->added_keys); ++i)
        kiv_hash_table_remove(&scope->values, item_at<kiv_byte_cursor>(&scope->added_keys, i), nullptr, nullptr);
    scope->added_keys.length = 0;
}

// Stores a condition's result under its assigned name; the value moves into the scope.
int assign_variable(kiv_allocator* allocator, kiv_endpoints_resolution_scope* scope, kiv_byte_cursor name,
                    kiv_endpoints_value* value)
{
    // Request values, applied defaults and names assigned by earlier conditions share one table,
    // so a clash with any of them is refused. The value is cleaned up on failure too, so the
    // caller must not clean it up after this call.
    if (find_in(&scope->values, name) != nullptr)
    {
        kiv_endpoints_value_clean_up(value);
        return resolve_failure("Assigned variable shadows existing one.");
    }
    kiv_endpoints_scope_value* scope_value = kiv_endpoints_scope_value_new(allocator, name);
    // The plain copy moves the value, and zeroing the source leaves it owning nothing. A borrowed
    // value stays borrowed, since is_ref is copied along.
    scope_value->value = *value;
    memset(value, 0, sizeof(*value));
    // The name is recorded before the value enters the table, so that a failed put can be undone
    // by a simple pop. The recorded cursor shares the bytes of the scope value's own name.
    if (kiv_array_list_push_back(&scope->added_keys, &scope_value->name.cur) != KIV_OP_SUCCESS)
    {
        kiv_endpoints_scope_value_destroy(scope_value);
        return resolve_failure("Failed to update key at given scope.");
    }
    if (put_scope_value(&scope->values, scope_value) != KIV_OP_SUCCESS)
    {
        kiv_array_list_pop_back(&scope->added_keys);
        kiv_endpoints_scope_value_destroy(scope_value);
        return resolve_failure("Failed to set assigned variable.");
    }
    return KIV_OP_SUCCESS;
}

// Evaluates a rule's conditions in order, stopping at the first false one.
int resolve_conditions(kiv_allocator* allocator, const kiv_array_list* conditions,
                       kiv_endpoints_resolution_scope* scope, bool* all_true)
{
    *all_true = true;
    // Each result is stored before the next condition is evaluated, so later conditions can use
    // names assigned by earlier ones. With no conditions the loop does not run and all_true stays
    // true, so such a rule matches.
    for (size_t i = 0; i < kiv_array_list_length(conditions); ++i)
    {
        const kiv_endpoints_condition* condition = item_at<kiv_endpoints_condition>(conditions, i);
        kiv_endpoints_value value;
        if (kiv_endpoints_expr_resolve(allocator, &condition->expr, scope, &value) != KIV_OP_SUCCESS)
        {
            log_resolve("Failed to resolve expr.");
            log_resolve("Failed to resolve condition.");
            return resolve_failure("Failed to resolve conditions.");
        }
        bool truthy = is_value_truthy(&value);
        // Only a true result with a name to go under is kept, and keeping it moves it into the
        // scope. Any other result is cleaned up here.
        if (truthy && condition->assign.len > 0)
        {
            if (assign_variable(allocator, scope, condition->assign, &value) != KIV_OP_SUCCESS)
                return KIV_OP_ERR;
        }
        else
            kiv_endpoints_value_clean_up(&value);
        // A false condition is a success with all_true false, not an error. Names assigned by the
        // conditions before it are still in the scope at this point; resolve_rules drops them.
        if (!truthy)
        {
            *all_true = false;
            return KIV_OP_SUCCESS;
        }
    }
    return KIV_OP_SUCCESS;
}

// Resolves an expression that must give a string into a copy in the buffer.
int resolve_string_into(kiv_allocator* allocator, const kiv_endpoints_expr* expr, kiv_endpoints_resolution_scope* scope,
                        kiv_byte_buf* out)
{
    kiv_endpoints_value value;
    if (kiv_endpoints_expr_resolve(allocator, expr, scope, &value) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // The text is copied before the clean-up because the value may own it, or may only borrow it
    // from the scope, which is gone once resolution ends. For a value of another type the buffer
    // is left untouched.
    int result = value.type == KIV_ENDPOINTS_VALUE_STRING
                     ? kiv_byte_buf_init_copy_from_cursor(out, allocator, value.v.owning_cursor_string.cur)
                     : kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
    kiv_endpoints_value_clean_up(&value);
    return result;
}

// Appends one new string to out for each expression, in order. On failure the strings already
// added stay in out, and resolve_headers frees them together with the list.
int resolve_header_values(kiv_allocator* allocator, const kiv_array_list* expressions,
                          kiv_endpoints_resolution_scope* scope, kiv_array_list* out)
{
    for (size_t i = 0; i < kiv_array_list_length(expressions); ++i)
    {
        kiv_endpoints_value value;
        if (kiv_endpoints_expr_resolve(allocator, item_at<kiv_endpoints_expr>(expressions, i), scope, &value) !=
                KIV_OP_SUCCESS ||
            value.type != KIV_ENDPOINTS_VALUE_STRING)
        {
            // Also reached after a failed call, which works because kiv_endpoints_expr_resolve
            // zeroes the value before anything else.
            kiv_endpoints_value_clean_up(&value);
            return resolve_failure("Failed to resolve header expr.");
        }
        kiv_string* text = kiv_string_new_from_cursor(allocator, &value.v.owning_cursor_string.cur);
        kiv_endpoints_value_clean_up(&value);
        if (kiv_array_list_push_back(out, &text) != KIV_OP_SUCCESS)
        {
            kiv_string_destroy(text);
            return resolve_failure("Failed to resolve header expr.");
        }
    }
    return KIV_OP_SUCCESS;
}

// Builds the result's header table, in which a header with two expressions gets a list of two
// strings. Names and texts are new strings, so the table depends on neither the ruleset nor the
// scope. Headers added before a failure stay in out and are freed with the resolved endpoint.
int resolve_headers(kiv_allocator* allocator, const kiv_hash_table* headers, kiv_endpoints_resolution_scope* scope,
                    kiv_hash_table* out)
{
    if (kiv_hash_table_init(out, allocator, kiv_hash_table_get_entry_count(headers), kiv_hash_string,
                            kiv_hash_callback_string_eq, kiv_hash_callback_string_destroy,
                            destroy_string_list) != KIV_OP_SUCCESS)
        return resolve_failure("Failed to init table for resolved headers");
    for (kiv_hash_iter iter = kiv_hash_iter_begin(headers); !kiv_hash_iter_done(&iter); kiv_hash_iter_next(&iter))
    {
        const auto* expressions = static_cast<const kiv_array_list*>(iter.element.value);
        // Until the put succeeds, the list and the copied name belong to this loop and are freed
        // on its failure paths; afterwards the table's destructors own them.
        auto* values = static_cast<kiv_array_list*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_array_list)));
        kiv_array_list_init_dynamic(values, allocator, kiv_array_list_length(expressions), sizeof(kiv_string*));
        if (resolve_header_values(allocator, expressions, scope, values) != KIV_OP_SUCCESS)
        {
            destroy_string_list(values);
            return KIV_OP_ERR;
        }
        kiv_string* name = kiv_string_new_from_string(allocator, static_cast<const kiv_string*>(iter.element.key));
        if (kiv_hash_table_put(out, name, values, nullptr) != KIV_OP_SUCCESS)
        {
            kiv_string_destroy(name);
            destroy_string_list(values);
            return resolve_failure("Failed to add resolved header to result.");
        }
    }
    return KIV_OP_SUCCESS;
}

// Fills a result the caller already holds and frees none of it on failure: whatever was filled
// goes when kiv_endpoints_rule_engine_resolve releases the result.
int resolve_endpoint_rule(kiv_allocator* allocator, const kiv_endpoints_rule_data_endpoint* data,
                          kiv_endpoints_resolution_scope* scope, kiv_endpoints_resolved_endpoint* result)
{
    if (resolve_string_into(allocator, &data->url, scope, &result->r) != KIV_OP_SUCCESS)
        return resolve_failure("Failed to resolve templated url.");
    // Without properties the buffer stays zeroed. Otherwise the whole text is expanded as one
    // template, unlike the URL and the headers, which are expressions.
    if (data->properties.len > 0 && expand_into(allocator, scope, kiv_byte_cursor_from_buf(&data->properties),
                                                &result->properties, true) != KIV_OP_SUCCESS)
        return resolve_failure("Failed to resolve templated properties.");
    if (resolve_headers(allocator, &data->headers, scope, &result->headers) != KIV_OP_SUCCESS)
        return resolve_failure("Failed to resolve templated headers.");
    return KIV_OP_SUCCESS;
}

// Copies the context into the scope and applies the defaults of required parameters.
int init_scope(kiv_allocator* allocator, const kiv_endpoints_ruleset* ruleset,
               const kiv_endpoints_request_context* context, kiv_endpoints_resolution_scope* scope)
{
    if (init_values_table(&scope->values, allocator) != KIV_OP_SUCCESS)
        return scope_init_failure("Failed to init request context values.");
    // The scope gets deep copies, so the rules can add and remove names while the context stays
    // unchanged and can serve further resolutions.
    for (kiv_hash_iter iter = kiv_hash_iter_begin(&context->values); !kiv_hash_iter_done(&iter);
         kiv_hash_iter_next(&iter))
    {
        const auto* from = static_cast<const kiv_endpoints_scope_value*>(iter.element.value);
        kiv_endpoints_scope_value* copy = kiv_endpoints_scope_value_new(allocator, from->name.cur);
        if (kiv_endpoints_deep_copy_parameter_value(allocator, &from->value, &copy->value) != KIV_OP_SUCCESS)
        {
            kiv_endpoints_scope_value_destroy(copy);
            return scope_init_failure("Failed to deep copy value.");
        }
        if (put_scope_value(&scope->values, copy) != KIV_OP_SUCCESS)
        {
            kiv_endpoints_scope_value_destroy(copy);
            return scope_init_failure("Failed to add deep copy to scope.");
        }
    }
    if (kiv_array_list_init_dynamic(&scope->added_keys, allocator, kAddedKeysInitialRoom, sizeof(kiv_byte_cursor)) !=
        KIV_OP_SUCCESS)
        return scope_init_failure("Failed to init added keys.");

    // Only required parameters take their defaults; an optional parameter's default is never applied.
    for (kiv_hash_iter iter = kiv_hash_iter_begin(&ruleset->param_name_to_ptr); !kiv_hash_iter_done(&iter);
         kiv_hash_iter_next(&iter))
    {
        const auto* parameter = static_cast<const kiv_endpoints_parameter*>(iter.element.value);
        // A value from the request wins over the default. An optional parameter that was not given
        // stays out of the scope altogether: a reference to it gives the none value, while a
        // template that names it fails.
        if (!parameter->is_required || find_in(&scope->values, parameter->name) != nullptr)
            continue;
        if (!parameter->has_default_value)
            return scope_init_failure("No value or default for required parameter.");
        if (parameter->type > KIV_ENDPOINTS_PARAMETER_STRING_ARRAY)
            return scope_init_failure("Unexpected parameter type.");
        kiv_endpoints_scope_value* value = kiv_endpoints_scope_value_new(allocator, parameter->name);
        // A shallow copy: the storage stays with the ruleset, on which the engine holds a
        // reference, and is_ref marks the value as borrowed.
        value->value = parameter->default_value;
        value->value.is_ref = true;
        if (put_scope_value(&scope->values, value) != KIV_OP_SUCCESS)
        {
            kiv_endpoints_scope_value_destroy(value);
            return scope_init_failure("Failed to add value to top level scope.");
        }
    }
    return KIV_OP_SUCCESS;
}

// The rule loop: the first rule whose conditions all hold decides; a matching tree is entered for good.
int resolve_rules(kiv_allocator* allocator, kiv_endpoints_resolution_scope* scope,
                  kiv_endpoints_resolved_endpoint** out)
{
    for (;;)
    {
        // Running off the end fails the whole resolution, inside a tree too, because the parent's
        // list and position are not kept. If rule 0 is a tree whose conditions hold but none of
        // its inner rules match, rule 1 of the outer list is not tried.
        if (scope->rule_idx >= kiv_array_list_length(scope->rules))
            return fail_with(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "All rules have been exhausted.",
                             KIV_ERROR_SDKUTILS_ENDPOINTS_RULESET_EXHAUSTED);
        const kiv_endpoints_rule* rule = item_at<kiv_endpoints_rule>(scope->rules, scope->rule_idx);
        bool all_true = false;
        if (resolve_conditions(allocator, &rule->conditions, scope, &all_true) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
        if (!all_true)
        {
            // Conditions before the false one may have assigned names. Left in place, they would
            // make a later rule that assigns the same name fail as shadowing.
            drop_added_names(scope);
            ++scope->rule_idx;
            continue;
        }
        switch (rule->type)
        {
        case KIV_ENDPOINTS_RULE_TREE:
            // Only the record is cleared here. The names the tree's conditions assigned stay in
            // the scope for all its inner rules, and drop_added_names no longer removes them when
            // one of those rules does not match.
            scope->added_keys.length = 0;
            scope->rules = &rule->rule_data.tree.rules;
            scope->rule_idx = 0;
            continue;
        // The result is handed to out before it is filled, so that the caller can release a
        // half-built one when a later step fails.
        case KIV_ENDPOINTS_RULE_ENDPOINT:
            *out = resolved_endpoint_new(allocator, KIV_ENDPOINTS_RESOLVED_ENDPOINT);
            return resolve_endpoint_rule(allocator, &rule->rule_data.endpoint, scope, *out);
        case KIV_ENDPOINTS_RULE_ERROR:
            *out = resolved_endpoint_new(allocator, KIV_ENDPOINTS_RESOLVED_ERROR);
            // The error text goes into r, the same field an endpoint uses for its URL, and the
            // result's type tells them apart. Reaching an error rule counts as a successful
            // resolution whose result is the message.
            if (resolve_string_into(allocator, &rule->rule_data.error.error_expr, scope, &(*out)->r) != KIV_OP_SUCCESS)
                return resolve_failure("Failed to resolve templated url.");
            return KIV_OP_SUCCESS;
        default:
            return resolve_failure("Unexpected rule type.");
        }
    }
}
} // namespace

// Gives the name a string of its own, so the caller's cursor need not outlive the call. The value
// starts zeroed, with is_ref false, and is for the caller to fill in.
kiv_endpoints_scope_value* kiv_endpoints_scope_value_new(kiv_allocator* allocator, kiv_byte_cursor name_cur)
{
    auto* value =
        static_cast<kiv_endpoints_scope_value*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_endpoints_scope_value)));
    value->allocator = allocator;
    value->name = kiv_endpoints_owning_cursor_from_cursor(allocator, name_cur);
    return value;
}

// Frees the name that serves as the table's key, so a value that is in a table must be removed
// through the table and not destroyed directly.
void kiv_endpoints_scope_value_destroy(kiv_endpoints_scope_value* scope_value)
{
    if (scope_value == nullptr)
        return;
    kiv_string_destroy(scope_value->name.string);
    kiv_endpoints_value_clean_up(&scope_value->value);
    kiv_mem_release(scope_value->allocator, scope_value);
}

kiv_endpoints_request_context* kiv_endpoints_request_context_new(kiv_allocator* allocator)
{
    auto* context = static_cast<kiv_endpoints_request_context*>(
        kiv_mem_calloc(allocator, 1, sizeof(kiv_endpoints_request_context)));
    context->allocator = allocator;
    // The reference count is set up only after the table. On failure the record is therefore freed
    // directly, without the destructor, which would clean up a table that was not made.
    if (init_values_table(&context->values, allocator) != KIV_OP_SUCCESS)
    {
        log_resolve("Failed to init request context values.");
        kiv_mem_release(allocator, context);
        return nullptr;
    }
    kiv_ref_count_init(&context->ref_count, context, request_context_destroy);
    return context;
}

// Returns null so that a caller can drop its reference and clear its pointer in one statement. The
// other release functions in this code do the same.
kiv_endpoints_request_context* kiv_endpoints_request_context_release(kiv_endpoints_request_context* context)
{
    if (context != nullptr)
        kiv_ref_count_release(&context->ref_count);
    return nullptr;
}

// Name and text are put into strings the context owns, so the caller's cursors need to stay valid
// only during the call.
int kiv_endpoints_request_context_add_string(kiv_allocator* allocator, kiv_endpoints_request_context* context,
                                             kiv_byte_cursor name, kiv_byte_cursor value)
{
    kiv_endpoints_scope_value* scope_value = kiv_endpoints_scope_value_new(allocator, name);
    scope_value->value.type = KIV_ENDPOINTS_VALUE_STRING;
    scope_value->value.v.owning_cursor_string = kiv_endpoints_owning_cursor_from_cursor(allocator, value);
    return add_to_context(context, scope_value);
}

int kiv_endpoints_request_context_add_boolean(kiv_allocator* allocator, kiv_endpoints_request_context* context,
                                              kiv_byte_cursor name, bool value)
{
    kiv_endpoints_scope_value* scope_value = kiv_endpoints_scope_value_new(allocator, name);
    scope_value->value.type = KIV_ENDPOINTS_VALUE_BOOLEAN;
    scope_value->value.v.boolean = value;
    return add_to_context(context, scope_value);
}

// The array is built in place inside the scope value, so destroying that value also frees the
// elements added so far. An element whose push fails is not in the array yet and needs its own
// clean-up. With len 0 the parameter is an empty array, which still counts as true in a condition.
int kiv_endpoints_request_context_add_string_array(kiv_allocator* allocator, kiv_endpoints_request_context* context,
                                                   kiv_byte_cursor name, const kiv_byte_cursor* value_array, size_t len)
{
    kiv_endpoints_scope_value* scope_value = kiv_endpoints_scope_value_new(allocator, name);
    scope_value->value.type = KIV_ENDPOINTS_VALUE_ARRAY;
    kiv_array_list* array = &scope_value->value.v.array;
    kiv_array_list_init_dynamic(array, allocator, len, sizeof(kiv_endpoints_value));
    for (size_t i = 0; i < len; ++i)
    {
        kiv_endpoints_value element;
        memset(&element, 0, sizeof(element));
        element.type = KIV_ENDPOINTS_VALUE_STRING;
        element.v.owning_cursor_string = kiv_endpoints_owning_cursor_from_cursor(allocator, value_array[i]);
        if (kiv_array_list_push_back(array, &element) != KIV_OP_SUCCESS)
        {
            kiv_endpoints_value_clean_up(&element);
            kiv_endpoints_scope_value_destroy(scope_value);
            return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_INIT_FAILED);
        }
    }
    return add_to_context(context, scope_value);
}

// Copies strings, booleans and arrays, nested arrays by recursion; a number, an object or the none
// value fails. Because the target is zeroed first, is_ref is not carried over, and a copy of a
// borrowed value has storage of its own.
int kiv_endpoints_deep_copy_parameter_value(kiv_allocator* allocator, const kiv_endpoints_value* from,
                                            kiv_endpoints_value* to)
{
    memset(to, 0, sizeof(*to));
    switch (from->type)
    {
    case KIV_ENDPOINTS_VALUE_STRING:
        to->type = KIV_ENDPOINTS_VALUE_STRING;
        to->v.owning_cursor_string =
            kiv_endpoints_owning_cursor_from_cursor(allocator, from->v.owning_cursor_string.cur);
        return KIV_OP_SUCCESS;
    case KIV_ENDPOINTS_VALUE_BOOLEAN:
        to->type = KIV_ENDPOINTS_VALUE_BOOLEAN;
        to->v.boolean = from->v.boolean;
        return KIV_OP_SUCCESS;
    case KIV_ENDPOINTS_VALUE_ARRAY:
        to->type = KIV_ENDPOINTS_VALUE_ARRAY;
        kiv_array_list_init_dynamic(&to->v.array, allocator, kiv_array_list_length(&from->v.array),
                                    sizeof(kiv_endpoints_value));
        for (size_t i = 0; i < kiv_array_list_length(&from->v.array); ++i)
        {
            kiv_endpoints_value element;
            // A failed recursive call has already dealt with its own element, so only the array
            // built so far is cleaned up. After a failed push the element is still separate and
            // must be cleaned up too.
            if (kiv_endpoints_deep_copy_parameter_value(allocator, item_at<kiv_endpoints_value>(&from->v.array, i),
                                                        &element) != KIV_OP_SUCCESS)
            {
                log_resolve("Unexpected array element type.");
                kiv_endpoints_value_clean_up(to);
                return KIV_OP_ERR;
            }
            if (kiv_array_list_push_back(&to->v.array, &element) != KIV_OP_SUCCESS)
            {
                kiv_endpoints_value_clean_up(&element);
                kiv_endpoints_value_clean_up(to);
                return KIV_OP_ERR;
            }
        }
        return KIV_OP_SUCCESS;
    default:
        return fail_with(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "Unexpected value type.", KIV_ERROR_INVALID_STATE);
    }
}

// Takes its own references on the ruleset and the partitions, so the caller keeps, and must still
// release, those it came with.
kiv_endpoints_rule_engine* kiv_endpoints_rule_engine_new(kiv_allocator* allocator, kiv_endpoints_ruleset* ruleset,
                                                         kiv_partitions_config* partitions_config)
{
    auto* engine =
        static_cast<kiv_endpoints_rule_engine*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_endpoints_rule_engine)));
    engine->allocator = allocator;
    engine->ruleset = kiv_endpoints_ruleset_acquire(ruleset);
    engine->partitions_config = kiv_partitions_config_acquire(partitions_config);
    kiv_ref_count_init(&engine->ref_count, engine, rule_engine_destroy);
    return engine;
}

kiv_endpoints_rule_engine* kiv_endpoints_rule_engine_release(kiv_endpoints_rule_engine* engine)
{
    if (engine != nullptr)
        kiv_ref_count_release(&engine->ref_count);
    return nullptr;
}

// Each call works on a scope of its own and changes nothing in the engine or the context. On
// success the caller gets the result with one reference to release; on failure
// out_resolved_endpoint is not written.
int kiv_endpoints_rule_engine_resolve(kiv_endpoints_rule_engine* engine, const kiv_endpoints_request_context* context,
                                      kiv_endpoints_resolved_endpoint** out_resolved_endpoint)
{
    const kiv_endpoints_ruleset* ruleset = engine->ruleset;
    if (kiv_array_list_length(&ruleset->rules) == 0)
        return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_EMPTY_RULESET);
    kiv_allocator* allocator = engine->allocator;
    kiv_endpoints_resolution_scope scope;
    // init_scope may stop before the table or the list is set up, yet both are cleaned up below in
    // every case, so they must start out zeroed.
    memset(&scope, 0, sizeof(scope));
    scope.rules = &ruleset->rules;
    scope.partitions = engine->partitions_config;
    kiv_endpoints_resolved_endpoint* result = nullptr;
    int outcome = init_scope(allocator, ruleset, context, &scope);
    if (outcome == KIV_OP_SUCCESS)
        outcome = resolve_rules(allocator, &scope, &result);
    // The scope can go before the result is handed out, because the result's URL or message,
    // properties and headers are all held in its own storage.
    kiv_hash_table_clean_up(&scope.values);
    kiv_array_list_clean_up(&scope.added_keys);
    if (outcome != KIV_OP_SUCCESS)
    {
        // The result is null when no endpoint or error rule was reached, and partly filled when
        // one was reached but failed; the release handles both.
        kiv_endpoints_resolved_endpoint_release(result);
        return KIV_OP_ERR;
    }
    *out_resolved_endpoint = result;
    return KIV_OP_SUCCESS;
}

// Evaluates one expression, calling itself for array elements; a function gets its arguments
// unresolved, together with the scope. The output is zeroed before anything else, so it has a
// defined state on failure too. On success the caller must clean it up or move it on.
int kiv_endpoints_expr_resolve(kiv_allocator* allocator, const kiv_endpoints_expr* expr,
                               kiv_endpoints_resolution_scope* scope, kiv_endpoints_value* out_value)
{
    memset(out_value, 0, sizeof(*out_value));
    switch (expr->type)
    {
    case KIV_ENDPOINTS_EXPR_STRING:
    {
        kiv_byte_buf expanded;
        if (expand_into(allocator, scope, expr->e.template_string, &expanded, false) != KIV_OP_SUCCESS)
            return resolve_failure("Failed to resolve templated string.");
        out_value->type = KIV_ENDPOINTS_VALUE_STRING;
        // A value holds a string and not a buffer, so the expanded text is copied into a new
        // string and the buffer is freed.
        out_value->v.owning_cursor_string =
            kiv_endpoints_owning_cursor_from_string(kiv_string_new_from_buf(allocator, &expanded));
        kiv_byte_buf_clean_up(&expanded);
        return KIV_OP_SUCCESS;
    }
    case KIV_ENDPOINTS_EXPR_NUMBER:
        out_value->type = KIV_ENDPOINTS_VALUE_NUMBER;
        out_value->v.number = expr->e.number;
        return KIV_OP_SUCCESS;
    case KIV_ENDPOINTS_EXPR_BOOLEAN:
        out_value->type = KIV_ENDPOINTS_VALUE_BOOLEAN;
        out_value->v.boolean = expr->e.boolean;
        return KIV_OP_SUCCESS;
    case KIV_ENDPOINTS_EXPR_ARRAY:
    {
        out_value->type = KIV_ENDPOINTS_VALUE_ARRAY;
        size_t count = kiv_array_list_length(&expr->e.array);
        kiv_array_list_init_dynamic(&out_value->v.array, allocator, count, sizeof(kiv_endpoints_value));
        for (size_t i = 0; i < count; ++i)
        {
            // An element that is a reference stays borrowed inside the new array, so the array
            // must not outlive the scope variable it refers to.
            kiv_endpoints_value element;
            if (kiv_endpoints_expr_resolve(allocator, item_at<kiv_endpoints_expr>(&expr->e.array, i), scope,
                                           &element) != KIV_OP_SUCCESS ||
                kiv_array_list_push_back(&out_value->v.array, &element) != KIV_OP_SUCCESS)
            {
                kiv_endpoints_value_clean_up(&element);
                kiv_endpoints_value_clean_up(out_value);
                return resolve_failure("Failed to resolve array element.");
            }
        }
        return KIV_OP_SUCCESS;
    }
    case KIV_ENDPOINTS_EXPR_REFERENCE:
    {
        kiv_hash_element* element = nullptr;
        if (kiv_hash_table_find(&scope->values, &expr->e.reference, &element) != KIV_OP_SUCCESS)
            return resolve_failure("Failed to deref.");
        // An unknown name is not an error here. It gives the none value, which a condition takes
        // as false, so a rule can test whether an optional parameter was given.
        if (element == nullptr)
        {
            out_value->type = KIV_ENDPOINTS_VALUE_NONE;
            return KIV_OP_SUCCESS;
        }
        *out_value = static_cast<const kiv_endpoints_scope_value*>(element->value)->value;
        // The copied record shares its storage with the variable in the scope. The mark tells
        // later users, such as resolve_template_name, that the variable remains the owner.
        out_value->is_ref = true;
        return KIV_OP_SUCCESS;
    }
    case KIV_ENDPOINTS_EXPR_FUNCTION:
        // Whatever error the library function raised, the caller sees the general resolution
        // failure.
        if (kiv_endpoints_dispatch_standard_lib_fn_resolve(expr->e.function.fn, allocator, &expr->e.function.argv,
                                                           scope, out_value) != KIV_OP_SUCCESS)
            return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
        return KIV_OP_SUCCESS;
    }
    return resolve_failure("Unexpected expression type.");
}

// To be asked before the getters below: the URL, properties and headers are given only for an
// endpoint, the message only for an error.
kiv_endpoints_resolved_endpoint_type
kiv_endpoints_resolved_endpoint_get_type(const kiv_endpoints_resolved_endpoint* resolved_endpoint)
{
    return resolved_endpoint->type;
}

// The cursor points into the result's own buffer and holds only until the result is destroyed. For
// an error result the call fails and leaves out_url as it was.
int kiv_endpoints_resolved_endpoint_get_url(const kiv_endpoints_resolved_endpoint* resolved_endpoint,
                                            kiv_byte_cursor* out_url)
{
    if (resolved_endpoint->type != KIV_ENDPOINTS_RESOLVED_ENDPOINT)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    *out_url = kiv_byte_cursor_from_buf(&resolved_endpoint->r);
    return KIV_OP_SUCCESS;
}

// Gives an empty cursor, not a failure, when the matching rule had no properties.
int kiv_endpoints_resolved_endpoint_get_properties(const kiv_endpoints_resolved_endpoint* resolved_endpoint,
                                                   kiv_byte_cursor* out_properties)
{
    if (resolved_endpoint->type != KIV_ENDPOINTS_RESOLVED_ENDPOINT)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    *out_properties = kiv_byte_cursor_from_buf(&resolved_endpoint->properties);
    return KIV_OP_SUCCESS;
}

// Lends the result's own table, which maps kiv_string names to lists of kiv_string pointers. The
// caller must not free it or use it after releasing the result.
int kiv_endpoints_resolved_endpoint_get_headers(const kiv_endpoints_resolved_endpoint* resolved_endpoint,
                                                const kiv_hash_table** out_headers)
{
    if (resolved_endpoint->type != KIV_ENDPOINTS_RESOLVED_ENDPOINT)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    *out_headers = &resolved_endpoint->headers;
    return KIV_OP_SUCCESS;
}

// Reads the same buffer as the URL getter but demands the opposite type, so only one of the two
// succeeds for a given result.
int kiv_endpoints_resolved_endpoint_get_error(const kiv_endpoints_resolved_endpoint* resolved_endpoint,
                                              kiv_byte_cursor* out_error)
{
    if (resolved_endpoint->type != KIV_ENDPOINTS_RESOLVED_ERROR)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    *out_error = kiv_byte_cursor_from_buf(&resolved_endpoint->r);
    return KIV_OP_SUCCESS;
}

// Null is accepted, which the failure path of kiv_endpoints_rule_engine_resolve needs. When the
// last reference goes, the cursors and the header table lent by the getters become invalid.
kiv_endpoints_resolved_endpoint*
kiv_endpoints_resolved_endpoint_release(kiv_endpoints_resolved_endpoint* resolved_endpoint)
{
    if (resolved_endpoint != nullptr)
        kiv_ref_count_release(&resolved_endpoint->ref_count);
    return nullptr;
}
