// The partitions parser and the region patterns: compiling and matching.
#include "kiv-c-sdkutils/partitions.h"

#include "kiv-c-common/char_class.h"
#include "kiv-c-common/json.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/Internal/log.h"
#include "kiv-c-sdkutils/endpoints_types.h"
#include "kiv-c-sdkutils/endpoints_util.h"

#include <string.h>

using namespace kiv_sdkutils_internal;

namespace
{
constexpr size_t kRegionTableSlots = 20;
constexpr size_t kPartitionTableSlots = 10;
constexpr size_t kMaxPatternLength = 60;
constexpr size_t kMaxTextLength = 50;
constexpr size_t kMaxAlternatives = 20;

// ---- Region patterns ----

enum regex_symbol_type
{
    SYMBOL_ANY = 0,          // .
    SYMBOL_ZERO_OR_MORE = 1, // *
    SYMBOL_ONE_OR_MORE = 2,  // +
    SYMBOL_DIGIT = 3,        // \d
    SYMBOL_LETTER = 4,       // \w: ASCII letters only
    SYMBOL_LITERAL = 5,      // a letter or digit, or "\" and any other character
    SYMBOL_GROUP = 6,        // (a|b|c)
};

struct regex_symbol
{
    regex_symbol_type type;
    union
    {
        uint8_t literal;
        kiv_string* group; // the text between the parentheses
    } info;
};

int regex_failure(const char* message, int error)
{
    return fail_with(KIV_LS_SDKUTILS_ENDPOINTS_REGEX, message, error);
}

bool is_quantifier(const regex_symbol* symbol)
{
    return symbol->type == SYMBOL_ZERO_OR_MORE || symbol->type == SYMBOL_ONE_OR_MORE;
}

const regex_symbol* symbol_at(const kiv_array_list* symbols, size_t index)
{
    void* symbol = nullptr;
    kiv_array_list_get_at_ptr(symbols, &symbol, index);
    return static_cast<const regex_symbol*>(symbol);
}

void destroy_symbols(kiv_array_list* symbols)
{
    for (size_t i = 0; i < kiv_array_list_length(symbols); ++i)
    {
        const regex_symbol* symbol = symbol_at(symbols, i);
        if (symbol->type == SYMBOL_GROUP)
            kiv_string_destroy(symbol->info.group);
    }
    kiv_array_list_clean_up(symbols);
}

// One symbol per step from the text between the anchors.
int scan_symbols(kiv_allocator* allocator, kiv_byte_cursor pattern, kiv_array_list* symbols)
{
    for (size_t i = 0; i < pattern.len; ++i)
    {
        uint8_t c = pattern.ptr[i];
        regex_symbol symbol;
        memset(&symbol, 0, sizeof(symbol));
        if (c == '(')
        {
            const void* close = memchr(pattern.ptr + i + 1, ')', pattern.len - i - 1);
            if (close == nullptr)
                return regex_failure("Invalid regex pattern. Missing closing parenthesis.", KIV_ERROR_INVALID_ARGUMENT);
            size_t end = static_cast<const uint8_t*>(close) - pattern.ptr;
            symbol.type = SYMBOL_GROUP;
            symbol.info.group = kiv_string_new_from_array(allocator, pattern.ptr + i + 1, end - i - 1);
            i = end;
        }
        else if (c == '*')
            symbol.type = SYMBOL_ZERO_OR_MORE;
        else if (c == '+')
            symbol.type = SYMBOL_ONE_OR_MORE;
        else if (c == '.')
            symbol.type = SYMBOL_ANY;
        else if (c == '\\')
        {
            if (i + 1 == pattern.len)
                return regex_failure("Invalid regex pattern. Pattern ends with escape character.",
                                     KIV_ERROR_INVALID_ARGUMENT);
            uint8_t escaped = pattern.ptr[++i];
            symbol.type = escaped == 'd' ? SYMBOL_DIGIT : escaped == 'w' ? SYMBOL_LETTER : SYMBOL_LITERAL;
            symbol.info.literal = escaped;
        }
        else if (kiv_isalnum(c))
        {
            symbol.type = SYMBOL_LITERAL;
            symbol.info.literal = c;
        }
        else
        {
            KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_REGEX, "Unsupported regex pattern. Unknown character %c", c);
            return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX);
        }
        if (kiv_array_list_push_back(symbols, &symbol) != KIV_OP_SUCCESS)
        {
            if (symbol.type == SYMBOL_GROUP)
                kiv_string_destroy(symbol.info.group);
            return KIV_OP_ERR;
        }
    }
    return KIV_OP_SUCCESS;
}

