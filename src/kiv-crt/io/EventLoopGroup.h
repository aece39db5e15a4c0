// A runtime event-loop group owned by a wrapper.
#pragma once

#include "kiv-crt/Allocator.h"

#include <cstdint>

struct kiv_allocator;
struct kiv_event_loop_group;

namespace Kiv
{
namespace Crt
{
namespace Io
{
class EventLoopGroup
{
public:
    /// threadCount 0: one loop per two processors. A failure leaves the handle null and records the runtime error.
    explicit EventLoopGroup(uint16_t threadCount = 0, kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~EventLoopGroup();
    EventLoopGroup(const EventLoopGroup&) = delete;
    EventLoopGroup& operator=(const EventLoopGroup&) = delete;

    /// The runtime group, or null when construction failed.
    kiv_event_loop_group* GetUnderlyingHandle() noexcept { return m_eventLoopGroup; }
    int LastError() const noexcept { return m_lastError; }
    explicit operator bool() const noexcept { return m_lastError == 0; }

private:
    kiv_event_loop_group* m_eventLoopGroup;
    int m_lastError;
};
} // namespace Io
} // namespace Crt
} // namespace Kiv
