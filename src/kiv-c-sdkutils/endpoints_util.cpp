// Owning cursors, template expansion, value paths, host labels, resource names and the URL path normaliser.
#include "kiv-c-sdkutils/endpoints_util.h"

#include "kiv-c-common/char_class.h"
#include "kiv-c-common/json.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/Internal/log.h"

#include <string.h>

using namespace kiv_sdkutils_internal;

namespace
{
constexpr size_t kMaxHostLabel = 63;
constexpr size_t kResourceNamePieces = 6;

void log_general(const char* message)
{
    log_error(KIV_LS_SDKUTILS_ENDPOINTS_GENERAL, message);
}

kiv_byte_cursor slice(kiv_byte_cursor text, size_t from, size_t to)
{
    return kiv_byte_cursor_from_array(text.ptr + from, to - from);
}

// The position of the byte, or text.len.
size_t find_byte(kiv_byte_cursor text, uint8_t c)
{
    const void* found = text.len == 0 ? nullptr : memchr(text.ptr, c, text.len);
    return found == nullptr ? text.len : static_cast<const uint8_t*>(found) - text.ptr;
}

kiv_byte_cursor literal(const char* text)
{
    return kiv_byte_cursor_from_c_str(text);
}

// The expander's output with the JSON-mode quote counter: an odd count means the scan is inside a JSON string. In
// plain mode the count starts at 1 and never changes.
struct template_output
{
    kiv_byte_buf* buf;
    bool is_json;
    size_t quote_count;

    bool in_string() const { return quote_count % 2 == 1; }

    // Appends one piece; in JSON mode its quotes count unless a backslash before them in the same piece escapes them.
    int append(kiv_byte_cursor piece)
    {
        if (is_json)
        {
            for (size_t i = 0; i < piece.len; ++i)
            {
                if (piece.ptr[i] == '"' && (i == 0 || piece.ptr[i - 1] != '\\'))
                    ++quote_count;
            }
        }
        if (kiv_byte_buf_append_dynamic(buf, &piece) != KIV_OP_SUCCESS)
        {
            log_general("Failed to append to resolved template buffer.");
            return KIV_OP_ERR;
        }
        return KIV_OP_SUCCESS;
    }

