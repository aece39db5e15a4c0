// The datagram sender of client-side monitoring over the BSD socket interface.
#include "kiv-sdk-core/net/SimpleUDP.h"

#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Kiv
{
namespace Net
{
namespace
{
// Sends monitoring datagrams through one socket whose peer is fixed by connect. The constructor
// turns the host into a numeric address text and an address family, then creates a socket of that
// family. Connecting is left to the first SendData, which hands the stored text to ConnectToHost
// under a lock. An atomic flag records success, so later sends go straight to the socket.
constexpr char kUdpTag[] = "SimpleUDP";
} // namespace

SimpleUDP::SimpleUDP(const char* host, unsigned short port, size_t sendBufSize, size_t receiveBufSize, bool nonBlocking)
    : m_addressFamily(AF_INET), m_port(port)
{
    in_addr v4{};
    in6_addr v6{};
    if (host != nullptr && inet_pton(AF_INET, host, &v4) == 1)
        m_hostAddress = host;
    else if (host != nullptr && inet_pton(AF_INET6, host, &v6) == 1)
    {
        m_addressFamily = AF_INET6;
        m_hostAddress = host;
    }
    else
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Naming one socket type keeps the resolver from listing the same address once for each
        // type.
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* result = nullptr;
        if (host == nullptr || getaddrinfo(host, nullptr, &hints, &result) != 0 || result == nullptr)
            KIV_LOGSTREAM_ERROR(kUdpTag,
                                "Can't retrieve a valid ip address based on provided host: " << (host ? host : ""));
        else
        {
            char text[100] = {0};
            // Only the first address of the result is used, and its family decides which sockaddr
            // layout may be read below.
            m_addressFamily = result->ai_family;
            const void* address =
                result->ai_family == AF_INET
                    ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr)
                    : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(result->ai_addr)->sin6_addr);
            // The address is kept as text because ConnectToHost parses it again. If the conversion
            // fails, the text stays empty and no connect is attempted.
            if (inet_ntop(m_addressFamily, address, text, sizeof(text)) != nullptr)
                m_hostAddress = text;
            freeaddrinfo(result);
        }
    }
    CreateSocket(m_addressFamily, sendBufSize, receiveBufSize, nonBlocking);
}

SimpleUDP::~SimpleUDP()
{
    if (m_socket >= 0)
        close(m_socket);
}

void SimpleUDP::CreateSocket(int addressFamily, size_t sendBufSize, size_t receiveBufSize, bool nonBlocking)
{
    int sock = socket(addressFamily, SOCK_DGRAM, IPPROTO_UDP);
    if (nonBlocking)
    {
        // The current flags are read first so that adding O_NONBLOCK keeps the others.
        int flags = fcntl(sock, F_GETFL, 0);
        if (flags != -1)
            fcntl(sock, F_SETFL, flags | O_NONBLOCK);
    }
    if (sendBufSize != 0)
    {
        // The option takes an int, not a size_t. A refused size is only logged and the socket
        // stays in use with the size it had.
        int size = static_cast<int>(sendBufSize);
        if (setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)) != 0)
            KIV_LOGSTREAM_WARN(kUdpTag, "Failed to set UDP send buffer size to "
                                            << sendBufSize << " for socket " << sock
                                            << " error message: " << std::strerror(errno));
    }
    if (receiveBufSize != 0)
    {
        int size = static_cast<int>(receiveBufSize);
        if (setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size)) != 0)
            KIV_LOGSTREAM_WARN(kUdpTag, "Failed to set UDP receive buffer size to "
                                            << receiveBufSize << " for socket " << sock
                                            << " error message: " << std::strerror(errno));
    }
    m_socket = sock;
}

void SimpleUDP::ConnectToHost(const char* hostAddress, unsigned short port) const
{
    // An address that does not parse (a host that did not resolve) is not connected to: the wildcard address it
    // would leave would reach this machine.
    int result = -1;
    // The family has to match the one the socket was created with, so the stored family chooses
    // the branch.
    if (m_addressFamily == AF_INET6)
    {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        if (inet_pton(AF_INET6, hostAddress, &address.sin6_addr) == 1)
            result = connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    else
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        if (inet_pton(AF_INET, hostAddress, &address.sin_addr) == 1)
            result = connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    // On a datagram socket connect only records the peer and sends nothing, so success does not
    // show that anyone is listening. After a failure the flag stays false and the next SendData
    // tries again.
    m_connected.store(result == 0);
}

void SimpleUDP::SendData(const uint8_t* data, size_t length) const
{
    // Testing the flag before taking the lock keeps sends on a connected socket free of the mutex.
    if (!m_connected.load())
    {
        // Two first sends at once connect one after the other; the second sees the flag and skips its connect.
        std::lock_guard<std::mutex> lock(m_connectLock);
        if (!m_connected.load())
            ConnectToHost(m_hostAddress.c_str(), m_port);
    }
    (void)send(m_socket, data, length, 0);
}
} // namespace Net
} // namespace Kiv
