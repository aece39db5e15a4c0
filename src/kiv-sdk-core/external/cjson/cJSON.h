// The SDK core's own JSON text library: the data model and behaviour of the small published cJSON parser and
// printer, with the prefix cJSON_QORVEX_ and one change: an integer-shaped number outside the signed 32-bit range
// keeps its exact decimal text, which printing writes back. It shares nothing with the cJSON library of the common
// runtime (its items, hooks and symbols are its own), and its member lookups compare keys byte for byte.
#pragma once

#include <cstddef>

namespace Kiv
{
/// One item of a tree; a tree belongs to its root.
struct cJSON
{
    cJSON* next; // siblings within an array or object
    cJSON* prev;
    cJSON* child;      // first element or member
    int type;          // cJSON_QORVEX_ flags below
    char* valuestring; // a string's text; a number's kept decimal text (or null); owned unless is-reference
    int valueint;      // a number's value truncated toward zero and saturated to 32 bits; 1 for a parsed true
    double valuedouble;
    char* string; // an object member's key; owned unless string-is-const
};

using cJSON_bool = int;

constexpr int cJSON_QORVEX_Invalid = 0;
constexpr int cJSON_QORVEX_False = 1 << 0;
constexpr int cJSON_QORVEX_True = 1 << 1;
constexpr int cJSON_QORVEX_NULL = 1 << 2;
constexpr int cJSON_QORVEX_Number = 1 << 3;
constexpr int cJSON_QORVEX_String = 1 << 4;
constexpr int cJSON_QORVEX_Array = 1 << 5;
constexpr int cJSON_QORVEX_Object = 1 << 6;
constexpr int cJSON_QORVEX_Raw = 1 << 7;
constexpr int cJSON_QORVEX_IsReference = 256;   // the item does not own child and texts
constexpr int cJSON_QORVEX_StringIsConst = 512; // the key is not owned

/// Arrays and objects nested deeper than this fail to parse.
constexpr size_t cJSON_QORVEX_NESTING_LIMIT = 1000;

struct cJSON_QORVEX_Hooks
{
    void* (*malloc_fn)(size_t sz);
    void (*free_fn)(void* ptr);
};

/// Null, or null members, fall back to malloc and free (and then realloc grows print buffers; with custom functions
/// a growing buffer is allocated anew, copied and the old one freed). Set once, before any use.
void cJSON_QORVEX_InitHooks(cJSON_QORVEX_Hooks* hooks);

/// Parses one value of a NUL-terminated text; with requireNullTerminated only white space may follow it. Null on
/// failure, with *returnParseEnd (when given) at the failure position: the offset reached, or the last byte when
/// that ran past the end. On success it points just after the value (after trailing white space when the terminator
/// was required).
cJSON* cJSON_QORVEX_ParseWithOpts(const char* value, const char** returnParseEnd, cJSON_bool requireNullTerminated);
/// The same over bufferLength bytes, the terminator counted.
cJSON* cJSON_QORVEX_ParseWithLengthOpts(const char* value, size_t bufferLength, const char** returnParseEnd,
                                        cJSON_bool requireNullTerminated);

/// Formatted (tabs and line feeds) and compact text, allocated with the hooks; null on failure, which includes a
/// kept number text of more than 25 characters anywhere in the tree.
char* cJSON_QORVEX_Print(const cJSON* item);
char* cJSON_QORVEX_PrintUnformatted(const cJSON* item);
/// Frees a printed text with the hooks.
void cJSON_QORVEX_free(void* object);

/// Frees the item, the siblings after it, the children and the owned texts; null is ignored.
void cJSON_QORVEX_Delete(cJSON* item);
/// A deep copy (texts copied, is-reference cleared; children only with recurse); null for null or on failure.
cJSON* cJSON_QORVEX_Duplicate(const cJSON* item, cJSON_bool recurse);

/// New items; null when allocation fails, and for a null text.
cJSON* cJSON_QORVEX_CreateObject();
cJSON* cJSON_QORVEX_CreateString(const char* string);
cJSON* cJSON_QORVEX_CreateNumber(double num);
/// A number from a 64-bit integer: a value outside 32 bits also keeps its decimal text.
cJSON* cJSON_QORVEX_CreateInt64(long long num);

/// Appends the item as the last member under a copy of the key. False for null arguments, adding an item to itself
/// or a failed allocation (the object unchanged).
cJSON_bool cJSON_QORVEX_AddItemToObject(cJSON* object, const char* string, cJSON* item);
/// The first member whose key equals the key byte for byte; null when absent or for null arguments.
cJSON* cJSON_QORVEX_GetObjectItemCaseSensitive(const cJSON* object, const char* string);
/// Gives newitem a copy of the key and puts it in the place of the first member with that key, deleting the old
/// member. False (nothing replaced, newitem still the caller's) when no member has the key.
cJSON_bool cJSON_QORVEX_ReplaceItemInObjectCaseSensitive(cJSON* object, const char* string, cJSON* newitem);

/// The number of children; 0 for null.
int cJSON_QORVEX_GetArraySize(const cJSON* array);
/// A string item's text, else null.
char* cJSON_QORVEX_GetStringValue(const cJSON* item);

/// Type tests on the low byte of the type; false for null.
cJSON_bool cJSON_QORVEX_IsInvalid(const cJSON* item);
cJSON_bool cJSON_QORVEX_IsTrue(const cJSON* item);
cJSON_bool cJSON_QORVEX_IsBool(const cJSON* item);
cJSON_bool cJSON_QORVEX_IsNull(const cJSON* item);
cJSON_bool cJSON_QORVEX_IsNumber(const cJSON* item);
cJSON_bool cJSON_QORVEX_IsString(const cJSON* item);
cJSON_bool cJSON_QORVEX_IsArray(const cJSON* item);
cJSON_bool cJSON_QORVEX_IsObject(const cJSON* item);
} // namespace Kiv
