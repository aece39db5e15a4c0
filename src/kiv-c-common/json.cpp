// The JSON wrapper over cJSON: module allocator and hooks, values, objects and arrays, printing.
#include "kiv-c-common/json.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/runtime_string.h"

#include <cjson/cJSON.h>

namespace
{
// cJSON's hooks take no context argument, so the allocator they use has to be kept in a static.
kiv_allocator* s_json_module_allocator = nullptr;
bool s_json_module_initialized = false;

void* json_mem_acquire(size_t size)
{
    return kiv_mem_acquire(s_json_module_allocator, size);
}

void json_mem_release(void* ptr)
{
    kiv_mem_release(s_json_module_allocator, ptr);
}

// A kiv_json_value is the cJSON node itself under an opaque type; these casts are the whole
// conversion and allocate nothing.
cJSON* item(kiv_json_value* value)
{
    return reinterpret_cast<cJSON*>(value);
}

const cJSON* item(const kiv_json_value* value)
{
    return reinterpret_cast<const cJSON*>(value);
}

kiv_json_value* value_of(cJSON* json)
{
    return reinterpret_cast<kiv_json_value*>(json);
}

// The null test comes first, and the type tests below build on it, so they answer false for a null
// value.
bool is_valid(const kiv_json_value* value)
{
    return value != nullptr && !cJSON_IsInvalid(item(value));
}

// A NUL-terminated copy of a cursor from the module allocator, zeroed when destroyed.
struct ScopedKey
{
    explicit ScopedKey(kiv_byte_cursor key) : str(kiv_string_new_from_cursor(s_json_module_allocator, &key)) {}
    ~ScopedKey() { kiv_string_destroy_secure(str); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;
    const char* c_str() const { return kiv_string_c_str(str); }
    kiv_string* str;
};
} // namespace

// A repeated call keeps the first allocator, so live values are still released by the allocator
// they came from. The allocator is stored before the hooks that use it are installed.
void kiv_json_module_init(kiv_allocator* allocator)
{
    if (s_json_module_initialized)
        return;
    s_json_module_allocator = allocator;
    cJSON_Hooks hooks = {json_mem_acquire, json_mem_release};
    cJSON_InitHooks(&hooks);
    s_json_module_initialized = true;
}

void kiv_json_module_cleanup(void)
{
    if (!s_json_module_initialized)
        return;
    // Null hooks put cJSON back on malloc and free. Values made through the module allocator must
    // therefore be destroyed before this call.
    cJSON_InitHooks(nullptr);
    s_json_module_allocator = nullptr;
    s_json_module_initialized = false;
}

// The allocator passed in serves only the temporary copy; the node and its text come from the
// module allocator through the hooks. cJSON copies the text, so the temporary can be wiped and
// released at once.
kiv_json_value* kiv_json_value_new_string(kiv_allocator* allocator, kiv_byte_cursor string)
{
    kiv_string* text = kiv_string_new_from_cursor(allocator, &string);
    cJSON* json = cJSON_CreateString(kiv_string_c_str(text));
    kiv_string_destroy_secure(text);
    return value_of(json);
}

// The allocator argument is unused here and in the array and object constructors, since cJSON
// allocates through its hooks.
kiv_json_value* kiv_json_value_new_boolean(kiv_allocator*, bool boolean)
{
    return value_of(cJSON_CreateBool(boolean));
}

kiv_json_value* kiv_json_value_new_array(kiv_allocator*)
{
    return value_of(cJSON_CreateArray());
}

kiv_json_value* kiv_json_value_new_object(kiv_allocator*)
{
    return value_of(cJSON_CreateObject());
}

// Text that does not parse gives null without raising an error, so callers must test the result
// and not the last error. The temporary copy is wiped whether or not parsing succeeds.
kiv_json_value* kiv_json_value_new_from_string(kiv_allocator* allocator, kiv_byte_cursor string)
{
    kiv_string* text = kiv_string_new_from_cursor(allocator, &string);
    cJSON* json = cJSON_Parse(kiv_string_c_str(text));
    kiv_string_destroy_secure(text);
    return value_of(json);
}

// Deletes the value with all its children. Call it only on a value that has no parent:
// cJSON_Delete also follows the links to siblings, and the parent would keep a dangling pointer.
void kiv_json_value_destroy(kiv_json_value* value)
{
    if (is_valid(value))
        cJSON_Delete(item(value));
}

// The cursor borrows the value's own text and is valid only while the value lives. On a type
// mismatch the output is left untouched.
int kiv_json_value_get_string(const kiv_json_value* value, kiv_byte_cursor* output)
{
    if (!kiv_json_value_is_string(value))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    *output = kiv_byte_cursor_from_c_str(item(value)->valuestring);
    return KIV_OP_SUCCESS;
}

// Numbers are read as doubles, so integers beyond 2^53 may not come back exactly.
int kiv_json_value_get_number(const kiv_json_value* value, double* output)
{
    if (!kiv_json_value_is_number(value))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    *output = item(value)->valuedouble;
    return KIV_OP_SUCCESS;
}

int kiv_json_value_get_boolean(const kiv_json_value* value, bool* output)
{
    if (!kiv_json_value_is_boolean(value))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    *output = cJSON_IsTrue(item(value));
    return KIV_OP_SUCCESS;
}

bool kiv_json_value_is_string(const kiv_json_value* value)
{
    return is_valid(value) && cJSON_IsString(item(value));
}

bool kiv_json_value_is_number(const kiv_json_value* value)
{
    return is_valid(value) && cJSON_IsNumber(item(value));
}

bool kiv_json_value_is_array(const kiv_json_value* value)
{
    return is_valid(value) && cJSON_IsArray(item(value));
}

bool kiv_json_value_is_boolean(const kiv_json_value* value)
{
    return is_valid(value) && cJSON_IsBool(item(value));
}

bool kiv_json_value_is_object(const kiv_json_value* value)
{
    return is_valid(value) && cJSON_IsObject(item(value));
}

// On success the object owns the value and the caller must not destroy it; after an error return
// the caller still owns it.
int kiv_json_value_add_to_object(kiv_json_value* object, kiv_byte_cursor key, kiv_json_value* value)
{
    if (!kiv_json_value_is_object(object) || !is_valid(value))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    ScopedKey name(key);
    // The test ignores case, so "Name" is refused when "name" exists. This failure raises no error
    // code and leaves the last error as it was.
    if (cJSON_HasObjectItem(item(object), name.c_str()))
        return KIV_OP_ERR;
    // cJSON stores its own copy of the key, so the scoped copy may be destroyed on return.
    cJSON_AddItemToObject(item(object), name.c_str(), item(value));
    return KIV_OP_SUCCESS;
}

// Matches the key without regard to case. The result still belongs to the object and must not be
// destroyed by the caller; an absent key gives null without raising an error.
kiv_json_value* kiv_json_value_get_from_object(const kiv_json_value* object, kiv_byte_cursor key)
{
    if (!kiv_json_value_is_object(object))
    {
        kiv_raise_error_private(KIV_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    ScopedKey name(key);
    return value_of(cJSON_GetObjectItem(item(object), name.c_str()));
}

// The key is already NUL-terminated, so this variant goes straight to cJSON without a temporary
// copy.
kiv_json_value* kiv_json_value_get_from_object_c_str(const kiv_json_value* object, const char* key)
{
    if (!kiv_json_value_is_object(object))
    {
        kiv_raise_error_private(KIV_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    return value_of(cJSON_GetObjectItem(item(object), key));
}

// Needed where keys differ only in case: with "id" and "ID" both present, only the exact spelling
// matches.
kiv_json_value* kiv_json_value_get_from_object_case_sensitive(const kiv_json_value* object, kiv_byte_cursor key)
{
    if (!kiv_json_value_is_object(object))
    {
        kiv_raise_error_private(KIV_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    ScopedKey name(key);
    return value_of(cJSON_GetObjectItemCaseSensitive(item(object), name.c_str()));
}

bool kiv_json_value_has_key(const kiv_json_value* object, kiv_byte_cursor key)
{
    if (!kiv_json_value_is_object(object))
        return false;
    ScopedKey name(key);
    return cJSON_HasObjectItem(item(object), name.c_str());
}

// Also ignores case, and deletes the member with its children, so pointers obtained for it earlier
// become invalid. An absent key fails without raising an error.
int kiv_json_value_remove_from_object(kiv_json_value* object, kiv_byte_cursor key)
{
    if (!kiv_json_value_is_object(object))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    ScopedKey name(key);
    if (!cJSON_HasObjectItem(item(object), name.c_str()))
        return KIV_OP_ERR;
    cJSON_DeleteItemFromObject(item(object), name.c_str());
    return KIV_OP_SUCCESS;
}

// A non-zero callback result ends the walk with KIV_OP_ERR and raises nothing here; clearing
// should_continue ends it with success. The callback must not remove the current member, because
// the loop reads its link to the next one afterwards.
int kiv_json_const_iterate_object(const kiv_json_value* object, kiv_json_on_member_encountered_const_fn* on_member,
                                  void* user_data)
{
    if (!kiv_json_value_is_object(object))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    const cJSON* member = nullptr;
    cJSON_ArrayForEach(member, item(object))
    {
        bool should_continue = true;
        kiv_byte_cursor key = kiv_byte_cursor_from_c_str(member->string);
        if (on_member(&key, reinterpret_cast<const kiv_json_value*>(member), &should_continue, user_data) != 0)
            return KIV_OP_ERR;
        if (!should_continue)
            break;
    }
    return KIV_OP_SUCCESS;
}

// Ownership moves to the array as it does for objects: only a failed call leaves the value with
// the caller.
int kiv_json_value_add_array_element(kiv_json_value* array, kiv_json_value* value)
{
    if (!kiv_json_value_is_array(array) || !is_valid(value))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    cJSON_AddItemToArray(item(array), item(value));
    return KIV_OP_SUCCESS;
}

kiv_json_value* kiv_json_get_array_element(const kiv_json_value* array, size_t index)
{
    if (!kiv_json_value_is_array(array))
    {
        kiv_raise_error_private(KIV_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    // Checking against the size first also keeps the narrowing cast to int below within range.
    if (index >= static_cast<size_t>(cJSON_GetArraySize(item(array))))
    {
        kiv_raise_error_private(KIV_ERROR_INVALID_INDEX);
        return nullptr;
    }
    // cJSON keeps elements in a linked list, so each lookup walks from the start;
    // kiv_json_const_iterate_array is cheaper for visiting them all.
    return value_of(cJSON_GetArrayItem(item(array), static_cast<int>(index)));
}

// Returns 0 both for an empty array and for a value that is not an array; only the second raises
// an error.
size_t kiv_json_get_array_size(const kiv_json_value* array)
{
    if (!kiv_json_value_is_array(array))
    {
        kiv_raise_error_private(KIV_ERROR_INVALID_ARGUMENT);
        return 0;
    }
    return static_cast<size_t>(cJSON_GetArraySize(item(array)));
}

int kiv_json_const_iterate_array(const kiv_json_value* array, kiv_json_on_value_encountered_const_fn* on_value,
                                 void* user_data)
{
    if (!kiv_json_value_is_array(array))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    size_t index = 0;
    const cJSON* element = nullptr;
    cJSON_ArrayForEach(element, item(array))
    {
        bool should_continue = true;
        if (on_value(index++, reinterpret_cast<const kiv_json_value*>(element), &should_continue, user_data) != 0)
            return KIV_OP_ERR;
        if (!should_continue)
            break;
    }
    return KIV_OP_SUCCESS;
}

// The deep copy has no parent and belongs to the caller. A null input and a failed copy are both
// reported as an invalid argument.
kiv_json_value* kiv_json_value_duplicate(const kiv_json_value* value)
{
    cJSON* copy = is_valid(value) ? cJSON_Duplicate(item(value), true) : nullptr;
    if (copy == nullptr)
        kiv_raise_error_private(KIV_ERROR_INVALID_ARGUMENT);
    return value_of(copy);
}

int kiv_byte_buf_append_json_string(const kiv_json_value* value, kiv_byte_buf* output)
{
    char* text = is_valid(value) ? cJSON_PrintUnformatted(item(value)) : nullptr;
    if (text == nullptr)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    kiv_byte_cursor printed = kiv_byte_cursor_from_c_str(text);
    int result = kiv_byte_buf_append_dynamic_secure(output, &printed);
    // The text came from cJSON's allocation hook and must go back through cJSON_free. This runs
    // whether or not the append succeeded, which is why the result is held until afterwards.
    cJSON_free(text);
    return result;
}
