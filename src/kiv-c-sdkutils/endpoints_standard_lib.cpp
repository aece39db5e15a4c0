// The rule engine's twelve standard functions, their argument reader, the name-hash table and the dispatcher.
#include "kiv-c-sdkutils/endpoints_rule_engine.h"

#include "kiv-c-common/host_utils.h"
#include "kiv-c-common/json.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-common/uri.h"
#include "kiv-c-sdkutils/Internal/log.h"
#include "kiv-c-sdkutils/endpoints_util.h"
#include "kiv-c-sdkutils/partitions.h"

#include <math.h>
#include <string.h>

using namespace kiv_sdkutils_internal;

namespace
{
// Capacity the encoding buffer is created with, not a limit on the length of the text to encode.
constexpr size_t kUriEncodeInitialRoom = 10;
constexpr size_t kMinBucketName = 3;
constexpr size_t kMaxBucketName = 63;
// Must also be a key of the base partitions: a region that is neither listed nor matched by a
// pattern is looked up under this name, and the call fails if the entry is absent.
constexpr const char kDefaultPartition[] = "kiv";

// Position in this table is the function's kind. The function table further down expands the same
// list, so index i here and index i there always belong to one entry.
constexpr const char* s_function_names[] = {
#define KIV_ENDPOINTS_FUNCTION(ENUM, NAME, IMPL) NAME,
#include "kiv-c-sdkutils/endpoints_functions.def"
};
// Catches an entry added to the list without a matching enum change, or the reverse. It compares
// counts only, so a mere difference in order would still compile.
static_assert(sizeof(s_function_names) / sizeof(s_function_names[0]) == KIV_ENDPOINTS_FN_LAST);
static_assert(KIV_ENDPOINTS_FN_LAST == 12, "the rule engine has twelve standard functions");

// Written once at library start, read only afterwards.
uint64_t s_function_name_hashes[KIV_ENDPOINTS_FN_LAST] = {};

// Reads the string member without looking at the type tag, so call it only on an argument resolved
// as a string. The cursor borrows from the value and must not be used once the arguments are
// released.
kiv_byte_cursor text_of(const kiv_endpoints_value& value)
{
    return value.v.owning_cursor_string.cur;
}

void set_boolean(kiv_endpoints_value* out, bool value)
{
    out->type = KIV_ENDPOINTS_VALUE_BOOLEAN;
    out->v.boolean = value;
}

void set_none(kiv_endpoints_value* out)
{
    out->type = KIV_ENDPOINTS_VALUE_NONE;
}

// The value takes over the string: callers do not destroy it afterwards.
void set_string(kiv_endpoints_value* out, kiv_string* text)
{
    out->type = KIV_ENDPOINTS_VALUE_STRING;
    out->v.owning_cursor_string = kiv_endpoints_owning_cursor_from_string(text);
}

// An object value is carried as JSON text rather than as a parsed tree, which is why callers
// serialize or copy text before they get here.
void set_object(kiv_endpoints_value* out, kiv_string* json_text)
{
    out->type = KIV_ENDPOINTS_VALUE_OBJECT;
    out->v.owning_cursor_object = kiv_endpoints_owning_cursor_from_string(json_text);
}

// The resolved arguments of one call, released when the call ends.
template <size_t N> struct Arguments
{
    kiv_endpoints_value values[N];

    // Zeroed so that the destructor can run over slots that were never filled. If argument 1 of 4
    // fails to resolve, slots 2 and 3 are still all zero when they are cleaned up.
    Arguments() { memset(values, 0, sizeof(values)); }
    // Runs on every return path of a function, after its result has been written, so a result must
    // not point into memory that these values own. A slot whose resolution failed has already been
    // cleaned up by the argument reader and is cleaned again here, so clean-up has to tolerate a
    // second pass.
    ~Arguments()
    {
        for (kiv_endpoints_value& value : values)
            kiv_endpoints_value_clean_up(&value);
    }
    // A copy would hold the same resources, and both destructors would release them.
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    // Exactly N arguments, resolved left to right with the types expected; failure logs the function's message.
    int resolve(kiv_allocator* allocator, kiv_endpoints_resolution_scope* scope, const kiv_array_list* argv,
                const kiv_endpoints_value_type (&types)[N], const char* failure_message)
    {
        // The count is checked before anything is evaluated, so a call with too few or too many
        // arguments resolves none of them.
        if (kiv_array_list_length(argv) != N)
            return resolve_failure(failure_message);
        for (size_t i = 0; i < N; ++i)
        {
            // Evaluation is eager: a function body starts only when its arguments have all
            // resolved with the right types. The first failure ends the loop and leaves later
            // expressions unevaluated.
            if (kiv_endpoints_argv_expect(allocator, scope, argv, i, types[i], &values[i]) != KIV_OP_SUCCESS)
                return resolve_failure(failure_message);
        }
        return KIV_OP_SUCCESS;
    }

    const kiv_endpoints_value& operator[](size_t i) const { return values[i]; }
};

// Adds a string member to a JSON object; false (with the object left to the caller) on failure.
bool add_string_member(kiv_allocator* allocator, kiv_json_value* object, const char* name, kiv_byte_cursor value)
{
    kiv_json_value* member = kiv_json_value_new_string(allocator, value);
    // The object owns the member only once the add succeeds. Until then the member has to be
    // destroyed here, because destroying the object would not reach it.
    if (kiv_json_value_add_to_object(object, kiv_byte_cursor_from_c_str(name), member) != KIV_OP_SUCCESS)
    {
        kiv_json_value_destroy(member);
        return false;
    }
    return true;
}

// Hands the object over as an object value (its compact text); the JSON object is destroyed either way.
int finish_object(kiv_allocator* allocator, kiv_json_value* object, kiv_endpoints_value* out, const char* failure)
{
    // The text is made first because it is read from the object. The object is then destroyed
    // before the null check, so that both outcomes release it and callers must not touch it again.
    kiv_string* text = kiv_string_new_from_json(allocator, object);
    kiv_json_value_destroy(object);
    if (text == nullptr)
        return resolve_failure(failure);
    set_object(out, text);
    return KIV_OP_SUCCESS;
}

int resolve_is_set(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                   kiv_endpoints_value* out)
{
    Arguments<1> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_ANY}, "Failed to resolve args for isSet.") !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // Accepting any type is what lets a none argument through; a function that names a type fails
    // on none instead. Only none counts as unset, so a false boolean or an empty string still
    // gives true.
    set_boolean(out, args[0].type != KIV_ENDPOINTS_VALUE_NONE);
    return KIV_OP_SUCCESS;
}

