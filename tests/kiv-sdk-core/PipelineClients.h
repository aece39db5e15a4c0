// What the request-pipeline tests share: a configurable service request, XML and JSON test clients as the generated
// clients build them, a monitoring instance that records its calls, and a fixture that runs the start steps the
// pipeline needs with the scripted HTTP client, a recording signer and recording telemetry.
#pragma once

#include "kiv-sdk-core/NorviaSerializableWebServiceRequest.h"
#include "kiv-sdk-core/PipelineStartup.h"
#include "kiv-sdk-core/RecordingSigner.h"
#include "kiv-sdk-core/RecordingTelemetry.h"
#include "kiv-sdk-core/ScriptedHttp.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/client/JsonErrorMarshaller.h"
#include "kiv-sdk-core/client/KIVJsonClient.h"
#include "kiv-sdk-core/client/KIVXMLClient.h"
#include "kiv-sdk-core/client/XmlErrorMarshaller.h"
#include "kiv-sdk-core/monitoring/MonitoringFactory.h"
#include "kiv-sdk-core/monitoring/MonitoringInterface.h"
#include "kiv-sdk-core/monitoring/MonitoringManager.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace CloudTest
{
/// A form-style request whose payload, headers and pipeline answers a test sets.
class TestServiceRequest : public Kiv::NorviaSerializableWebServiceRequest
{
public:
    std::string payload = "Action=Test&Version=1";
    Kiv::Http::HeaderValueCollection headers{{"content-type", "application/x-www-form-urlencoded"}};
    bool streaming = false;
    bool chunked = false;
    bool computeMd5 = false;
    bool embeddedError = false;
    Kiv::Client::CompressionAlgorithm compression = Kiv::Client::CompressionAlgorithm::NONE;
    std::string checksumName;
    bool validateResponse = false;
    std::vector<std::string> responseChecksums;

    std::string SerializePayload() const override { return payload; }
    Kiv::Http::HeaderValueCollection GetHeaders() const override { return headers; }
    const char* GetServiceRequestName() const override { return "TestOperation"; }
    bool IsStreaming() const override { return streaming; }
    bool IsChunked() const override { return chunked; }
    bool ShouldComputeContentMd5() const override { return computeMd5; }
    bool HasEmbeddedError(std::iostream&, const Kiv::Http::HeaderValueCollection&) const override
    {
        return embeddedError;
    }
    Kiv::Client::CompressionAlgorithm
    GetSelectedCompressionAlgorithm(const Kiv::Client::RequestCompressionConfig&) const override
    {
        return compression;
    }
    std::string GetChecksumAlgorithmName() const override { return checksumName; }
    bool ShouldValidateResponseChecksum() const override { return validateResponse; }
    std::vector<std::string> GetResponseChecksumAlgorithmNames() const override { return responseChecksums; }
};

/// An XML marshaller whose region and endpoint hints a test sets.
class HintingXmlMarshaller : public Kiv::Client::XmlErrorMarshaller
{
public:
    std::string region;
    std::string endpoint;
    std::string ExtractRegion(const Kiv::Client::KIVError<Kiv::Client::CoreErrors>&) const override { return region; }
    std::string ExtractEndpoint(const Kiv::Client::KIVError<Kiv::Client::CoreErrors>&) const override
    {
        return endpoint;
    }
};

/// The XML protocol client as a generated client builds it, with the building steps open to tests.
class TestXmlClient : public Kiv::Client::KIVXMLClient
{
public:
    TestXmlClient(const Kiv::Client::ClientConfiguration& configuration,
                  const std::shared_ptr<Kiv::Client::KIVAuthSigner>& signer,
                  const std::shared_ptr<Kiv::Client::KIVErrorMarshaller>& marshaller)
        : KIVXMLClient(configuration, signer, marshaller)
    {
        SetServiceClientName("TestService");
    }
    using KIVClient::AddContentBodyToRequest;
    using KIVClient::AppendHeaderValueToRequest;
    using KIVClient::BuildHttpRequest;
    using KIVClient::GetUserAgent;
};

class TestJsonClient : public Kiv::Client::KIVJsonClient
{
public:
    TestJsonClient(const Kiv::Client::ClientConfiguration& configuration,
                   const std::shared_ptr<Kiv::Client::KIVAuthSigner>& signer)
        : KIVJsonClient(configuration, signer, std::make_shared<Kiv::Client::JsonErrorMarshaller>())
    {
        SetServiceClientName("TestJsonService");
    }
};

/// Every hook call, in order, as "started", "succeeded", "failed", "retry", "finish".
class RecordingMonitoring : public Kiv::Monitoring::MonitoringInterface
{
public:
    explicit RecordingMonitoring(std::shared_ptr<std::vector<std::string>> calls) : m_calls(std::move(calls)) {}
    void* OnRequestStarted(const std::string&, const std::string&,
                           const std::shared_ptr<const Kiv::Http::HttpRequest>&) const override
    {
        Add("started");
        return m_calls.get();
    }
    void OnRequestSucceeded(const std::string&, const std::string&,
                            const std::shared_ptr<const Kiv::Http::HttpRequest>&,
                            const Kiv::Client::HttpResponseOutcome&, const Kiv::Monitoring::CoreMetricsCollection&,
                            void*) const override
    {
        Add("succeeded");
    }
    void OnRequestFailed(const std::string&, const std::string&, const std::shared_ptr<const Kiv::Http::HttpRequest>&,
                         const Kiv::Client::HttpResponseOutcome&, const Kiv::Monitoring::CoreMetricsCollection&,
                         void*) const override
    {
        Add("failed");
    }
    void OnRequestRetry(const std::string&, const std::string&, const std::shared_ptr<const Kiv::Http::HttpRequest>&,
                        void*) const override
    {
        Add("retry");
    }
    void OnFinish(const std::string&, const std::string&, const std::shared_ptr<const Kiv::Http::HttpRequest>&,
                  void*) const override
    {
        Add("finish");
    }

private:
    void Add(const char* call) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls->push_back(call);
    }
    mutable std::mutex m_lock;
    std::shared_ptr<std::vector<std::string>> m_calls;
};

