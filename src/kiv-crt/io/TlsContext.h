// A TLS context as a wrapper: the runtime context in a shared pointer, and the connection options made from it.
#pragma once

#include "kiv-crt/Allocator.h"
#include "kiv-crt/io/TlsConnectionOptions.h"
#include "kiv-crt/io/TlsContextOptions.h"

#include <memory>

namespace Kiv
{
namespace Crt
{
namespace Io
{
class TlsContext
{
public:
    TlsContext() noexcept;
    /// A failure leaves the context empty and records the runtime error (KIV_ERROR_UNKNOWN when none was raised).
    TlsContext(TlsContextOptions& options, TlsMode mode, kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~TlsContext() = default;

    /// Options holding a reference on the context; an empty or failed context logs an error and gives options that
    /// are not initialised.
    TlsConnectionOptions NewConnectionOptions() const noexcept;
    kiv_tls_ctx* GetUnderlyingHandle() const noexcept { return m_ctx.get(); }
    int GetInitializationError() const noexcept { return m_initializationError; }
    explicit operator bool() const noexcept { return m_ctx && m_initializationError == 0; }

private:
    std::shared_ptr<kiv_tls_ctx> m_ctx;
    int m_initializationError;
};
} // namespace Io
} // namespace Crt
} // namespace Kiv