int resolve_not(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                kiv_endpoints_value* out)
{
    Arguments<1> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_BOOLEAN}, "Failed to resolve args for not.") !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    set_boolean(out, !args[0].v.boolean);
    return KIV_OP_SUCCESS;
}

// Follows a path into an array or an object. What differs between the two is lifetime: an element
// taken from an array that this call owns must be detached before the arguments are released.
int resolve_get_attr(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                     kiv_endpoints_value* out)
{
    Arguments<2> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_ANY, KIV_ENDPOINTS_VALUE_STRING},
                     "Failed to resolve args for get attr.") != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    const kiv_endpoints_value& from = args[0];
    kiv_byte_cursor path = text_of(args[1]);
    if (from.type == KIV_ENDPOINTS_VALUE_ARRAY)
    {
        if (kiv_endpoints_path_through_array(allocator, scope, &from, path, out) != KIV_OP_SUCCESS)
            return resolve_failure("Failed to path through array.");
        // An array made for this call (not a reference into the scope) is released with the arguments: the element
        // found moves out of it instead of pointing into it.
        if (!from.is_ref && out->type != KIV_ENDPOINTS_VALUE_NONE)
        {
            uint64_t index = 0;
            // Drops the bracket at each end of the path: "[12]" has length 4, so 2 bytes remain
            // from offset 1, "12", and the index is 12.
            kiv_byte_cursor digits = kiv_byte_cursor_from_array(path.ptr + 1, path.len - 2);
            kiv_byte_cursor_utf8_parse_u64(digits, &index);
            void* element = nullptr;
            kiv_array_list_get_at_ptr(&from.v.array, &element, static_cast<size_t>(index));
            // The result takes the element's own reference flag, so it owns the data exactly when
            // the element did.
            out->is_ref = static_cast<kiv_endpoints_value*>(element)->is_ref;
            // Blanks the slot in the temporary array. Without this, cleaning up the arguments
            // would release data that the result now holds.
            memset(element, 0, sizeof(kiv_endpoints_value));
        }
        return KIV_OP_SUCCESS;
    }
    if (from.type == KIV_ENDPOINTS_VALUE_OBJECT)
    {
        if (kiv_endpoints_path_through_object(allocator, &from, path, out) != KIV_OP_SUCCESS)
            return resolve_failure("Failed to path through object.");
        return KIV_OP_SUCCESS;
    }
    // Reached for any other type, none included: reading an attribute of an unset value is an
    // error, not a none result.
    KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "Invalid value type for pathing through. type: %d",
                   static_cast<int>(from.type));
    return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
}