    // The text before a "{": inside a string "}}" gives one "}" and a lone "}" fails; outside, "}" is copied.
    int append_prefix(kiv_byte_cursor prefix)
    {
        while (prefix.len > 0)
        {
            size_t close = find_byte(prefix, '}');
            if (append(slice(prefix, 0, close)) != KIV_OP_SUCCESS)
                return KIV_OP_ERR;
            if (close == prefix.len)
                break;
            size_t skip = 1;
            if (in_string())
            {
                if (close + 1 == prefix.len || prefix.ptr[close + 1] != '}')
                {
                    log_general("Unmatched or unescaped closing curly.");
                    return KIV_OP_ERR;
                }
                skip = 2;
            }
            if (append(literal("}")) != KIV_OP_SUCCESS)
                return KIV_OP_ERR;
            prefix = slice(prefix, close + skip, prefix.len);
        }
        return KIV_OP_SUCCESS;
    }
};

int expand_template(template_output* out, kiv_byte_cursor rest, kiv_endpoints_template_resolve_fn* resolve_callback,
                    void* user_data)
{
    for (;;)
    {
        size_t open = find_byte(rest, '{');
        if (open == rest.len)
            return out->append(rest);
        if (out->append_prefix(slice(rest, 0, open)) != KIV_OP_SUCCESS)
        {
            log_general("Failed to append to buffer while evaluating templated sting.");
            return KIV_OP_ERR;
        }
        rest = slice(rest, open + 1, rest.len);
        bool escaped = out->in_string() && rest.len > 0 && rest.ptr[0] == '{';
        if (!out->in_string() || escaped)
        {
            if (out->append(literal("{")) != KIV_OP_SUCCESS)
                return KIV_OP_ERR;
            rest = slice(rest, escaped ? 1 : 0, rest.len);
            continue;
        }
        size_t close = find_byte(rest, '}');
        if (close == rest.len)
        {
            log_general("Unmatched closing curly.");
            return KIV_OP_ERR;
        }
        kiv_owning_cursor value = {{0, nullptr}, nullptr};
        if (resolve_callback(slice(rest, 0, close), user_data, &value) != KIV_OP_SUCCESS)
        {
            log_general("Failed to resolve template.");
            return KIV_OP_ERR;
        }
        int appended = out->append(value.cur);
        kiv_string_destroy(value.string);
        if (appended != KIV_OP_SUCCESS)
        {
            log_general("Failed to append resolved value.");
            return KIV_OP_ERR;
        }
        rest = slice(rest, close + 1, rest.len);
    }
}

// "[N]" with N decimal.
int parse_bracketed_index(kiv_byte_cursor path, uint64_t* index)
{
    if (path.len < 3 || path.ptr[0] != '[' || path.ptr[path.len - 1] != ']')
        return KIV_OP_ERR;
    return kiv_byte_cursor_utf8_parse_u64(slice(path, 1, path.len - 1), index);
}

// A value read from a JSON node found by a path.
int value_from_json_node(kiv_allocator* allocator, const kiv_json_value* node, kiv_endpoints_value* out)
{
    if (node == nullptr)
    {
        out->type = KIV_ENDPOINTS_VALUE_NONE;
        return KIV_OP_SUCCESS;
    }
    if (kiv_json_value_is_string(node))
    {
        kiv_byte_cursor text;
        if (kiv_json_value_get_string(node, &text) != KIV_OP_SUCCESS)
            return resolve_failure("Could not parse string from node.");
        out->type = KIV_ENDPOINTS_VALUE_STRING;
        out->v.owning_cursor_string = kiv_endpoints_owning_cursor_from_cursor(allocator, text);
        return KIV_OP_SUCCESS;
    }
    if (kiv_json_value_is_array(node) || kiv_json_value_is_object(node))
    {
        kiv_string* text = kiv_string_new_from_json(allocator, node);
        if (text == nullptr)
            return resolve_failure("Failed to extract properties.");
        out->type = KIV_ENDPOINTS_VALUE_OBJECT;
        out->v.owning_cursor_object = kiv_endpoints_owning_cursor_from_string(text);
        return KIV_OP_SUCCESS;
    }
    if (kiv_json_value_is_boolean(node))
    {
        out->type = KIV_ENDPOINTS_VALUE_BOOLEAN;
        if (kiv_json_value_get_boolean(node, &out->v.boolean) != KIV_OP_SUCCESS)
            return resolve_failure("Could not parse boolean from node.");
        return KIV_OP_SUCCESS;
    }
    if (kiv_json_value_is_number(node))
    {
        out->type = KIV_ENDPOINTS_VALUE_NUMBER;
        if (kiv_json_value_get_number(node, &out->v.number) != KIV_OP_SUCCESS)
            return resolve_failure("Could not parse number from node.");
        return KIV_OP_SUCCESS;
    }
    memset(out, 0, sizeof(*out)); // a JSON null
    return KIV_OP_SUCCESS;
}

// Letters, digits and "-", 1 to 63 characters, a letter or digit at both ends.
bool is_single_host_label(kiv_byte_cursor label)
{
    if (label.len == 0 || label.len > kMaxHostLabel)
        return false;
    if (!kiv_isalnum(label.ptr[0]) || !kiv_isalnum(label.ptr[label.len - 1]))
        return false;
    for (size_t i = 0; i < label.len; ++i)
    {
        if (!kiv_isalnum(label.ptr[i]) && label.ptr[i] != '-')
            return false;
    }
    return true;
}
} // namespace

