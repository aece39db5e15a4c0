// SocketStream: an input stream buffer over an accepted socket, capped at one request's bytes.
#pragma once

#include <cstdint>
#include <streambuf>

namespace Ovrin
{
namespace DriverKelmSupport
{
class Socket;

/// Reads in one-second windows of at most 2046 bytes (Socket::Receive); the stream ends when a window brings
/// nothing, or when the bytes received exceed 16384 (the window that crosses the cap is dropped).
class SocketStream : public std::streambuf
{
public:
    /// The socket is not owned and must outlive the buffer.
    explicit SocketStream(const Socket& in_socket);

protected:
    int_type underflow() override;

private:
    static constexpr std::int32_t MAX_REQUEST_BYTES = 16384;
    static constexpr int BUFFER_BYTES = 2048;
    static constexpr int RECEIVE_BYTES = 2047; // Receive keeps one byte back: at most 2046 a window

    std::int32_t m_total = 0;
    char m_buffer[BUFFER_BYTES];
    const Socket& m_socket;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
