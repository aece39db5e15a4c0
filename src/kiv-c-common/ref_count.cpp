// The reference count (sequentially consistent increments and decrements).
#include "kiv-c-common/ref_count.h"

// The creator owns the first reference, so each acquire needs one matching release, plus one for
// the creator.
void kiv_ref_count_init(kiv_ref_count* ref_count, void* object, kiv_simple_completion_callback* on_zero_fn)
{
    ref_count->ref_count.store(1);
    ref_count->object = object;
    ref_count->on_zero_fn = on_zero_fn;
}

void* kiv_ref_count_acquire(kiv_ref_count* ref_count)
{
    ref_count->ref_count.fetch_add(1);
    return ref_count->object;
}

size_t kiv_ref_count_release(kiv_ref_count* ref_count)
{
    // fetch_sub returns the value before the subtraction, so only the release that takes 1 to 0
    // sees 1.
    size_t before = ref_count->ref_count.fetch_sub(1);
    if (before == 1)
        ref_count->on_zero_fn(ref_count->object);
    return before - 1;
}
