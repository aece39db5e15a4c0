// InitAPI and ShutdownAPI: the SDK's start-up steps in order under one lock and count, and the teardown.
#include "kiv-sdk-core/Kiv.h"

#include "kiv-sdk-core/Globals.h"
#include "kiv-sdk-core/Version.h"
#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/external/cjson/cJSON.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/internal/HostixMetadataClient.h"
#include "kiv-sdk-core/net/Net.h"
#include "kiv-sdk-core/utils/ComponentRegistry.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"
#include "kiv-sdk-core/utils/logging/CRTLogging.h"
#include "kiv-sdk-core/utils/logging/DefaultCRTLogSystem.h"
#include "kiv-sdk-core/utils/logging/DefaultLogSystem.h"
#include "kiv-sdk-core/utils/logging/KIVLogging.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include "kiv-crt/io/Bootstrap.h"
#include "kiv-crt/io/DefaultHostResolver.h"
#include "kiv-crt/io/EventLoopGroup.h"
#include "kiv-crt/io/TlsContext.h"

#include <mutex>

namespace Kiv
{
namespace
{
const char ALLOCATION_TAG[] = "Kiv_Init_Cleanup";
const char SDK_PRODUCT_NAME[] = "KIV SDK C++";
const char JSON_ALLOCATION_TAG[] = "cJSON_QORVEX_Tag";
constexpr uint8_t SDK_MAJOR = 1;
constexpr uint8_t SDK_MINOR = 11;
constexpr uint16_t SDK_PATCH = 462;
constexpr size_t DEFAULT_RESOLVER_HOSTS = 8;
constexpr size_t DEFAULT_RESOLVER_MAX_TTL = 30;

std::mutex s_initShutdownMutex;
uint64_t s_initCount = 0;

using Utils::Logging::LogLevel;

void* jsonMalloc(size_t size)
{
    return Malloc(JSON_ALLOCATION_TAG, size);
}

void jsonFree(void* pointer)
{
    Free(pointer);
}

void setUpLogging(const LoggingOptions& logging)
{
    if (logging.logSystemFn)
        Utils::Logging::InitializeKIVLogging(logging.logSystemFn());
    else
        Utils::Logging::InitializeKIVLogging(
            std::make_shared<Utils::Logging::DefaultLogSystem>(logging.logLevel, logging.defaultLogPrefix));
    if (logging.runtimeLogSystemFn)
        Utils::Logging::InitializeCRTLogging(logging.runtimeLogSystemFn());
    else
        Utils::Logging::InitializeCRTLogging(std::make_shared<Utils::Logging::DefaultCRTLogSystem>(logging.logLevel));
    KIV_LOGSTREAM_INFO(ALLOCATION_TAG,
                       "Initiate KIV SDK for " << SDK_PRODUCT_NAME << " with Version:" << Version::GetVersionString());
}

void setUpDefaultBootstrap(const IoOptions& io)
{
    if (io.clientBootstrapFn)
    {
        SetDefaultClientBootstrap(io.clientBootstrapFn());
        return;
    }
    Crt::Io::EventLoopGroup eventLoopGroup(0, Crt::ApiAllocator());
    Crt::Io::DefaultHostResolver hostResolver(eventLoopGroup, DEFAULT_RESOLVER_HOSTS, DEFAULT_RESOLVER_MAX_TTL,
                                              Crt::ApiAllocator());
    auto bootstrap = std::make_shared<Crt::Io::ClientBootstrap>(eventLoopGroup, hostResolver, Crt::ApiAllocator());
    bootstrap->EnableBlockingShutdown();
    SetDefaultClientBootstrap(bootstrap);
}

void setUpDefaultTlsOptions(const IoOptions& io)
{
    if (io.tlsConnectionOptionsFn)
    {
        SetDefaultTlsConnectionOptions(io.tlsConnectionOptionsFn());
        return;
    }
    Crt::Io::TlsContextOptions tlsContextOptions = Crt::Io::TlsContextOptions::InitDefaultClient(Crt::ApiAllocator());
    Crt::Io::TlsContext tlsContext(tlsContextOptions, Crt::Io::TlsMode::CLIENT, Crt::ApiAllocator());
    SetDefaultTlsConnectionOptions(std::make_shared<Crt::Io::TlsConnectionOptions>(tlsContext.NewConnectionOptions()));
}

void setUpCrypto(const CryptoOptions& crypto)
{
    if (crypto.aesCbcFactoryFn)
        Utils::Crypto::SetAES_CBCFactory(crypto.aesCbcFactoryFn());
    if (crypto.aesCtrFactoryFn)
        Utils::Crypto::SetAES_CTRFactory(crypto.aesCtrFactoryFn());
    if (crypto.aesGcmFactoryFn)
        Utils::Crypto::SetAES_GCMFactory(crypto.aesGcmFactoryFn());
    if (crypto.md5FactoryFn)
        Utils::Crypto::SetMD5Factory(crypto.md5FactoryFn());
    if (crypto.sha1FactoryFn)
        Utils::Crypto::SetSha1Factory(crypto.sha1FactoryFn());
    if (crypto.sha256FactoryFn)
        Utils::Crypto::SetSha256Factory(crypto.sha256FactoryFn());
    if (crypto.sha256HmacFactoryFn)
        Utils::Crypto::SetSha256HMACFactory(crypto.sha256HmacFactoryFn());
    if (crypto.aesKeyWrapFactoryFn)
        Utils::Crypto::SetAES_KeyWrapFactory(crypto.aesKeyWrapFactoryFn());
    if (crypto.secureRandomFactoryFn)
        Utils::Crypto::SetSecureRandomFactory(crypto.secureRandomFactoryFn());
    Utils::Crypto::InitCrypto();
}

void setUpHttp(const HttpOptions& http)
{
    if (http.httpClientFactoryFn)
        Http::SetHttpClientFactory(http.httpClientFactoryFn());
    Http::SetInitCleanupCurlFlag(http.initCleanupCurl);
    Http::SetInstallSigPipeHandlerFlag(http.installSigPipeHandler);
    Http::SetCompliantRfc3986Encoding(http.compliantRfc3986Encoding);
    Http::SetPreservePathSeparators(http.preservePathSeparators);
    Http::InitHttp();
}

void checkVersion(const SDKVersion& version)
{
    if (version.major == SDK_MAJOR && version.minor == SDK_MINOR && version.patch == SDK_PATCH)
        return;
    KIV_LOGSTREAM_ERROR(ALLOCATION_TAG, SDK_PRODUCT_NAME << " version mismatch detected.");
    KIV_LOGSTREAM_INFO(ALLOCATION_TAG, "Initialized "
                                           << SDK_PRODUCT_NAME << " with version " << static_cast<unsigned>(SDK_MAJOR)
                                           << "." << static_cast<unsigned>(SDK_MINOR) << "." << SDK_PATCH << "; "
                                           << "However, the caller application had been built for " << SDK_PRODUCT_NAME
                                           << " version " << static_cast<unsigned>(version.major) << "."
                                           << static_cast<unsigned>(version.minor) << "." << version.patch << "; "
                                           << "ABI is not guaranteed, please don't mix different versions of built "
                                              "libraries "
                                           << "and different versions of headers and corresponding built libraries.");
}
} // namespace

void InitAPI(const SDKOptions& options)
{
    std::lock_guard<std::mutex> lock(s_initShutdownMutex);
    uint64_t previousCount = s_initCount++;
    if (previousCount != 0)
    {
        KIV_LOGSTREAM_ERROR(ALLOCATION_TAG, SDK_PRODUCT_NAME << " is already initialized " << s_initCount - 1
                                                             << " times. Consequent calls to InitAPI are ignored.");
        return;
    }

    Client::CoreErrorsMapper::InitCoreErrorsMapper();
    if (options.loggingOptions.logLevel != LogLevel::Off)
        setUpLogging(options.loggingOptions);
    InitializeCrt();
    Config::InitConfigAndCredentialsCacheManager();
    setUpDefaultBootstrap(options.ioOptions);
    setUpDefaultTlsOptions(options.ioOptions);
    // OpenSSL is shared with the protocol client library and libcurl: the SDK never initialises or cleans it up, so
    // the options' OpenSSL switch has nothing to act on.
    setUpCrypto(options.cryptoOptions);
    setUpHttp(options.httpOptions);
    InitializeEnumOverflowContainer();
    cJSON_QORVEX_Hooks hooks = {jsonMalloc, jsonFree};
    cJSON_QORVEX_InitHooks(&hooks);
    Net::InitNetwork();
    Internal::InitHostixMetadataClient();
    Utils::ComponentRegistry::InitComponentRegistry();
    checkVersion(options.sdkVersion);
}

void ShutdownAPI(const SDKOptions& options)
{
    std::lock_guard<std::mutex> lock(s_initShutdownMutex);
    if (s_initCount == 0)
    {
        KIV_LOGSTREAM_ERROR(ALLOCATION_TAG,
                            "Unable to ShutdownAPI of " << SDK_PRODUCT_NAME << ": the SDK was not initialized.");
        return;
    }
    if (s_initCount > 1)
    {
        KIV_LOGSTREAM_ERROR(ALLOCATION_TAG, SDK_PRODUCT_NAME
                                                << ": this call to ShutdownAPI is ignored, current init count = "
                                                << s_initCount);
        --s_initCount;
        return;
    }

    KIV_LOGSTREAM_INFO(ALLOCATION_TAG, "Shutdown KIV SDK for " << SDK_PRODUCT_NAME << ".");
    s_initCount = 0;
    Utils::ComponentRegistry::TerminateAllComponents();
    Utils::ComponentRegistry::ShutdownComponentRegistry();
    Internal::CleanupHostixMetadataClient();
    Net::CleanupNetwork();
    CleanupEnumOverflowContainer();
    Http::CleanupHttp();
    Utils::Crypto::CleanupCrypto();
    Config::CleanupConfigAndCredentialsCacheManager();
    Client::CoreErrorsMapper::CleanupCoreErrorsMapper();
    CleanupCrt();
    if (options.loggingOptions.logLevel != LogLevel::Off)
    {
        Utils::Logging::ShutdownCRTLogging();
        Utils::Logging::PushLogger(nullptr);
    }
    Utils::Logging::ShutdownKIVLogging();
}

uint64_t GetInitCount()
{
    std::lock_guard<std::mutex> lock(s_initShutdownMutex);
    return s_initCount;
}
} // namespace Kiv
