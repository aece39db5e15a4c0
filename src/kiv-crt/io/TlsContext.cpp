// The TLS context wrapper.
#include "kiv-crt/io/TlsContext.h"

#include "kiv-crt/Types.h"

#include "kiv-c-common/logging.h"
#include "kiv-c-io/io.h"

namespace Kiv
{
namespace Crt
{
namespace Io
{
// Creates a client or server TLS context and hands out connection options made from it. The shared
// pointer and the error code together decide whether the context is usable, and
// NewConnectionOptions checks both. An object made here starts with an error code, so it tests
// false and yields only uninitialised options.
TlsContext::TlsContext() noexcept : m_initializationError(KIV_ERROR_UNKNOWN) {}

TlsContext::TlsContext(TlsContextOptions& options, TlsMode mode, kiv_allocator* allocator) noexcept
    : m_initializationError(0)
{
    // Any mode other than CLIENT creates a server context.
    kiv_tls_ctx* ctx = mode == TlsMode::CLIENT ? kiv_tls_client_ctx_new(allocator, options.GetUnderlyingHandle())
                                               : kiv_tls_server_ctx_new(allocator, options.GetUnderlyingHandle());
    if (ctx == nullptr)
        m_initializationError = Crt::LastErrorOrUnknown();
    else
        m_ctx.reset(ctx, kiv_tls_ctx_release);
}

TlsConnectionOptions TlsContext::NewConnectionOptions() const noexcept
{
    if (!m_ctx || m_initializationError != 0)
    {
        KIV_LOGF_ERROR(KIV_LS_IO_TLS, "Trying to call TlsContext::NewConnectionOptions from an invalid TlsContext.");
        return TlsConnectionOptions();
    }
    return TlsConnectionOptions(m_ctx.get(), m_ctx->alloc);
}
} // namespace Io
} // namespace Crt
} // namespace Kiv
