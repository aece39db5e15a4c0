// The PEM parser: blocks between "-----BEGIN <label>-----" and "-----END" lines, Base64-decoded.
#include "kiv-c-io/pem.h"

#include "kiv-c-common/char_class.h"
#include "kiv-c-common/encoding.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-io/io.h"

#include <string.h>

namespace
{
// Turns PEM text into typed objects in two walks. The first goes over the lines and stores each
// block's label and its joined Base64 text; the second replaces that text with the decoded bytes,
// so an object's data means different things before and after it. Failures that end the parse go
// through one helper, which empties the list before it raises the error. The label table is
// generated from the same .def file as the type enum and is indexed by it, which serves lookups in
// both directions.
constexpr const char* s_pem_labels[] = {
    nullptr, // KIV_PEM_TYPE_UNKNOWN
#define KIV_PEM_TYPE(ENUM, LABEL) LABEL,
#include "kiv-c-io/pem_types.def"
};
// 26 labels and the null slot of the unknown type make 27; a differing count would shift labels
// against their types.
static_assert(sizeof(s_pem_labels) / sizeof(s_pem_labels[0]) == KIV_PEM_TYPE_COUNT);
static_assert(KIV_PEM_TYPE_COUNT == 27 && KIV_PEM_TYPE_X509 == 2 && KIV_PEM_TYPE_SM2_PARAMETERS == 26);

constexpr char kBeginMarker[] = "-----BEGIN";
constexpr char kEndMarker[] = "-----END";
constexpr char kDashes[] = "-----";
// sizeof counts the terminating null, hence the minus one: 10 characters for the opening marker
// and 5 for the dashes.
constexpr size_t kBeginLength = sizeof(kBeginMarker) - 1;
constexpr size_t kDashesLength = sizeof(kDashes) - 1;

bool pem_is_space(uint8_t value)
{
    return kiv_isspace(value);
}

bool starts_with(const kiv_byte_cursor& line, const char* prefix)
{
    kiv_byte_cursor wanted = kiv_byte_cursor_from_c_str(prefix);
    return kiv_byte_cursor_starts_with(&line, &wanted);
}

// Frees what the object owns but not the object itself, which lives by value inside the list.
void clean_up_object(kiv_pem_object* object)
{
    kiv_byte_buf_clean_up_secure(&object->data);
    kiv_string_destroy(object->type_string);
    object->type_string = nullptr;
}

int fail_malformed(kiv_array_list* pem_objects, const char* message)
{
    // The message is passed as an argument, not as the format, so a percent sign in it would be
    // printed as it is.
    KIV_LOGF_ERROR(KIV_LS_IO_PEM, "%s", message);
    kiv_pem_objects_clean_up(pem_objects);
    // Raised after the clean-up, so that this is the last error the caller sees.
    return kiv_raise_error(KIV_ERROR_PEM_MALFORMED);
}
} // namespace

kiv_pem_object_type kiv_pem_type_from_label(kiv_byte_cursor label)
{
    // Starts at 1 because slot 0 holds a null pointer, not a label.
    for (int type = 1; type < KIV_PEM_TYPE_COUNT; ++type)
    {
        if (kiv_byte_cursor_eq_c_str(&label, s_pem_labels[type]))
            return static_cast<kiv_pem_object_type>(type);
    }
    return KIV_PEM_TYPE_UNKNOWN;
}

const char* kiv_pem_type_label(kiv_pem_object_type type)
{
    // Keeps the index inside the table, also for a number cast to the enum.
    if (type <= KIV_PEM_TYPE_UNKNOWN || type >= KIV_PEM_TYPE_COUNT)
        return nullptr;
    return s_pem_labels[type];
}

