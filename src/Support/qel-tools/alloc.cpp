// MALLOC and REALLOC: the C allocator with failure as std::bad_alloc.
#include "Support/qel-tools/alloc.h"

#include "Support/qel-tools/ovrin_trace.h"

#include <cstdlib>
#include <new>

namespace Ovrin
{
namespace
{
[[noreturn]] void ThrowBadAlloc(const char* in_function)
{
    if (ovrin_trace_mode.load(std::memory_order_relaxed))
    {
        ovrin_trace(1, in_function, __FILE__, __LINE__, "Throwing: %s", "std::bad_alloc()");
        ovrin_tstack(1, in_function, __FILE__, __LINE__);
    }
    throw std::bad_alloc();
}
} // namespace

template <typename T>
T* MALLOC(size_t in_size)
{
    T* block = static_cast<T*>(std::malloc(in_size));
    if (!block && in_size)
        ThrowBadAlloc("MALLOC");
    return block;
}

template <typename T>
void REALLOC(T*& io_block, size_t in_size, bool in_freeOnFailure)
{
    T* block = static_cast<T*>(std::realloc(io_block, in_size));
    if (!block && in_size)
    {
        if (in_freeOnFailure)
            std::free(io_block);
        ThrowBadAlloc("REALLOC");
    }
    io_block = block;
}

template unsigned char* MALLOC<unsigned char>(size_t);
template void REALLOC<unsigned char>(unsigned char*&, size_t, bool);
} // namespace Ovrin
