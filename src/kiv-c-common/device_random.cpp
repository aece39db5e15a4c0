// Device randomness through getrandom(2): the same bytes as the random device, without a descriptor held open for
// the life of the process or a device node that a chroot may lack.
#include "kiv-c-common/device_random.h"

#include "kiv-c-common/error.h"

#include <sys/random.h>

namespace
{
constexpr size_t kMaxReadChunk = size_t{1} << 30;
} // namespace

int kiv_device_random_buffer_append(kiv_byte_buf* output, size_t n)
{
    if (output->capacity - output->len < n)
        return kiv_raise_error(KIV_ERROR_SHORT_BUFFER);
    size_t original_len = output->len;
    size_t remaining = n;
    while (remaining > 0)
    {
        size_t chunk = remaining < kMaxReadChunk ? remaining : kMaxReadChunk;
        ssize_t got = getrandom(output->buffer + output->len, chunk, 0);
        if (got <= 0)
        {
            output->len = original_len;
            return kiv_raise_error(KIV_ERROR_RANDOM_GEN_FAILED);
        }
        output->len += static_cast<size_t>(got);
        remaining -= static_cast<size_t>(got);
    }
    return KIV_OP_SUCCESS;
}

int kiv_device_random_buffer(kiv_byte_buf* output)
{
    return kiv_device_random_buffer_append(output, output->capacity - output->len);
}

int kiv_device_random_u32(uint32_t* output)
{
    kiv_byte_buf buf = kiv_byte_buf_from_empty_array(output, sizeof(*output));
    return kiv_device_random_buffer(&buf);
}
