// The default host resolver wrapper: requests carry a record that turns the runtime's answer into a vector.
#include "kiv-crt/io/DefaultHostResolver.h"

#include "kiv-crt/io/EventLoopGroup.h"

#include "kiv-c-common/error.h"

#include <new>

namespace Kiv
{
namespace Crt
{
namespace Io
{
namespace
{
// Runs asynchronous host lookups for the wrapper. ResolveHost packs the caller's callback, the
// resolver and a copy of the host name into this heap record and passes it to the runtime as user
// data. When the answer arrives, the file-local onResolved copies the addresses into a vector,
// calls the callback and frees the record. An accepted request therefore leaves the record to the
// callback, while a refused one frees it at once.
struct DefaultHostResolveArgs
{
    kiv_allocator* allocator;
    HostResolver* resolver;
    OnHostResolved onResolved;
    kiv_string* host;
};

void destroyArgs(DefaultHostResolveArgs* args)
{
    // Copied out first, because the record that holds the allocator is destroyed before its memory
    // is released.
    kiv_allocator* allocator = args->allocator;
    kiv_string_destroy(args->host);
    args->~DefaultHostResolveArgs();
    kiv_mem_release(allocator, args);
}

void onResolved(kiv_host_resolver*, const kiv_string*, int errorCode, const kiv_array_list* hostAddresses,
                void* userData)
{
    auto* args = static_cast<DefaultHostResolveArgs*>(userData);
    Vector<kiv_host_address> addresses(StlAllocator<kiv_host_address>(args->allocator));
    // A null list counts as zero addresses, so the callback still runs and receives the error
    // code.
    size_t count = hostAddresses != nullptr ? kiv_array_list_length(hostAddresses) : 0;
    addresses.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        kiv_host_address* address = nullptr;
        // Yields a pointer to the list's own element; push_back then copies the structure.
        kiv_array_list_get_at_ptr(hostAddresses, reinterpret_cast<void**>(&address), i);
        addresses.push_back(*address);
    }
    args->onResolved(*args->resolver, addresses, errorCode);
    destroyArgs(args);
}
} // namespace

DefaultHostResolver::DefaultHostResolver(EventLoopGroup& elGroup, size_t maxHosts, size_t maxTtl,
                                         kiv_allocator* allocator) noexcept
    : m_resolver(nullptr), m_config{kiv_default_dns_resolve, maxTtl, nullptr, 0}, m_allocator(allocator),
      m_initialized(false)
{
    kiv_host_resolver_default_options options = {maxHosts, elGroup.GetUnderlyingHandle(), nullptr, nullptr};
    m_resolver = kiv_host_resolver_new_default(allocator, &options);
    m_initialized = m_resolver != nullptr;
}

DefaultHostResolver::~DefaultHostResolver()
{
    kiv_host_resolver_release(m_resolver);
    m_resolver = nullptr;
    m_initialized = false;
}

bool DefaultHostResolver::ResolveHost(const String& host, const OnHostResolved& onResolved) noexcept
{
    void* memory = kiv_mem_acquire(m_allocator, sizeof(DefaultHostResolveArgs));
    auto* args = new (memory) DefaultHostResolveArgs{m_allocator, this, onResolved, nullptr};
    // The record keeps its own copy, since the caller's string may be gone when the answer
    // arrives.
    args->host = kiv_string_new_from_array(m_allocator, reinterpret_cast<const uint8_t*>(host.data()), host.size());
    // The Io:: qualifier is needed because the parameter onResolved hides the function of that
    // name.
    if (args->host == nullptr ||
        kiv_host_resolver_resolve_host(m_resolver, args->host, Io::onResolved, &m_config, args) != KIV_OP_SUCCESS)
    {
        destroyArgs(args);
        return false;
    }
    return true;
}
} // namespace Io
} // namespace Crt
} // namespace Kiv
