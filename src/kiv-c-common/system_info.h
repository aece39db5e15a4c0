// Processor count and groups, the build's operating-system kind, and local and UTC time conversion.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <time.h>

// The build's operating-system kind as the SDK reports it.
enum kiv_platform_os
{
    KIV_PLATFORM_OS_MAC = 1,
};

struct kiv_cpu_info
{
    int32_t cpu_id; // -1 when unused
    bool suspected_hyper_thread;
};

// The online processors; a negative answer of the platform is a fatal assertion.
size_t kiv_system_info_processor_count(void);
// One group holding every processor.
uint16_t kiv_get_cpu_group_count(void);
size_t kiv_get_cpu_count_for_group(uint16_t group_idx);
// Entry i gets processor id i; the upper half (i > length / 2 - 1, unsigned) is marked as suspected hyper-threads.
void kiv_get_cpu_ids_for_group(uint16_t group_idx, kiv_cpu_info* cpu_ids_array, size_t cpu_ids_array_length);
// The operating-system kind the build reports (1).
kiv_platform_os kiv_get_platform_build_os(void);
void kiv_localtime(time_t time, struct tm* t);
void kiv_gmtime(time_t time, struct tm* t);
