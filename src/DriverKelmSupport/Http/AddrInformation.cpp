// AddrInformation: getaddrinfo and freeaddrinfo around the listener's address list.
#include "DriverKelmSupport/Http/AddrInformation.h"

#include "DriverKelmSupport/Core/KelmLogging.h"

#include <netdb.h>
#include <sys/socket.h>

#include <stdexcept>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char LOOPBACK_ADDRESS[] = "127.0.0.1"; // the listener is reachable from this machine only
constexpr char ADDRESS_UNKNOWN[] = "Unable to get address information.";
} // namespace

AddrInformation::AddrInformation(Support::ILogger* in_log, const std::string& in_port) : m_log(in_log)
{
    addrinfo hints{};
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    const int result = getaddrinfo(LOOPBACK_ADDRESS, in_port.c_str(), &hints, &m_addresses);
    if (0 != result || nullptr == m_addresses)
    {
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, "AddrInformation", "AddrInformation", "getaddrinfo: %s",
                        gai_strerror(result));
        m_addresses = nullptr;
        throw std::runtime_error(ADDRESS_UNKNOWN);
    }
}

AddrInformation::~AddrInformation()
{
    if (nullptr != m_addresses)
        freeaddrinfo(m_addresses);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
