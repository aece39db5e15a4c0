// Selector: waits until one of the registered sockets has something to read.
#pragma once

#include <vector>

struct timeval;

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
/// Watches with poll, so a descriptor of any number can be registered (a host application may hold more than 1024).
class Selector
{
public:
    explicit Selector(Support::ILogger* in_log);

    /// Watches the descriptor; -1 is ignored.
    void Register(int in_descriptor);

    /// Waits at most the time-out (null: without limit): true when a registered descriptor is readable (a peer
    /// waiting to be accepted, data, or an error to collect); false on the time-out or a failed wait.
    bool Select(const timeval* in_timeout) const;

private:
    Support::ILogger* m_log;
    std::vector<int> m_descriptors;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
