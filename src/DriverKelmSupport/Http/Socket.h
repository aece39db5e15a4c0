// Socket: one TCP socket of the local redirect listener: the listening socket or an accepted connection.
#pragma once

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
/// Every descriptor is close-on-exec, so a browser started meanwhile holds none of them. Closed by its destructor.
class Socket
{
public:
    /// An unopened socket; in_log may be null.
    explicit Socket(Support::ILogger* in_log);
    /// Takes ownership of an open descriptor (-1: none).
    Socket(Support::ILogger* in_log, int in_descriptor);
    ~Socket();

    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    /// Opens, binds to 127.0.0.1 and the port text ("0": a free port of the system's choice), makes non-blocking and
    /// listens. Raises std::runtime_error "Unable to get address information.", "Unable to reuse the address.",
    /// "Unable to set socket to non-blocking mode." (also when no address could be bound) or "Can not start
    /// listening on port: " and the port.
    void PrepareListenSocket(const std::string& in_port);

    /// The bound port in host order, also written to the debug log; raises std::runtime_error when it cannot be read.
    int GetListenPort() const;

    /// Accepts one connection: its descriptor (close-on-exec), or -1.
    int Accept() const;

    /// Adds O_NONBLOCK; false when the flags cannot be changed.
    bool SetNonBlocking() const;

    /// Collects for one second, in reads of at most in_length - 1 bytes in all with 200 ms pauses while nothing
    /// waits: the bytes received, or when none the last recv result (0 closed, -1 nothing or an error).
    int Receive(char* in_buffer, int in_length) const;

    /// Sends until a call sends nothing more (MSG_NOSIGNAL always added: a peer gone never raises SIGPIPE): the bytes
    /// sent, or when none the last send result.
    int Send(const char* in_data, int in_length, int in_flags) const;

    /// Closes an open descriptor: true when close succeeded, false when nothing was open.
    bool Close();

    int GetDescriptor() const { return m_descriptor; }

private:
    Support::ILogger* m_log;
    std::int32_t m_backlog = 10;
    std::int32_t m_descriptor = -1;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
