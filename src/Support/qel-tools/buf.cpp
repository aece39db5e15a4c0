// BUF: appending formatted text, growing, packing and releasing.
#include "Support/qel-tools/buf.h"

#include "Support/qel-tools/alloc.h"
#include "Support/qel-tools/crt.h"
#include "Support/qel-tools/errname.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "Support/qel-tools/tabort.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Ovrin
{
namespace
{
constexpr const char* BUF_VPRINTF_PREFIX = "Ovrin::buf_vprintf(): ";

[[noreturn]] void ThrowRuntimeError(const char* in_function, int in_line, const std::string& in_text)
{
    if (ovrin_trace_mode.load(std::memory_order_relaxed))
    {
        ovrin_trace(1, in_function, __FILE__, in_line, "Throwing: %s", "std::runtime_error(message)");
        ovrin_tstack(1, in_function, __FILE__, in_line);
    }
    throw std::runtime_error(in_text);
}

/// Releases marked storage by its header: 'A' on the stack is only marked, 'M' on the heap is freed.
void ReleaseMarked(unsigned char* in_data)
{
    unsigned char* header = in_data - BUF_MARKER_SIZE;
    const unsigned char marker = header[0];
    if (BUF_STACK_MARKER != marker && BUF_HEAP_MARKER != marker)
    {
        tabort_helper(__func__, __FILE__, __LINE__, "marker", true)
            .OutputAbortMessage("Assertion failed: %s",
                                "(_malloca_heap_marker == type) || (_malloca_stack_marker == type)");
    }
    header[0] = BUF_RELEASED_MARKER;
    if (BUF_HEAP_MARKER == marker)
        std::free(header);
}
} // namespace

void buf_map(BUF* out_buf, void* in_storage, size_t in_size)
{
    *out_buf = BUF_INIT;
    out_buf->data = static_cast<unsigned char*>(in_storage);
    out_buf->size = in_size;
    out_buf->flag = BUF_FLAG_MAPPED;
}

void buf_mark(BUF* out_buf, void* in_storage, size_t in_totalSize, unsigned char in_marker)
{
    OVRIN_TASSERT(in_totalSize > BUF_MARKER_SIZE);
    unsigned char* header = static_cast<unsigned char*>(in_storage);
    header[0] = in_marker;
    *out_buf = BUF_INIT;
    out_buf->data = header + BUF_MARKER_SIZE;
    out_buf->size = in_totalSize - BUF_MARKER_SIZE;
    out_buf->flag = BUF_FLAG_MARKED;
}

void buf_pack(BUF* io_buf)
{
    if (0 == io_buf->get)
        return;
    const size_t remaining = io_buf->put - io_buf->get;
    if (remaining)
        ovrin_memmove(io_buf->data, io_buf->size, io_buf->data + io_buf->get, remaining);
    io_buf->put -= io_buf->get;
    io_buf->get = 0;
}

void _buf_fit(BUF* io_buf, size_t in_bytes)
{
    if (io_buf->left() >= in_bytes)
        return;
    if (io_buf->flag & BUF_FLAG_MAPPED)
    {
        ThrowRuntimeError(__func__, __LINE__,
                          "Ovrin::_buf_fit(): Cannot grow as size unalterable due to being set by buf_map*()");
    }
    buf_pack(io_buf);

    // The smallest power of two that holds put + n bytes, at least 8.
    size_t newSize = (io_buf->put + in_bytes - 1) | 7;
    for (size_t shift = 1; shift < sizeof(size_t) * 8; shift <<= 1)
        newSize |= newSize >> shift;
    ++newSize;

    if (io_buf->flag)
    {
        // A marked buffer moves to storage of the C allocator and is no longer marked.
        OVRIN_TASSERT(io_buf->flag & 2U);
        unsigned char* data = MALLOC<unsigned char>(newSize);
        if (io_buf->put)
            std::memcpy(data, io_buf->data, io_buf->put);
        if (io_buf->data)
            ReleaseMarked(io_buf->data);
        io_buf->data = data;
        io_buf->flag &= ~BUF_FLAG_MARKED;
    }
    else
    {
        REALLOC<unsigned char>(io_buf->data, newSize, false);
    }
    io_buf->size = newSize;
}

const char* buf_text(BUF* io_buf)
{
    buf_printf(io_buf, "%c", 0);
    return reinterpret_cast<const char*>(io_buf->begin());
}

void buf_vprintf(BUF* io_buf, const char* in_format, va_list in_args)
{
    for (;;)
    {
        const size_t free = io_buf->left();
        const size_t room = free > static_cast<size_t>(INT_MAX) ? static_cast<size_t>(INT_MAX) : free;
        if (room)
        {
            errno = 0;
            const int n = ovrin_vsnprintf(reinterpret_cast<char*>(io_buf->end()), room, room - 1, in_format, in_args);
            if (n >= 0)
            {
                OVRIN_TASSERT(io_buf->put + static_cast<size_t>(n) <= io_buf->size);
                io_buf->put += static_cast<size_t>(n);
                return;
            }
            const int error = errno;
            if (error && ENOMEM != error)
            {
                ThrowRuntimeError(__func__, __LINE__,
                                  std::string(BUF_VPRINTF_PREFIX) + "ovrin_vsnprintf(\"" + in_format + "\") failed: (" +
                                      std::to_string(error) + ") " + errname(error));
            }
            if (room > static_cast<size_t>(INT_MAX) - 1)
            {
                ThrowRuntimeError(__func__, __LINE__,
                                  std::string(BUF_VPRINTF_PREFIX) + "ovrin_vsnprintf(\"" + in_format +
                                      "\") needed more than INT_MAX bytes!");
            }
        }
        if (io_buf->flag & BUF_FLAG_MAPPED)
        {
            ThrowRuntimeError(__func__, __LINE__,
                              std::string(BUF_VPRINTF_PREFIX) + "Not enough space left (" + std::to_string(free) +
                                  " bytes), and cannot reallocate as it was a mapped buffer!");
        }
        const int needed = ovrin_vscprintf(in_format, in_args);
        if (needed < 0)
        {
            ThrowRuntimeError(__func__, __LINE__,
                              std::string(BUF_VPRINTF_PREFIX) + "ovrin_vscprintf(\"" + in_format + "\") => " +
                                  std::to_string(needed) + " < 0 (Failed?)");
        }
        if (INT_MAX == needed)
        {
            ThrowRuntimeError(__func__, __LINE__,
                              std::string(BUF_VPRINTF_PREFIX) + "ovrin_vsnprintf(\"" + in_format +
                                  "\") needed more than INT_MAX bytes!");
        }
        const size_t spaceAvailable = room;
        const size_t size = static_cast<size_t>(needed);
        if (room)
            OVRIN_TASSERT(spaceAvailable <= size);
        if (io_buf->left() > size)
            continue;
        _buf_fit(io_buf, size + 1);
    }
}

void buf_printf(BUF* io_buf, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    try
    {
        buf_vprintf(io_buf, in_format, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
}

void buf_exit(BUF* io_buf)
{
    if (!io_buf)
        return;
    const int savedErrno = errno;
    if (io_buf->data)
    {
        if (io_buf->flag & BUF_FLAG_MAPPED)
        {
            // Caller storage: left alone.
        }
        else if (io_buf->flag & BUF_FLAG_MARKED)
        {
            ReleaseMarked(io_buf->data);
        }
        else
        {
            std::free(io_buf->data);
        }
    }
    *io_buf = BUF_INIT;
    errno = savedErrno;
}
} // namespace Ovrin
