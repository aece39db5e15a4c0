// The OpenSSL-wrapper holder of the platform.
#include "Support/PlatformAbstraction/OpenSslWrapper.h"

#include "Support/abort_helper.h"

namespace Ovrin
{
namespace Support
{
// Gives up references to the counted wrapper and creates the instance through the factory; Free
// drops one reference, and only the call that brings the count to 0 goes on to the final release.
OpenSslWrapper::~OpenSslWrapper() = default;

void OpenSslWrapper::OnFinalRelease() const
{
    delete this;
}

void OpenSslWrapperDeleter::Free(const OpenSslWrapper* in_wrapper)
{
    if (!in_wrapper || 0 != in_wrapper->Release())
        return;
    try
    {
        // Release has already returned 0, so in_wrapper is deleted here and must not be used
        // afterwards.
        in_wrapper->OnFinalRelease();
    }
    catch (...)
    {
        OVRIN_ABORT("%s", "Exception thrown while releasing the OpenSSL wrapper");
    }
}

OpenSslWrapperSingleton::~OpenSslWrapperSingleton() = default;

const OpenSslWrapper* OpenSslWrapperSingleton::DoCreateInstance(
    const Platform::OpenSSLWrapperFactory* in_openSSLWrapperFactory) const
{
    OVRIN_ASSERT(in_openSSLWrapperFactory);
    return in_openSSLWrapperFactory->CreateOpenSslWrapper();
}
} // namespace Support
} // namespace Ovrin