// Byte positions, truncated; a negative or non-finite position gives none, as does any byte outside ASCII.
int resolve_substring(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                      kiv_endpoints_value* out)
{
    Arguments<4> args;
    if (args.resolve(allocator, scope, argv,
                     {KIV_ENDPOINTS_VALUE_STRING, KIV_ENDPOINTS_VALUE_NUMBER, KIV_ENDPOINTS_VALUE_NUMBER,
                      KIV_ENDPOINTS_VALUE_BOOLEAN},
                     "Failed to resolve args for substring.") != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_cursor text = text_of(args[0]);
    // Truncation comes before the range check, so 2.9 counts as 2, and -0.5 becomes zero and is
    // accepted.
    double start = trunc(args[1].v.number);
    double stop = trunc(args[2].v.number);
    set_none(out);
    // Written as negated comparisons so that NaN, which fails every comparison, ends up here too.
    // An infinite position is caught by the order or length test. Passing means 0 <= start < stop
    // <= length, which the conversions to size_t below depend on; equal positions give none rather
    // than an empty string.
    if (!(start >= 0) || !(stop >= 0) || start >= stop || stop > static_cast<double>(text.len))
        return KIV_OP_SUCCESS;
    // The whole text is scanned, not just the requested range, so one non-ASCII byte anywhere
    // gives none.
    for (size_t i = 0; i < text.len; ++i)
    {
        if (text.ptr[i] >= 0x80)
            return KIV_OP_SUCCESS;
    }
    size_t from = static_cast<size_t>(start);
    size_t to = static_cast<size_t>(stop);
    // Reverse mode counts positions from the end but keeps the characters in their order. For
    // "abcdef" with 1 and 3, from becomes 6 - 3 = 3 and to becomes 6 - 1 = 5, giving "de"; the
    // forward result is "bc".
    if (args[3].v.boolean)
    {
        // Kept in a separate variable because the next line still needs the old value of from.
        size_t reversed_from = text.len - to;
        to = text.len - from;
        from = reversed_from;
    }
    set_string(out, kiv_string_new_from_array(allocator, text.ptr + from, to - from));
    return KIV_OP_SUCCESS;
}

int resolve_string_equals(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                          kiv_endpoints_value* out)
{
    Arguments<2> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_STRING, KIV_ENDPOINTS_VALUE_STRING},
                     "Failed to resolve stringEquals.") != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_cursor a = text_of(args[0]);
    kiv_byte_cursor b = text_of(args[1]);
    set_boolean(out, kiv_byte_cursor_eq(&a, &b));
    return KIV_OP_SUCCESS;
}

int resolve_boolean_equals(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                           kiv_endpoints_value* out)
{
    Arguments<2> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_BOOLEAN, KIV_ENDPOINTS_VALUE_BOOLEAN},
                     "Failed to resolve booleanEquals.") != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    set_boolean(out, args[0].v.boolean == args[1].v.boolean);
    return KIV_OP_SUCCESS;
}

