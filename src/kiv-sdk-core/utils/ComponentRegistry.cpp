// The component registry: a map from a component's address to its name and terminate function, under one mutex.
#include "kiv-sdk-core/utils/ComponentRegistry.h"

#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <mutex>
#include <unordered_map>

namespace Kiv
{
namespace Utils
{
namespace
{
struct ComponentDescriptor
{
    const char* name; // owned by the component
    ComponentRegistry::TerminateFunction terminate;
};

std::mutex s_registryMutex;
std::unordered_map<void*, ComponentDescriptor>* s_registry = nullptr;
} // namespace

void ComponentRegistry::InitComponentRegistry()
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    if (s_registry == nullptr)
    {
        s_registry = new std::unordered_map<void*, ComponentDescriptor>();
        s_registry->max_load_factor(1.0f);
    }
}

void ComponentRegistry::ShutdownComponentRegistry()
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    delete s_registry;
    s_registry = nullptr;
}

void ComponentRegistry::RegisterComponent(const char* name, void* component, TerminateFunction terminate)
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    if (s_registry == nullptr)
        return;
    (*s_registry)[component] = ComponentDescriptor{name, terminate};
}

void ComponentRegistry::DeRegisterComponent(void* component)
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    if (s_registry == nullptr)
    {
        KIV_LOGSTREAM_ERROR("ComponentRegistryAllocTag",
                            "Attempt to de-register a component while registry is not initialized (or already "
                            "terminated).\nThis is likely a call from a client destructor that outlived "
                            "InitAPI(){...}ShutdownAPI() scope.\nSee the cloud SDK's usage notes on the life of "
                            "service clients between start-up and shutdown.");
        return;
    }
    s_registry->erase(component);
}

void ComponentRegistry::TerminateAllComponents()
{
    std::lock_guard<std::mutex> lock(s_registryMutex);
    if (s_registry == nullptr)
        return;
    for (const auto& [component, descriptor] : *s_registry)
        if (descriptor.terminate != nullptr)
            descriptor.terminate(component, -1);
    s_registry->clear();
}
} // namespace Utils
} // namespace Kiv
