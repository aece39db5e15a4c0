// The input-stream interface's dispatch and its guarded read.
#include "kiv-c-io/stream.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/fatal_assert.h"

// Forwards stream calls through the implementation's vtable, and adds checks where the
// implementation could harm the caller: reads see only a window over the free part of the buffer.
// References go to the vtable's hooks or, without them, to the stream's own counter.
int kiv_input_stream_seek(kiv_input_stream* stream, int64_t offset, kiv_stream_seek_basis basis)
{
    return stream->vtable->seek(stream, offset, basis);
}

int kiv_input_stream_read(kiv_input_stream* stream, kiv_byte_buf* dest)
{
    if (dest->capacity == dest->len)
        return KIV_OP_SUCCESS;

    // With capacity 100 and length 40 the window has 60 bytes; reading 25 makes the length 65.
    uint8_t* safe_buf_start = dest->buffer + dest->len;
    size_t safe_buf_capacity = dest->capacity - dest->len;
    kiv_byte_buf safe_buf = kiv_byte_buf_from_empty_array(safe_buf_start, safe_buf_capacity);
    int result = stream->vtable->read(stream, &safe_buf);
    // Checked before the result, so a failing read is held to it too.
    KIV_FATAL_ASSERT((safe_buf.buffer == safe_buf_start) && (safe_buf.capacity == safe_buf_capacity) &&
                     (safe_buf.len <= safe_buf_capacity));
    // After a failure the length stays put, and bytes already written are not counted.
    if (result == KIV_OP_SUCCESS)
        dest->len += safe_buf.len;
    return result;
}

int kiv_input_stream_get_status(kiv_input_stream* stream, kiv_stream_status* status)
{
    return stream->vtable->get_status(stream, status);
}

kiv_input_stream* kiv_input_stream_acquire(kiv_input_stream* stream)
{
    if (stream == nullptr)
        return nullptr;
    // The hooks must be both set or both null, or acquires and releases would reach different
    // counters.
    if (stream->vtable->acquire != nullptr)
        stream->vtable->acquire(stream);
    else
        kiv_ref_count_acquire(&stream->ref_count);
    return stream;
}

kiv_input_stream* kiv_input_stream_release(kiv_input_stream* stream)
{
    if (stream == nullptr)
        return nullptr;
    if (stream->vtable->release != nullptr)
        stream->vtable->release(stream);
    else
        kiv_ref_count_release(&stream->ref_count);
    return nullptr;
}