int resolve_uri_encode(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                       kiv_endpoints_value* out)
{
    Arguments<1> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_STRING},
                     "Failed to resolve parameter to uri encode.") != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_buf encoded;
    kiv_byte_buf_init(&encoded, allocator, kUriEncodeInitialRoom);
    kiv_byte_cursor text = text_of(args[0]);
    if (kiv_byte_buf_append_encoding_uri_param(&encoded, &text) != KIV_OP_SUCCESS)
    {
        kiv_byte_buf_clean_up(&encoded);
        return resolve_failure("Failed to uri encode value.");
    }
    // The result string is built from the buffer before the buffer is released; the two lines
    // cannot be swapped.
    set_string(out, kiv_string_new_from_buf(allocator, &encoded));
    kiv_byte_buf_clean_up(&encoded);
    return KIV_OP_SUCCESS;
}

// The members of a parsed URL's object, in order; false with the failure message set.
bool fill_url_object(kiv_allocator* allocator, const kiv_uri* uri, kiv_json_value* object, const char** failure)
{
    // On failure the comma expression stores the message and then yields false. Members added so
    // far stay in the object, which the caller destroys. The cursors read here belong to the
    // parsed URI, so it must stay alive until this function returns.
    if (!add_string_member(allocator, object, "scheme", *kiv_uri_scheme(uri)))
        return (*failure = "Failed to add scheme to object.", false);
    if (!add_string_member(allocator, object, "authority", *kiv_uri_authority(uri)))
        return (*failure = "Failed to add authority to object.", false);
    if (!add_string_member(allocator, object, "path", *kiv_uri_path(uri)))
        return (*failure = "Failed to add path to object.", false);
    kiv_byte_buf normalized;
    if (kiv_byte_buf_init_from_normalized_uri_path(allocator, *kiv_uri_path(uri), &normalized) != KIV_OP_SUCCESS)
        return (*failure = "Failed to normalize path.", false);
    // The outcome is kept in a variable so that the normalized path can be released once, before
    // success and failure part ways.
    bool added = add_string_member(allocator, object, "normalizedPath", kiv_byte_cursor_from_buf(&normalized));
    kiv_byte_buf_clean_up(&normalized);
    if (!added)
        return (*failure = "Failed to add path to object.", false);
    // The IP test uses the host rather than the authority, since an authority may also carry a
    // port.
    const kiv_byte_cursor* host = kiv_uri_host_name(uri);
    bool is_ip = kiv_host_utils_is_ipv4(*host) || kiv_host_utils_is_ipv6(*host, true);
    kiv_json_value* is_ip_member = kiv_json_value_new_boolean(allocator, is_ip);
    if (kiv_json_value_add_to_object(object, kiv_byte_cursor_from_c_str("isIp"), is_ip_member) != KIV_OP_SUCCESS)
    {
        kiv_json_value_destroy(is_ip_member);
        return (*failure = "Failed to add isIp to object.", false);
    }
    return true;
}

int resolve_parse_url(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                      kiv_endpoints_value* out)
{
    Arguments<1> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_STRING}, "Failed to resolve args for parse url.") !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // An unsuitable URL is an answer, not an error: the result stays none and the call succeeds,
    // so a rule can test it with isSet. Errors are kept for bad arguments and for failures while
    // building the object.
    set_none(out);
    kiv_byte_cursor text = text_of(args[0]);
    kiv_uri uri;
    if (kiv_uri_init_parse(&uri, allocator, &text) != KIV_OP_SUCCESS)
    {
        // The parse failure is turned into a successful none, so the error it raised must not
        // linger for a later reader.
        kiv_reset_error();
        return KIV_OP_SUCCESS;
    }
    const kiv_byte_cursor* scheme = kiv_uri_scheme(&uri);
    // A URL with a query is turned down even when the rest is fine: adding "?x=1" to an accepted
    // URL changes the result to none. A bare "?" leaves the query empty and passes this test.
    bool usable = kiv_uri_query_string(&uri)->len == 0 &&
                  (kiv_byte_cursor_eq_c_str(scheme, "http") || kiv_byte_cursor_eq_c_str(scheme, "https")) &&
                  kiv_uri_authority(&uri)->len > 0;
    if (!usable)
    {
        kiv_uri_clean_up(&uri);
        return KIV_OP_SUCCESS;
    }
    kiv_json_value* object = kiv_json_value_new_object(allocator);
    if (object == nullptr)
    {
        kiv_uri_clean_up(&uri);
        return resolve_failure("Failed to create JSON object.");
    }
    const char* failure = nullptr;
    bool filled = fill_url_object(allocator, &uri, object, &failure);
    // The members have been made by now, so the URI can go on both outcomes. From the successful
    // parse onwards, each exit has to release it exactly once.
    kiv_uri_clean_up(&uri);
    if (!filled)
    {
        kiv_json_value_destroy(object);
        // The message is never null here, because each false return of the fill step sets it
        // first.
        return resolve_failure(failure);
    }
    return finish_object(allocator, object, out, "Failed init buffer for parseUrl return.");
}

