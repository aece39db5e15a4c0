// Counted socket functions with tracing.
#pragma once

#include <cstddef>

namespace Ovrin
{
/// The process-wide start count; the other socket functions refuse to run while it is 0.
void sock_init();
void sock_exit();

/// Closes the descriptor (-1 is ignored).
void sock_close(int in_socket);

/// One receive or send, retried on EINTR. Returns the byte count, -2 when it would block, -1 on another error.
long sock_recv(int in_socket, unsigned char* out_buffer, size_t in_size);
long sock_send(int in_socket, const unsigned char* in_buffer, size_t in_size);
} // namespace Ovrin
