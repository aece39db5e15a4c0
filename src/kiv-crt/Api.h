// The runtime API handle: fixes the wrappers' allocator, starts the runtime libraries in order, owns the default
// event-loop group and host resolver, and tears all of it down again.
#pragma once

#include "kiv-crt/Allocator.h"

#include "kiv-c-common/allocator.h"

#include <cstdint>

namespace Kiv
{
namespace Crt
{
namespace Io
{
class EventLoopGroup;
class HostResolver;
} // namespace Io

struct Version
{
    uint16_t major;
    uint16_t minor;
    uint16_t patch;
};

class ApiHandle
{
public:
    /// Makes the allocator the wrappers' allocator and starts the MQTT, object-storage, event-stream and sdk-utilities
    /// libraries (each start is harmless when repeated).
    explicit ApiHandle(kiv_allocator* allocator = kiv_default_allocator()) noexcept;
    /// Destroys the default group and resolver, waits for every managed runtime thread, sets the wrappers' allocator
    /// to null and stops the object-storage, MQTT, event-stream and sdk-utilities libraries.
    ~ApiHandle();
    ApiHandle(const ApiHandle&) = delete;
    ApiHandle& operator=(const ApiHandle&) = delete;

    /// The process's default group (one loop per two processors), made on first request; any thread may ask.
    static Io::EventLoopGroup* GetOrCreateStaticDefaultEventLoopGroup() noexcept;
    /// The process's default resolver (host table of 1, maximum TTL 8 s) over the default group, made on first request.
    static Io::HostResolver* GetOrCreateStaticDefaultHostResolver() noexcept;

    Version GetCrtVersion() const noexcept { return m_version; }

private:
    Version m_version;
};
} // namespace Crt
} // namespace Kiv