int validate_group(const kiv_string* group)
{
    kiv_byte_cursor text = kiv_byte_cursor_from_string(group);
    if (text.len == 0)
        return regex_failure("Invalid regex pattern. Empty group.", KIV_ERROR_INVALID_ARGUMENT);
    for (size_t i = 0; i < text.len; ++i)
    {
        if (!kiv_isalnum(text.ptr[i]) && text.ptr[i] != '|')
            return regex_failure("Unsupported regex pattern. Only alternation groups are supported.",
                                 KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX);
    }
    kiv_byte_cursor alternatives[kMaxAlternatives];
    size_t count = 0;
    kiv_byte_cursor piece = {0, nullptr};
    while (kiv_byte_cursor_next_split(&text, '|', &piece))
    {
        if (piece.len == 0)
            return regex_failure("Invalid regex pattern. Alternation element cannot be empty",
                                 KIV_ERROR_INVALID_ARGUMENT);
        if (count == kMaxAlternatives)
            return regex_failure("Unsupported regex pattern. Too many element in alternation",
                                 KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX);
        alternatives[count++] = piece;
    }
    for (size_t i = 0; i < count; ++i)
    {
        for (size_t j = i + 1; j < count; ++j)
        {
            const kiv_byte_cursor* shorter =
                alternatives[i].len <= alternatives[j].len ? &alternatives[i] : &alternatives[j];
            const kiv_byte_cursor* longer = shorter == &alternatives[i] ? &alternatives[j] : &alternatives[i];
            if (kiv_byte_cursor_starts_with(longer, shorter))
                return regex_failure(
                    "Unsupported regex pattern. One alternation element cannot be a prefix of another element.",
                    KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX);
        }
    }
    return KIV_OP_SUCCESS;
}

