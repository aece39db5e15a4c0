// TLS context options wrapper: the runtime options cleaned up when they were initialised.
#include "kiv-crt/io/TlsContextOptions.h"

#include <cstring>

namespace Kiv
{
namespace Crt
{
namespace Io
{
// Owns the runtime's TLS context options and cleans them up once. m_isInit records that duty:
// InitDefaultClient sets it, moves transfer it, and an object made here stays without it.
TlsContextOptions::TlsContextOptions() noexcept : m_options{}, m_isInit(false) {}

TlsContextOptions::~TlsContextOptions()
{
    if (m_isInit)
        kiv_tls_ctx_options_clean_up(&m_options);
}

TlsContextOptions::TlsContextOptions(TlsContextOptions&& other) noexcept
    : m_options(other.m_options), m_isInit(other.m_isInit)
{
    // Both objects hold the same bitwise contents at this point, so the source is emptied to keep
    // its destructor from cleaning up what now belongs here.
    memset(static_cast<void*>(&other.m_options), 0, sizeof(other.m_options));
    other.m_isInit = false;
}

TlsContextOptions& TlsContextOptions::operator=(TlsContextOptions&& other) noexcept
{
    if (this != &other)
    {
        // Releases the options held so far before they are overwritten.
        if (m_isInit)
            kiv_tls_ctx_options_clean_up(&m_options);
        m_options = other.m_options;
        m_isInit = other.m_isInit;
        memset(static_cast<void*>(&other.m_options), 0, sizeof(other.m_options));
        other.m_isInit = false;
    }
    return *this;
}

TlsContextOptions TlsContextOptions::InitDefaultClient(kiv_allocator* allocator) noexcept
{
    TlsContextOptions options;
    kiv_tls_ctx_options_init_default_client(&options.m_options, allocator);
    // Set by hand because the runtime call fills only m_options; without it the destructor would
    // skip the clean-up.
    options.m_isInit = true;
    return options;
}
} // namespace Io
} // namespace Crt
} // namespace Kiv