int resolve_is_valid_host_label(kiv_allocator* allocator, const kiv_array_list* argv,
                                kiv_endpoints_resolution_scope* scope, kiv_endpoints_value* out)
{
    Arguments<2> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_STRING, KIV_ENDPOINTS_VALUE_BOOLEAN},
                     "Failed to resolve args for isValidHostLabel.") != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    set_boolean(out, kiv_is_valid_host_label(text_of(args[0]), args[1].v.boolean));
    return KIV_OP_SUCCESS;
}

// The partition record of a region: a listed region's own, else the first partition (in slot order) whose pattern
// matches, else the default partition.
int resolve_kiv_partition(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                          kiv_endpoints_value* out)
{
    Arguments<1> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_STRING},
                     "Failed to resolve arguments for partitions.") != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_cursor region = text_of(args[0]);
    const kiv_partitions_config* partitions = scope->partitions;
    kiv_hash_element* element = nullptr;
    // An unlisted region is not a failure of the lookup: it succeeds and leaves the element null,
    // which starts the pattern search below.
    if (kiv_hash_table_find(&partitions->region_to_partition_info, &region, &element) != KIV_OP_SUCCESS)
        return resolve_failure("Failed to find partition info.");
    if (element == nullptr)
    {
        // Starts as the default and is replaced only by a match, so falling out of the loop needs
        // no separate handling.
        kiv_byte_cursor name = kiv_byte_cursor_from_c_str(kDefaultPartition);
        for (kiv_hash_iter iter = kiv_hash_iter_begin(&partitions->base_partitions); !kiv_hash_iter_done(&iter);
             kiv_hash_iter_next(&iter))
        {
            const auto* partition = static_cast<const kiv_partition_info*>(iter.element.value);
            // A partition without a pattern is skipped and can then be reached only by a listed
            // region or as the default. Any result other than success from the matcher counts as
            // no match.
            if (partition->region_regex != nullptr &&
                kiv_endpoints_regex_match(partition->region_regex, region) == KIV_OP_SUCCESS)
            {
                name = partition->name;
                break;
            }
        }
        // The matched and the default name go through the same lookup, which sets the element that
        // the code after this block reads.
        if (kiv_hash_table_find(&partitions->base_partitions, &name, &element) != KIV_OP_SUCCESS || element == nullptr)
        {
            KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "Failed to find partition info. %.*s",
                           static_cast<int>(region.len), reinterpret_cast<const char*>(region.ptr));
            return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
        }
    }
    // Both tables hold the same record type, so this cast fits whichever lookup set the element.
    const auto* info = static_cast<const kiv_partition_info*>(element->value);
    // A new string is made from the stored text because the result is released by its user, while
    // the partition configuration keeps its own string.
    set_object(out, kiv_string_new_from_string(allocator, info->info));
    return KIV_OP_SUCCESS;
}