int validate_symbols(const kiv_array_list* symbols)
{
    size_t count = kiv_array_list_length(symbols);
    for (size_t i = 0; i < count; ++i)
    {
        const regex_symbol* symbol = symbol_at(symbols, i);
        if (is_quantifier(symbol))
        {
            if (i == 0)
                return regex_failure("Invalid regex pattern. Regex cannot start with star or plus.",
                                     KIV_ERROR_INVALID_ARGUMENT);
            if (is_quantifier(symbol_at(symbols, i - 1)))
                return regex_failure("Unsupported regex pattern. Star or plus after unsupported character.",
                                     KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX);
            if (i + 1 < count)
            {
                const regex_symbol* next = symbol_at(symbols, i + 1);
                if (next->type != SYMBOL_LITERAL || next->info.literal != '-')
                    return regex_failure("Unsupported regex pattern. Star or plus must be followed by - delimiter.",
                                         KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX);
            }
        }
        else if (symbol->type == SYMBOL_GROUP && validate_group(symbol->info.group) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

// Whether one character matches a single symbol; a group or a quantifier matches no single character.
bool symbol_matches(const regex_symbol* symbol, uint8_t c)
{
    switch (symbol->type)
    {
    case SYMBOL_ANY:
        return true;
    case SYMBOL_DIGIT:
        return kiv_isdigit(c);
    case SYMBOL_LETTER:
        return kiv_isalpha(c);
    case SYMBOL_LITERAL:
        return symbol->info.literal == c;
    default:
        return false;
    }
}

// The first alternative, in written order, that the rest of the text starts with; its length, or -1.
bool match_group(const regex_symbol* symbol, kiv_byte_cursor rest, size_t* consumed)
{
    kiv_byte_cursor alternatives = kiv_byte_cursor_from_string(symbol->info.group);
    kiv_byte_cursor piece = {0, nullptr};
    while (kiv_byte_cursor_next_split(&alternatives, '|', &piece))
    {
        if (kiv_byte_cursor_starts_with(&rest, &piece))
        {
            *consumed = piece.len;
            return true;
        }
    }
    return false;
}

// ---- Partitions ----

void log_partitions(const char* message)
{
    log_error(KIV_LS_SDKUTILS_PARTITIONS_PARSING, message);
}

int partitions_failure(const char* message)
{
    return fail_with(KIV_LS_SDKUTILS_PARTITIONS_PARSING, message, KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED);
}

void destroy_partition_info(void* value)
{
    kiv_partition_info_destroy(static_cast<kiv_partition_info*>(value));
}

struct region_merge
{
    const kiv_json_value* outputs; // the partition's outputs
    kiv_json_value* merged;        // made at the first member that is not "description"
};

int on_region_member(const kiv_byte_cursor* key, const kiv_json_value* value, bool*, void* user_data)
{
    auto* merge = static_cast<region_merge*>(user_data);
    if (kiv_byte_cursor_eq_c_str(key, "description"))
        return KIV_OP_SUCCESS;
    if (merge->merged == nullptr)
    {
        merge->merged = kiv_json_value_duplicate(merge->outputs);
        if (merge->merged == nullptr)
            return partitions_failure("Failed to overwrite partition data.");
    }
    if (kiv_json_value_has_key(merge->merged, *key) &&
        kiv_json_value_remove_from_object(merge->merged, *key) != KIV_OP_SUCCESS)
        return partitions_failure("Failed to remove previous partition value.");
    kiv_json_value* copy = kiv_json_value_duplicate(value);
    if (copy == nullptr || kiv_json_value_add_to_object(merge->merged, *key, copy) != KIV_OP_SUCCESS)
    {
        kiv_json_value_destroy(copy);
        return partitions_failure("Failed to overwrite partition data.");
    }
    return KIV_OP_SUCCESS;
}

struct partition_parse
{
    kiv_partitions_config* config;
    const kiv_partition_info* partition;
    const kiv_json_value* outputs;
};

int on_region(const kiv_byte_cursor* key, const kiv_json_value* value, bool*, void* user_data)
{
    auto* parse = static_cast<partition_parse*>(user_data);
    kiv_allocator* allocator = parse->config->allocator;
    region_merge merge = {parse->outputs, nullptr};
    if (kiv_json_const_iterate_object(value, on_region_member, &merge) != KIV_OP_SUCCESS)
    {
        kiv_json_value_destroy(merge.merged);
        return partitions_failure("Failed to parse partitions.");
    }
    kiv_partition_info* region = kiv_partition_info_new(allocator, *key);
    if (merge.merged != nullptr)
    {
        region->info = kiv_string_new_from_json(allocator, merge.merged);
        kiv_json_value_destroy(merge.merged);
        if (region->info == nullptr)
        {
            kiv_partition_info_destroy(region);
            return partitions_failure("Failed to parse partition info.");
        }
    }
    else
    {
        region->is_copy = true;
        region->info = parse->partition->info;
    }
    if (kiv_hash_table_put(&parse->config->region_to_partition_info, &region->name, region, nullptr) != KIV_OP_SUCCESS)
    {
        kiv_partition_info_destroy(region);
        return partitions_failure("Failed to add partition info.");
    }
    return KIV_OP_SUCCESS;
}

// A record with an id already in the table is taken out before it would be destroyed: region records of the same
// text share its info text, so it is kept until the config goes.
int put_partition(kiv_partitions_config* config, kiv_partition_info* partition)
{
    kiv_hash_element earlier = {nullptr, nullptr};
    int was_present = 0;
    if (kiv_hash_table_remove(&config->base_partitions, &partition->name, &earlier, &was_present) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    if (was_present && kiv_array_list_push_back(&config->replaced_partitions, &earlier.value) != KIV_OP_SUCCESS)
    {
        kiv_partition_info_destroy(static_cast<kiv_partition_info*>(earlier.value));
        return KIV_OP_ERR;
    }
    return kiv_hash_table_put(&config->base_partitions, &partition->name, partition, nullptr);
}

int parse_partition_fields(kiv_partitions_config* config, const kiv_json_value* node)
{
    kiv_allocator* allocator = config->allocator;
    kiv_byte_cursor id;
    if (kiv_json_value_get_string(kiv_json_value_get_from_object_c_str(node, "id"), &id) != KIV_OP_SUCCESS)
        return partitions_failure("Failed to extract id of partition.");
    const kiv_json_value* outputs = kiv_json_value_get_from_object_c_str(node, "outputs");
    if (outputs == nullptr)
        return partitions_failure("Failed to extract outputs of partition.");

    kiv_partition_info* partition = kiv_partition_info_new(allocator, id);
    partition->info = kiv_string_new_from_json(allocator, outputs);
    if (const kiv_json_value* regex_node = kiv_json_value_get_from_object_c_str(node, "regionRegex"))
    {
        kiv_byte_cursor pattern;
        if (kiv_json_value_get_string(regex_node, &pattern) != KIV_OP_SUCCESS)
        {
            kiv_partition_info_destroy(partition);
            return partitions_failure("Failed to parse region regex.");
        }
        partition->region_regex = kiv_endpoints_regex_new(allocator, pattern);
    }
    if (partition->info == nullptr)
    {
        kiv_partition_info_destroy(partition);
        return partitions_failure("Failed to parse partition info.");
    }
    if (put_partition(config, partition) != KIV_OP_SUCCESS)
    {
        kiv_partition_info_destroy(partition);
        return partitions_failure("Failed to add partition info.");
    }

    if (const kiv_json_value* regions = kiv_json_value_get_from_object_c_str(node, "regions"))
    {
        partition_parse parse = {config, partition, outputs};
        if (kiv_json_const_iterate_object(regions, on_region, &parse) != KIV_OP_SUCCESS)
            return partitions_failure("Failed to parse regions.");
    }
    return KIV_OP_SUCCESS;
}

int on_partition(size_t, const kiv_json_value* node, bool*, void* user_data)
{
    if (parse_partition_fields(static_cast<kiv_partitions_config*>(user_data), node) != KIV_OP_SUCCESS)
        return kiv_raise_error(KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED);
    return KIV_OP_SUCCESS;
}

void partitions_config_destroy(void* object)
{
    auto* config = static_cast<kiv_partitions_config*>(object);
    kiv_hash_table_clean_up(&config->region_to_partition_info);
    kiv_hash_table_clean_up(&config->base_partitions);
    for (size_t i = 0; i < kiv_array_list_length(&config->replaced_partitions); ++i)
    {
        kiv_partition_info* replaced = nullptr;
        kiv_array_list_get_at(&config->replaced_partitions, &replaced, i);
        kiv_partition_info_destroy(replaced);
    }
    kiv_array_list_clean_up(&config->replaced_partitions);
    kiv_json_value_destroy(config->json_root);
    kiv_mem_release(config->allocator, config);
}

// Fills the config; on failure returns the code to raise once everything is cleaned up.
int parse_partitions(kiv_partitions_config* config, kiv_byte_cursor text)
{
    kiv_allocator* allocator = config->allocator;
    if (kiv_hash_table_init(&config->base_partitions, allocator, kPartitionTableSlots, kiv_hash_byte_cursor_ptr,
                            kiv_endpoints_byte_cursor_eq, nullptr, destroy_partition_info) != KIV_OP_SUCCESS ||
        kiv_hash_table_init(&config->region_to_partition_info, allocator, kRegionTableSlots, kiv_hash_byte_cursor_ptr,
                            kiv_endpoints_byte_cursor_eq, nullptr, destroy_partition_info) != KIV_OP_SUCCESS)
    {
        log_partitions("Failed to init partition info map.");
        return KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED;
    }
    kiv_array_list_init_dynamic(&config->replaced_partitions, allocator, 0, sizeof(kiv_partition_info*));

    int error = KIV_OP_SUCCESS;
    config->json_root = kiv_json_value_new_from_string(allocator, text);
    kiv_byte_cursor version;
    if (config->json_root == nullptr)
    {
        log_error(KIV_LS_SDKUTILS_ENDPOINTS_PARSING, "Failed to parse provided string as json.");
        error = KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED;
    }
    else if (kiv_json_value_get_string(kiv_json_value_get_from_object_c_str(config->json_root, "version"), &version) !=
             KIV_OP_SUCCESS)
    {
        log_partitions("Failed to extract version.");
        error = KIV_ERROR_SDKUTILS_PARTITIONS_UNSUPPORTED;
    }
    else if (kiv_json_const_iterate_array(kiv_json_value_get_from_object_c_str(config->json_root, "partitions"),
                                          on_partition, config) != KIV_OP_SUCCESS)
    {
        log_partitions("Failed to parse partitions.");
        error = KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED;
    }
    if (error != KIV_OP_SUCCESS)
        log_partitions("Failed to init partition info from json.");
    return error;
}
} // namespace

kiv_endpoints_regex* kiv_endpoints_regex_new(kiv_allocator* allocator, kiv_byte_cursor regex_pattern)
{
    if (regex_pattern.len == 0 || regex_pattern.len > kMaxPatternLength)
    {
        KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_REGEX, "Invalid regex pattern size. Must be between 1 and %d",
                       static_cast<int>(kMaxPatternLength));
        kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    if (regex_pattern.len < 2 || regex_pattern.ptr[0] != '^' || regex_pattern.ptr[regex_pattern.len - 1] != '$')
    {
        regex_failure("Unsupported regex pattern. Supported patterns must match the whole text.",
                      KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX);
        return nullptr;
    }
    kiv_byte_cursor body = kiv_byte_cursor_from_array(regex_pattern.ptr + 1, regex_pattern.len - 2);
    auto* regex = static_cast<kiv_endpoints_regex*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_endpoints_regex)));
    regex->allocator = allocator;
    kiv_array_list_init_dynamic(&regex->symbols, allocator, body.len, sizeof(regex_symbol));
    if (scan_symbols(allocator, body, &regex->symbols) != KIV_OP_SUCCESS ||
        validate_symbols(&regex->symbols) != KIV_OP_SUCCESS)
    {
        kiv_endpoints_regex_destroy(regex);
        return nullptr;
    }
    return regex;
}

