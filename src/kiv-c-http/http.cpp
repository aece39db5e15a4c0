// The HTTP library's error and log-subject tables and the protocol name tables built at its start-up.
#include "kiv-c-http/http.h"

#include "kiv-c-common/thread.h"
#include "kiv-c-compression/compression.h"
#include "kiv-c-io/io.h"

#include "kiv-c-http/request_response.h"

#include "kiv-c-common/fatal_assert.h"
#include "kiv-c-common/hash_table.h"

namespace
{
constexpr kiv_error_info s_http_errors[] = {
#define KIV_HTTP_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "kiv-c-http"),
#include "kiv-c-http/http_errors.def"
};
constexpr uint16_t kHttpErrorCount = sizeof(s_http_errors) / sizeof(s_http_errors[0]);
static_assert(kHttpErrorCount == 47, "the HTTP library has 47 error codes");
static_assert(s_http_errors[0].code == 2048 && s_http_errors[kHttpErrorCount - 1].code == 2094);
static_assert(KIV_ERROR_HTTP_HEADER_NOT_FOUND == 2049 && KIV_ERROR_HTTP_INVALID_HEADER_NAME == 2051 &&
              KIV_ERROR_HTTP_DATA_NOT_AVAILABLE == 2062);

constexpr kiv_log_subject_info s_http_subjects[] = {
#define KIV_HTTP_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) {ENUM, NAME, DESCRIPTION},
#include "kiv-c-http/http_log_subjects.def"
};
constexpr size_t kHttpSubjectCount = sizeof(s_http_subjects) / sizeof(s_http_subjects[0]);
static_assert(kHttpSubjectCount == 11 && KIV_LS_HTTP_GENERAL == 2048 && KIV_LS_HTTP_PROXY_NEGOTIATION == 2058);

const kiv_error_info_list s_http_error_list = {s_http_errors, kHttpErrorCount};
const kiv_log_subject_info_list s_http_subject_list = {s_http_subjects, kHttpSubjectCount};

constexpr const char* s_method_texts[] = {
    nullptr,
#define KIV_HTTP_METHOD(ENUM, TEXT) TEXT,
#include "kiv-c-http/http_methods.def"
};
static_assert(sizeof(s_method_texts) / sizeof(s_method_texts[0]) == KIV_HTTP_METHOD_COUNT &&
              KIV_HTTP_METHOD_COUNT == 4);

constexpr const char* s_header_name_texts[] = {
    nullptr,
#define KIV_HTTP_HEADER_NAME(ENUM, TEXT) TEXT,
#include "kiv-c-http/http_header_names.def"
};
static_assert(sizeof(s_header_name_texts) / sizeof(s_header_name_texts[0]) == KIV_HTTP_HEADER_COUNT &&
              KIV_HTTP_HEADER_COUNT == 36);

constexpr const char* s_version_texts[] = {
#define KIV_HTTP_VERSION(ENUM, TEXT) TEXT,
#include "kiv-c-http/http_versions.def"
};
static_assert(sizeof(s_version_texts) / sizeof(s_version_texts[0]) == KIV_HTTP_VERSION_COUNT &&
              KIV_HTTP_VERSION_COUNT == 4);

struct hpack_text_entry
{
    const char* name;
    const char* value;
};

constexpr hpack_text_entry s_hpack_texts[] = {
#define KIV_HPACK_STATIC_ENTRY(NAME, VALUE) {NAME, VALUE},
#include "kiv-c-http/hpack_static_table.def"
};
static_assert(sizeof(s_hpack_texts) / sizeof(s_hpack_texts[0]) == KIV_HPACK_STATIC_TABLE_SIZE);

// The lookups are keyed by cursors kept here (index 0 unused) and valued by allocated position records.
struct http_name_tables
{
    kiv_allocator* allocator = nullptr;
    kiv_byte_cursor methods[KIV_HTTP_METHOD_COUNT] = {};
    kiv_byte_cursor header_names[KIV_HTTP_HEADER_COUNT] = {};
    kiv_http_header hpack[KIV_HPACK_STATIC_TABLE_SIZE + 1] = {};
    kiv_hash_table method_lookup = {};
    kiv_hash_table header_name_lookup = {};           // ignoring ASCII case
    kiv_hash_table lowercase_header_name_lookup = {}; // exact bytes
    kiv_hash_table hpack_header_lookup = {};          // name and value
    kiv_hash_table hpack_name_lookup = {};            // name alone
    bool built = false;
};

http_name_tables s_tables;

void destroy_position(void* value)
{
    kiv_mem_release(s_tables.allocator, value);
}

bool cursor_eq(const void* a, const void* b)
{
    return kiv_byte_cursor_eq(static_cast<const kiv_byte_cursor*>(a), static_cast<const kiv_byte_cursor*>(b));
}

bool cursor_eq_ignore_case(const void* a, const void* b)
{
    return kiv_byte_cursor_eq_ignore_case(static_cast<const kiv_byte_cursor*>(a),
                                          static_cast<const kiv_byte_cursor*>(b));
}

uint64_t hash_header(const void* item)
{
    auto* header = static_cast<const kiv_http_header*>(item);
    return kiv_hash_combine(kiv_hash_byte_cursor_ptr(&header->name), kiv_hash_byte_cursor_ptr(&header->value));
}

bool header_eq(const void* a, const void* b)
{
    auto* left = static_cast<const kiv_http_header*>(a);
    auto* right = static_cast<const kiv_http_header*>(b);
    return kiv_byte_cursor_eq(&left->name, &right->name) && kiv_byte_cursor_eq(&left->value, &right->value);
}

size_t* new_position(size_t position)
{
    auto* record = static_cast<size_t*>(kiv_mem_acquire(s_tables.allocator, sizeof(size_t)));
    *record = position;
    return record;
}

// Every text must be present and new in its table.
void build_name_table(kiv_hash_table* table, kiv_byte_cursor* cursors, const char* const* str_array, size_t first,
                      size_t end, kiv_hash_fn* hash_fn, kiv_hash_callback_eq_fn* eq_fn)
{
    int err =
        kiv_hash_table_init(table, s_tables.allocator, end - first - 1, hash_fn, eq_fn, nullptr, destroy_position);
    KIV_FATAL_ASSERT(!err);
    for (size_t i = first; i < end; ++i)
    {
        KIV_FATAL_ASSERT(str_array[i] && "Missing enum string");
        cursors[i] = kiv_byte_cursor_from_c_str(str_array[i]);
        int was_created = 0;
        err = kiv_hash_table_put(table, &cursors[i], new_position(i), &was_created);
        KIV_FATAL_ASSERT(!err && was_created);
    }
}

// From index 61 down to 1, so that a repeated name keeps its lowest index.
void build_hpack_tables(void)
{
    int result = kiv_hash_table_init(&s_tables.hpack_header_lookup, s_tables.allocator, KIV_HPACK_STATIC_TABLE_SIZE,
                                     hash_header, header_eq, nullptr, destroy_position);
    KIV_FATAL_ASSERT(KIV_OP_SUCCESS == result);
    result = kiv_hash_table_init(&s_tables.hpack_name_lookup, s_tables.allocator, KIV_HPACK_STATIC_TABLE_SIZE,
                                 kiv_hash_byte_cursor_ptr, cursor_eq, nullptr, destroy_position);
    KIV_FATAL_ASSERT(KIV_OP_SUCCESS == result);
    for (size_t index = KIV_HPACK_STATIC_TABLE_SIZE; index >= 1; --index)
    {
        kiv_http_header* entry = &s_tables.hpack[index];
        entry->name = kiv_byte_cursor_from_c_str(s_hpack_texts[index - 1].name);
        entry->value = kiv_byte_cursor_from_c_str(s_hpack_texts[index - 1].value);
        result = kiv_hash_table_put(&s_tables.hpack_header_lookup, entry, new_position(index), nullptr);
        KIV_FATAL_ASSERT(KIV_OP_SUCCESS == result);
        result = kiv_hash_table_put(&s_tables.hpack_name_lookup, &entry->name, new_position(index), nullptr);
        KIV_FATAL_ASSERT(KIV_OP_SUCCESS == result);
    }
}

size_t find_position(const kiv_hash_table* table, const void* key)
{
    if (!s_tables.built)
        return 0;
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(table, key, &element);
    return element != nullptr ? *static_cast<const size_t*>(element->value) : 0;
}
bool s_http_library_initialized = false;
} // namespace

