// What a cloud-identity connect pays for the warehouse clients, with the SDK started as the driver starts it (logging
// off): building and destroying each client (signer, marshaller, registry entry, configuration copy, HTTP client and
// the endpoint provider's engine over its rule set and the partitions, both parsed once per process), and one
// GetClusterCredentials call through libcurl, the real signer and the request pipeline to the warehouse fake, which
// checks the signature.
#include "kiv-zelvane-serverless/ZelvaneServerlessClient.h"
#include "kiv-zelvane/ZelvaneClient.h"

#include "cloud/LoopbackFake.h"
#include "kiv-sdk-core/Kiv.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-zelvane/ZelvaneEndpointProvider.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
constexpr char kKeyId[] = "AKIDBENCHZELVANE";
constexpr char kSecret[] = "bench-zelvane-secret";

/// The SDK, started once for the whole run, and a configuration of the connect's kind.
struct Sdk
{
    Sdk()
    {
        Kiv::InitAPI(options);
        config.region = "kv-central-1";
        config.retryStrategy = std::make_shared<Kiv::Client::DefaultRetryStrategy>(0, 1);
    }
    ~Sdk() { Kiv::ShutdownAPI(options); }

    Kiv::SDKOptions options;
    Kiv::Client::ClientConfiguration config;
    std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> credentials =
        std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(kKeyId, kSecret, "");
};

Sdk& Started()
{
    static Sdk sdk;
    return sdk;
}

template <typename Client> void ConstructAndDestroy(benchmark::State& state)
{
    Sdk& sdk = Started();
    for (auto _ : state)
    {
        Client client(sdk.credentials, sdk.config);
        benchmark::DoNotOptimize(client.IsInitialized());
    }
}

void ManagementClient(benchmark::State& state)
{
    ConstructAndDestroy<Kiv::Zelvane::ZelvaneClient>(state);
}

void ServerlessClient(benchmark::State& state)
{
    ConstructAndDestroy<Kiv::ZelvaneServerless::ZelvaneServerlessClient>(state);
}

/// The part of a client's construction that parses its rule set and the partitions.
void ManagementEndpointProvider(benchmark::State& state)
{
    Started();
    for (auto _ : state)
    {
        Kiv::Zelvane::Endpoint::ZelvaneEndpointProvider provider;
        benchmark::DoNotOptimize(&provider);
    }
}

void GetClusterCredentialsRoundTrip(benchmark::State& state)
{
    Sdk& sdk = Started();
    CloudTest::LoopbackFake fake{"zelvane", CloudTest::LoopbackFake::Options{.lifetimeSeconds = 600}};
    fake.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + kKeyId + "\":\"" + kSecret + "\"}}");
    Kiv::Client::ClientConfiguration config = sdk.config;
    config.endpointOverride = fake.Url();
    Kiv::Zelvane::ZelvaneClient client(sdk.credentials, config);
    Kiv::Zelvane::Model::GetClusterCredentialsRequest request;
    request.SetDbUser("bench");
    request.SetClusterIdentifier("zelvane-test");
    for (auto _ : state)
    {
        auto outcome = client.GetClusterCredentials(request);
        if (!outcome.IsSuccess())
            state.SkipWithError(outcome.GetError().GetMessage().c_str());
        benchmark::DoNotOptimize(outcome);
    }
}
} // namespace

BENCHMARK(ManagementClient)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ServerlessClient)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ManagementEndpointProvider)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetClusterCredentialsRoundTrip)->Iterations(200)->Unit(benchmark::kMicrosecond);
