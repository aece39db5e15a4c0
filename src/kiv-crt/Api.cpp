// The runtime API handle and its process-wide default objects.
#include "kiv-crt/Api.h"

#include "kiv-crt/Internal/ApiAllocatorSetter.h"
#include "kiv-crt/io/DefaultHostResolver.h"
#include "kiv-crt/io/EventLoopGroup.h"

#include "kiv-c-blobra/blobra.h"
#include "kiv-c-common/thread.h"
#include "kiv-c-event-stream/event_stream.h"
#include "kiv-c-mqtt/mqtt.h"
#include "kiv-c-sdkutils/sdkutils.h"

#include <mutex>
#include <new>

namespace Kiv
{
namespace Crt
{
namespace
{
constexpr Version kCrtVersion = {0, 29, 3};
constexpr size_t kDefaultResolverHosts = 1;
constexpr size_t kDefaultResolverMaxTtl = 8;

std::mutex s_lock_event_loop_group;
Io::EventLoopGroup* s_static_event_loop_group = nullptr;
std::mutex s_lock_default_host_resolver;
Io::HostResolver* s_static_default_host_resolver = nullptr;

template <typename T> void deleteWithApiAllocator(T* object, kiv_allocator* allocator)
{
    object->~T();
    kiv_mem_release(allocator, object);
}
// The allocator each default object was made with, to free it with the same one.
kiv_allocator* s_static_objects_allocator = nullptr;
} // namespace

ApiHandle::ApiHandle(kiv_allocator* allocator) noexcept : m_version(kCrtVersion)
{
    Internal::SetApiAllocator(allocator);
    kiv_mqtt_library_init(allocator);
    kiv_blobra_library_init(allocator);
    kiv_event_stream_library_init(allocator);
    kiv_sdkutils_library_init(allocator);
}

ApiHandle::~ApiHandle()
{
    {
        std::lock_guard<std::mutex> lock(s_lock_event_loop_group);
        if (s_static_event_loop_group != nullptr)
        {
            deleteWithApiAllocator(s_static_event_loop_group, s_static_objects_allocator);
            s_static_event_loop_group = nullptr;
        }
    }
    {
        std::lock_guard<std::mutex> lock(s_lock_default_host_resolver);
        if (s_static_default_host_resolver != nullptr)
        {
            deleteWithApiAllocator(s_static_default_host_resolver, s_static_objects_allocator);
            s_static_default_host_resolver = nullptr;
        }
    }
    kiv_thread_join_all_managed();
    Internal::SetApiAllocator(nullptr);
    kiv_blobra_library_clean_up();
    kiv_mqtt_library_clean_up();
    kiv_event_stream_library_clean_up();
    kiv_sdkutils_library_clean_up();
}

Io::EventLoopGroup* ApiHandle::GetOrCreateStaticDefaultEventLoopGroup() noexcept
{
    std::lock_guard<std::mutex> lock(s_lock_event_loop_group);
    if (s_static_event_loop_group == nullptr)
    {
        s_static_objects_allocator = ApiAllocator();
        void* memory = kiv_mem_acquire(s_static_objects_allocator, sizeof(Io::EventLoopGroup));
        s_static_event_loop_group = new (memory) Io::EventLoopGroup(0, s_static_objects_allocator);
    }
    return s_static_event_loop_group;
}

Io::HostResolver* ApiHandle::GetOrCreateStaticDefaultHostResolver() noexcept
{
    Io::EventLoopGroup* group = GetOrCreateStaticDefaultEventLoopGroup();
    std::lock_guard<std::mutex> lock(s_lock_default_host_resolver);
    if (s_static_default_host_resolver == nullptr)
    {
        void* memory = kiv_mem_acquire(s_static_objects_allocator, sizeof(Io::DefaultHostResolver));
        s_static_default_host_resolver = new (memory)
            Io::DefaultHostResolver(*group, kDefaultResolverHosts, kDefaultResolverMaxTtl, s_static_objects_allocator);
    }
    return s_static_default_host_resolver;
}
} // namespace Crt
} // namespace Kiv