// The resource id cut at every "/" and ":", empty pieces kept, as a JSON array of strings.
kiv_json_value* resource_id_array(kiv_allocator* allocator, kiv_byte_cursor resource_id)
{
    kiv_json_value* array = kiv_json_value_new_array(allocator);
    if (array == nullptr)
        return nullptr;
    size_t start = 0;
    // Runs one step past the last byte so that the end of the text closes the final piece. "a/b:c"
    // gives "a", "b", "c"; "a//" gives "a" and two empty strings.
    for (size_t i = 0; i <= resource_id.len; ++i)
    {
        // The bound is tested first because the byte at index len must not be read.
        if (i < resource_id.len && resource_id.ptr[i] != '/' && resource_id.ptr[i] != ':')
            continue;
        kiv_json_value* piece =
            kiv_json_value_new_string(allocator, kiv_byte_cursor_from_array(resource_id.ptr + start, i - start));
        // A piece that could not be added does not belong to the array yet, so the two are
        // destroyed separately.
        if (kiv_json_value_add_array_element(array, piece) != KIV_OP_SUCCESS)
        {
            log_resolve("Failed to add resource id element");
            kiv_json_value_destroy(piece);
            kiv_json_value_destroy(array);
            return nullptr;
        }
        start = i + 1;
    }
    return array;
}

int resolve_kiv_parse_qox(kiv_allocator* allocator, const kiv_array_list* argv, kiv_endpoints_resolution_scope* scope,
                          kiv_endpoints_value* out)
{
    Arguments<1> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_STRING}, "Failed to resolve parseQox.") !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // Text that does not parse, or that lacks a partition, service or resource id, gives none with
    // success. Region and account id may be empty and then appear as empty strings.
    set_none(out);
    kiv_resource_name name;
    if (kiv_resource_name_init_from_cur(&name, text_of(args[0])) != KIV_OP_SUCCESS || name.partition.len == 0 ||
        name.service.len == 0 || name.resource_id.len == 0)
        return KIV_OP_SUCCESS;
    kiv_json_value* object = kiv_json_value_new_object(allocator);
    if (object == nullptr)
        return resolve_failure("Failed to init object for parseQox.");
    kiv_json_value* resource_id = resource_id_array(allocator, name.resource_id);
    // The resource id is attached last, so whenever this condition fails the object does not own
    // it and both are destroyed below. Attaching it earlier would make a later failure destroy it
    // twice.
    if (resource_id == nullptr || !add_string_member(allocator, object, "partition", name.partition) ||
        !add_string_member(allocator, object, "service", name.service) ||
        !add_string_member(allocator, object, "region", name.region) ||
        !add_string_member(allocator, object, "accountId", name.account_id) ||
        kiv_json_value_add_to_object(object, kiv_byte_cursor_from_c_str("resourceId"), resource_id) != KIV_OP_SUCCESS)
    {
        kiv_json_value_destroy(resource_id);
        kiv_json_value_destroy(object);
        return resolve_failure("Failed to add elements to object for parseQox.");
    }
    return finish_object(allocator, object, out, "Failed to create string from json.");
}

int resolve_kiv_is_virtual_hostable_blobra_bucket(kiv_allocator* allocator, const kiv_array_list* argv,
                                                  kiv_endpoints_resolution_scope* scope, kiv_endpoints_value* out)
{
    Arguments<2> args;
    if (args.resolve(allocator, scope, argv, {KIV_ENDPOINTS_VALUE_STRING, KIV_ENDPOINTS_VALUE_BOOLEAN},
                     "Failed to resolve args for isVirtualHostableBlobraBucket.") != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_cursor name = text_of(args[0]);
    bool has_capital = false;
    for (size_t i = 0; i < name.len; ++i)
        has_capital = has_capital || (name.ptr[i] >= 'A' && name.ptr[i] <= 'Z');
    // Both length limits are inclusive and apply to the whole name: 3 and 63 bytes pass, 2 and 64
    // do not. Capitals and names shaped like an IPv4 address are tested separately from the host
    // label check. A name that breaks a rule gives false, never an error.
    set_boolean(out, name.len >= kMinBucketName && name.len <= kMaxBucketName && !has_capital &&
                         kiv_is_valid_host_label(name, args[1].v.boolean) && !kiv_host_utils_is_ipv4(name));
    return KIV_OP_SUCCESS;
}

typedef int(standard_function)(kiv_allocator* allocator, const kiv_array_list* argv,
                               kiv_endpoints_resolution_scope* scope, kiv_endpoints_value* out);

constexpr standard_function* s_functions[] = {
#define KIV_ENDPOINTS_FUNCTION(ENUM, NAME, IMPL) IMPL,
#include "kiv-c-sdkutils/endpoints_functions.def"
};
static_assert(sizeof(s_functions) / sizeof(s_functions[0]) == KIV_ENDPOINTS_FN_LAST);
} // namespace

