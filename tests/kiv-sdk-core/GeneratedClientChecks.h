// What the unit tests of every generated service client share: a fixture with the scripted HTTP client and the real
// signer, and the checks its call path must pass, written once for any client and operation (the guards in the order
// of the path with their texts, levels and errors; the span and two histograms of a call; a meter without histograms).
#pragma once

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PipelineStartup.h"
#include "kiv-sdk-core/RecordingTelemetry.h"
#include "kiv-sdk-core/ScriptedHttp.h"
#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/client/ServiceOperation.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace CloudTest
{
/// The pipeline started, the scripted HTTP client installed, credentials with a session token, recording telemetry,
/// and a configuration of short time-outs that sends to an override in region kv-east-1.
class ScriptedClientTest : public PipelineStartup
{
protected:
    void SetUp() override
    {
        PipelineStartup::SetUp();
        config.region = "kv-east-1";
        config.endpointOverride = "http://127.0.0.1:9";
        config.retryStrategy = std::make_shared<Kiv::Client::DefaultRetryStrategy>(2, 1);
        config.telemetryProvider = MakeRecordingTelemetry(telemetry);
        config.requestTimeoutMs = 300;
    }

    std::shared_ptr<ScriptedHttpClientFactory> factory = std::make_shared<ScriptedHttpClientFactory>();
    ScopedHttpClientFactory installed{factory};
    std::shared_ptr<ScriptedHttpClient> http = factory->Client();
    std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> credentials =
        std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>("AKIDEXAMPLE", "SECRETEXAMPLE", "TOKENEXAMPLE");
    std::shared_ptr<TelemetryRecord> telemetry = std::make_shared<TelemetryRecord>();
    Kiv::Client::ClientConfiguration config;
};

/// What a generated client's tests hand the checks: the client type, its protocol client and endpoint provider, one
/// operation with its request, result and error types, and the fixture's scripted HTTP client, telemetry record,
/// credentials and configuration (the configuration sends to an override).
template <typename ClientT, typename ProtocolClientT, typename EndpointProviderT, typename RequestT, typename ResultT,
          typename ErrorT>
struct GeneratedClientUnderTest
{
    using OutcomeT = Kiv::Utils::Outcome<ResultT, ErrorT>;
    OutcomeT (ClientT::*operation)(const RequestT&) const;
    const char* operationName;
    std::shared_ptr<ScriptedHttpClient> http;
    std::shared_ptr<TelemetryRecord> telemetry;
    std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> credentials;
    Kiv::Client::ClientConfiguration config;

    /// Not initialised, shut down, no endpoint provider, no telemetry provider, no meter: each row's error, its log
    /// line (level, the operation's name as tag, text), nothing counted in flight, nothing sent, no span, no
    /// histogram. The missing providers cannot arise in a client that is initialised (construction makes both,
    /// shutdown ends the initialised state first), so those rows run the client's own pipeline with them missing.
    void ExpectEveryGuard() const
    {
        using Kiv::Client::ServiceOperation::Run;
        const std::string unable =
            std::string("Unable to call ") + operationName + ": client is not initialized (or already terminated)";
        struct Case
        {
            const char* what;
            std::function<void(Kiv::Client::ClientConfiguration&)> configure;
            std::function<OutcomeT(ClientT&)> call;
            const char* level;
            std::string logText;
            int type;
            const char* exceptionName;
            const char* message;
        };
        auto viaClient = [this](ClientT& client) { return (client.*operation)(RequestT()); };
        auto viaPipeline = [](std::shared_ptr<EndpointProviderT> endpoints,
                              std::shared_ptr<tamsel::components::tracing::TelemetryProvider> telemetryProvider)
        {
            return [endpoints, telemetryProvider](ClientT& client) {
                return Run<ResultT, ErrorT>(static_cast<const ProtocolClientT&>(client), RequestT(), endpoints,
                                            telemetryProvider);
            };
        };
        const Case cases[] = {
            {"initialisation found no executor",
             [](Kiv::Client::ClientConfiguration& c) { c.providerFactories.executorCreateFn = [] { return nullptr; }; },
             viaClient, "ERROR", unable, 25, "NOT_INITIALIZED", "Client is not initialized or already terminated"},
            {"shut down", nullptr,
             [&viaClient](ClientT& client)
             {
                 ClientT::ShutdownSdkClient(static_cast<Kiv::Client::ClientWithAsyncTemplateMethods<ClientT>*>(&client),
                                            -1);
                 return viaClient(client);
             },
             "ERROR", unable, 25, "NOT_INITIALIZED", "Client is not initialized or already terminated"},
            {"no endpoint provider", nullptr, viaPipeline(nullptr, config.telemetryProvider), "FATAL",
             "Unexpected nullptr: m_endpointProvider", 103, "CoreErrors::ENDPOINT_RESOLUTION_FAILURE",
             "Unexpected nullptr: m_endpointProvider"},
            {"no telemetry provider", nullptr, viaPipeline(std::make_shared<EndpointProviderT>(), nullptr), "FATAL",
             "Unexpected nullptr: m_telemetryProvider", 25, "CoreErrors::NOT_INITIALIZED",
             "Unexpected nullptr: m_telemetryProvider"},
            {"no meter",
             [this](Kiv::Client::ClientConfiguration& c)
             { c.telemetryProvider = MakeRecordingTelemetry(telemetry, MeterMode::NoMeter); },
             viaClient, "FATAL", "Unexpected nullptr: meter", 25, "CoreErrors::NOT_INITIALIZED",
             "Unexpected nullptr: meter"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            Kiv::Client::ClientConfiguration configuration = config;
            if (c.configure)
                c.configure(configuration);
            ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
            ClientT client(credentials, configuration);
            // Only the client without an executor says so, at Fatal under its own tag, when it is built.
            EXPECT_EQ(log->LinesAt("FATAL", ClientT::GetClientLogTag(),
                                   "Failed to initialize client: config is missing Executor or executorCreateFn")
                          .size(),
                      client.IsInitialized() ? 0u : 1u);
            log->Clear();
            telemetry->Clear();
            const size_t sentBefore = http->RequestCount();
            OutcomeT outcome = c.call(client);
            ASSERT_FALSE(outcome.IsSuccess());
            EXPECT_EQ(static_cast<int>(outcome.GetError().GetErrorType()), c.type);
            EXPECT_EQ(outcome.GetError().GetExceptionName(), c.exceptionName);
            EXPECT_EQ(outcome.GetError().GetMessage(), c.message);
            EXPECT_FALSE(outcome.GetError().ShouldRetry());
            EXPECT_EQ(log->LinesAt(c.level, operationName, c.logText).size(), 1u);
            EXPECT_EQ(client.OperationsInFlight(), 0u);
            EXPECT_EQ(http->RequestCount(), sentBefore);
            EXPECT_TRUE(telemetry->Spans().empty());
            EXPECT_TRUE(
                telemetry->Values(tamsel::components::tracing::TracingUtils::TAMSEL_CLIENT_DURATION_METRIC).empty());
        }
    }

    /// After one successful call: its span (the service client name, a full stop and the operation; the three
    /// attributes; kind client) and one value of each of the operation's histograms, in whole microseconds, with the
    /// method and service attributes.
    void ExpectTelemetryOfOneCall(const std::string& serviceClientName) const
    {
        using tamsel::components::tracing::Attributes;
        using tamsel::components::tracing::TracingUtils;
        auto spans = telemetry->Spans();
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0].name, serviceClientName + "." + operationName);
        EXPECT_EQ(spans[0].kind, tamsel::components::tracing::SpanKind::CLIENT);
        EXPECT_EQ(
            spans[0].attributes,
            (Attributes{{"rpc.method", operationName}, {"rpc.service", serviceClientName}, {"rpc.system", "kiv-api"}}));
        for (const char* metric :
             {TracingUtils::TAMSEL_CLIENT_DURATION_METRIC, TracingUtils::TAMSEL_CLIENT_ENDPOINT_RESOLUTION_METRIC})
        {
            SCOPED_TRACE(metric);
            auto values = telemetry->Values(metric);
            ASSERT_EQ(values.size(), 1u);
            EXPECT_EQ(values[0], std::floor(values[0]));
            EXPECT_GE(values[0], 0.0);
            EXPECT_EQ(telemetry->AttributesOf(metric)[0],
                      (Attributes{{"rpc.method", operationName}, {"rpc.service", serviceClientName}}));
        }
        EXPECT_LE(telemetry->Values(TracingUtils::TAMSEL_CLIENT_ENDPOINT_RESOLUTION_METRIC)[0],
                  telemetry->Values(TracingUtils::TAMSEL_CLIENT_DURATION_METRIC)[0]);
    }

    /// The rule set's refusals end the call before anything is sent: ENDPOINT_RESOLUTION_FAILURE with the rule set's
    /// text as message, logged at Error under the operation's name.
    void ExpectEndpointErrorsUnderTheOperationsName() const
    {
        struct Case
        {
            const char* region;
            const char* endpointOverride;
            bool fips;
            bool dualStack;
            const char* message;
        };
        const Case cases[] = {
            {"kv-east-1", "http://127.0.0.1:9", true, false,
             "Invalid Configuration: FIPS and custom endpoint are not supported"},
            {"kv-east-1", "http://127.0.0.1:9", false, true,
             "Invalid Configuration: Dualstack and custom endpoint are not supported"},
            {"", "", false, false, "Invalid Configuration: Missing Region"},
        };
        const size_t sentBefore = http->RequestCount();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.message);
            Kiv::Client::ClientConfiguration configuration = config;
            configuration.region = c.region;
            configuration.endpointOverride = c.endpointOverride;
            configuration.useFIPS = c.fips;
            configuration.useDualStack = c.dualStack;
            ClientT client(credentials, configuration);
            ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Error);
            OutcomeT outcome = (client.*operation)(RequestT());
            ASSERT_FALSE(outcome.IsSuccess());
            EXPECT_EQ(static_cast<int>(outcome.GetError().GetErrorType()), 103);
            EXPECT_EQ(outcome.GetError().GetExceptionName(), "CoreErrors::ENDPOINT_RESOLUTION_FAILURE");
            EXPECT_EQ(outcome.GetError().GetMessage(), c.message);
            EXPECT_FALSE(outcome.GetError().ShouldRetry());
            EXPECT_EQ(log->LinesAt("ERROR", operationName, c.message).size(), 1u);
        }
        EXPECT_EQ(http->RequestCount(), sentBefore);
    }

    /// A meter that makes no histograms on a call that fails at endpoint resolution (no region): "Failed to create
    /// histogram" twice (endpoint resolution and whole call), and the call's own error, not a default outcome.
    void ExpectNoHistogramsToLeaveTheResolutionError() const
    {
        Kiv::Client::ClientConfiguration configuration = config;
        configuration.telemetryProvider = MakeRecordingTelemetry(telemetry, MeterMode::NoHistograms);
        configuration.region = "";
        configuration.endpointOverride = "";
        ClientT client(credentials, configuration);
        ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
        OutcomeT outcome = (client.*operation)(RequestT());
        ASSERT_FALSE(outcome.IsSuccess());
        EXPECT_EQ(static_cast<int>(outcome.GetError().GetErrorType()), 103);
        EXPECT_EQ(outcome.GetError().GetMessage(), "Invalid Configuration: Missing Region");
        EXPECT_EQ(log->LinesAt("ERROR", "TracingUtil", "Failed to create histogram").size(), 2u);
        EXPECT_EQ(log->LinesAt("ERROR", operationName, "Invalid Configuration: Missing Region").size(), 1u);
    }
};
} // namespace CloudTest
