// Per-connection TLS options: a context reference held while the options are initialised.
#include "kiv-crt/io/TlsConnectionOptions.h"

#include <cstring>

namespace Kiv
{
namespace Crt
{
namespace Io
{
// Ties the runtime's connection options to an object's lifetime. m_isInit marks the one object
// that must clean the options up: construction from a context sets it, a move hands it over, and
// the destructor acts on it. An object made here has it false and so never calls the clean-up.
TlsConnectionOptions::TlsConnectionOptions() noexcept
    : m_tls_connection_options{}, m_allocator(nullptr), m_lastError(0), m_isInit(false)
{
}

TlsConnectionOptions::TlsConnectionOptions(kiv_tls_ctx* ctx, kiv_allocator* allocator) noexcept
    : m_tls_connection_options{}, m_allocator(allocator), m_lastError(0), m_isInit(true)
{
    kiv_tls_connection_options_init_from_ctx(&m_tls_connection_options, ctx);
}

TlsConnectionOptions::~TlsConnectionOptions()
{
    if (m_isInit)
        kiv_tls_connection_options_clean_up(&m_tls_connection_options);
}

TlsConnectionOptions::TlsConnectionOptions(TlsConnectionOptions&& other) noexcept
    : m_tls_connection_options(other.m_tls_connection_options), m_allocator(other.m_allocator),
      m_lastError(other.m_lastError), m_isInit(other.m_isInit)
{
    // The copy above was bitwise, so both objects now name the same resources; clearing the source
    // and its flag leaves a single owner.
    memset(static_cast<void*>(&other.m_tls_connection_options), 0, sizeof(other.m_tls_connection_options));
    other.m_isInit = false;
}

TlsConnectionOptions& TlsConnectionOptions::operator=(TlsConnectionOptions&& other) noexcept
{
    if (this != &other)
    {
        // The old options must be cleaned up before being overwritten, or their resources would
        // leak. The self-check above keeps this from destroying the very options about to be
        // copied.
        if (m_isInit)
            kiv_tls_connection_options_clean_up(&m_tls_connection_options);
        m_tls_connection_options = other.m_tls_connection_options;
        m_allocator = other.m_allocator;
        m_lastError = other.m_lastError;
        m_isInit = other.m_isInit;
        memset(static_cast<void*>(&other.m_tls_connection_options), 0, sizeof(other.m_tls_connection_options));
        other.m_isInit = false;
    }
    return *this;
}
} // namespace Io
} // namespace Crt
} // namespace Kiv
