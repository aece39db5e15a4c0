// The SDK's start-up and shutdown: the options record, InitAPI and ShutdownAPI.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/utils/logging/LogLevel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Kiv
{
namespace Crt
{
namespace Io
{
class ClientBootstrap;
class TlsConnectionOptions;
} // namespace Io
} // namespace Crt
namespace Utils
{
namespace Logging
{
class LogSystemInterface;
class CRTLogSystemInterface;
} // namespace Logging
namespace Crypto
{
class HashFactory;
class HMACFactory;
class SymmetricCipherFactory;
class SecureRandomFactory;
} // namespace Crypto
} // namespace Utils
namespace Http
{
class HttpClientFactory;
} // namespace Http
namespace Monitoring
{
class MonitoringFactory;
} // namespace Monitoring

struct IoOptions
{
    std::function<std::shared_ptr<Crt::Io::ClientBootstrap>()> clientBootstrapFn;
    std::function<std::shared_ptr<Crt::Io::TlsConnectionOptions>()> tlsConnectionOptionsFn;
};

struct LoggingOptions
{
    Utils::Logging::LogLevel logLevel = Utils::Logging::LogLevel::Off;
    const char* defaultLogPrefix = "kiv_sdk_"; // where the default log system's files go
    std::function<std::shared_ptr<Utils::Logging::LogSystemInterface>()> logSystemFn;
    std::function<std::shared_ptr<Utils::Logging::CRTLogSystemInterface>()> runtimeLogSystemFn;
};

struct HttpOptions
{
    std::function<std::shared_ptr<Http::HttpClientFactory>()> httpClientFactoryFn;
    bool initCleanupCurl = true;
    bool installSigPipeHandler = false;
    bool compliantRfc3986Encoding = false;
    bool preservePathSeparators = false;
};

struct CryptoOptions
{
    std::function<std::shared_ptr<Utils::Crypto::HashFactory>()> md5FactoryFn;
    std::function<std::shared_ptr<Utils::Crypto::HashFactory>()> sha1FactoryFn;
    std::function<std::shared_ptr<Utils::Crypto::HashFactory>()> sha256FactoryFn;
    std::function<std::shared_ptr<Utils::Crypto::HMACFactory>()> sha256HmacFactoryFn;
    std::function<std::shared_ptr<Utils::Crypto::SymmetricCipherFactory>()> aesCbcFactoryFn;
    std::function<std::shared_ptr<Utils::Crypto::SymmetricCipherFactory>()> aesCtrFactoryFn;
    std::function<std::shared_ptr<Utils::Crypto::SymmetricCipherFactory>()> aesGcmFactoryFn;
    std::function<std::shared_ptr<Utils::Crypto::SymmetricCipherFactory>()> aesKeyWrapFactoryFn;
    std::function<std::shared_ptr<Utils::Crypto::SecureRandomFactory>()> secureRandomFactoryFn;
    bool initCleanupOpenSSL = true; // no effect: OpenSSL is shared with the rest of the process and never cleaned up
};

struct MonitoringOptions
{
    std::vector<std::function<UniquePtr<Monitoring::MonitoringFactory>()>> monitoringFactoryFns;
};

struct SDKVersion
{
    uint8_t major = 1;
    uint8_t minor = 11;
    uint16_t patch = 462;
};

struct SDKOptions
{
    IoOptions ioOptions;
    LoggingOptions loggingOptions;
    HttpOptions httpOptions;
    CryptoOptions cryptoOptions;
    MonitoringOptions monitoringOptions;
    SDKVersion sdkVersion;
};

/// Starts the SDK on the first call; later calls only count (and log that they are ignored). Never fails towards the
/// caller: problems are log lines.
void InitAPI(const SDKOptions& options);
/// Tears the SDK down on the call that matches the first InitAPI; earlier calls only count down. Reads only the log
/// level of the options.
void ShutdownAPI(const SDKOptions& options);
/// The number of InitAPI calls not yet matched by ShutdownAPI.
uint64_t GetInitCount();
} // namespace Kiv
