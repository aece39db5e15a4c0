// MemoryFileBlock: one block of an in-memory swap file, a zero-filled buffer that counts against the memory
// manager's budget.
#pragma once

#include <cstddef>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class MemoryFileBlock
{
public:
    /// A size of 0 raises the assertion exception.
    explicit MemoryFileBlock(std::size_t in_blockSize);
    ~MemoryFileBlock();

    unsigned char* GetBuffer() { return m_buffer.data(); }
    std::size_t GetSize() const { return m_buffer.size(); }

    /// What a block costs the budget beyond its bytes.
    static constexpr std::size_t OVERHEAD = 32;

private:
    std::vector<unsigned char> m_buffer;
};
} // namespace DSI
} // namespace Ovrin
