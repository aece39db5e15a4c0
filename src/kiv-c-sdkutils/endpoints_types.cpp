// Clean-ups of the rule-set records and the value record, the parameter record's life and the name equality.
#include "kiv-c-sdkutils/endpoints_types.h"

#include "kiv-c-common/fatal_assert.h"
#include "kiv-c-common/runtime_string.h"

#include <string.h>

namespace
{
// Runs clean_up on every item of a list of T, then releases the list.
template <typename T> void clean_up_list_of(kiv_array_list* list, void (*clean_up)(T*))
{
    for (size_t i = 0; i < kiv_array_list_length(list); ++i)
    {
        void* item = nullptr;
        kiv_array_list_get_at_ptr(list, &item, i);
        clean_up(static_cast<T*>(item));
    }
    kiv_array_list_clean_up(list);
}
} // namespace

bool kiv_endpoints_byte_cursor_eq(const void* a, const void* b)
{
    return kiv_byte_cursor_eq(static_cast<const kiv_byte_cursor*>(a), static_cast<const kiv_byte_cursor*>(b));
}

kiv_endpoints_parameter* kiv_endpoints_parameter_new(kiv_allocator* allocator, kiv_byte_cursor name)
{
    auto* parameter =
        static_cast<kiv_endpoints_parameter*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_endpoints_parameter)));
    parameter->allocator = allocator;
    parameter->name = name;
    return parameter;
}

void kiv_endpoints_parameter_destroy(kiv_endpoints_parameter* parameter)
{
    if (parameter == nullptr)
        return;
    if (parameter->type == KIV_ENDPOINTS_PARAMETER_STRING_ARRAY)
        kiv_endpoints_value_clean_up(&parameter->default_value);
    kiv_mem_release(parameter->allocator, parameter);
}

void kiv_endpoints_value_clean_up(kiv_endpoints_value* value)
{
    if (!value->is_ref)
    {
        switch (value->type)
        {
        case KIV_ENDPOINTS_VALUE_ANY:
        case KIV_ENDPOINTS_VALUE_NONE:
        case KIV_ENDPOINTS_VALUE_BOOLEAN:
        case KIV_ENDPOINTS_VALUE_NUMBER:
            break;
        case KIV_ENDPOINTS_VALUE_STRING:
            kiv_string_destroy(value->v.owning_cursor_string.string);
            break;
        case KIV_ENDPOINTS_VALUE_OBJECT:
            kiv_string_destroy(value->v.owning_cursor_object.string);
            break;
        case KIV_ENDPOINTS_VALUE_ARRAY:
            clean_up_list_of(&value->v.array, kiv_endpoints_value_clean_up);
            break;
        default:
            KIV_FATAL_FAILURE("unknown endpoints value type");
        }
    }
    memset(value, 0, sizeof(*value));
}

void kiv_endpoints_function_clean_up(kiv_endpoints_function* function)
{
    clean_up_list_of(&function->argv, kiv_endpoints_expr_clean_up);
    memset(function, 0, sizeof(*function));
}

void kiv_endpoints_expr_clean_up(kiv_endpoints_expr* expr)
{
    switch (expr->type)
    {
    case KIV_ENDPOINTS_EXPR_STRING:
    case KIV_ENDPOINTS_EXPR_NUMBER:
    case KIV_ENDPOINTS_EXPR_BOOLEAN:
    case KIV_ENDPOINTS_EXPR_REFERENCE:
        break;
    case KIV_ENDPOINTS_EXPR_ARRAY:
        clean_up_list_of(&expr->e.array, kiv_endpoints_expr_clean_up);
        break;
    case KIV_ENDPOINTS_EXPR_FUNCTION:
        kiv_endpoints_function_clean_up(&expr->e.function);
        break;
    default:
        KIV_FATAL_FAILURE("unknown endpoints expression type");
    }
    memset(expr, 0, sizeof(*expr));
}

void kiv_endpoints_condition_clean_up(kiv_endpoints_condition* condition)
{
    kiv_endpoints_expr_clean_up(&condition->expr);
    memset(condition, 0, sizeof(*condition));
}

void kiv_endpoints_rule_data_endpoint_clean_up(kiv_endpoints_rule_data_endpoint* data)
{
    kiv_endpoints_expr_clean_up(&data->url);
    kiv_byte_buf_clean_up(&data->properties);
    kiv_hash_table_clean_up(&data->headers);
    memset(data, 0, sizeof(*data));
}

void kiv_endpoints_rule_data_error_clean_up(kiv_endpoints_rule_data_error* data)
{
    kiv_endpoints_expr_clean_up(&data->error_expr);
    memset(data, 0, sizeof(*data));
}

void kiv_endpoints_rule_data_tree_clean_up(kiv_endpoints_rule_data_tree* data)
{
    clean_up_list_of(&data->rules, kiv_endpoints_rule_clean_up);
    memset(data, 0, sizeof(*data));
}

void kiv_endpoints_rule_clean_up(kiv_endpoints_rule* rule)
{
    clean_up_list_of(&rule->conditions, kiv_endpoints_condition_clean_up);
    switch (rule->type)
    {
    case KIV_ENDPOINTS_RULE_ENDPOINT:
        kiv_endpoints_rule_data_endpoint_clean_up(&rule->rule_data.endpoint);
        break;
    case KIV_ENDPOINTS_RULE_ERROR:
        kiv_endpoints_rule_data_error_clean_up(&rule->rule_data.error);
        break;
    case KIV_ENDPOINTS_RULE_TREE:
        kiv_endpoints_rule_data_tree_clean_up(&rule->rule_data.tree);
        break;
    default:
        KIV_FATAL_FAILURE("unknown endpoints rule type");
    }
    memset(rule, 0, sizeof(*rule));
}
