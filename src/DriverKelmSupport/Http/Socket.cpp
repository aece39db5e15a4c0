// Socket: the POSIX socket calls of the local redirect listener.
#include "DriverKelmSupport/Http/Socket.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Http/AddrInformation.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char SOCKET_LOG_CLASS[] = "Socket";
constexpr char NO_REUSE[] = "Unable to reuse the address.";
constexpr char NO_NONBLOCKING[] = "Unable to set socket to non-blocking mode.";
constexpr char NO_LISTENING[] = "Can not start listening on port: ";
constexpr auto RECEIVE_WINDOW = std::chrono::seconds(1);
constexpr auto RECEIVE_PAUSE = std::chrono::milliseconds(200);
} // namespace

Socket::Socket(Support::ILogger* in_log) : m_log(in_log) {}

Socket::Socket(Support::ILogger* in_log, int in_descriptor) : m_log(in_log), m_descriptor(in_descriptor) {}

Socket::~Socket()
{
    Close();
}

void Socket::PrepareListenSocket(const std::string& in_port)
{
    const AddrInformation addresses(m_log, in_port);
    for (const addrinfo* address = addresses.First(); nullptr != address; address = address->ai_next)
    {
        m_descriptor = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (-1 == m_descriptor)
            continue;
        const int on = 1;
        if (0 != setsockopt(m_descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)))
        {
            Close();
            throw std::runtime_error(NO_REUSE);
        }
        if (0 == bind(m_descriptor, address->ai_addr, address->ai_addrlen))
            break;
        Close();
    }
    if (-1 == m_descriptor || !SetNonBlocking())
    {
        Close();
        throw std::runtime_error(NO_NONBLOCKING);
    }
    if (0 != listen(m_descriptor, m_backlog))
    {
        Close();
        throw std::runtime_error(NO_LISTENING + in_port);
    }
}

int Socket::GetListenPort() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (0 != getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&address), &length))
        throw std::runtime_error(NO_LISTENING);
    const int port = AF_INET6 == address.ss_family ? ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port)
                                                   : ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, SOCKET_LOG_CLASS, "GetListenPort", "%d", port);
    return port;
}

int Socket::Accept() const
{
    return accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
}

bool Socket::SetNonBlocking() const
{
    const int flags = fcntl(m_descriptor, F_GETFL);
    return -1 != flags && -1 != fcntl(m_descriptor, F_SETFL, flags | O_NONBLOCK);
}

int Socket::Receive(char* in_buffer, int in_length) const
{
    const auto start = std::chrono::steady_clock::now();
    int received = 0;
    ssize_t last = 0;
    do
    {
        last = recv(m_descriptor, in_buffer + received, static_cast<std::size_t>(in_length - 1 - received), 0);
        if (last > 0)
            received += static_cast<int>(last);
        else
            std::this_thread::sleep_for(RECEIVE_PAUSE);
    } while (std::chrono::steady_clock::now() - start < RECEIVE_WINDOW);
    return 0 != received ? received : static_cast<int>(last);
}

int Socket::Send(const char* in_data, int in_length, int in_flags) const
{
    int sent = 0;
    ssize_t last = 0;
    do
    {
        last = send(m_descriptor, in_data + sent, static_cast<std::size_t>(in_length - sent), in_flags | MSG_NOSIGNAL);
        if (last > 0)
            sent += static_cast<int>(last);
    } while (last > 0);
    return 0 != sent ? sent : static_cast<int>(last);
}

bool Socket::Close()
{
    if (-1 == m_descriptor)
        return false;
    const int result = close(m_descriptor);
    m_descriptor = -1;
    return 0 == result;
}
} // namespace DriverKelmSupport
} // namespace Ovrin
