// lookup3's hashlittle2: the published public-domain hash producing two 32-bit results from two 32-bit seeds.
#pragma once

#include <stddef.h>
#include <stdint.h>

// On entry *pc is the primary seed and *pb the secondary; on return they hold the primary and secondary results.
// Reads exactly length bytes, one at a time.
void kiv_hashlittle2(const void* key, size_t length, uint32_t* pc, uint32_t* pb);
