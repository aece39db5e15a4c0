// The allocation functions behind the growable buffers: the C allocator, with failure as std::bad_alloc.
#pragma once

#include <cstddef>

namespace Ovrin
{
/// Storage from the C allocator; a failed non-zero allocation is traced and throws std::bad_alloc.
template <typename T>
T* MALLOC(size_t in_size);

/// Resizes io_block and stores the new address; a failed non-zero resize frees the old block first when
/// in_freeOnFailure is set (otherwise it stays valid and unchanged) and throws std::bad_alloc.
template <typename T>
void REALLOC(T*& io_block, size_t in_size, bool in_freeOnFailure);

extern template unsigned char* MALLOC<unsigned char>(size_t);
extern template void REALLOC<unsigned char>(unsigned char*&, size_t, bool);
} // namespace Ovrin
