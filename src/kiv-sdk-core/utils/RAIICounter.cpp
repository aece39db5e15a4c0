// The running-operation counter.
#include "kiv-sdk-core/utils/RAIICounter.h"

namespace Kiv
{
namespace Utils
{
// Pairs one increment with one decrement; fetch_sub returns the earlier value, so 1 means this
// object was the last.
RAIICounter::RAIICounter(std::atomic<size_t>& count, std::condition_variable* cv) : m_count(count), m_cv(cv)
{
    m_count.fetch_add(1);
}

RAIICounter::~RAIICounter()
{
    if (m_count.fetch_sub(1) == 1 && m_cv != nullptr)
        m_cv->notify_all();
}
} // namespace Utils
} // namespace Kiv
