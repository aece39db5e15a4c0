// The event-loop group wrapper: one reference on the runtime group.
#include "kiv-crt/io/EventLoopGroup.h"

#include "kiv-crt/Types.h"

#include "kiv-c-io/event_loop.h"

namespace Kiv
{
namespace Crt
{
namespace Io
{
EventLoopGroup::EventLoopGroup(uint16_t threadCount, kiv_allocator* allocator) noexcept
    : m_eventLoopGroup(kiv_event_loop_group_new_default(allocator, threadCount, nullptr)), m_lastError(0)
{
    if (m_eventLoopGroup == nullptr)
        m_lastError = Crt::LastErrorOrUnknown();
}

EventLoopGroup::~EventLoopGroup()
{
    kiv_event_loop_group_release(m_eventLoopGroup);
    m_eventLoopGroup = nullptr;
}
} // namespace Io
} // namespace Crt
} // namespace Kiv
