// Byte counts of a BUF: unread bytes and free room.
#pragma once

#include "Support/qel-tools/buf.h"

namespace Ovrin
{
/// Bytes from get to put.
inline size_t buf_len(const BUF* in_buf)
{
    return in_buf->length();
}

/// Bytes from put to size.
inline size_t buf_left(const BUF* in_buf)
{
    return in_buf->left();
}
} // namespace Ovrin
