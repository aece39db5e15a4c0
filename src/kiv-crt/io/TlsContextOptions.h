// TLS context options as a wrapper over the runtime's options.
#pragma once

#include "kiv-crt/Allocator.h"

#include "kiv-c-io/tls_context.h"

namespace Kiv
{
namespace Crt
{
namespace Io
{
enum class TlsMode
{
    CLIENT = 0,
    SERVER = 1,
};

class TlsContextOptions
{
public:
    TlsContextOptions() noexcept;
    virtual ~TlsContextOptions();
    TlsContextOptions(const TlsContextOptions&) = delete;
    TlsContextOptions& operator=(const TlsContextOptions&) = delete;
    TlsContextOptions(TlsContextOptions&& other) noexcept;
    TlsContextOptions& operator=(TlsContextOptions&& other) noexcept;

    /// The client defaults: the system's minimum version and ciphers, peer verification, no certificates.
    static TlsContextOptions InitDefaultClient(kiv_allocator* allocator = ApiAllocator()) noexcept;

    const kiv_tls_ctx_options* GetUnderlyingHandle() const noexcept { return &m_options; }
    kiv_tls_ctx_options* GetUnderlyingHandle() noexcept { return &m_options; }
    explicit operator bool() const noexcept { return m_isInit; }

private:
    kiv_tls_ctx_options m_options;
    bool m_isInit;
};
} // namespace Io
} // namespace Crt
} // namespace Kiv
