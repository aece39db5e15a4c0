// System information over sysconf and the reentrant calendar functions.
#include "kiv-c-common/system_info.h"

#include "kiv-c-common/fatal_assert.h"

#include <unistd.h>

// Processor queries treat the machine as a single group, so the group index arguments are ignored.
size_t kiv_system_info_processor_count(void)
{
    long nprocs = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf reports failure as -1, which the cast would turn into a huge count.
    KIV_FATAL_ASSERT(nprocs >= 0);
    return static_cast<size_t>(nprocs);
}

uint16_t kiv_get_cpu_group_count(void)
{
    return 1;
}

size_t kiv_get_cpu_count_for_group(uint16_t)
{
    return kiv_system_info_processor_count();
}

void kiv_get_cpu_ids_for_group(uint16_t, kiv_cpu_info* cpu_ids_array, size_t cpu_ids_array_length)
{
    for (size_t i = 0; i < cpu_ids_array_length; ++i)
    {
        cpu_ids_array[i].cpu_id = static_cast<int32_t>(i);
        // With 8 entries, indices 4 to 7 are marked. With 1 entry the unsigned 0 - 1 wraps to the
        // maximum, so none is.
        cpu_ids_array[i].suspected_hyper_thread = i > cpu_ids_array_length / 2 - 1;
    }
}

kiv_platform_os kiv_get_platform_build_os(void)
{
    return KIV_PLATFORM_OS_MAC;
}

void kiv_localtime(time_t time, struct tm* t)
{
    localtime_r(&time, t);
}

void kiv_gmtime(time_t time, struct tm* t)
{
    gmtime_r(&time, t);
}
