// The OpenSSL-wrapper holder of the platform: a reference-counted wrapper, its deleter and its lazy holder.
#pragma once

#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/ThreadSafeLazy.h"

#include <atomic>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// An intrusively counted object; the last release calls OnFinalRelease, which deletes it.
class OpenSslWrapper
{
public:
    OpenSslWrapper() : m_refCount(1) {}
    virtual ~OpenSslWrapper();

    /// Called when the count reaches 0.
    virtual void OnFinalRelease() const;

    void Retain() const { m_refCount.fetch_add(1, std::memory_order_relaxed); }

    /// Drops one reference; returns the count left.
    std::int32_t Release() const { return m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1; }

private:
    mutable std::atomic<std::int32_t> m_refCount;
};

/// Drops one reference; null is ignored; an exception from the final release ends the process.
struct OpenSslWrapperDeleter
{
    static void Free(const OpenSslWrapper* in_wrapper);
    static void Delete(const OpenSslWrapper* in_wrapper) { Free(in_wrapper); }
};

/// The holder of the process's OpenSSL wrapper, created through a factory.
class OpenSslWrapperSingleton
    : public ThreadSafeLazy<const OpenSslWrapper, OpenSslWrapperSingleton, OpenSslWrapperDeleter,
                            Platform::OpenSSLWrapperFactory>
{
public:
    ~OpenSslWrapperSingleton() override;

protected:
    /// A null factory raises the assertion exception "in_openSSLWrapperFactory".
    const OpenSslWrapper* DoCreateInstance(const Platform::OpenSSLWrapperFactory* in_openSSLWrapperFactory) const
        override;
    using ThreadSafeLazy::DoCreateInstance;
};
} // namespace Support
} // namespace Ovrin
