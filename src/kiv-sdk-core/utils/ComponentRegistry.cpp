// The component registry: a map from a component's address to its name and terminate function.
#include "kiv-sdk-core/utils/ComponentRegistry.h"

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <mutex>
#include <unordered_map>

namespace Kiv
{
namespace Utils
{
namespace ComponentRegistry
{
namespace
{
const char COMPONENT_REGISTRY_TAG[] = "ComponentRegistryAllocTag";

struct ComponentDescriptor
{
    const char* name; // owned by the component
    ComponentTerminateFn terminateFn;
};

using Registry = std::unordered_map<void*, ComponentDescriptor>;

std::mutex s_registryMutex;
Registry* s_registry = nullptr;
} // namespace

void InitComponentRegistry()
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    if (s_registry == nullptr)
    {
        s_registry = New<Registry>(COMPONENT_REGISTRY_TAG);
        s_registry->max_load_factor(1.0f);
    }
}

void ShutdownComponentRegistry()
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    if (s_registry != nullptr)
        Delete(s_registry);
    s_registry = nullptr;
}

void RegisterComponent(const char* name, void* component, ComponentTerminateFn terminateFn)
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    if (s_registry == nullptr)
        return;
    (*s_registry)[component] = ComponentDescriptor{name, terminateFn};
}

void DeRegisterComponent(void* component)
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    if (s_registry == nullptr)
    {
        KIV_LOGSTREAM_ERROR(COMPONENT_REGISTRY_TAG,
                            "Attempt to de-register a component while registry is not initialized (or already "
                            "terminated).\nThis is likely a call from a client destructor that outlived "
                            "InitAPI(){...}ShutdownAPI() scope.\nEvery service client must be destroyed before "
                            "ShutdownAPI is called.");
        return;
    }
    s_registry->erase(component);
}

void TerminateAllComponents()
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    if (s_registry == nullptr)
        return;
    for (const auto& [component, descriptor] : *s_registry)
    {
        if (descriptor.terminateFn != nullptr)
            descriptor.terminateFn(component, -1);
    }
    s_registry->clear();
}
} // namespace ComponentRegistry
} // namespace Utils
} // namespace Kiv