// Must run before the first name lookup: until then the hash table is all zeros and names are not
// recognized.
void kiv_endpoints_rule_engine_init(void)
{
    for (size_t i = 0; i < KIV_ENDPOINTS_FN_LAST; ++i)
        s_function_name_hashes[i] = kiv_hash_c_string(s_function_names[i]);
}

size_t kiv_endpoints_function_kind_from_name(kiv_byte_cursor name)
{
    // Only hashes are compared, never the characters. This relies on the cursor hash and the C
    // string hash used at start giving the same value for the same text.
    uint64_t hash = kiv_hash_byte_cursor_ptr(&name);
    for (size_t i = 0; i < KIV_ENDPOINTS_FN_LAST; ++i)
    {
        if (s_function_name_hashes[i] == hash)
            return i;
    }
    // One past the last valid kind means "not found". The dispatcher refuses this value as well.
    return KIV_ENDPOINTS_FN_LAST;
}

// Resolves one argument expression and checks its type. On success the caller owns the value; on
// failure it has already been cleaned up.
int kiv_endpoints_argv_expect(kiv_allocator* allocator, kiv_endpoints_resolution_scope* scope,
                              const kiv_array_list* argv, size_t idx, kiv_endpoints_value_type expected_type,
                              kiv_endpoints_value* out_value)
{
    // Zeroed first so that the clean-up calls below work on a defined value even if resolution
    // stopped before writing anything.
    memset(out_value, 0, sizeof(*out_value));
    void* expr = nullptr;
    if (kiv_array_list_get_at_ptr(argv, &expr, idx) != KIV_OP_SUCCESS)
        return resolve_failure("Failed to parse argv");
    if (kiv_endpoints_expr_resolve(allocator, static_cast<const kiv_endpoints_expr*>(expr), scope, out_value) !=
        KIV_OP_SUCCESS)
    {
        kiv_endpoints_value_clean_up(out_value);
        return resolve_failure("Failed to resolve argv.");
    }
    // None is a type like the others here, so an unset argument fails unless any type is accepted.
    if (expected_type != KIV_ENDPOINTS_VALUE_ANY && out_value->type != expected_type)
    {
        // Logged before the clean-up, while the actual type can still be read from the value.
        KIV_LOGF_ERROR(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "Unexpected arg type actual: %u expected %u.",
                       static_cast<unsigned>(out_value->type), static_cast<unsigned>(expected_type));
        kiv_endpoints_value_clean_up(out_value);
        return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
    }
    return KIV_OP_SUCCESS;
}

int kiv_endpoints_dispatch_standard_lib_fn_resolve(size_t fn, kiv_allocator* allocator, const kiv_array_list* argv,
                                                   kiv_endpoints_resolution_scope* scope,
                                                   kiv_endpoints_value* out_value)
{
    memset(out_value, 0, sizeof(*out_value));
    // Guards the table access below, including the "not found" kind returned by the name lookup.
    if (fn >= KIV_ENDPOINTS_FN_LAST)
        return resolve_failure("Unexpected function type.");
    if (s_functions[fn](allocator, argv, scope, out_value) == KIV_OP_SUCCESS)
        return KIV_OP_SUCCESS;
    // A function may have written part of a result before failing. It is released here, so the
    // caller gets either a complete value or nothing to free.
    kiv_endpoints_value_clean_up(out_value);
    return KIV_OP_ERR;
}
