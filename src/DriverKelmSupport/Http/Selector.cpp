// Selector: poll over the registered descriptors.
#include "DriverKelmSupport/Http/Selector.h"

#include "DriverKelmSupport/Core/KelmLogging.h"

#include <poll.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>

namespace Ovrin
{
namespace DriverKelmSupport
{
Selector::Selector(Support::ILogger* in_log) : m_log(in_log) {}

void Selector::Register(int in_descriptor)
{
    if (-1 != in_descriptor)
        m_descriptors.push_back(in_descriptor);
}

bool Selector::Select(const timeval* in_timeout) const
{
    std::vector<pollfd> watched;
    for (const int descriptor : m_descriptors)
        watched.push_back(pollfd{descriptor, POLLIN, 0});
    const int timeoutMs =
        nullptr == in_timeout ? -1 : static_cast<int>(in_timeout->tv_sec * 1000 + in_timeout->tv_usec / 1000);
    const int ready = poll(watched.data(), watched.size(), timeoutMs);
    if (ready < 0)
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, "Selector", "Select", "poll: %s", std::strerror(errno));
    if (ready < 1)
        return false;
    for (const pollfd& entry : watched)
    {
        if (0 != (entry.revents & (POLLIN | POLLERR | POLLHUP)))
            return true;
    }
    return false;
}
} // namespace DriverKelmSupport
} // namespace Ovrin