void kiv_http_library_init(kiv_allocator* allocator)
{
    if (s_http_library_initialized)
        return;
    s_http_library_initialized = true;
    kiv_io_library_init(allocator);
    kiv_compression_library_init(allocator);
    kiv_register_error_info(&s_http_error_list);
    kiv_register_log_subject_info_list(&s_http_subject_list);
    kiv_http_build_name_tables(allocator);
}

void kiv_http_library_clean_up(void)
{
    if (!s_http_library_initialized)
        return;
    s_http_library_initialized = false;
    kiv_thread_join_all_managed();
    kiv_unregister_error_info(&s_http_error_list);
    kiv_unregister_log_subject_info_list(&s_http_subject_list);
    kiv_http_free_name_tables();
    kiv_compression_library_clean_up();
    kiv_io_library_clean_up();
}

const kiv_error_info_list* kiv_http_error_info_list(void)
{
    return &s_http_error_list;
}

const kiv_log_subject_info_list* kiv_http_log_subject_info_list(void)
{
    return &s_http_subject_list;
}

void kiv_http_build_name_tables(kiv_allocator* allocator)
{
    if (s_tables.built)
        return;
    s_tables.allocator = allocator;
    build_name_table(&s_tables.method_lookup, s_tables.methods, s_method_texts, 1, KIV_HTTP_METHOD_COUNT,
                     kiv_hash_byte_cursor_ptr, cursor_eq);
    build_name_table(&s_tables.header_name_lookup, s_tables.header_names, s_header_name_texts, 1, KIV_HTTP_HEADER_COUNT,
                     kiv_hash_byte_cursor_ptr_ignore_case, cursor_eq_ignore_case);
    build_name_table(&s_tables.lowercase_header_name_lookup, s_tables.header_names, s_header_name_texts, 1,
                     KIV_HTTP_HEADER_COUNT, kiv_hash_byte_cursor_ptr, cursor_eq);
    build_hpack_tables();
    s_tables.built = true;
}

