// The system environment object and its loader.
#include "kiv-c-common/system_environment.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/runtime_string.h"

namespace
{
// Loading allocates a zeroed record, gives it a reference count of 1, runs the platform step, logs
// the trimmed vendor and product names and then fills in the system kind and processor counts. The
// count's callback is what frees the record, so after a successful load it goes away through the
// release function.
int load_platform_environment(kiv_system_environment* env)
{
    KIV_LOGF_DEBUG(KIV_LS_COMMON_GENERAL,
                   "id=%p: platform specific environment loading is not implemented for this platform.",
                   static_cast<void*>(env));
    return KIV_OP_SUCCESS;
}

void destroy_environment(void* object)
{
    auto* env = static_cast<kiv_system_environment*>(object);
    kiv_mem_release(env->allocator, env);
}

bool is_space(uint8_t c)
{
    return kiv_char_is_space(c);
}
} // namespace

kiv_system_environment* kiv_system_environment_load(kiv_allocator* allocator)
{
    // Zeroed memory matters here: the platform step fills neither name buffer, yet both are read
    // below.
    auto* env = static_cast<kiv_system_environment*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_system_environment)));
    env->allocator = allocator;
    kiv_ref_count_init(&env->ref_count, env, destroy_environment);

    if (load_platform_environment(env) != KIV_OP_SUCCESS)
    {
        KIV_LOGF_ERROR(KIV_LS_COMMON_GENERAL, "id=%p: failed to load system environment with error %s.",
                       static_cast<void*>(env), kiv_error_debug_str(kiv_last_error()));
        // No one else has seen the record yet, so it is released directly instead of through its
        // count.
        kiv_mem_release(allocator, env);
        return nullptr;
    }

    kiv_byte_cursor vendor = kiv_byte_cursor_from_buf(&env->virtualization_vendor);
    vendor = kiv_byte_cursor_trim_pred(&vendor, is_space);
    // A cursor carries a length and no promise of a NUL, so the length is passed as the precision,
    // which printf-style formatting takes as an int.
    KIV_LOGF_TRACE(KIV_LS_COMMON_GENERAL, "id=%p: virtualization vendor detected as \"%.*s\"", static_cast<void*>(env),
                   static_cast<int>(vendor.len), reinterpret_cast<const char*>(vendor.ptr));
    kiv_byte_cursor product = kiv_byte_cursor_from_buf(&env->product_name);
    product = kiv_byte_cursor_trim_pred(&product, is_space);
    KIV_LOGF_TRACE(KIV_LS_COMMON_GENERAL, "id=%p: virtualization product name detected as \"%.*s \"",
                   static_cast<void*>(env), static_cast<int>(product.len), reinterpret_cast<const char*>(product.ptr));

    env->os = kiv_get_platform_build_os();
    env->cpu_count = kiv_system_info_processor_count();
    env->cpu_group_count = kiv_get_cpu_group_count();
    return env;
}

kiv_system_environment* kiv_system_environment_release(kiv_system_environment* env)
{
    if (env != nullptr)
        kiv_ref_count_release(&env->ref_count);
    // The result is null whether or not other references remain, so a caller can assign it over
    // its own pointer.
    return nullptr;
}
