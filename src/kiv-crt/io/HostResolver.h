// The host-resolver interface of the wrappers: resolve a host name through a runtime resolver.
#pragma once

#include "kiv-crt/Types.h"

#include "kiv-c-io/host_resolver.h"

#include <functional>

namespace Kiv
{
namespace Crt
{
namespace Io
{
class HostResolver;

/// The addresses are shallow copies whose strings belong to the runtime and are valid only during the call; the vector
/// is empty when the resolution failed.
using OnHostResolved =
    std::function<void(HostResolver& resolver, const Vector<kiv_host_address>& addresses, int error)>;

class HostResolver
{
public:
    virtual ~HostResolver();
    /// True when the request was accepted; the callback (never empty) may run on another thread.
    virtual bool ResolveHost(const String& host, const OnHostResolved& onResolved) noexcept = 0;
    virtual kiv_host_resolver* GetUnderlyingHandle() noexcept = 0;
    virtual const kiv_host_resolution_config* GetConfig() noexcept = 0;
};
} // namespace Io
} // namespace Crt
} // namespace Kiv
