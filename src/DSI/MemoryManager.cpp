// MemoryManager: reading the limits, reservations with waiting and cancellation, blocks with and without a
// reservation, in-memory swap-file blocks; every size product and sum is checked.
#include "DSI/MemoryManager.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/Exceptions/OperationCanceledException.h"
#include "DSI/IDriver.h"
#include "DSI/IMemoryContext.h"
#include "DSI/MemoryFileBlock.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/ovrin_throw.h"

#include <chrono>
#include <limits>
#include <new>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// Keeps one running total of memory against a fixed limit, so that the queries of a process can
// reserve, take and give back bytes within it. Two maps break the total down: a record per reserve
// token splits its bytes into reserved and used, and a status per query sums over its tokens.
// Reserving raises the total, taking blocks from a reservation only moves bytes from reserved to
// used, and releasing lowers it and wakes the threads waiting in ReserveBlocks. Swap-file blocks
// count in the total alone, with no token or query. One lock guards these numbers, so they change
// together.
constexpr std::uint64_t MEGABYTE = std::uint64_t(1) << 20;
constexpr std::uint64_t DEFAULT_MEMORY_LIMIT = std::uint64_t(2048) * MEGABYTE;
// The largest megabyte count whose byte value still fits 64 bits: (2^44 - 1) * 2^20 is 2^64 -
// 2^20, while one megabyte more would wrap to 0.
constexpr std::uint64_t LARGEST_LIMIT_IN_MEGABYTES = (std::uint64_t(1) << 44) - 1;
constexpr std::uint16_t DEFAULT_THRESHOLD_PERCENT = 80;

[[noreturn]] void ThrowMemAllocErr()
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::DSIMemAllocErr)));
}

[[noreturn]] void ThrowInvalidArgument()
{
    OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG)));
}

/// The bytes of the blocks; a product beyond 64 bits fails as running out of memory does.
std::uint64_t CheckedProduct(std::uint64_t in_blockCount, std::uint64_t in_blockSize)
{
    std::uint64_t product = 0;
    // The builtin reports the overflow instead of wrapping; a wrapped product could look like a
    // small request and be granted.
    if (__builtin_mul_overflow(in_blockCount, in_blockSize, &product))
    {
        OVRIN_TRACE(1, "Request of %llu blocks of %llu bytes does not fit 64 bits",
                    static_cast<unsigned long long>(in_blockCount), static_cast<unsigned long long>(in_blockSize));
        ThrowMemAllocErr();
    }
    return product;
}

/// The driver property, or null when the driver has none.
const AttributeData* FindDriverProperty(const IDriver& in_driver, DSIDriverPropertyKey in_key)
{
    try
    {
        return in_driver.GetProperty(in_key);
    }
    catch (const ErrorException&)
    {
        // A property the driver refuses with an ErrorException counts as not set, so the
        // constructor falls back to its default instead of failing.
        return nullptr;
    }
}
} // namespace

IMemoryContext::~IMemoryContext() = default;

MemoryFileBlock::MemoryFileBlock(std::size_t in_blockSize)
{
    // Checked before the buffer is sized, so a block has at least one byte.
    OVRIN_ASSERT(0 < in_blockSize);
    m_buffer.assign(in_blockSize, 0);
}

MemoryFileBlock::~MemoryFileBlock() = default;

// Shared by the managers of the process and read without the lock, hence atomic. The constructor
// stores checked values only, so it stays within 1 to 3.
std::atomic<std::uint16_t> MemoryManager::s_memoryStrategy{2};

