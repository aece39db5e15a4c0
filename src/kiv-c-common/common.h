// Start-up and clean-up of the common library: its error table, its log subjects, the managed-thread registry and
// the JSON module. Every other runtime library's start-up begins here.
#pragma once

#include "kiv-c-common/allocator.h"

// Each runs its body once per start: a second start-up without clean-up does nothing, and the first clean-up after
// any number of start-ups tears the library down (first waiting for every managed thread). They run on one thread
// at a time, while no other runtime work runs.
void kiv_common_library_init(kiv_allocator* allocator);
void kiv_common_library_clean_up(void);

// Keep their started flag and do nothing else: the runtime gives the CBOR library no allocator of its own.
void kiv_cbor_module_init(kiv_allocator* allocator);
void kiv_cbor_module_cleanup(void);
