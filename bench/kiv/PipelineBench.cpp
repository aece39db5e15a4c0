// The request pipeline's costs per call, each over 10,000 iterations: resolving an endpoint with the project's test
// rule set, building the HTTP request of a form POST, signing it with the real signer, and a whole call of the XML
// test client through the scripted HTTP client (which includes building and signing, and classifies and parses).
#include "kiv-sdk-core/PipelineClients.h"
#include "kiv-sdk-core/auth/KIVAuthV4Signer.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/endpoint/DefaultEndpointProvider.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/tracing/NoopTelemetryProvider.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-sdkutils/sdkutils.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace
{
constexpr int kCalls = 10000;

constexpr char kRuleSet[] = R"({"version": "1.0",
  "parameters": {"Region": {"builtIn": "KIV::Region", "required": false, "type": "String"},
                 "UseFIPS": {"builtIn": "KIV::UseFIPS", "required": true, "default": false, "type": "Boolean"},
                 "UseDualStack": {"builtIn": "KIV::UseDualStack", "required": true, "default": false, "type": "Boolean"},
                 "Endpoint": {"builtIn": "SDK::Endpoint", "required": false, "type": "String"}},
  "rules": [{"type": "endpoint", "conditions": [{"fn": "isSet", "argv": [{"ref": "Endpoint"}]}],
             "endpoint": {"url": {"ref": "Endpoint"}, "properties": {}, "headers": {}}},
            {"type": "tree", "conditions": [{"fn": "isSet", "argv": [{"ref": "Region"}]},
                                            {"fn": "kiv.partition", "argv": [{"ref": "Region"}], "assign": "p"}],
             "rules": [{"type": "endpoint", "conditions": [],
                        "endpoint": {"url": "https://svc.{Region}.{p#dnsSuffix}",
                                     "properties": {"authSchemes": [{"name": "sigkiv4", "signingName": "svc",
                                                                     "signingRegion": "{Region}"}]}}}]},
            {"type": "error", "conditions": [], "error": "Invalid Configuration: Missing Region"}]})";

/// The start steps the pipeline needs, before anything of it is made.
struct Startup
{
    Startup()
    {
        Kiv::Client::CoreErrorsMapper::InitCoreErrorsMapper();
        kiv_sdkutils_library_init(kiv_default_allocator());
        kiv_cal_library_init(kiv_default_allocator());
        Kiv::Utils::Crypto::InitCrypto();
    }
};

/// A scripted HTTP client answering every call, the real signer, the endpoint provider and the test client, made
/// once after the start steps.
struct Pipeline : Startup
{
    Pipeline()
    {
        Kiv::Http::GetHttpClientFactory() = factory;
        config.region = "kv-east-1";
        config.retryStrategy = std::make_shared<Kiv::Client::DefaultRetryStrategy>(0, 1);
        config.telemetryProvider = tamsel::components::tracing::NoopTelemetryProvider::CreateProvider();
        provider.InitBuiltInParameters(config);
        client = std::make_unique<CloudTest::TestXmlClient>(config, signer,
                                                            std::make_shared<Kiv::Client::XmlErrorMarshaller>());
        endpoint = provider.ResolveEndpoint({}).GetResult();
        request.payload = "Action=AssumeRole&RoleQox=r1&RoleSessionName=odbc-s&Version=2011-06-15";
    }

    std::shared_ptr<CloudTest::ScriptedHttpClientFactory> factory =
        std::make_shared<CloudTest::ScriptedHttpClientFactory>();
    Kiv::Client::ClientConfiguration config;
    std::shared_ptr<Kiv::Client::KIVAuthV4Signer> signer = std::make_shared<Kiv::Client::KIVAuthV4Signer>(
        std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>("AKIDEXAMPLE", "SECRETEXAMPLE", "TOKEN"), "svc",
        "kv-east-1");
    Kiv::Endpoint::DefaultEndpointProvider<> provider{kRuleSet, std::strlen(kRuleSet)};
    std::unique_ptr<CloudTest::TestXmlClient> client;
    Kiv::Endpoint::KIVEndpoint endpoint;
    CloudTest::TestServiceRequest request;
};

Pipeline& Shared()
{
    static Pipeline pipeline;
    return pipeline;
}

std::shared_ptr<Kiv::Http::HttpRequest> NewRequest(const Pipeline& pipeline)
{
    auto request = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(pipeline.endpoint.GetURI(),
                                                                              Kiv::Http::HttpMethod::HTTP_POST);
    request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    return request;
}

void Resolution(benchmark::State& state)
{
    Pipeline& pipeline = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(pipeline.provider.ResolveEndpoint({}));
}

void Building(benchmark::State& state)
{
    Pipeline& pipeline = Shared();
    for (auto _ : state)
    {
        auto request = NewRequest(pipeline);
        pipeline.client->BuildHttpRequest(pipeline.request, request);
        benchmark::DoNotOptimize(request);
    }
}

void Signing(benchmark::State& state)
{
    Pipeline& pipeline = Shared();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto request = NewRequest(pipeline);
        pipeline.client->BuildHttpRequest(pipeline.request, request);
        state.ResumeTiming();
        benchmark::DoNotOptimize(pipeline.signer->SignRequest(*request, "kv-east-1", "svc", true));
    }
}

void WholeCall(benchmark::State& state)
{
    Pipeline& pipeline = Shared();
    for (auto _ : state)
    {
        state.PauseTiming();
        pipeline.factory->Client()->Enqueue(CloudTest::ScriptedAnswer::Status(
            200, "<AssumeRoleResponse><AssumeRoleResult><Credentials><AccessKeyId>A</AccessKeyId></Credentials>"
                 "</AssumeRoleResult></AssumeRoleResponse>"));
        state.ResumeTiming();
        auto outcome = pipeline.client->MakeRequest(pipeline.request, pipeline.endpoint,
                                                    Kiv::Http::HttpMethod::HTTP_POST, Kiv::Auth::SIGKIV4_SIGNER);
        if (!outcome.IsSuccess())
            state.SkipWithError("the call failed");
        benchmark::DoNotOptimize(outcome);
    }
}
} // namespace

BENCHMARK(Resolution)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(Building)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(Signing)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeCall)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