// The order matters: the strategy decides whether the threshold and swap properties are read at
// all, and the limit must be final before the threshold is derived from it.
MemoryManager::MemoryManager(const IDriver& in_driver)
    : m_maximumMemorySize(DEFAULT_MEMORY_LIMIT), m_lowMemoryThreshold(0), m_allocatedMemorySize(0), m_swapDiskLimit(0)
{
    if (const AttributeData* strategy = FindDriverProperty(in_driver, DSI_DRIVER_MEMORY_MANAGER_STRATEGY))
    {
        // An invalid value leaves the strategy as it was, which is the one set by an earlier
        // manager if there was one.
        if (IsValidMemoryStrategy(strategy->GetUInt16Value()))
            s_memoryStrategy = strategy->GetUInt16Value();
    }
    if (const AttributeData* limit = FindDriverProperty(in_driver, DSI_DRIVER_MEMORY_LIMIT))
    {
        const std::uint64_t megabytes = limit->GetUIntNativeValue();
        // A limit of 0 or one too large for 64 bits is ignored, and the default stays.
        if (megabytes >= 1 && megabytes <= LARGEST_LIMIT_IN_MEGABYTES)
            m_maximumMemorySize = megabytes * MEGABYTE;
    }
    std::uint16_t percent = DEFAULT_THRESHOLD_PERCENT;
    if (1 == s_memoryStrategy)
        percent = 100;
    else if (const AttributeData* threshold = FindDriverProperty(in_driver, DSI_DRIVER_MEMORY_THRESHOLD_PERCENT))
        percent = threshold->GetUInt16Value();
    // The 128-bit product keeps a large limit times the percentage from overflowing. With the
    // defaults, 2147483648 * 80 / 100 gives 1717986918 bytes, rounded down. A percentage of 100 or
    // more is capped at the limit itself; 0 gives a threshold of 0, which refuses unreserved
    // blocks from the start.
    m_lowMemoryThreshold =
        percent >= 100
            ? m_maximumMemorySize
            : static_cast<std::uint64_t>(static_cast<unsigned __int128>(m_maximumMemorySize) * percent / 100);
    // Strategy 1 leaves the swap limit at 0, in step with CanSwap, which answers false for it.
    if (1 != s_memoryStrategy)
    {
        if (const AttributeData* swapLimit = FindDriverProperty(in_driver, DSI_DRIVER_SWAP_DISK_LIMIT))
            m_swapDiskLimit = swapLimit->GetUIntNativeValue() * MEGABYTE;
    }
    SwapFile::SetSwapFileLimit(m_swapDiskLimit);
}

MemoryManager::~MemoryManager() = default;

bool MemoryManager::AllocateUnreservedBlock(const IMemoryContext& in_context, const void* in_reserveToken,
                                            std::uint64_t in_size)
{
    CriticalSectionLock lock(m_condition);
    // The threshold is compared with the total before this request, so one grant may carry the
    // total past it: with a limit of 100, a threshold of 80 and 79 allocated, a request for 21
    // succeeds and fills the budget. Refusing here, before the lookups below, leaves no new map
    // entries behind.
    if (m_allocatedMemorySize >= m_lowMemoryThreshold || Free() < in_size)
        return false;
    MemoryUsage& record = GetOrCreateRecord(in_reserveToken, in_context);
    QueryStatus& status = GetOrCreateStatus(in_context);
    // The total, the token's record and the query's status rise by the same amount, because
    // ReleaseBlock later takes the size off all three.
    m_allocatedMemorySize += in_size;
    record.usedMemory += in_size;
    status.memoryUsage += in_size;
    status.users.insert(in_reserveToken);
    return true;
}

MemoryFileBlock* MemoryManager::AllocateMemoryFileBlock(std::size_t in_blockSize)
{
    if (0 == in_blockSize)
        ThrowInvalidArgument();
    std::uint64_t request = 0;
    // The overhead is charged along with the payload, so the sum needs its own check: a size close
    // to 2^64 would otherwise wrap to a tiny request.
    if (__builtin_add_overflow(static_cast<std::uint64_t>(in_blockSize), MemoryFileBlock::OVERHEAD, &request))
    {
        OVRIN_TRACE(1, "Block of %zu bytes and its overhead do not fit 64 bits", in_blockSize);
        ThrowMemAllocErr();
    }
    CriticalSectionLock lock(m_condition);
    if (m_allocatedMemorySize < m_lowMemoryThreshold && request <= Free())
    {
        try
        {
            // The block is built before the total is raised, so a std::bad_alloc leaves the
            // bookkeeping untouched and the caller gets null, just as when the budget is short.
            MemoryFileBlock* block = new MemoryFileBlock(in_blockSize);
            m_allocatedMemorySize += request;
            return block;
        }
        catch (const std::bad_alloc&)
        {
            OVRIN_TRACE(1, "std::bad_alloc on alloc of %llu (in_blockSize=%zu)",
                        static_cast<unsigned long long>(request), in_blockSize);
            return nullptr;
        }
    }
    OVRIN_TRACE(
        2,
        "Alloc failed. m_allocatedMemorySize=%llu, m_lowMemoryThreshold=%llu m_maximumMemorySize=%llu "
        "requestSize=%llu (in_blockSize=%zu)",
        static_cast<unsigned long long>(m_allocatedMemorySize), static_cast<unsigned long long>(m_lowMemoryThreshold),
        static_cast<unsigned long long>(m_maximumMemorySize), static_cast<unsigned long long>(request), in_blockSize);
    return nullptr;
}

