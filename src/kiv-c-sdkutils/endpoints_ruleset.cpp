// The rule-set parser: a rule-set JSON text into the reference-counted kiv_endpoints_ruleset.
//
// The format: one object with "version" (string), optional "serviceId" (string), "parameters" (object: one member
// per parameter with "type", "documentation", "builtIn", "required", "default", "deprecated") and "rules" (array of
// rules: "type" endpoint, error or tree, "conditions", then "endpoint", "error" or "rules", optional
// "documentation"). Member names match exactly; "type" values ignore letter case; other members are ignored. Every
// violation logs its fixed message under the parsing subject, and every enclosing level adds its own, innermost first.
#include "kiv-c-sdkutils/endpoints_types.h"

#include "kiv-c-common/json.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/Internal/log.h"
#include "kiv-c-sdkutils/endpoints_rule_engine.h"

#include <string.h>

using namespace kiv_sdkutils_internal;

namespace
{
constexpr size_t kParameterTableSlots = 20;
constexpr size_t kHeaderTableSlots = 20;

// Only logs. It suits places where an inner step has already raised the error, or where
// parse_ruleset returns a code that is raised later.
void log_parse(const char* message)
{
    log_error(KIV_LS_SDKUTILS_ENDPOINTS_PARSING, message);
}

// Logs the message and raises KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED. Callers return its result
// directly as their own failure, so it must stay different from KIV_OP_SUCCESS.
int parse_failure(const char* message)
{
    return fail_with(KIV_LS_SDKUTILS_ENDPOINTS_PARSING, message, KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED);
}

// The returned node belongs to the document and must not be destroyed by the caller. Null means
// that the member is absent, which the callers treat either as an allowed default or as a failure.
const kiv_json_value* exact_member(const kiv_json_value* object, const char* name)
{
    return kiv_json_value_get_from_object_case_sensitive(object, kiv_byte_cursor_from_c_str(name));
}

// Compares the whole text: "Tree" and "TREE" both match "tree", but "trees" does not.
bool type_is(kiv_byte_cursor type, const char* name)
{
    kiv_byte_cursor expected = kiv_byte_cursor_from_c_str(name);
    return kiv_byte_cursor_eq_ignore_case(&type, &expected);
}

// An optional string member: absent leaves *out alone; present and not a string fails with the message.
int optional_string(const kiv_json_value* object, const char* name, kiv_byte_cursor* out, const char* message)
{
    const kiv_json_value* node = exact_member(object, name);
    if (node == nullptr)
        return KIV_OP_SUCCESS;
    // On success *out views text held by the JSON document, so it is valid only while the rule set
    // keeps json_root.
    if (kiv_json_value_get_string(node, out) != KIV_OP_SUCCESS)
        return parse_failure(message);
    return KIV_OP_SUCCESS;
}

// Starts a list of T with room for the JSON array's elements.
template <typename T> void init_list_for(kiv_array_list* list, kiv_allocator* allocator, const kiv_json_value* array)
{
    // The JSON array's length sets the initial capacity, so appending its elements one by one does
    // not need to regrow the storage.
    kiv_array_list_init_dynamic(list, allocator, kiv_json_get_array_size(array), sizeof(T));
}

// Parses every element of a JSON array with parse(allocator, element, item) and appends it to the list; an element
// that fails has cleaned itself up, and the walk stops there.
template <typename T> struct ElementParser
{
    kiv_allocator* allocator;
    // Borrowed from the caller. When the walk fails, the elements appended so far stay in this
    // list, and whoever owns the list has to clean them up.
    kiv_array_list* list;
    int (*parse)(kiv_allocator* allocator, const kiv_json_value* node, T* out);
    // Needed only for an item that parsed well but could not be appended; a failing parse has
    // already cleaned its own item.
    void (*clean_up)(T* item);

    static int on_element(size_t, const kiv_json_value* node, bool*, void* user_data)
    {
        auto* self = static_cast<ElementParser*>(user_data);
        T item;
        // Parsers fill the item field by field and may stop halfway. Starting from zero lets the
        // clean-up functions run on a half-filled item, and it is also what gives absent optional
        // members their empty values.
        memset(&item, 0, sizeof(item));
        if (self->parse(self->allocator, node, &item) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
        // The list takes a byte copy of the item, so after a successful push the list's copy owns
        // whatever the item points to. Cleaning the local item as well would free it twice.
        if (kiv_array_list_push_back(self->list, &item) != KIV_OP_SUCCESS)
        {
            self->clean_up(&item);
            return KIV_OP_ERR;
        }
        return KIV_OP_SUCCESS;
    }

    // Passes this object itself as the callback's user data. The walk finishes before run returns,
    // so a parser on the caller's stack lives long enough.
    int run(const kiv_json_value* array) { return kiv_json_const_iterate_array(array, on_element, this); }
};

// Declared early because the grammar is recursive: an expression may be a function whose arguments
// are expressions, and a tree rule contains further rules.
int parse_expr(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_expr* out);
int parse_rule(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_rule* out);

// Adds the argument-level message to a failure. The expression needs no clean-up here, since
// parse_expr has done it before returning.
int parse_expr_in_argv(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_expr* out)
{
    if (parse_expr(allocator, node, out) != KIV_OP_SUCCESS)
        return parse_failure("Failed to parse expr.");
    return KIV_OP_SUCCESS;
}

// Reads "fn" and "argv" from the node into *out. On failure it leaves a partly filled function
// behind, possibly with some parsed arguments, so the caller must clean up the expression that
// holds it.
int parse_function(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_function* out)
{
    const kiv_json_value* fn_node = exact_member(node, "fn");
    if (fn_node == nullptr)
        return parse_failure("Node is not a function.");
    kiv_byte_cursor name;
    if (kiv_json_value_get_string(fn_node, &name) != KIV_OP_SUCCESS)
        return parse_failure("Failed to extract fn name.");
    // Names are mapped to kinds while parsing, so an unknown function rejects the whole rule set
    // here instead of failing during a resolution. The lookup uses the table filled by
    // kiv_endpoints_rule_engine_init, which therefore has to run before a rule set is parsed.
    out->fn = kiv_endpoints_function_kind_from_name(name);
    if (out->fn == KIV_ENDPOINTS_FN_LAST)
    {
        // Logged directly because the message carries the name. The cursor is not null-terminated,
        // hence the explicit length in the format.
        KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_PARSING, "Could not map function name to function type: %.*s",
                       static_cast<int>(name.len), reinterpret_cast<const char*>(name.ptr));
        return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED);
    }
    const kiv_json_value* argv = exact_member(node, "argv");
    // The member must be an array. Neither the number nor the types of the arguments are checked
    // against the function here; types are checked by kiv_endpoints_argv_expect at resolution.
    if (!kiv_json_value_is_array(argv))
        return parse_failure("No argv or unexpected type.");
    init_list_for<kiv_endpoints_expr>(&out->argv, allocator, argv);
    ElementParser<kiv_endpoints_expr> elements{allocator, &out->argv, parse_expr_in_argv, kiv_endpoints_expr_clean_up};
    // For the argv ["a", {"ref": 5}], the first element is appended and the second fails. The log
    // then reads "Failed to parse ref.", "Failed to parse expr type", "Failed to parse expr.",
    // "Failed to iterate through array." and "Failed to parse argv.".
    if (elements.run(argv) != KIV_OP_SUCCESS)
    {
        log_parse("Failed to iterate through array.");
        return parse_failure("Failed to parse argv.");
    }
    return KIV_OP_SUCCESS;
}

