// Per-connection TLS options made from a TLS context.
#pragma once

#include "kiv-crt/Allocator.h"

#include "kiv-c-io/tls_context.h"

namespace Kiv
{
namespace Crt
{
namespace Io
{
class TlsConnectionOptions
{
public:
    TlsConnectionOptions() noexcept;
    /// Holds one more reference on the context (none for a null context).
    TlsConnectionOptions(kiv_tls_ctx* ctx, kiv_allocator* allocator) noexcept;
    ~TlsConnectionOptions();
    TlsConnectionOptions(const TlsConnectionOptions&) = delete;
    TlsConnectionOptions& operator=(const TlsConnectionOptions&) = delete;
    TlsConnectionOptions(TlsConnectionOptions&& other) noexcept;
    TlsConnectionOptions& operator=(TlsConnectionOptions&& other) noexcept;

    const kiv_tls_connection_options* GetUnderlyingHandle() const noexcept { return &m_tls_connection_options; }
    int LastError() const noexcept { return m_lastError; }
    explicit operator bool() const noexcept { return m_isInit; }

private:
    kiv_tls_connection_options m_tls_connection_options;
    kiv_allocator* m_allocator;
    int m_lastError;
    bool m_isInit;
};
} // namespace Io
} // namespace Crt
} // namespace Kiv