kiv_owning_cursor kiv_endpoints_owning_cursor_create(kiv_allocator* allocator, const kiv_string* str)
{
    return kiv_endpoints_owning_cursor_from_string(kiv_string_clone_or_reuse(allocator, str));
}

kiv_owning_cursor kiv_endpoints_owning_cursor_from_string(kiv_string* str)
{
    return kiv_owning_cursor{kiv_byte_cursor_from_string(str), str};
}

kiv_owning_cursor kiv_endpoints_owning_cursor_from_cursor(kiv_allocator* allocator, kiv_byte_cursor cur)
{
    return kiv_endpoints_owning_cursor_from_string(kiv_string_new_from_cursor(allocator, &cur));
}

kiv_owning_cursor kiv_endpoints_non_owning_cursor_create(kiv_byte_cursor cur)
{
    return kiv_owning_cursor{cur, nullptr};
}

kiv_string* kiv_string_new_from_json(kiv_allocator* allocator, const kiv_json_value* value)
{
    kiv_byte_buf json_blob;
    if (kiv_byte_buf_init(&json_blob, allocator, 0) != KIV_OP_SUCCESS)
    {
        log_general("Failed to init buffer for json conversion.");
        kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
        return nullptr;
    }
    if (kiv_byte_buf_append_json_string(value, &json_blob) != KIV_OP_SUCCESS)
    {
        kiv_byte_buf_clean_up(&json_blob);
        log_general("Failed to convert json to string.");
        kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
        return nullptr;
    }
    kiv_string* text = kiv_string_new_from_buf(allocator, &json_blob);
    kiv_byte_buf_clean_up(&json_blob);
    return text;
}

int kiv_byte_buf_init_from_resolved_templated_string(kiv_allocator* allocator, kiv_byte_buf* out_buf,
                                                     kiv_byte_cursor string,
                                                     kiv_endpoints_template_resolve_fn* resolve_callback,
                                                     void* user_data, bool is_json)
{
    kiv_byte_buf_init(out_buf, allocator, string.len);
    template_output out = {out_buf, is_json, is_json ? 0u : 1u};
    if (expand_template(&out, string, resolve_callback, user_data) != KIV_OP_SUCCESS)
    {
        kiv_byte_buf_clean_up(out_buf);
        return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
    }
    return KIV_OP_SUCCESS;
}

int kiv_endpoints_path_through_array(kiv_allocator*, kiv_endpoints_resolution_scope*, const kiv_endpoints_value* value,
                                     kiv_byte_cursor path, kiv_endpoints_value* out_value)
{
    memset(out_value, 0, sizeof(*out_value));
    uint64_t index = 0;
    if (parse_bracketed_index(path, &index) != KIV_OP_SUCCESS)
        return resolve_failure("Could not parse index from template string.");
    if (index >= kiv_array_list_length(&value->v.array))
    {
        out_value->type = KIV_ENDPOINTS_VALUE_NONE;
        return KIV_OP_SUCCESS;
    }
    kiv_array_list_get_at(&value->v.array, out_value, static_cast<size_t>(index));
    out_value->is_ref = true;
    return KIV_OP_SUCCESS;
}

int kiv_path_through_json(kiv_allocator*, const kiv_json_value* root, kiv_byte_cursor path,
                          const kiv_json_value** out_value)
{
    const kiv_json_value* node = root;
    kiv_byte_cursor segment = {0, nullptr};
    while (kiv_byte_cursor_next_split(&path, '.', &segment))
    {
        size_t bracket = find_byte(segment, '[');
        kiv_byte_cursor name = slice(segment, 0, bracket);
        if (name.len > 0)
        {
            node = kiv_json_value_get_from_object(node, name);
            if (node == nullptr)
            {
                KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "Invalid path. %.*s.", static_cast<int>(path.len),
                               reinterpret_cast<const char*>(path.ptr));
                return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
            }
        }
        if (bracket == segment.len)
            continue;
        uint64_t index = 0;
        if (parse_bracketed_index(slice(segment, bracket, segment.len), &index) != KIV_OP_SUCCESS)
        {
            kiv_byte_cursor text = slice(segment, bracket, segment.len);
            KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "Failed to parse index: %.*s", static_cast<int>(text.len),
                           reinterpret_cast<const char*>(text.ptr));
            return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
        }
        if (!kiv_json_value_is_array(node) || index >= kiv_json_get_array_size(node))
        {
            *out_value = nullptr;
            return KIV_OP_SUCCESS;
        }
        node = kiv_json_get_array_element(node, static_cast<size_t>(index));
    }
    *out_value = node;
    return KIV_OP_SUCCESS;
}