// The JSON type selects the expression kind: "abc" is a string, 3 a number, true a boolean, [1, 2]
// an array and {"ref": "Name"} a reference; whatever is left is tried as a function call. The type
// is stored before its union member is filled, because the clean-up in parse_expr needs it to know
// which member is in use.
int parse_expr_node(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_expr* out)
{
    if (kiv_json_value_is_string(node))
    {
        out->type = KIV_ENDPOINTS_EXPR_STRING;
        // The text is stored as it stands; templates in it are not examined while parsing.
        return kiv_json_value_get_string(node, &out->e.template_string);
    }
    if (kiv_json_value_is_number(node))
    {
        out->type = KIV_ENDPOINTS_EXPR_NUMBER;
        return kiv_json_value_get_number(node, &out->e.number);
    }
    if (kiv_json_value_is_boolean(node))
    {
        out->type = KIV_ENDPOINTS_EXPR_BOOLEAN;
        return kiv_json_value_get_boolean(node, &out->e.boolean);
    }
    if (kiv_json_value_is_array(node))
    {
        out->type = KIV_ENDPOINTS_EXPR_ARRAY;
        init_list_for<kiv_endpoints_expr>(&out->e.array, allocator, node);
        // Nested elements go through parse_expr itself, so arrays may contain references, calls
        // and further arrays.
        ElementParser<kiv_endpoints_expr> elements{allocator, &out->e.array, parse_expr, kiv_endpoints_expr_clean_up};
        if (elements.run(node) != KIV_OP_SUCCESS)
        {
            log_parse("Failed to iterate through array.");
            return parse_failure("Failed to parse array value type.");
        }
        return KIV_OP_SUCCESS;
    }
    // The "ref" test comes before the function case, so an object with both "ref" and "fn" is
    // taken as a reference and its "fn" is ignored.
    if (const kiv_json_value* ref = kiv_json_value_is_object(node) ? exact_member(node, "ref") : nullptr)
    {
        out->type = KIV_ENDPOINTS_EXPR_REFERENCE;
        if (kiv_json_value_get_string(ref, &out->e.reference) != KIV_OP_SUCCESS)
            return parse_failure("Failed to parse ref.");
        return KIV_OP_SUCCESS;
    }
    out->type = KIV_ENDPOINTS_EXPR_FUNCTION;
    return parse_function(allocator, node, &out->e.function);
}