void kiv_endpoints_regex_destroy(kiv_endpoints_regex* regex)
{
    if (regex == nullptr)
        return;
    destroy_symbols(&regex->symbols);
    kiv_mem_release(regex->allocator, regex);
}

int kiv_endpoints_regex_match(const kiv_endpoints_regex* regex, kiv_byte_cursor text)
{
    if (text.len == 0 || text.len > kMaxTextLength)
    {
        KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_REGEX, "Invalid text size. Must be between 1 and %d",
                       static_cast<int>(kMaxTextLength));
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    }
    size_t count = kiv_array_list_length(&regex->symbols);
    size_t pos = 0;
    for (size_t i = 0; i < count;)
    {
        const regex_symbol* symbol = symbol_at(&regex->symbols, i);
        const regex_symbol* next = i + 1 < count ? symbol_at(&regex->symbols, i + 1) : nullptr;
        if (next != nullptr && is_quantifier(next))
        {
            if (next->type == SYMBOL_ONE_OR_MORE)
            {
                if (pos == text.len || !symbol_matches(symbol, text.ptr[pos]))
                    return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH);
                ++pos;
            }
            while (pos < text.len && symbol_matches(symbol, text.ptr[pos]))
                ++pos;
            i += 2;
            continue;
        }
        if (symbol->type == SYMBOL_GROUP)
        {
            size_t consumed = 0;
            if (!match_group(symbol, kiv_byte_cursor_from_array(text.ptr + pos, text.len - pos), &consumed))
                return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH);
            pos += consumed;
        }
        else
        {
            if (pos == text.len || !symbol_matches(symbol, text.ptr[pos]))
                return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH);
            ++pos;
        }
        ++i;
    }
    return pos == text.len ? KIV_OP_SUCCESS : kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH);
}

