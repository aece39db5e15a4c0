// BUF: the tools library's growable byte buffer, used to build text without fixed limits.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace Ovrin
{
/// Plain structure; all fields zero in BUF_INIT. Storage comes from the C allocator (flag 0), from outside
/// (bit 0, mapped: the size never changes) or is a marked buffer (bit 1) with a 16-byte header whose first byte
/// says where it lives: 'A' on the stack, 'M' on the heap, 'Z' once released.
struct BUF
{
    unsigned char* data;
    size_t size;         // capacity in bytes
    std::uint32_t flag;  // BUF_FLAG_* bits
    size_t get;          // offset of the first byte not yet consumed
    size_t put;          // offset of the end of the data

    size_t left() const { return size - put; }
    size_t length() const { return put - get; }
    unsigned char* begin() const { return data + get; }
    unsigned char* end() const { return data + put; }
};

constexpr BUF BUF_INIT = {nullptr, 0, 0, 0, 0};
constexpr std::uint32_t BUF_FLAG_MAPPED = 1U;
constexpr std::uint32_t BUF_FLAG_MARKED = 2U;
constexpr size_t BUF_MARKER_SIZE = 16;
constexpr unsigned char BUF_STACK_MARKER = 'A';
constexpr unsigned char BUF_HEAP_MARKER = 'M';
constexpr unsigned char BUF_RELEASED_MARKER = 'Z';

/// Appends formatted text at the put offset, growing the buffer as needed (no terminator is counted).
/// Throws std::runtime_error when formatting fails or a mapped buffer is full, std::bad_alloc when growth fails.
void buf_printf(BUF* io_buf, const char* in_format, ...) __attribute__((format(printf, 2, 3)));
void buf_vprintf(BUF* io_buf, const char* in_format, va_list in_args);

/// Appends a zero byte and returns the buffer's unconsumed data as C text (valid until the buffer changes).
const char* buf_text(BUF* io_buf);

/// Ensures at least in_bytes free bytes after the put offset.
void _buf_fit(BUF* io_buf, size_t in_bytes);

/// Moves the unconsumed data to the front (get offset 0).
void buf_pack(BUF* io_buf);

/// Releases the storage as its flags and marker say and resets the structure; null is ignored; keeps errno.
void buf_exit(BUF* io_buf);

/// Makes a buffer over caller storage that can never grow.
void buf_map(BUF* out_buf, void* in_storage, size_t in_size);

/// Makes a marked buffer over storage of in_totalSize bytes whose first 16 bytes become the marker header.
void buf_mark(BUF* out_buf, void* in_storage, size_t in_totalSize, unsigned char in_marker);

/// A marked buffer that starts on the stack with N bytes of room and moves to the heap when it grows;
/// released by its destructor.
template <size_t N>
class StackBuf
{
public:
    StackBuf() { buf_mark(&m_buf, m_storage, sizeof(m_storage), BUF_STACK_MARKER); }
    ~StackBuf() { buf_exit(&m_buf); }
    StackBuf(const StackBuf&) = delete;
    StackBuf& operator=(const StackBuf&) = delete;

    BUF* operator->() { return &m_buf; }
    BUF& get() { return m_buf; }

private:
    alignas(16) unsigned char m_storage[N + BUF_MARKER_SIZE];
    BUF m_buf;
};
} // namespace Ovrin
