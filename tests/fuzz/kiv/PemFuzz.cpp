// Fuzz target: any text through the PEM parser. It either fails with the malformed-PEM error and leaves nothing
// allocated, or gives at least one object whose type matches its label and whose bytes are no longer than the text.
#include "kiv-c-common/error.h"
#include "kiv-c-io/io.h"
#include "kiv-c-io/pem.h"

#include <stdint.h>
#include <stdlib.h>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kiv_array_list objects;
    kiv_reset_error();
    int result = kiv_pem_objects_init_from_file_contents(&objects, kiv_default_allocator(),
                                                         kiv_byte_cursor_from_array(data, size));
    if (result != KIV_OP_SUCCESS)
    {
        check(kiv_last_error() == KIV_ERROR_PEM_MALFORMED);
        check(objects.data == nullptr);
        return 0;
    }
    check(kiv_array_list_length(&objects) > 0);
    for (size_t i = 0; i < kiv_array_list_length(&objects); ++i)
    {
        kiv_pem_object* object = nullptr;
        kiv_array_list_get_at_ptr(&objects, reinterpret_cast<void**>(&object), i);
        check(object->type == kiv_pem_type_from_label(kiv_byte_cursor_from_string(object->type_string)));
        check(object->data.len <= size);
    }
    kiv_pem_objects_clean_up(&objects);
    return 0;
}