// Does not wait and does not look at the low-memory threshold; only the free bytes limit what it
// grants beyond a reservation. The result may be less than asked for, even 0, so the caller must
// use the returned count.
std::uint32_t MemoryManager::AllocateBlocks(const IMemoryContext& in_context, const void* in_reserveToken,
                                            std::uint32_t in_blockCount, std::uint64_t in_blockSize,
                                            bool in_fromReservation)
{
    if (0 == in_blockCount)
        ThrowInvalidArgument();
    CriticalSectionLock lock(m_condition);
    MemoryUsage& record = GetOrCreateRecord(in_reserveToken, in_context);
    // Asking for reserved blocks with nothing left in the reservation is a caller's mistake and
    // throws. Blocks of size 0 need no reservation and pass.
    if (0 != in_blockSize && in_fromReservation && 0 == record.reservedMemory)
    {
        OVRIN_TRACE(1,
                    "Trying to allocate the reserved space twice or to allocate unreserved memory for reserve "
                    "token %p",
                    in_reserveToken);
        ThrowMemAllocErr();
    }
    // Computed before any counter changes, so an overflowing request throws with the reservation
    // intact.
    const std::uint64_t request = CheckedProduct(in_blockCount, in_blockSize);
    QueryStatus& status = GetOrCreateStatus(in_context);
    // The total and the query's usage stay as they are here: ReserveBlocks or ReserveMax already
    // counted these bytes when they were reserved.
    if (in_fromReservation && record.reservedMemory >= request)
    {
        record.reservedMemory -= request;
        record.usedMemory += request;
        return in_blockCount;
    }
    if (in_fromReservation && 0 != record.reservedMemory)
    {
        // The reservation was too small: it goes back, from the total and from the query's usage.
        m_allocatedMemorySize -= record.reservedMemory;
        // Capped at the current usage so that the unsigned value cannot wrap below zero.
        status.memoryUsage -= std::min(status.memoryUsage, record.reservedMemory);
        record.reservedMemory = 0;
        // The waiters cannot run until this call gives up the lock, so the grant below has first
        // pick of the returned bytes.
        m_condition.NotifyAll();
    }
    // A block size of 0 would divide by zero, so all blocks count as fitting. Otherwise only whole
    // blocks count. Suppose 6 MB are reserved, 1 MB is free and 4 blocks of 2 MB are wanted: the 8
    // MB exceed the reservation, its return makes 7 MB free, and 3 blocks are granted.
    const std::uint64_t fitting = 0 == in_blockSize ? in_blockCount : Free() / in_blockSize;
    const std::uint32_t granted = static_cast<std::uint32_t>(std::min<std::uint64_t>(in_blockCount, fitting));
    // Cannot overflow: the granted blocks fit into the free bytes, or their size is 0.
    const std::uint64_t bytes = granted * in_blockSize;
    m_allocatedMemorySize += bytes;
    status.memoryUsage += bytes;
    record.usedMemory += bytes;
    status.users.insert(in_reserveToken);
    return granted;
}

void MemoryManager::ReleaseBlock(const void* in_reserveToken, std::uint64_t in_size)
{
    CriticalSectionLock lock(m_condition);
    // A token gets its record when it first reserves or takes memory, so one without a record has
    // nothing to give back.
    const auto itr = m_memoryUsageMap.find(in_reserveToken);
    OVRIN_ASSERT_MSG(m_memoryUsageMap.end() != itr, "No entry in m_memoryUsageMap for reserve token %p",
                     in_reserveToken);
    OVRIN_TRACE(4, "Record shows %llu is is used for token %p, and %llu is being freed.",
                static_cast<unsigned long long>(itr->second.usedMemory), in_reserveToken,
                static_cast<unsigned long long>(in_size));
    // The assertions come before the first subtraction, so a release of more than was taken
    // changes no counter. Bytes still reserved do not count as used and cannot be released here.
    OVRIN_ASSERT(itr->second.usedMemory >= in_size);
    const auto stat_itr = m_statusMap.find(itr->second.queryID);
    OVRIN_ASSERT(m_statusMap.end() != stat_itr);
    const std::uint64_t remMem = in_size;
    OVRIN_ASSERT(stat_itr->second.memoryUsage >= remMem);
    itr->second.usedMemory -= in_size;
    stat_itr->second.memoryUsage -= remMem;
    m_allocatedMemorySize -= in_size;
    // Wakes them all, since the waiters want different sizes and a single one woken might still
    // not fit.
    m_condition.NotifyAll();
}

