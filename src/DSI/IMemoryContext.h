// IMemoryContext: what the memory manager needs to know of a requester's query: whether it was cancelled, which
// query it is, and how long it may wait for memory.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IMemoryContext
{
public:
    virtual ~IMemoryContext();
    virtual bool IsCanceled() const = 0;

    /// Identifies the query; the requesters of one query share its budget and its wait.
    virtual const void* GetQueryID() const = 0;

    /// How long the query may wait for memory, in milliseconds; 0 for no limit.
    virtual std::uint32_t GetWaitLimit() const = 0;
};
} // namespace DSI
} // namespace Ovrin
