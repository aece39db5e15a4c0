// AddrInformation: the loopback addresses of one port, as getaddrinfo gives them, freed with the object.
#pragma once

#include <string>

struct addrinfo;

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
class AddrInformation
{
public:
    /// Passive stream addresses of any family for the host "127.0.0.1" and the port text; raises std::runtime_error
    /// "Unable to get address information." when there are none.
    AddrInformation(Support::ILogger* in_log, const std::string& in_port);
    ~AddrInformation();

    AddrInformation(const AddrInformation&) = delete;
    AddrInformation& operator=(const AddrInformation&) = delete;

    /// The first address of the list; never null.
    const addrinfo* First() const { return m_addresses; }

private:
    Support::ILogger* m_log;
    addrinfo* m_addresses = nullptr;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