int kiv_pem_objects_init_from_file_contents(kiv_array_list* pem_objects, kiv_allocator* allocator,
                                            kiv_byte_cursor pem_text)
{
    if (kiv_array_list_init_dynamic(pem_objects, allocator, 1, sizeof(kiv_pem_object)) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_array_list lines;
    if (kiv_array_list_init_dynamic(&lines, allocator, 16, sizeof(kiv_byte_cursor)) != KIV_OP_SUCCESS ||
        kiv_byte_cursor_split_on_char(&pem_text, '\n', &lines) != KIV_OP_SUCCESS)
    {
        kiv_array_list_clean_up(&lines);
        return fail_malformed(pem_objects, "Invalid PEM buffer: failed to split on newline");
    }

    bool inside = false;
    size_t first_data_line = 0;
    kiv_byte_cursor label = {};
    for (size_t i = 0; i < kiv_array_list_length(&lines); ++i)
    {
        kiv_byte_cursor raw = {};
        kiv_array_list_get_at(&lines, &raw, i);
        // Trimming first lets an indented marker line still match at its start.
        kiv_byte_cursor line = kiv_byte_cursor_trim_pred(&raw, pem_is_space);
        if (!inside)
        {
            if (!starts_with(line, kBeginMarker))
                continue;
            kiv_byte_cursor rest = kiv_byte_cursor_from_array(line.ptr, line.len);
            // Skips the marker and the one character after it. "-----BEGIN CERTIFICATE-----" has
            // 27 characters; dropping 11 leaves "CERTIFICATE-----", whose last 5 are the tail and
            // whose first 11 become the label.
            kiv_byte_cursor_advance(&rest, kBeginLength + 1);
            kiv_byte_cursor tail = rest.len >= kDashesLength
                                       ? kiv_byte_cursor_from_array(rest.ptr + rest.len - kDashesLength, kDashesLength)
                                       : kiv_byte_cursor{};
            // The shortest accepted line has 10 + 1 + 5 = 16 characters and an empty label.
            // "-----BEGIN-----" has 15 and is refused.
            if (line.len < kBeginLength + 1 + kDashesLength || !kiv_byte_cursor_eq_c_str(&tail, kDashes))
            {
                KIV_LOGF_ERROR(KIV_LS_IO_PEM, "Invalid PEM buffer: invalid end token");
                kiv_raise_error(KIV_ERROR_PEM_MALFORMED);
                // Reading stops here with inside still false, so blocks stored earlier go on to be
                // decoded, while an empty list fails after the loop.
                break;
            }
            label = kiv_byte_cursor_from_array(rest.ptr, rest.len - kDashesLength);
            inside = true;
            first_data_line = i + 1;
            continue;
        }
        // Inside a block only a closing line is special; another opening line counts as data.
        if (!starts_with(line, kEndMarker))
            continue;

        // The block's data lines, trimmed, make one Base64 text of exactly their total length.
        size_t total = 0;
        // The first pass only adds up the trimmed lengths, the second allocates once and copies.
        // Lines of 64, 64 and 20 characters give a buffer of 148.
        for (int pass = 0; pass < 2; ++pass)
        {
            kiv_pem_object object = {};
            if (pass == 1 && kiv_byte_buf_init(&object.data, allocator, total) != KIV_OP_SUCCESS)
                break;
            for (size_t j = first_data_line; j < i; ++j)
            {
                kiv_byte_cursor data_raw = {};
                kiv_array_list_get_at(&lines, &data_raw, j);
                kiv_byte_cursor data_line = kiv_byte_cursor_trim_pred(&data_raw, pem_is_space);
                if (pass == 0)
                    total += data_line.len;
                else
                    kiv_byte_buf_append(&object.data, &data_line);
            }
            if (pass == 1)
            {
                object.type = kiv_pem_type_from_label(label);
                object.type_string = kiv_string_new_from_cursor(allocator, &label);
                // The list takes a bytewise copy of the object and with it the ownership of its
                // buffer and label, so the local one is not cleaned up.
                kiv_array_list_push_back(pem_objects, &object);
            }
        }
        inside = false;
    }
    kiv_array_list_clean_up(&lines);

    if (inside || kiv_array_list_length(pem_objects) == 0)
        return fail_malformed(pem_objects, "Invalid PEM buffer.");

    for (size_t i = 0; i < kiv_array_list_length(pem_objects); ++i)
    {
        kiv_pem_object* object = nullptr;
        // Yields a pointer to the item in the list, so the changes below are made in place.
        kiv_array_list_get_at_ptr(pem_objects, reinterpret_cast<void**>(&object), i);
        kiv_byte_cursor text = kiv_byte_cursor_from_buf(&object->data);
        size_t decoded_length = 0;
        if (kiv_base64_compute_decoded_len(&text, &decoded_length) != KIV_OP_SUCCESS)
            return fail_malformed(pem_objects, "Failed to get length for decoded base64 pem object.");
        kiv_byte_buf decoded = {};
        if (kiv_byte_buf_init(&decoded, allocator, decoded_length) != KIV_OP_SUCCESS ||
            kiv_base64_decode(&text, &decoded) != KIV_OP_SUCCESS)
        {
            // Wiped and not just freed, because a decode that failed midway may have left key
            // bytes in it.
            kiv_byte_buf_clean_up_secure(&decoded);
            return fail_malformed(pem_objects, "Failed to base 64 decode pem object.");
        }
        // Only now may the Base64 text go: the cursor being decoded points into this buffer.
        kiv_byte_buf_clean_up_secure(&object->data);
        object->data = decoded;
    }
    return KIV_OP_SUCCESS;
}

void kiv_pem_objects_clean_up(kiv_array_list* pem_objects)
{
    for (size_t i = 0; i < kiv_array_list_length(pem_objects); ++i)
    {
        kiv_pem_object* object = nullptr;
        kiv_array_list_get_at_ptr(pem_objects, reinterpret_cast<void**>(&object), i);
        clean_up_object(object);
    }
    kiv_array_list_clean_up(pem_objects);
}
