// PEM text to typed objects holding their decoded bytes.
#pragma once

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/runtime_string.h"

enum kiv_pem_object_type
{
    KIV_PEM_TYPE_UNKNOWN = 0,
#define KIV_PEM_TYPE(ENUM, LABEL) ENUM,
#include "kiv-c-io/pem_types.def"
    KIV_PEM_TYPE_COUNT, // the unknown type included
};

struct kiv_pem_object
{
    kiv_pem_object_type type;
    kiv_string* type_string; // the label as written
    kiv_byte_buf data;       // the decoded bytes
};

// The type of a label; KIV_PEM_TYPE_UNKNOWN for a label not in the table.
kiv_pem_object_type kiv_pem_type_from_label(kiv_byte_cursor label);
// The label of a type; null for KIV_PEM_TYPE_UNKNOWN and out-of-range values.
const char* kiv_pem_type_label(kiv_pem_object_type type);

// Initialises pem_objects (kiv_pem_object items) from the text. Lines are trimmed; lines outside a block are ignored;
// a block's closing line is not compared with its opening one. Text without a complete block, a block left open,
// or a block whose Base64 does not decode raises KIV_ERROR_PEM_MALFORMED and leaves nothing allocated. An opening
// line without its closing dashes raises it too but keeps the blocks completed before it when there are any.
int kiv_pem_objects_init_from_file_contents(kiv_array_list* pem_objects, kiv_allocator* allocator,
                                            kiv_byte_cursor pem_text);
// Wipes and frees each object's bytes, frees its label and the list.
void kiv_pem_objects_clean_up(kiv_array_list* pem_objects);
