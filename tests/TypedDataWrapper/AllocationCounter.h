// Counts the allocations of the test process through a replaced global operator new, for the tests that pin
// conversions which must not allocate.
#pragma once

#include <cstddef>

namespace OvrinTest
{
/// Allocations made by operator new on any thread since the process started.
std::size_t AllocationsSoFar();

/// The allocations made while the object lives.
class AllocationCount
{
public:
    AllocationCount() : m_start(AllocationsSoFar()) {}
    std::size_t Allocations() const { return AllocationsSoFar() - m_start; }

private:
    std::size_t m_start;
};
} // namespace OvrinTest
