// Random bytes from the operating system (getrandom), for any thread; no descriptor is kept open.
#pragma once

#include "kiv-c-common/byte_buf.h"

#include <stdint.h>

// Appends n random bytes. Fewer than n free bytes raise KIV_ERROR_SHORT_BUFFER; n = 0 succeeds at once. A failed
// read restores the buffer's length and raises KIV_ERROR_RANDOM_GEN_FAILED.
int kiv_device_random_buffer_append(kiv_byte_buf* output, size_t n);
// Fills all of the buffer's free space.
int kiv_device_random_buffer(kiv_byte_buf* output);
// Four random bytes; on failure *output holds what a partial read left.
int kiv_device_random_u32(uint32_t* output);