kiv_partition_info* kiv_partition_info_new(kiv_allocator* allocator, kiv_byte_cursor name)
{
    auto* info = static_cast<kiv_partition_info*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_partition_info)));
    info->allocator = allocator;
    info->name = name;
    return info;
}

void kiv_partition_info_destroy(kiv_partition_info* partition_info)
{
    if (partition_info == nullptr)
        return;
    if (!partition_info->is_copy)
        kiv_string_destroy(partition_info->info);
    kiv_endpoints_regex_destroy(partition_info->region_regex);
    kiv_mem_release(partition_info->allocator, partition_info);
}

kiv_partitions_config* kiv_partitions_config_new_from_string(kiv_allocator* allocator, kiv_byte_cursor json)
{
    auto* config = static_cast<kiv_partitions_config*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_partitions_config)));
    config->allocator = allocator;
    int error = parse_partitions(config, json);
    if (error != KIV_OP_SUCCESS)
    {
        partitions_config_destroy(config);
        kiv_raise_error(error);
        return nullptr;
    }
    kiv_ref_count_init(&config->ref_count, config, partitions_config_destroy);
    return config;
}

kiv_partitions_config* kiv_partitions_config_acquire(kiv_partitions_config* partitions)
{
    if (partitions != nullptr)
        kiv_ref_count_acquire(&partitions->ref_count);
    return partitions;
}

kiv_partitions_config* kiv_partitions_config_release(kiv_partitions_config* partitions)
{
    if (partitions != nullptr)
        kiv_ref_count_release(&partitions->ref_count);
    return nullptr;
}
