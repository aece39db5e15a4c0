// The process-wide pieces the SDK's start-up installs beside its own: the runtime handle, the default client bootstrap
// and TLS options, and the store of enum texts no client knows.
#pragma once

#include <memory>

namespace Kiv
{
namespace Crt
{
class ApiHandle;
namespace Io
{
class ClientBootstrap;
class TlsConnectionOptions;
} // namespace Io
} // namespace Crt
namespace Utils
{
class EnumParseOverflowContainer;
} // namespace Utils

/// Makes the runtime handle (a failure is fatal) and logs the runtime's version.
void InitializeCrt();
/// Drops the default bootstrap and TLS options, then destroys the runtime handle.
void CleanupCrt();
/// The runtime handle; null outside start-up and shutdown.
Crt::ApiHandle* GetApiHandle();

void SetDefaultClientBootstrap(const std::shared_ptr<Crt::Io::ClientBootstrap>& clientBootstrap);
void SetDefaultTlsConnectionOptions(const std::shared_ptr<Crt::Io::TlsConnectionOptions>& tlsConnectionOptions);
std::shared_ptr<Crt::Io::ClientBootstrap> GetDefaultClientBootstrap();
std::shared_ptr<Crt::Io::TlsConnectionOptions> GetDefaultTlsConnectionOptions();

void InitializeEnumOverflowContainer();
void CleanupEnumOverflowContainer();
/// Null when the SDK is not started.
Utils::EnumParseOverflowContainer* GetEnumOverflowContainer();
} // namespace Kiv
