// SocketStream: refills the buffer from the socket one window at a time.
#include "DriverKelmSupport/Http/SocketStream.h"

#include "DriverKelmSupport/Http/Socket.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
SocketStream::SocketStream(const Socket& in_socket) : m_socket(in_socket)
{
    setg(m_buffer, m_buffer, m_buffer);
}

SocketStream::int_type SocketStream::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const int received = m_socket.Receive(m_buffer, RECEIVE_BYTES);
    if (received < 1)
        return traits_type::eof();
    m_total += received;
    if (m_total > MAX_REQUEST_BYTES)
        return traits_type::eof();
    setg(m_buffer, m_buffer, m_buffer + received);
    return traits_type::to_int_type(*gptr());
}
} // namespace DriverKelmSupport
} // namespace Ovrin