// Wraps parse_expr_node with the clean-up that it leaves out. On failure *out holds nothing that
// the caller must free. *out must be zeroed beforehand, as ElementParser does, because a failure
// may come before much of it is set.
int parse_expr(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_expr* out)
{
    if (parse_expr_node(allocator, node, out) == KIV_OP_SUCCESS)
        return KIV_OP_SUCCESS;
    kiv_endpoints_expr_clean_up(out);
    return parse_failure("Failed to parse expr type");
}

// The "url" of an endpoint or an "error": a template string, else a reference, else a function call. A failed
// function call logs function_failure when it is given.
int parse_url_like(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_expr* out,
                   const char* function_failure)
{
    // Unlike parse_expr_node, there are no number, boolean or array cases here: such a node ends
    // up in parse_function and is refused for lacking "fn".
    if (kiv_json_value_is_string(node))
    {
        out->type = KIV_ENDPOINTS_EXPR_STRING;
        return kiv_json_value_get_string(node, &out->e.template_string);
    }
    if (const kiv_json_value* ref = kiv_json_value_is_object(node) ? exact_member(node, "ref") : nullptr)
    {
        out->type = KIV_ENDPOINTS_EXPR_REFERENCE;
        if (kiv_json_value_get_string(ref, &out->e.reference) != KIV_OP_SUCCESS)
            return parse_failure("Failed to parse reference.");
        return KIV_OP_SUCCESS;
    }
    out->type = KIV_ENDPOINTS_EXPR_FUNCTION;
    if (parse_function(allocator, node, &out->e.function) != KIV_OP_SUCCESS)
    {
        // parse_function leaves its partial arguments behind, so they are freed here.
        kiv_endpoints_expr_clean_up(out);
        // Without a message the error raised inside parse_function stands, and the caller adds its
        // own text, as parse_error does.
        return function_failure != nullptr ? parse_failure(function_failure) : KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

// A condition is a function call whose object may also carry "assign", as in {"fn": ..., "argv":
// [...], "assign": "x"}. The same node is therefore read twice, once for the call and once for the
// name.
int parse_condition(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_condition* out)
{
    // The call is parsed directly and not through parse_expr, so the expression type has to be set
    // here; the clean-up below relies on it.
    out->expr.type = KIV_ENDPOINTS_EXPR_FUNCTION;
    if (parse_function(allocator, node, &out->expr.e.function) != KIV_OP_SUCCESS)
    {
        kiv_endpoints_condition_clean_up(out);
        return parse_failure("Failed to parse function.");
    }
    // An absent "assign" leaves the zeroed cursor, which means that the condition's result is not
    // given a name.
    if (optional_string(node, "assign", &out->assign, "Unexpected value for assign.") != KIV_OP_SUCCESS)
    {
        kiv_endpoints_condition_clean_up(out);
        return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

// Serves as the header table's value destructor and also frees a list that never reached the
// table. It takes ownership of the list record as well as of its expressions.
void destroy_header_expressions(void* value)
{
    auto* list = static_cast<kiv_array_list*>(value);
    // Fetched before the list is cleaned up, since it is needed afterwards to free the record
    // itself. This works because on_header allocates the record and initialises the list with the
    // same allocator.
    kiv_allocator* allocator = list->alloc;
    for (size_t i = 0; i < kiv_array_list_length(list); ++i)
    {
        void* expr = nullptr;
        // Gets a pointer to the element inside the list's storage, so the expression is cleaned in
        // place and not copied.
        kiv_array_list_get_at_ptr(list, &expr, i);
        kiv_endpoints_expr_clean_up(static_cast<kiv_endpoints_expr*>(expr));
    }
    kiv_array_list_clean_up(list);
    kiv_mem_release(allocator, list);
}

int parse_header_element(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_expr* out)
{
    if (parse_expr(allocator, node, out) != KIV_OP_SUCCESS)
        return parse_failure("Unexpected format for header element.");
    return KIV_OP_SUCCESS;
}

// Handles one member of "headers", such as "x-name": ["a", {"ref": "B"}]. The value must be an
// array even for a single header value.
int on_header(const kiv_byte_cursor* key, const kiv_json_value* value, bool*, void* user_data)
{
    auto* data = static_cast<kiv_endpoints_rule_data_endpoint*>(user_data);
    if (!kiv_json_value_is_array(value))
        return parse_failure("Unexpected format for header value.");
    // The table stores a pointer as its value, so the list record needs its own heap allocation
    // that outlives this callback.
    auto* list = static_cast<kiv_array_list*>(kiv_mem_calloc(data->allocator, 1, sizeof(kiv_array_list)));
    init_list_for<kiv_endpoints_expr>(list, data->allocator, value);
    ElementParser<kiv_endpoints_expr> elements{data->allocator, list, parse_header_element,
                                               kiv_endpoints_expr_clean_up};
    if (elements.run(value) != KIV_OP_SUCCESS)
    {
        destroy_header_expressions(list);
        return KIV_OP_ERR;
    }
    // The key is copied because the table destroys its keys, and the JSON document's own text must
    // not be freed that way.
    kiv_string* name = kiv_string_new_from_cursor(data->allocator, key);
    // After a successful put the table owns both name and list. When the put fails they still
    // belong to this function, which is why both are destroyed below.
    if (kiv_hash_table_put(&data->headers, name, list, nullptr) != KIV_OP_SUCCESS)
    {
        kiv_string_destroy(name);
        destroy_header_expressions(list);
        return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

int parse_endpoint(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_rule_data_endpoint* out)
{
    // on_header receives only this record as user data and takes its allocator from here, so it
    // must be set before the headers are walked.
    out->allocator = allocator;
    const kiv_json_value* url = exact_member(node, "url");
    // A missing "url" is accepted: the expression becomes a template string whose text is the
    // empty cursor left by the zeroed rule.
    if (url == nullptr)
        out->url.type = KIV_ENDPOINTS_EXPR_STRING;
    else if (parse_url_like(allocator, url, &out->url, "Failed to function.") != KIV_OP_SUCCESS)
        return KIV_OP_ERR;

    if (const kiv_json_value* properties = exact_member(node, "properties"))
    {
        kiv_byte_buf_init(&out->properties, allocator, 0);
        // Properties are kept as serialised JSON text in a buffer owned by the rule, not as a node
        // of the document. If the member is absent, the buffer stays zeroed.
        if (kiv_byte_buf_append_json_string(properties, &out->properties) != KIV_OP_SUCCESS)
            return parse_failure("Failed to extract properties.");
    }

    // Set up even when there is no "headers" member, so an endpoint that parsed successfully has a
    // usable, possibly empty, table.
    if (kiv_hash_table_init(&out->headers, allocator, kHeaderTableSlots, kiv_hash_string, kiv_hash_callback_string_eq,
                            kiv_hash_callback_string_destroy, destroy_header_expressions) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    if (const kiv_json_value* headers = exact_member(node, "headers"))
    {
        if (kiv_json_const_iterate_object(headers, on_header, out) != KIV_OP_SUCCESS)
        {
            log_parse("Failed to iterate through member fields.");
            return parse_failure("Failed to extract headers.");
        }
    }
    return KIV_OP_SUCCESS;
}

// The "error" member is itself the expression, for example "error": "Bad region", with no
// enclosing object as there is for an endpoint.
int parse_error(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_rule_data_error* out)
{
    if (parse_url_like(allocator, node, &out->error_expr, nullptr) != KIV_OP_SUCCESS)
        return parse_failure("Failed to parse error rule.");
    return KIV_OP_SUCCESS;
}

// Shared by the top level and by tree rules. It adds no message of its own, because the two
// callers report a failure differently. Rules parsed before the failing one stay in *out for its
// owner to clean up.
int parse_rule_list(kiv_allocator* allocator, const kiv_json_value* array, kiv_array_list* out)
{
    init_list_for<kiv_endpoints_rule>(out, allocator, array);
    ElementParser<kiv_endpoints_rule> elements{allocator, out, parse_rule, kiv_endpoints_rule_clean_up};
    return elements.run(array);
}

// Takes the whole rule node, since "rules" sits beside "conditions" in it, whereas endpoint and
// error rules have their data in a member of their own.
int parse_tree(kiv_allocator* allocator, const kiv_json_value* rule_node, kiv_endpoints_rule_data_tree* out)
{
    const kiv_json_value* rules = exact_member(rule_node, "rules");
    if (!kiv_json_value_is_array(rules))
        return parse_failure("Rules node is missing or unexpected type.");
    if (parse_rule_list(allocator, rules, &out->rules) != KIV_OP_SUCCESS)
    {
        log_parse("Failed to iterate through array.");
        return parse_failure("Failed to parse rules.");
    }
    return KIV_OP_SUCCESS;
}

// Fills the rule without cleaning up after a failure; parse_rule does that. The type is settled
// first because it decides which member of rule_data is filled.
int parse_rule_fields(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_rule* out)
{
    kiv_byte_cursor type;
    if (kiv_json_value_get_string(exact_member(node, "type"), &type) != KIV_OP_SUCCESS)
        return parse_failure("Failed to extract rule type.");
    if (type_is(type, "endpoint"))
        out->type = KIV_ENDPOINTS_RULE_ENDPOINT;
    else if (type_is(type, "error"))
        out->type = KIV_ENDPOINTS_RULE_ERROR;
    else if (type_is(type, "tree"))
        out->type = KIV_ENDPOINTS_RULE_TREE;
    else
        return parse_failure("Unexpected rule type.");

    const kiv_json_value* conditions = exact_member(node, "conditions");
    // "conditions" is required for the three rule types alike; a rule without it is rejected, not
    // treated as unconditional.
    if (!kiv_json_value_is_array(conditions))
        return parse_failure("Conditions node missing.");
    init_list_for<kiv_endpoints_condition>(&out->conditions, allocator, conditions);
    ElementParser<kiv_endpoints_condition> elements{allocator, &out->conditions, parse_condition,
                                                    kiv_endpoints_condition_clean_up};
    if (elements.run(conditions) != KIV_OP_SUCCESS)
    {
        log_parse("Failed to iterate through array.");
        return parse_failure("Failed to extract conditions.");
    }

    // Only the member belonging to the rule's type is read. An endpoint rule that also has "rules"
    // parses normally and the extra member is ignored.
    switch (out->type)
    {
    case KIV_ENDPOINTS_RULE_ENDPOINT:
    {
        const kiv_json_value* endpoint = exact_member(node, "endpoint");
        if (endpoint == nullptr || parse_endpoint(allocator, endpoint, &out->rule_data.endpoint) != KIV_OP_SUCCESS)
            return parse_failure("Failed to extract endpoint rule data.");
        break;
    }
    case KIV_ENDPOINTS_RULE_ERROR:
    {
        const kiv_json_value* error = exact_member(node, "error");
        if (error == nullptr || parse_error(allocator, error, &out->rule_data.error) != KIV_OP_SUCCESS)
            return parse_failure("Failed to extract error rule data.");
        break;
    }
    case KIV_ENDPOINTS_RULE_TREE:
        if (parse_tree(allocator, node, &out->rule_data.tree) != KIV_OP_SUCCESS)
            return parse_failure("Failed to extract tree rule data.");
        break;
    }
    // Checked last, yet still binding: documentation that is present but not a string rejects a
    // rule whose other fields were parsed successfully.
    return optional_string(node, "documentation", &out->documentation, "Failed to extract parameter documentation.");
}

// Frees whatever parse_rule_fields had filled, including nested rules of a tree. It then raises
// the parse error again, so a different code raised by a lower step, such as a refused table
// entry, does not reach the caller.
int parse_rule(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_rule* out)
{
    if (parse_rule_fields(allocator, node, out) == KIV_OP_SUCCESS)
        return KIV_OP_SUCCESS;
    kiv_endpoints_rule_clean_up(out);
    return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED);
}

int on_default_array_element(size_t, const kiv_json_value* node, bool*, void* user_data)
{
    kiv_endpoints_value element;
    memset(&element, 0, sizeof(element));
    element.type = KIV_ENDPOINTS_VALUE_STRING;
    // Only the cursor is set. The text remains owned by the document, and the value holds no
    // string of its own.
    if (kiv_json_value_get_string(node, &element.v.owning_cursor_string.cur) != KIV_OP_SUCCESS)
        return parse_failure(
            "Unexpected type for default parameter value. String array parameter must have string elements");
    return kiv_array_list_push_back(static_cast<kiv_array_list*>(user_data), &element);
}

// The "default" member: its JSON type must match the parameter's type; strings view the document.
int parse_default(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_parameter* parameter)
{
    // Set before the value is known to be valid. This does no harm, because on failure
    // on_parameter destroys the whole parameter.
    parameter->has_default_value = true;
    kiv_endpoints_value* value = &parameter->default_value;
    // Both the declared type and the JSON type must agree, with no conversion: for a boolean
    // parameter, true is accepted but the string "true" falls through to the failure at the end.
    if (parameter->type == KIV_ENDPOINTS_PARAMETER_STRING && kiv_json_value_is_string(node))
    {
        value->type = KIV_ENDPOINTS_VALUE_STRING;
        return kiv_json_value_get_string(node, &value->v.owning_cursor_string.cur);
    }
    if (parameter->type == KIV_ENDPOINTS_PARAMETER_BOOLEAN && kiv_json_value_is_boolean(node))
    {
        value->type = KIV_ENDPOINTS_VALUE_BOOLEAN;
        return kiv_json_value_get_boolean(node, &value->v.boolean);
    }
    if (parameter->type == KIV_ENDPOINTS_PARAMETER_STRING_ARRAY && kiv_json_value_is_array(node))
    {
        value->type = KIV_ENDPOINTS_VALUE_ARRAY;
        init_list_for<kiv_endpoints_value>(&value->v.array, allocator, node);
        // A non-string element stops the walk with its message already logged. Elements appended
        // before it remain in the array and go when the parameter is destroyed.
        return kiv_json_const_iterate_array(node, on_default_array_element, &value->v.array);
    }
    return parse_failure("Unexpected type for default parameter value.");
}

// Fills a parameter whose name is already set. The type has to be read before "default", since
// parse_default compares against it. Partial results are left for on_parameter to destroy.
int parse_parameter_fields(const kiv_json_value* node, kiv_endpoints_parameter* parameter)
{
    kiv_byte_cursor type;
    if (kiv_json_value_get_string(exact_member(node, "type"), &type) != KIV_OP_SUCCESS)
        return parse_failure("Failed to extract parameter type.");
    if (type_is(type, "string"))
        parameter->type = KIV_ENDPOINTS_PARAMETER_STRING;
    else if (type_is(type, "boolean"))
        parameter->type = KIV_ENDPOINTS_PARAMETER_BOOLEAN;
    else if (type_is(type, "stringArray"))
        parameter->type = KIV_ENDPOINTS_PARAMETER_STRING_ARRAY;
    else
        return parse_failure("Unexpected type for parameter.");

    if (optional_string(node, "documentation", &parameter->documentation,
                        "Failed to extract parameter documentation.") != KIV_OP_SUCCESS ||
        optional_string(node, "builtIn", &parameter->built_in, "Unexpected type for built-in parameter field.") !=
            KIV_OP_SUCCESS)
        return KIV_OP_ERR;

    // When the member is absent, the flag keeps the value given by kiv_endpoints_parameter_new.
    if (const kiv_json_value* required = exact_member(node, "required"))
    {
        if (kiv_json_value_get_boolean(required, &parameter->is_required) != KIV_OP_SUCCESS)
            return parse_failure("Unexpected type for required parameter field.");
    }

    if (const kiv_json_value* default_node = exact_member(node, "default"))
    {
        if (parse_default(parameter->allocator, default_node, parameter) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
    }

    // "deprecated" is an object of its own; "message" and "since" in it are both optional and are
    // checked independently.
    if (const kiv_json_value* deprecated = exact_member(node, "deprecated"))
    {
        if (optional_string(deprecated, "message", &parameter->deprecated_message,
                            "Unexpected value for deprecated message.") != KIV_OP_SUCCESS ||
            optional_string(deprecated, "since", &parameter->deprecated_since,
                            "Unexpected value for deprecated since.") != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

void destroy_parameter(void* value)
{
    kiv_endpoints_parameter_destroy(static_cast<kiv_endpoints_parameter*>(value));
}

// Handles one member of "parameters": the key is the parameter's name and the value its
// description. The record belongs to this function until the table accepts it.
int on_parameter(const kiv_byte_cursor* key, const kiv_json_value* value, bool*, void* user_data)
{
    auto* ruleset = static_cast<kiv_endpoints_ruleset*>(user_data);
    kiv_endpoints_parameter* parameter = kiv_endpoints_parameter_new(ruleset->allocator, *key);
    if (parse_parameter_fields(value, parameter) != KIV_OP_SUCCESS)
    {
        kiv_endpoints_parameter_destroy(parameter);
        return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED);
    }
    // A name that repeats replaces the earlier record.
    if (kiv_hash_table_put(&ruleset->param_name_to_ptr, &parameter->name, parameter, nullptr) != KIV_OP_SUCCESS)
    {
        kiv_endpoints_parameter_destroy(parameter);
        return parse_failure("Failed to add parameter.");
    }
    return KIV_OP_SUCCESS;
}

// Destroys a complete rule set on its last release, and also a partly filled one when parsing
// fails. In the second case some fields may still be zero: after invalid JSON the list, the table
// and json_root are all unset, so the steps here must tolerate that.
void ruleset_destroy(void* object)
{
    auto* ruleset = static_cast<kiv_endpoints_ruleset*>(object);
    for (size_t i = 0; i < kiv_array_list_length(&ruleset->rules); ++i)
    {
        void* rule = nullptr;
        kiv_array_list_get_at_ptr(&ruleset->rules, &rule, i);
        kiv_endpoints_rule_clean_up(static_cast<kiv_endpoints_rule*>(rule));
    }
    kiv_array_list_clean_up(&ruleset->rules);
    kiv_hash_table_clean_up(&ruleset->param_name_to_ptr);
    // Goes after the rules and parameters, because their cursors point into the text of this
    // document.
    kiv_json_value_destroy(ruleset->json_root);
    kiv_mem_release(ruleset->allocator, ruleset);
}

// Fills the rule set; on failure returns the code to raise once everything is cleaned up.
int parse_ruleset(kiv_endpoints_ruleset* ruleset, kiv_byte_cursor text)
{
    kiv_allocator* allocator = ruleset->allocator;
    // The document is kept for the rule set's lifetime instead of being freed after parsing, since
    // versions, names, templates and defaults are cursors into it.
    ruleset->json_root = kiv_json_value_new_from_string(allocator, text);
    if (ruleset->json_root == nullptr)
    {
        log_parse("Failed to parse provided string as json.");
        return KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED;
    }
    const kiv_json_value* root = ruleset->json_root;
    // Any string is accepted as the version; its value is not compared with anything here. A
    // missing version or a badly typed "serviceId" gives
    // KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_RULESET, while the later failures give the parse
    // error.
    if (kiv_json_value_get_string(exact_member(root, "version"), &ruleset->version) != KIV_OP_SUCCESS)
    {
        log_parse("Failed to extract version.");
        return KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_RULESET;
    }
    if (optional_string(root, "serviceId", &ruleset->service_id, "Failed to extract serviceId.") != KIV_OP_SUCCESS)
        return KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_RULESET;

    // The keys point at the name inside each parameter record, so there is no key destructor:
    // destroying the value ends the key's life too.
    if (kiv_hash_table_init(&ruleset->param_name_to_ptr, allocator, kParameterTableSlots, kiv_hash_byte_cursor_ptr,
                            kiv_endpoints_byte_cursor_eq, nullptr, destroy_parameter) != KIV_OP_SUCCESS)
        return KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED;
    const kiv_json_value* parameters = exact_member(root, "parameters");
    if (parameters != nullptr && kiv_json_const_iterate_object(parameters, on_parameter, ruleset) != KIV_OP_SUCCESS)
    {
        log_parse("Failed to iterate through member fields.");
        // Sends a failed walk into the same branch as a missing member, so both log "Failed to
        // extract parameters." and return the same code. "parameters" is therefore required,
        // though it may be an empty object.
        parameters = nullptr;
    }
    if (parameters == nullptr)
    {
        log_parse("Failed to extract parameters.");
        return KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED;
    }

    const kiv_json_value* rules = exact_member(root, "rules");
    if (!kiv_json_value_is_array(rules))
    {
        log_parse("Unexpected type for rules node.");
        return KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED;
    }
    if (parse_rule_list(allocator, rules, &ruleset->rules) != KIV_OP_SUCCESS)
    {
        log_parse("Failed to iterate through array.");
        log_parse("Failed to extract rules.");
        return KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED;
    }
    return KIV_OP_SUCCESS;
}
} // namespace

kiv_endpoints_ruleset* kiv_endpoints_ruleset_new_from_string(kiv_allocator* allocator, kiv_byte_cursor ruleset_json)
{
    auto* ruleset = static_cast<kiv_endpoints_ruleset*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_endpoints_ruleset)));
    ruleset->allocator = allocator;
    int error = parse_ruleset(ruleset, ruleset_json);
    if (error != KIV_OP_SUCCESS)
    {
        // Called directly and not through a release, because the reference count is not
        // initialised until parsing has succeeded.
        ruleset_destroy(ruleset);
        // Raised after the clean-up so that this code is the last error the caller sees, whatever
        // the inner steps raised before it.
        kiv_raise_error(error);
        return nullptr;
    }
    // From here on the caller holds the first reference, and dropping the last one runs
    // ruleset_destroy on this record.
    kiv_ref_count_init(&ruleset->ref_count, ruleset, ruleset_destroy);
    return ruleset;
}

// Returns the same pointer, so a holder can take its reference and store it in one statement; null
// passes through.
kiv_endpoints_ruleset* kiv_endpoints_ruleset_acquire(kiv_endpoints_ruleset* ruleset)
{
    if (ruleset != nullptr)
        kiv_ref_count_acquire(&ruleset->ref_count);
    return ruleset;
}

// Returns null so that the caller can overwrite its own pointer with the result and keep no stale
// one.
kiv_endpoints_ruleset* kiv_endpoints_ruleset_release(kiv_endpoints_ruleset* ruleset)
{
    if (ruleset != nullptr)
        kiv_ref_count_release(&ruleset->ref_count);
    return nullptr;
}
