// Helpers of the memory-manager tests: a requester's context and a manager made from a driver's memory settings.
#pragma once

#include "DSI/IMemoryContext.h"
#include "DSI/MemoryManager.h"
#include "Support/AttributeData.h"
#include "TestDataStore.h"

#include <atomic>
#include <memory>

namespace OvrinTest
{
constexpr std::uint64_t MIB = std::uint64_t(1) << 20;

/// A query of its own (the context's address), with a wait limit and a cancel flag.
class TestMemoryContext : public Ovrin::DSI::IMemoryContext
{
public:
    explicit TestMemoryContext(std::uint32_t in_waitLimit = 0) : waitLimit(in_waitLimit) {}
    bool IsCanceled() const override
    {
        ++cancelChecks;
        return canceled.load();
    }
    const void* GetQueryID() const override { return this; }
    std::uint32_t GetWaitLimit() const override { return waitLimit; }

    std::uint32_t waitLimit;
    std::atomic<bool> canceled{false};
    mutable std::atomic<int> cancelChecks{0};
};

/// A manager from the driver properties of the memory settings; strategy 2 is restored afterwards.
class MemoryManagerTest : public DataStoreTest
{
protected:
    void TearDown() override
    {
        m_manager.reset();
        Make(2, 2048, 80, 0); // the strategy is process-wide
        m_manager.reset();
        DataStoreTest::TearDown();
    }

    Ovrin::DSI::MemoryManager& Make(unsigned short in_strategy, unsigned long in_limitMegabytes,
                                    unsigned short in_thresholdPercent, unsigned long in_swapMegabytes)
    {
        using Ovrin::Support::AttributeData;
        using Ovrin::Support::AutoPtr;
        m_driver->SetProperty(Ovrin::DSI::DSI_DRIVER_MEMORY_MANAGER_STRATEGY,
                              AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(in_strategy)));
        m_driver->SetProperty(Ovrin::DSI::DSI_DRIVER_MEMORY_LIMIT,
                              AutoPtr<AttributeData>(AttributeData::MakeNewUIntNativeAttributeData(in_limitMegabytes)));
        m_driver->SetProperty(Ovrin::DSI::DSI_DRIVER_MEMORY_THRESHOLD_PERCENT,
                              AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(in_thresholdPercent)));
        m_driver->SetProperty(Ovrin::DSI::DSI_DRIVER_SWAP_DISK_LIMIT,
                              AutoPtr<AttributeData>(AttributeData::MakeNewUIntNativeAttributeData(in_swapMegabytes)));
        m_manager = std::make_unique<Ovrin::DSI::MemoryManager>(*m_driver);
        return *m_manager;
    }

    std::unique_ptr<Ovrin::DSI::MemoryManager> m_manager;
};
} // namespace OvrinTest
