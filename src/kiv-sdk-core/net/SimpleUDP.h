// A connected datagram socket that sends each buffer as one datagram and never waits for or checks an answer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace Kiv
{
namespace Net
{
class SimpleUDP
{
public:
    /// Resolves the host once (a numeric address without lookup) and creates the socket; buffer sizes of 0 keep the
    /// system's. An unresolvable host logs an Error line; later sends then go nowhere.
    SimpleUDP(const char* host, unsigned short port, size_t sendBufSize = 0, size_t receiveBufSize = 0,
              bool nonBlocking = true);
    ~SimpleUDP();
    SimpleUDP(const SimpleUDP&) = delete;
    SimpleUDP& operator=(const SimpleUDP&) = delete;

    /// Connects on the first call (again after a failed connect); failures are dropped silently. Safe on several
    /// threads at once.
    void SendData(const uint8_t* data, size_t length) const;

    int GetAddressFamily() const { return m_addressFamily; }
    const std::string& GetHostAddress() const { return m_hostAddress; }
    bool IsConnected() const { return m_connected.load(); }

private:
    void CreateSocket(int addressFamily, size_t sendBufSize, size_t receiveBufSize, bool nonBlocking);
    /// Called under the connect lock.
    void ConnectToHost(const char* hostAddress, unsigned short port) const;

    int m_addressFamily;
    mutable std::atomic<bool> m_connected{false};
    mutable std::mutex m_connectLock;
    int m_socket = -1;
    unsigned short m_port;
    std::string m_hostAddress;
};
} // namespace Net
} // namespace Kiv