int kiv_endpoints_path_through_object(kiv_allocator* allocator, const kiv_endpoints_value* value, kiv_byte_cursor path,
                                      kiv_endpoints_value* out_value)
{
    memset(out_value, 0, sizeof(*out_value));
    kiv_json_value* root = kiv_json_value_new_from_string(allocator, value->v.owning_cursor_object.cur);
    const kiv_json_value* node = nullptr;
    if (root == nullptr || kiv_path_through_json(allocator, root, path, &node) != KIV_OP_SUCCESS)
    {
        kiv_json_value_destroy(root);
        return resolve_failure("Failed to path through json.");
    }
    int result = value_from_json_node(allocator, node, out_value);
    kiv_json_value_destroy(root);
    return result;
}

bool kiv_is_valid_host_label(kiv_byte_cursor label, bool allow_subdomains)
{
    if (label.len == 0)
        return false;
    if (!allow_subdomains)
        return is_single_host_label(label);
    kiv_byte_cursor piece = {0, nullptr};
    while (kiv_byte_cursor_next_split(&label, '.', &piece))
    {
        if (!is_single_host_label(piece))
            return false;
    }
    return true;
}

int kiv_resource_name_init_from_cur(kiv_resource_name* name, kiv_byte_cursor input)
{
    // Five splits at most: the sixth piece keeps any further ":".
    kiv_byte_cursor pieces[kResourceNamePieces];
    kiv_array_list list;
    kiv_array_list_init_static(&list, pieces, kResourceNamePieces, sizeof(kiv_byte_cursor));
    if (kiv_byte_cursor_split_on_char_n(&input, ':', kResourceNamePieces - 1, &list) != KIV_OP_SUCCESS ||
        kiv_array_list_length(&list) != kResourceNamePieces || !kiv_byte_cursor_eq_c_str(&pieces[0], "qox"))
        return kiv_raise_error(KIV_ERROR_MALFORMED_INPUT_STRING);
    name->partition = pieces[1];
    name->service = pieces[2];
    name->region = pieces[3];
    name->account_id = pieces[4];
    name->resource_id = pieces[5];
    return KIV_OP_SUCCESS;
}

int kiv_byte_buf_init_from_normalized_uri_path(kiv_allocator* allocator, kiv_byte_cursor path, kiv_byte_buf* out)
{
    kiv_byte_buf_init(out, allocator, path.len + 2);
    kiv_byte_cursor slash = literal("/");
    const char* failure = nullptr;
    if (path.len == 0)
    {
        if (kiv_byte_buf_append(out, &slash) != KIV_OP_SUCCESS)
            failure = "Failed to add path to object.";
    }
    else if (path.ptr[0] != '/' && kiv_byte_buf_append(out, &slash) != KIV_OP_SUCCESS)
        failure = "Failed to append slash to normalized path.";
    else if (kiv_byte_buf_append(out, &path) != KIV_OP_SUCCESS)
        failure = "Failed to append path to normalized path.";
    else if (path.ptr[path.len - 1] != '/' && kiv_byte_buf_append(out, &slash) != KIV_OP_SUCCESS)
        failure = "Failed to append slash to normalized path.";
    if (failure == nullptr)
        return KIV_OP_SUCCESS;
    kiv_byte_buf_clean_up(out);
    return resolve_failure(failure);
}
