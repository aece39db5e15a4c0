// MemoryManager: the process-wide budget for memory that drivers spend on cached result data: requesters reserve
// memory, take blocks from their reservation or (while memory is plentiful) without one, give them back, and wait
// for each other within their query's wait limit; and the blocks of in-memory swap files.
#pragma once

#include "Support/PlatformAbstraction/ConditionVariable.h"
#include "Support/PlatformAbstraction/ThreadSafeLazy.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <set>

namespace Ovrin
{
namespace DSI
{
class IDriver;
class IMemoryContext;
class MemoryFileBlock;

/// Every operation holds the manager's lock for its whole run; waiters sleep on its condition, woken by every
/// release and by NotifyCancellation. Running short of memory, and a size product or sum that does not fit 64 bits,
/// throw DSIException "DSIMemAllocErr"; a cancelled query OperationCanceledException (HY008); broken bookkeeping
/// raises the assertion exception.
class MemoryManager
{
public:
    /// The memory limit (2 GiB without a usable "MemoryManagerMemoryLimit"), the low-memory threshold (the limit's
    /// "MemoryManagerThresholdPercent", 80 by default, all of it for strategy 1), the process-wide strategy (1 to
    /// 3) and the swap-file limit, from the driver's properties.
    explicit MemoryManager(const IDriver& in_driver);
    virtual ~MemoryManager();

    /// Grants the bytes (true) while the allocated total is below the threshold and they fit into what is free.
    virtual bool AllocateUnreservedBlock(const IMemoryContext& in_context, const void* in_reserveToken,
                                         std::uint64_t in_size);

    /// A new zero-filled block (owned by the caller) while below the threshold and it fits; null otherwise. A size
    /// of 0 throws InvalidArgumentException.
    virtual MemoryFileBlock* AllocateMemoryFileBlock(std::size_t in_blockSize);

    /// From the reservation when it covers them all; otherwise (the rest of the reservation given back) as many
    /// whole blocks as fit into what is free. The blocks granted. A count of 0 throws InvalidArgumentException.
    virtual std::uint32_t AllocateBlocks(const IMemoryContext& in_context, const void* in_reserveToken,
                                         std::uint32_t in_blockCount, std::uint64_t in_blockSize,
                                         bool in_fromReservation);

    /// Gives back bytes the token took as blocks, and wakes the waiters.
    virtual void ReleaseBlock(const void* in_reserveToken, std::uint64_t in_size);

    /// Gives the block's bytes back and deletes it; false changes nothing for null.
    virtual bool ReleaseBlock(MemoryFileBlock* in_block);

    /// Reserves the bytes for the token, waiting while they are not free. A request beyond what the limit leaves
    /// the query fails at once.
    virtual void ReserveBlocks(const IMemoryContext& in_context, const void* in_reserveToken,
                               std::uint32_t in_blockCount, std::uint64_t in_blockSize);

    /// Adds a third of what is free to the reservation of a token that has reserved before; the bytes added.
    virtual std::uint64_t ReserveMax(const void* in_reserveToken);

    /// Whether the size fits and the allocated total is below the threshold. A size of 0 throws
    /// InvalidArgumentException.
    virtual bool IsMemoryAvailable(std::uint64_t in_size);

    /// 1, 2 or 3 (2 unless a manager was made with another valid strategy).
    virtual std::uint16_t GetMemoryStrategy();

    /// The block count for strategy 2, 0 for 1 and 3.
    virtual std::uint32_t ChooseBlockCount(std::uint32_t in_blockCount);

    /// False only for strategy 1.
    virtual bool CanSwap();

    /// Wakes every waiter so that it looks at its cancel flag.
    virtual void NotifyCancellation();

    static bool IsValidMemoryStrategy(std::uint16_t in_strategy) { return in_strategy >= 1 && in_strategy <= 3; }

    std::uint64_t GetMaximumMemorySize() const { return m_maximumMemorySize; }
    std::uint64_t GetLowMemoryThreshold() const { return m_lowMemoryThreshold; }
    std::uint64_t GetAllocatedMemorySize() const;

    /// The swap-file limit handed to SwapFile at construction, in bytes.
    std::uint64_t GetSwapDiskLimit() const { return m_swapDiskLimit; }

    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

private:
    struct MemoryUsage
    {
        const void* queryID;
        std::uint64_t usedMemory;     // taken as blocks
        std::uint64_t reservedMemory; // reserved and not yet taken
    };

    struct QueryStatus
    {
        std::uint64_t memoryUsage;   // reserved or used by all of the query's requesters
        std::uint32_t remainingWait; // milliseconds; 0: no limit
        std::set<const void*> users; // the reserve tokens of the query
    };

    /// The free bytes.
    std::uint64_t Free() const { return m_maximumMemorySize - m_allocatedMemorySize; }

    MemoryUsage& GetOrCreateRecord(const void* in_reserveToken, const IMemoryContext& in_context);
    QueryStatus& GetOrCreateStatus(const IMemoryContext& in_context);

    std::uint64_t m_maximumMemorySize;
    std::uint64_t m_lowMemoryThreshold;
    std::uint64_t m_allocatedMemorySize;
    std::uint64_t m_swapDiskLimit;
    std::map<const void*, MemoryUsage> m_memoryUsageMap;
    std::map<const void*, QueryStatus> m_statusMap;
    mutable Support::ConditionVariable m_condition;

    static std::atomic<std::uint16_t> s_memoryStrategy;
};

/// The one manager of the process, made on first request from the registered driver's properties.
class MemoryManagerSingleton : public Support::ThreadSafeLazy<MemoryManager, MemoryManagerSingleton>
{
public:
    static MemoryManagerSingleton& GetHolder();

protected:
    MemoryManager* DoCreateInstance() const override;
};
} // namespace DSI
} // namespace Ovrin
