// The client bootstrap wrapper: a promise fulfilled by the runtime bootstrap's shutdown callback.
#include "kiv-crt/io/Bootstrap.h"

#include "kiv-crt/Types.h"
#include "kiv-crt/io/EventLoopGroup.h"
#include "kiv-crt/io/HostResolver.h"

#include "kiv-c-io/client_bootstrap.h"

#include <functional>
#include <new>

namespace Kiv
{
namespace Crt
{
namespace Io
{
// Ties a client bootstrap's lifetime to a heap record that the runtime gets as user data. The
// constructor takes a future from the record's promise and creates the bootstrap; the destructor
// releases it and, if blocking shutdown is enabled, waits on that future. The shutdown callback
// fulfils the promise and frees the record.
struct ClientBootstrapCallbackData
{
    kiv_allocator* allocator;
    std::promise<void> shutdownSignaled;
    std::function<void()> onShutdownComplete; // nothing sets it here

    static void OnShutdownComplete(void* userData)
    {
        auto* data = static_cast<ClientBootstrapCallbackData*>(userData);
        // This can wake the destructor while the record still exists; the waiter touches just its
        // own future, so freeing the record afterwards does not affect it.
        data->shutdownSignaled.set_value();
        if (data->onShutdownComplete)
            data->onShutdownComplete();
        Destroy(data);
    }
    static void Destroy(ClientBootstrapCallbackData* data)
    {
        // Copied out because the record holding it is destroyed before its memory is released.
        kiv_allocator* allocator = data->allocator;
        data->~ClientBootstrapCallbackData();
        kiv_mem_release(allocator, data);
    }
};

ClientBootstrap::ClientBootstrap(EventLoopGroup& elGroup, HostResolver& resolver, kiv_allocator* allocator) noexcept
    : m_bootstrap(nullptr), m_lastError(0), m_callbackData(nullptr), m_enableBlockingShutdown(false)
{
    void* memory = kiv_mem_acquire(allocator, sizeof(ClientBootstrapCallbackData));
    m_callbackData = new (memory) ClientBootstrapCallbackData{allocator, {}, {}};
    // Taken before the bootstrap exists, since the callback may later free the promise; the future
    // keeps the shared state alive by itself.
    m_shutdownFuture = m_callbackData->shutdownSignaled.get_future();
    kiv_client_bootstrap_options options = {elGroup.GetUnderlyingHandle(), resolver.GetUnderlyingHandle(),
                                            resolver.GetConfig(), ClientBootstrapCallbackData::OnShutdownComplete,
                                            m_callbackData};
    m_bootstrap = kiv_client_bootstrap_new(allocator, &options);
    if (m_bootstrap == nullptr)
        m_lastError = Crt::LastErrorOrUnknown();
}

ClientBootstrap::~ClientBootstrap()
{
    if (m_bootstrap != nullptr)
    {
        // Cleared before the release, which may run the callback; otherwise the block at the end
        // would free the record twice.
        m_callbackData = nullptr; // the runtime bootstrap's shutdown frees it
        kiv_client_bootstrap_release(m_bootstrap);
        m_bootstrap = nullptr;
        if (m_enableBlockingShutdown)
            m_shutdownFuture.get();
    }
    // Still set when no bootstrap was created, in which case the record is freed here.
    if (m_callbackData != nullptr)
        ClientBootstrapCallbackData::Destroy(m_callbackData);
}
} // namespace Io
} // namespace Crt
} // namespace Kiv
