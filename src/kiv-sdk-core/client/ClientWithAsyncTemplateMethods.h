// What every generated service client shares for its life: the initialised flag, the count of calls in flight, the
// shutdown that stops new calls and waits for running ones, and the client's entry in the component registry.
//
// A call counts itself before it tests the flag (and undoes the count when the flag is down), so a shutdown that saw
// no call in flight cannot be passed by one; and a call takes shared copies of what shutdown releases, which only
// swaps the client's members, so a call that outlives the shutdown wait keeps what it uses.
#pragma once

#include "kiv-sdk-core/utils/ComponentRegistry.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Kiv
{
namespace Client
{
/// The service client ServiceClientT provides: static GetServiceName() (its registry name and signing name),
/// GetClientLogTag(), GetShutdownWaitMs() (the configuration's request time-out), DisableRequestProcessingIfSole()
/// and ReleaseForShutdown() (swaps out its executor, retry strategy and endpoint provider).
template <typename ServiceClientT> class ClientWithAsyncTemplateMethods
{
public:
    ClientWithAsyncTemplateMethods()
    {
        Utils::ComponentRegistry::RegisterComponent(ServiceClientT::GetServiceName(), this, &ShutdownSdkClient);
    }
    virtual ~ClientWithAsyncTemplateMethods() { Utils::ComponentRegistry::DeRegisterComponent(this); }
    ClientWithAsyncTemplateMethods(const ClientWithAsyncTemplateMethods&) = delete;
    ClientWithAsyncTemplateMethods& operator=(const ClientWithAsyncTemplateMethods&) = delete;

    /// component is the client's registry address (this base). A second call returns at once; -1 waits the
    /// configuration's request time-out for the calls in flight.
    static void ShutdownSdkClient(void* component, int64_t timeoutMs = -1)
    {
        if (component == nullptr)
        {
            KIV_LOGSTREAM_FATAL(ServiceClientT::GetServiceName(), "Unexpected nullptr: pClient");
            return;
        }
        auto* base = static_cast<ClientWithAsyncTemplateMethods*>(component);
        auto* client = static_cast<ServiceClientT*>(base);
        if (!base->m_isInitialized.load())
            return;
        std::unique_lock<std::mutex> lock(base->m_shutdownMutex);
        if (!base->m_isInitialized.exchange(false))
            return;
        client->DisableRequestProcessingIfSole();
        const int64_t waitMs = timeoutMs == -1 ? client->GetShutdownWaitMs() : timeoutMs;
        base->m_shutdownSignal.wait_for(lock, std::chrono::milliseconds(waitMs),
                                        [base] { return base->m_operationsProcessed.load() == 0; });
        if (base->m_operationsProcessed.load() != 0)
            KIV_LOGSTREAM_FATAL(client->GetClientLogTag(), "Service client " << ServiceClientT::GetServiceName()
                                                                             << " is shutting down while async tasks "
                                                                                "are present.");
        client->ReleaseForShutdown();
    }

    bool IsInitialized() const { return m_isInitialized.load(); }
    /// The operation calls counted in flight now.
    uint64_t OperationsInFlight() const { return m_operationsProcessed.load(); }

protected:
    /// One call, counted for its whole life; Admitted() is false when the client was not (or no longer)
    /// initialised, and the count is then already undone.
    class InFlightCall
    {
    public:
        explicit InFlightCall(const ClientWithAsyncTemplateMethods& owner) : m_owner(owner)
        {
            m_owner.m_operationsProcessed.fetch_add(1);
            if (!m_owner.m_isInitialized.load())
            {
                Leave();
                m_admitted = false;
            }
        }
        ~InFlightCall()
        {
            if (m_admitted)
                Leave();
        }
        InFlightCall(const InFlightCall&) = delete;
        InFlightCall& operator=(const InFlightCall&) = delete;
        bool Admitted() const { return m_admitted; }

    private:
        void Leave()
        {
            if (m_owner.m_operationsProcessed.fetch_sub(1) == 1)
            {
                std::lock_guard<std::mutex> lock(m_owner.m_shutdownMutex);
                m_owner.m_shutdownSignal.notify_all();
            }
        }
        const ClientWithAsyncTemplateMethods& m_owner;
        bool m_admitted = true;
    };

    /// Ends the client's initialised state without a shutdown wait (a failed initialisation).
    void MarkNotInitialized() { m_isInitialized.store(false); }

private:
    std::atomic<bool> m_isInitialized{true};
    mutable std::atomic<uint64_t> m_operationsProcessed{0};
    mutable std::condition_variable m_shutdownSignal;
    mutable std::mutex m_shutdownMutex;
};
} // namespace Client
} // namespace Kiv
