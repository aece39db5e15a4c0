// The runtime's input-stream interface: seek, read into the free part of a buffer, status and length, reference
// counting. Request bodies reach the HTTP message and the signer's payload hash through it.
#pragma once

#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/ref_count.h"

#include <stdint.h>

struct kiv_input_stream;

enum kiv_stream_seek_basis : int32_t
{
    KIV_SSB_BEGIN = 0,
    KIV_SSB_END = 2,
};

struct kiv_stream_status
{
    bool is_end_of_stream;
    bool is_valid;
};

// In slot order. Each returns KIV_OP_SUCCESS or KIV_OP_ERR with the last error raised. acquire and release may be
// null, and then the stream's own ref_count counts its references.
struct kiv_input_stream_vtable
{
    int (*seek)(kiv_input_stream* stream, int64_t offset, kiv_stream_seek_basis basis);
    // Appends to dest's free space and never beyond its capacity.
    int (*read)(kiv_input_stream* stream, kiv_byte_buf* dest);
    int (*get_status)(kiv_input_stream* stream, kiv_stream_status* status);
    // The whole stream's size from its beginning, wherever the read position stands.
    int (*get_length)(kiv_input_stream* stream, int64_t* out_length);
    void (*acquire)(kiv_input_stream* stream);
    void (*release)(kiv_input_stream* stream);
};

struct kiv_input_stream
{
    void* impl;
    const kiv_input_stream_vtable* vtable;
    kiv_ref_count ref_count; // used only when the table has no acquire and release
};

int kiv_input_stream_seek(kiv_input_stream* stream, int64_t offset, kiv_stream_seek_basis basis);
// A full destination returns KIV_OP_SUCCESS without reading. The implementation reads into a window over dest's free
// part; one that moves, resizes or overfills that window is a fatal assertion.
int kiv_input_stream_read(kiv_input_stream* stream, kiv_byte_buf* dest);
int kiv_input_stream_get_status(kiv_input_stream* stream, kiv_stream_status* status);
// Null passes through; returns the stream.
kiv_input_stream* kiv_input_stream_acquire(kiv_input_stream* stream);
// Null is ignored; returns null, for "stream = kiv_input_stream_release(stream);".
kiv_input_stream* kiv_input_stream_release(kiv_input_stream* stream);
