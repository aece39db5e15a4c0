// The default host resolver as a wrapper: one reference on a runtime resolver over an event-loop group.
#pragma once

#include "kiv-crt/io/HostResolver.h"

namespace Kiv
{
namespace Crt
{
namespace Io
{
class EventLoopGroup;

class DefaultHostResolver : public HostResolver
{
public:
    /// maxHosts is the host table's initial size; every request uses the system resolver with maxTtl seconds.
    DefaultHostResolver(EventLoopGroup& elGroup, size_t maxHosts, size_t maxTtl,
                        kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~DefaultHostResolver() override;
    DefaultHostResolver(const DefaultHostResolver&) = delete;
    DefaultHostResolver& operator=(const DefaultHostResolver&) = delete;

    bool ResolveHost(const String& host, const OnHostResolved& onResolved) noexcept override;
    kiv_host_resolver* GetUnderlyingHandle() noexcept override { return m_resolver; }
    const kiv_host_resolution_config* GetConfig() noexcept override { return &m_config; }
    explicit operator bool() const noexcept { return m_initialized; }

private:
    kiv_host_resolver* m_resolver;
    kiv_host_resolution_config m_config;
    kiv_allocator* m_allocator;
    bool m_initialized;
};
} // namespace Io
} // namespace Crt
} // namespace Kiv