class RecordingMonitoringFactory : public Kiv::Monitoring::MonitoringFactory
{
public:
    explicit RecordingMonitoringFactory(std::shared_ptr<std::vector<std::string>> calls) : m_calls(std::move(calls)) {}
    Kiv::UniquePtr<Kiv::Monitoring::MonitoringInterface> CreateMonitoringInstance() const override
    {
        return Kiv::MakeUnique<RecordingMonitoring>("test", m_calls);
    }

private:
    std::shared_ptr<std::vector<std::string>> m_calls;
};

/// The start steps plus the HTTP layer as the scripted factory, monitoring with a recording instance, a retry
/// strategy of three attempts with short delays, and the no-network configuration.
class PipelineFixture : public PipelineStartup
{
protected:
    void SetUp() override
    {
        PipelineStartup::SetUp();
        Kiv::Monitoring::InitMonitoring(
            {[calls = monitoringCalls] { return Kiv::MakeUnique<RecordingMonitoringFactory>("test", calls); }});
        config.region = "kv-east-1";
        config.retryStrategy = retryStrategy;
        config.telemetryProvider = MakeRecordingTelemetry(telemetry);
    }
    void TearDown() override
    {
        Kiv::Monitoring::CleanupMonitoring();
        PipelineStartup::TearDown();
    }

    std::unique_ptr<TestXmlClient> MakeXmlClient()
    {
        return std::make_unique<TestXmlClient>(config, signer, marshaller);
    }
    std::vector<std::string> MonitoringCalls() const { return *monitoringCalls; }

    std::shared_ptr<ScriptedHttpClientFactory> factory = std::make_shared<ScriptedHttpClientFactory>();
    ScopedHttpClientFactory installed{factory};
    std::shared_ptr<ScriptedHttpClient> http = factory->Client();
    std::shared_ptr<RecordingSigner> signer = std::make_shared<RecordingSigner>();
    std::shared_ptr<HintingXmlMarshaller> marshaller = std::make_shared<HintingXmlMarshaller>();
    std::shared_ptr<Kiv::Client::RetryStrategy> retryStrategy =
        std::make_shared<Kiv::Client::DefaultRetryStrategy>(2, 1);
    std::shared_ptr<TelemetryRecord> telemetry = std::make_shared<TelemetryRecord>();
    std::shared_ptr<std::vector<std::string>> monitoringCalls = std::make_shared<std::vector<std::string>>();
    Kiv::Client::ClientConfiguration config;
};
} // namespace CloudTest
