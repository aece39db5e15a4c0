// The runtime handle, the default bootstrap and TLS options, and the enum-text store.
#include "kiv-sdk-core/Globals.h"

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/utils/EnumParseOverflowContainer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include "kiv-c-common/fatal_assert.h"
#include "kiv-crt/Api.h"
#include "kiv-crt/io/Bootstrap.h"
#include "kiv-crt/io/TlsConnectionOptions.h"

namespace Kiv
{
namespace
{
// Holds the process-wide objects that the rest of the library shares: the runtime handle, the
// default client bootstrap and TLS options, and the enum overflow container. Initialise and
// clean-up functions create and delete the handle and the container, while the two defaults are
// supplied from outside through setters. The getters return whatever is stored, which is null
// before set-up and after clean-up. No lock guards these variables, so set-up and clean-up must
// not overlap with their use.
const char TAG[] = "GlobalEnumOverflowContainer";
const char RUNTIME_PRODUCT_NAME[] = "KIV Common Runtime";

std::shared_ptr<Crt::Io::ClientBootstrap> g_defaultClientBootstrap;
std::shared_ptr<Crt::Io::TlsConnectionOptions> g_defaultTlsConnectionOptions;
Crt::ApiHandle* g_apiHandle = nullptr;
Utils::EnumParseOverflowContainer* g_enumOverflow = nullptr;
} // namespace

void InitializeCrt()
{
    g_apiHandle = New<Crt::ApiHandle>(TAG, get_kiv_allocator());
    // Stops the process if no handle could be created, since the next line already uses it.
    KIV_FATAL_ASSERT(g_apiHandle);
    Crt::Version version = g_apiHandle->GetCrtVersion();
    KIV_LOGSTREAM_INFO(TAG, "Initialized " << RUNTIME_PRODUCT_NAME << " with version " << version.major << "."
                                           << version.minor << "." << version.patch);
}

void CleanupCrt()
{
    // The defaults are dropped before the handle because they wrap runtime objects. This gives up
    // only the references held here; a caller that still has a copy keeps the object alive.
    g_defaultClientBootstrap.reset();
    g_defaultTlsConnectionOptions.reset();
    if (g_apiHandle != nullptr)
    {
        Delete(g_apiHandle);
        g_apiHandle = nullptr;
    }
}

Crt::ApiHandle* GetApiHandle()
{
    return g_apiHandle;
}

void SetDefaultClientBootstrap(const std::shared_ptr<Crt::Io::ClientBootstrap>& clientBootstrap)
{
    // Shares ownership with the caller and drops the previous default; a null pointer clears it.
    g_defaultClientBootstrap = clientBootstrap;
}

void SetDefaultTlsConnectionOptions(const std::shared_ptr<Crt::Io::TlsConnectionOptions>& tlsConnectionOptions)
{
    g_defaultTlsConnectionOptions = tlsConnectionOptions;
}

std::shared_ptr<Crt::Io::ClientBootstrap> GetDefaultClientBootstrap()
{
    return g_defaultClientBootstrap;
}

std::shared_ptr<Crt::Io::TlsConnectionOptions> GetDefaultTlsConnectionOptions()
{
    return g_defaultTlsConnectionOptions;
}

void InitializeEnumOverflowContainer()
{
    g_enumOverflow = New<Utils::EnumParseOverflowContainer>(TAG);
}

void CleanupEnumOverflowContainer()
{
    if (g_enumOverflow != nullptr)
        Delete(g_enumOverflow);
    // Resetting the pointer makes a second clean-up harmless and lets the getter report that the
    // container is gone.
    g_enumOverflow = nullptr;
}

Utils::EnumParseOverflowContainer* GetEnumOverflowContainer()
{
    return g_enumOverflow;
}
} // namespace Kiv
