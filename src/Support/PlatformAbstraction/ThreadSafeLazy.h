// ThreadSafeLazy: a process singleton created on first use under its holder's lock.
#pragma once

#include "Support/Assertions.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <atomic>

namespace Ovrin
{
namespace Support
{
/// A deallocator that leaves the instance alone.
template <typename T>
struct NonDeleter
{
    static void Delete(T*) {}
};

/// The creator type of holders that never receive one.
struct NoConcreteCreator
{
};

/// The holder of a lazily created instance. A subclass overrides DoCreateInstance() (or the form with a creator);
/// GetInstance reads the instance without a lock and takes the holder's lock only to create it.
template <typename T, typename TSubclass, typename TDeallocator = AutoPtr_DefaultDeallocator<T>,
          typename TConcreteCreator = NoConcreteCreator>
class ThreadSafeLazy
{
public:
    ThreadSafeLazy() : m_instance(nullptr) {}

    /// Frees an instance that still exists.
    virtual ~ThreadSafeLazy()
    {
        if (T* instance = m_instance.exchange(nullptr))
            TDeallocator::Delete(instance);
    }

    ThreadSafeLazy(const ThreadSafeLazy&) = delete;
    ThreadSafeLazy& operator=(const ThreadSafeLazy&) = delete;

    /// The instance, created by the subclass's DoCreateInstance() on first call (a null result raises the
    /// assertion exception "result").
    T* GetInstance() { return GetOrCreate(nullptr, false); }

    /// The same, created with the creator on first call.
    T* GetInstance(const TConcreteCreator* in_creator) { return GetOrCreate(in_creator, true); }

    /// Takes the instance out under the lock and frees it after leaving the lock.
    void DestroyInstance()
    {
        T* old;
        {
            CriticalSectionLock lock(m_lock);
            old = m_instance.exchange(nullptr);
        }
        if (old)
            TDeallocator::Delete(old);
    }

    /// Whether an instance exists (no lock).
    bool IsSet() const { return nullptr != m_instance.load(std::memory_order_acquire); }

    /// Dispatch to the holder's creators.
    static T* DoCreateInstance(const ThreadSafeLazy& in_holder) { return in_holder.DoCreateInstance(); }
    static T* DoCreateInstance(const ThreadSafeLazy& in_holder, const TConcreteCreator* in_creator)
    {
        return in_holder.DoCreateInstance(in_creator);
    }

protected:
    virtual T* DoCreateInstance() const
    {
        OVRIN_ASSERT_MSG(false, "%s", "Implement DoCreateInstance() in your ThreadSafeLazy subclass");
        return nullptr;
    }

    virtual T* DoCreateInstance(const TConcreteCreator*) const
    {
        OVRIN_ASSERT_MSG(false, "%s",
                         "Implement DoCreateInstance(const TConcreteCreator*) in your ThreadSafeLazy subclass");
        return nullptr;
    }

private:
    T* GetOrCreate(const TConcreteCreator* in_creator, bool in_withCreator)
    {
        if (T* instance = m_instance.load(std::memory_order_acquire))
            return instance;
        CriticalSectionLock lock(m_lock);
        if (T* instance = m_instance.load(std::memory_order_acquire))
            return instance;
        T* result = in_withCreator ? DoCreateInstance(*this, in_creator) : DoCreateInstance(*this);
        OVRIN_ASSERT(result);
        m_instance.store(result, std::memory_order_release);
        return result;
    }

    CriticalSection m_lock;
    std::atomic<T*> m_instance;
};
} // namespace Support
} // namespace Ovrin
