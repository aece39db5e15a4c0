// The client bootstrap as a wrapper, with an optional wait for the runtime bootstrap's shutdown at destruction.
#pragma once

#include "kiv-crt/Allocator.h"

#include <future>

struct kiv_allocator;
struct kiv_client_bootstrap;

namespace Kiv
{
namespace Crt
{
namespace Io
{
class EventLoopGroup;
class HostResolver;
struct ClientBootstrapCallbackData;

class ClientBootstrap
{
public:
    /// A failure leaves the handle null and records the runtime error.
    ClientBootstrap(EventLoopGroup& elGroup, HostResolver& resolver,
                    kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~ClientBootstrap();
    ClientBootstrap(const ClientBootstrap&) = delete;
    ClientBootstrap& operator=(const ClientBootstrap&) = delete;

    /// The destructor then returns only after the runtime bootstrap has released its group and resolver.
    void EnableBlockingShutdown() noexcept { m_enableBlockingShutdown = true; }
    kiv_client_bootstrap* GetUnderlyingHandle() const noexcept { return m_bootstrap; }
    int LastError() const noexcept { return m_lastError; }
    explicit operator bool() const noexcept { return m_lastError == 0; }

private:
    kiv_client_bootstrap* m_bootstrap;
    int m_lastError;
    ClientBootstrapCallbackData* m_callbackData; // owned until handed to the runtime bootstrap
    std::future<void> m_shutdownFuture;
    bool m_enableBlockingShutdown;
};
} // namespace Io
} // namespace Crt
} // namespace Kiv