void kiv_http_free_name_tables(void)
{
    if (!s_tables.built)
        return;
    s_tables.built = false;
    kiv_hash_table_clean_up(&s_tables.method_lookup);
    kiv_hash_table_clean_up(&s_tables.header_name_lookup);
    kiv_hash_table_clean_up(&s_tables.lowercase_header_name_lookup);
    kiv_hash_table_clean_up(&s_tables.hpack_header_lookup);
    kiv_hash_table_clean_up(&s_tables.hpack_name_lookup);
    s_tables = http_name_tables{};
}

kiv_http_method kiv_http_str_to_method(kiv_byte_cursor cursor)
{
    return static_cast<kiv_http_method>(find_position(&s_tables.method_lookup, &cursor));
}

kiv_http_header_name kiv_http_str_to_header_name(kiv_byte_cursor cursor)
{
    return static_cast<kiv_http_header_name>(find_position(&s_tables.header_name_lookup, &cursor));
}

kiv_http_header_name kiv_http_lowercase_str_to_header_name(kiv_byte_cursor cursor)
{
    return static_cast<kiv_http_header_name>(find_position(&s_tables.lowercase_header_name_lookup, &cursor));
}

kiv_byte_cursor kiv_http_version_to_str(kiv_http_version version)
{
    if (static_cast<unsigned>(version) >= KIV_HTTP_VERSION_COUNT)
        return kiv_byte_cursor_from_c_str(s_version_texts[KIV_HTTP_VERSION_UNKNOWN]);
    return kiv_byte_cursor_from_c_str(s_version_texts[version]);
}

size_t kiv_hpack_find_static_header(const kiv_http_header* header)
{
    return find_position(&s_tables.hpack_header_lookup, header);
}

size_t kiv_hpack_find_static_name(kiv_byte_cursor name)
{
    return find_position(&s_tables.hpack_name_lookup, &name);
}

const kiv_http_header* kiv_hpack_static_entry(size_t index)
{
    if (!s_tables.built || index < 1 || index > KIV_HPACK_STATIC_TABLE_SIZE)
        return nullptr;
    return &s_tables.hpack[index];
}