bool MemoryManager::ReleaseBlock(MemoryFileBlock* in_block)
{
    if (!in_block)
        return false;
    CriticalSectionLock lock(m_condition);
    // Must take off exactly what AllocateMemoryFileBlock added, overhead included, and must read
    // the size before the block is deleted. The block has to come from that method and be released
    // once.
    m_allocatedMemorySize -= in_block->GetSize() + MemoryFileBlock::OVERHEAD;
    delete in_block;
    m_condition.NotifyAll();
    return true;
}

void MemoryManager::ReserveBlocks(const IMemoryContext& in_context, const void* in_reserveToken,
                                  std::uint32_t in_blockCount, std::uint64_t in_blockSize)
{
    OVRIN_ASSERT(in_reserveToken);
    CriticalSectionLock lock(m_condition);
    QueryStatus& status = GetOrCreateStatus(in_context);
    const std::uint64_t request = CheckedProduct(in_blockCount, in_blockSize);
    // Written as a subtraction so that usage plus request cannot overflow; the first test keeps
    // the subtraction from going below zero. With a limit of 2048 MB and 1500 MB held by the
    // query, a request for 600 MB fails at once, since 1500 exceeds 1448 and no release by another
    // query could change that.
    if (request > m_maximumMemorySize || status.memoryUsage > m_maximumMemorySize - request)
    {
        OVRIN_TRACE(1,
                    "Fulfilling request for %lluu bytes for requester %p (Query ID %p, already consuming %lluu "
                    "bytes), would exceed the memory limit (%lluu bytes)",
                    static_cast<unsigned long long>(request), in_reserveToken, in_context.GetQueryID(),
                    static_cast<unsigned long long>(status.memoryUsage),
                    static_cast<unsigned long long>(m_maximumMemorySize));
        ThrowMemAllocErr();
    }
    // Counted before the wait, so that other requests of the same query, arriving while this one
    // sleeps, are checked against the limit with it included. The handler below takes it off again
    // on failure.
    status.memoryUsage += request;
    try
    {
        std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
        // Tested again after each wake-up, because another thread may have taken the released
        // bytes first or too few may have come back.
        while (request > Free())
        {
            std::uint32_t wait = 0;
            if (0 != status.remainingWait)
            {
                // The query's budget shrinks by the time spent since it was last looked at; a spent one is 1 ms.
                const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
                const auto elapsed = static_cast<std::uint64_t>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
                last = now;
                // Never reaches 0, which would mean waiting without limit. A budget of 5000 ms
                // becomes 3800 after 1200 ms, and 1 after another 4000. It belongs to the query's
                // status, so its requests draw on the same budget.
                status.remainingWait =
                    status.remainingWait > elapsed ? static_cast<std::uint32_t>(status.remainingWait - elapsed) : 1;
                wait = status.remainingWait;
            }
            OVRIN_TRACE(3,
                        "%lluu bytes requested for requester %p (query ID %p), only %lluu bytes available, waiting up "
                        "to %u milliseconds...",
                        static_cast<unsigned long long>(request), in_reserveToken, in_context.GetQueryID(),
                        static_cast<unsigned long long>(Free()), wait);
            if (!m_condition.Wait(wait))
            {
                OVRIN_TRACE(1, "Wait timed out for allocation of %lluu bytes to requester %p (query ID %p)",
                            static_cast<unsigned long long>(request), in_reserveToken, in_context.GetQueryID());
                ThrowMemAllocErr();
            }
            // Looked at after each wake-up, before the free bytes, so a cancelled query gives up
            // even if its memory has just become free.
            if (in_context.IsCanceled())
                OVRIN_THROW(OperationCanceledException(ODBC_ERROR, Msg::DSI::OperationCanceled));
        }
        // The steps that can throw, the record lookup and the set insertion, come before the
        // counters, so a failure leaves only the query's usage to undo.
        MemoryUsage& record = GetOrCreateRecord(in_reserveToken, in_context);
        status.users.insert(in_reserveToken);
        m_allocatedMemorySize += request;
        record.reservedMemory += request;
    }
    catch (...)
    {
        status.memoryUsage -= request;
        throw;
    }
}

