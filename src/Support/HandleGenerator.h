// HandleGenerator: a process-wide source of small handle numbers, reusing freed numbers oldest first.
#pragma once

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/abort_helper.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace Support
{
/// Numbers start at 1; 0 is never a handle. Every member takes the generator's own lock and no other.
template <typename HandleT> class HandleGenerator
{
public:
    /// A first-in first-out queue of freed numbers built from two stacks.
    class Queue
    {
    public:
        Queue() : m_inputVec(&m_first), m_outputVec(&m_second) {}
        Queue(const Queue&) = delete;
        Queue& operator=(const Queue&) = delete;

        bool IsEmpty() const { return m_inputVec->empty() && m_outputVec->empty(); }

        /// Throws std::bad_alloc when the queue cannot grow.
        void Push(std::uint64_t in_number) { m_inputVec->push_back(in_number); }

        /// The oldest number; the queue must not be empty (assertion).
        std::uint64_t Pop()
        {
            if (m_outputVec->empty())
            {
                OVRIN_ASSERT(!m_inputVec->empty());
                std::swap(m_inputVec, m_outputVec);
                std::reverse(m_outputVec->begin(), m_outputVec->end());
            }
            const std::uint64_t result = m_outputVec->back();
            OVRIN_ASSERT(result);
            m_outputVec->pop_back();
            return result;
        }

    private:
        std::vector<std::uint64_t> m_first;
        std::vector<std::uint64_t> m_second;
        std::vector<std::uint64_t>* m_inputVec;  // freed numbers are appended here
        std::vector<std::uint64_t>* m_outputVec; // numbers are taken from the back of this one
    };

    HandleGenerator() = default;
    HandleGenerator(const HandleGenerator&) = delete;
    HandleGenerator& operator=(const HandleGenerator&) = delete;

    /// The oldest freed number, else a new one; 0 once every number has been handed out.
    std::uint64_t GenerateHandle()
    {
        CriticalSectionLock lock(m_lock);
        if (!m_queue.IsEmpty())
            return m_queue.Pop();
        if (m_exhausted)
            return 0;
        const std::uint64_t result = m_next;
        if (m_highest == m_next)
            m_exhausted = true;
        else
            ++m_next;
        return result;
    }

    /// Queues a number for reuse. 0 is an assertion; a number never handed out ends the process. When the queue
    /// cannot grow the number is traced and dropped (never reused).
    void RemoveHandle(std::uint64_t in_handle)
    {
        OVRIN_ASSERT(in_handle);
        CriticalSectionLock lock(m_lock);
        if (!m_exhausted && in_handle >= m_next)
            OVRIN_ABORT("Freeing handle %llu that was never generated", static_cast<unsigned long long>(in_handle));
        try
        {
            m_queue.Push(in_handle);
        }
        catch (const std::bad_alloc&)
        {
            OVRIN_TRACE(1, "Dropping freed handle %llu: out of memory", static_cast<unsigned long long>(in_handle));
        }
    }

protected:
    /// For tests: the next new number to hand out (the largest is handed out last).
    void SetNextForTesting(std::uint64_t in_next)
    {
        CriticalSectionLock lock(m_lock);
        m_next = in_next;
    }

private:
    CriticalSection m_lock;
    Queue m_queue;
    std::uint64_t m_highest = std::numeric_limits<std::uint64_t>::max(); // the last number to hand out
    std::uint64_t m_next = 1;                                            // the next new number
    bool m_exhausted = false;                                            // m_highest has been handed out
};
} // namespace Support
} // namespace Ovrin