std::uint64_t MemoryManager::ReserveMax(const void* in_reserveToken)
{
    CriticalSectionLock lock(m_condition);
    const auto record = m_memoryUsageMap.find(in_reserveToken);
    if (m_memoryUsageMap.end() == record)
    {
        OVRIN_TRACE(1, "The memory requester %p has not reserved before.", in_reserveToken);
        ThrowMemAllocErr();
    }
    const auto status = m_statusMap.find(record->second.queryID);
    OVRIN_ASSERT(m_statusMap.end() != status);
    OVRIN_ASSERT(status->second.users.count(in_reserveToken));
    // Leaves two thirds for others and never waits: with 900 bytes free it adds 300, a second call
    // adds 200, and with fewer than 3 bytes free it adds 0.
    const std::uint64_t granted = Free() / 3;
    m_allocatedMemorySize += granted;
    record->second.reservedMemory += granted;
    status->second.memoryUsage += granted;
    return granted;
}

// The answer holds only while the lock does; another thread may take the memory right after the
// return, so a later allocation can still fail.
bool MemoryManager::IsMemoryAvailable(std::uint64_t in_size)
{
    if (0 == in_size)
        ThrowInvalidArgument();
    CriticalSectionLock lock(m_condition);
    return m_allocatedMemorySize < m_lowMemoryThreshold && in_size <= Free();
}

std::uint16_t MemoryManager::GetMemoryStrategy()
{
    return s_memoryStrategy;
}

std::uint32_t MemoryManager::ChooseBlockCount(std::uint32_t in_blockCount)
{
    return 2 == s_memoryStrategy ? in_blockCount : 0;
}

bool MemoryManager::CanSwap()
{
    return 1 != s_memoryStrategy;
}

// Changes no state itself. The query's cancel flag must already be set, or the woken waiter finds
// nothing changed and goes back to sleep.
void MemoryManager::NotifyCancellation()
{
    CriticalSectionLock lock(m_condition);
    m_condition.NotifyAll();
}

std::uint64_t MemoryManager::GetAllocatedMemorySize() const
{
    CriticalSectionLock lock(m_condition);
    return m_allocatedMemorySize;
}

// The caller must hold the lock. The reference stays valid while other tokens are added, since
// std::map does not move its elements.
MemoryManager::MemoryUsage& MemoryManager::GetOrCreateRecord(const void* in_reserveToken,
                                                             const IMemoryContext& in_context)
{
    if (!in_reserveToken)
    {
        OVRIN_TRACE(1, "Received NULL reserve token (Query ID %p)", in_context.GetQueryID());
        ThrowMemAllocErr();
    }
    const auto found = m_memoryUsageMap.find(in_reserveToken);
    if (m_memoryUsageMap.end() != found)
    {
        // A token belongs to the query that first used it; sharing it would charge one query's
        // bytes to another.
        if (found->second.queryID != in_context.GetQueryID())
        {
            OVRIN_TRACE(1, "Unexpected query ID for reserve token %p: Expected %p, Got %p", in_reserveToken,
                        found->second.queryID, in_context.GetQueryID());
            ThrowMemAllocErr();
        }
        return found->second;
    }
    OVRIN_TRACE(4, "Creating record for reserve token %p with query ID %p", in_reserveToken, in_context.GetQueryID());
    return m_memoryUsageMap.emplace(in_reserveToken, MemoryUsage{in_context.GetQueryID(), 0, 0}).first->second;
}

MemoryManager::QueryStatus& MemoryManager::GetOrCreateStatus(const IMemoryContext& in_context)
{
    const auto found = m_statusMap.find(in_context.GetQueryID());
    if (m_statusMap.end() != found)
        return found->second;
    // The wait limit is read from the context only here, when the query is first seen; later
    // contexts with the same query ID share what is left of it.
    return m_statusMap.emplace(in_context.GetQueryID(), QueryStatus{0, in_context.GetWaitLimit(), {}}).first->second;
}

MemoryManagerSingleton& MemoryManagerSingleton::GetHolder()
{
    // Created once, even when threads race for the first call, and never deleted, so it stays
    // usable while other static objects are destroyed at exit.
    static MemoryManagerSingleton* const s_holder = new MemoryManagerSingleton();
    return *s_holder;
}

MemoryManager* MemoryManagerSingleton::DoCreateInstance() const
{
    IDriver* const driver = DSIDriverSingleton::GetDSIDriver();
    // The driver must be registered before the manager is first asked for, as the constructor
    // reads its properties.
    OVRIN_ASSERT(driver);
    return new MemoryManager(*driver);
}
} // namespace DSI
} // namespace Ovrin
