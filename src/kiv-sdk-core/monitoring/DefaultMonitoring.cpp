// The built-in monitoring instance and its factory: settings from the profile and the environment, the per-call
// context, and the attempt and call datagrams.
#include "kiv-sdk-core/monitoring/DefaultMonitoring.h"

#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/monitoring/CoreMetrics.h"
#include "kiv-sdk-core/monitoring/DefaultMonitoringFactory.h"
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <cstdint>

namespace Kiv
{
namespace Monitoring
{
namespace MonitoringInternal
{
constexpr const char* kMonitoringTag = DEFAULT_MONITORING_ALLOC_TAG;
constexpr size_t kClientIdMax = 256;
constexpr size_t kUserAgentMax = 256;
constexpr size_t kMessageMax = 512;
constexpr int kMonitoringBufferSize = 8192;

/// The HTTP client metrics an attempt datagram carries, in this order; no other metric is sent.
constexpr const char* kSentMetrics[] = {
    "AcquireConnectionLatency", "ConnectionReused", "ConnectLatency", "DestinationIp", "DnsLatency",
    "RequestLatency",           "SslLatency",       "TcpLatency"};
static_assert(sizeof(kSentMetrics) / sizeof(kSentMetrics[0]) == 8, "eight HTTP metrics are reported");

/// The response headers whose request ids an attempt datagram carries, with their field names.
struct RequestIdField
{
    const char* header; // lower-cased
    const char* field;
};
constexpr RequestIdField kRequestIdFields[] = {
    {"x-nrvn-requestid", "XNrvnRequestId"},
    {"x-nrv-request-id", "XNrvRequestId"},
    {"x-nrv-id-2", "XNrvId2"},
};

struct CallContext
{
    Utils::DateTime apiCallStart = Utils::DateTime::Now();
    Utils::DateTime attemptStart = Utils::DateTime::Now();
    int retryCount = 0;
    bool lastAttemptSucceeded = false;
    bool lastErrorRetryable = false;
    const Client::HttpResponseOutcome* lastOutcome = nullptr; // kept alive by the caller until OnFinish
};

std::string Cut(const std::string& text, size_t max)
{
    return text.size() <= max ? text : text.substr(0, max);
}

void FillRequiredFieldsToJson(Utils::Json::JsonValue& json, const char* type, const std::string& serviceName,
                              const std::string& requestName, const std::string& clientId,
                              const Utils::DateTime& timestamp, const Http::HttpRequest& request)
{
    json.WithString("Type", type)
        .WithString("Service", serviceName)
        .WithString("Api", requestName)
        .WithString("ClientId", Cut(clientId, kClientIdMax))
        .WithInt64("Timestamp", timestamp.Millis())
        .WithInteger("Version", 1)
        .WithString("UserAgent", Cut(request.GetHeaderValue(Http::USER_AGENT_HEADER), kUserAgentMax));
}

/// The final or attempt exception fields of a failed outcome.
void FillErrorFields(Utils::Json::JsonValue& json, const Client::KIVError<Client::CoreErrors>& error,
                     const char* nameField, const char* messageField, const char* sdkMessageField)
{
    if (!error.GetExceptionName().empty())
    {
        json.WithString(nameField, error.GetExceptionName());
        json.WithString(messageField, Cut(error.GetMessage(), kMessageMax));
    }
    else
        json.WithString(sdkMessageField, Cut(error.GetMessage(), kMessageMax));
}

void Send(const Net::SimpleUDP& udp, const std::string& text)
{
    udp.SendData(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

/// A resolved setting's Debug line.
template <typename T> void LogResolved(const char* name, const char* source, const T& value)
{
    KIV_LOGSTREAM_DEBUG(kMonitoringTag, "Resolved " << name << " from " << source << " to be " << value);
}
} // namespace MonitoringInternal

using namespace MonitoringInternal;

DefaultMonitoringFactory::~DefaultMonitoringFactory() = default;

UniquePtr<MonitoringInterface> DefaultMonitoringFactory::CreateMonitoringInstance() const
{
    bool enabled = DEFAULT_MONITORING_ENABLE;
    std::string clientId;
    std::string host = "127.0.0.1";
    int32_t port = DEFAULT_MONITORING_PORT;

    struct Source
    {
        const char* names[4];
        const char* label;
        std::string (*read)(const char*);
    };
    const Source sources[] = {
        {{"csm_enabled", "csm_client_id", "csm_host", "csm_port"},
         "profile_config",
         [](const char* key) { return Config::GetCachedConfigValue(key); }},
        {{"KIV_CSM_ENABLED", "KIV_CSM_CLIENT_ID", "KIV_CSM_HOST", "KIV_CSM_PORT"},
         "Environment variable",
         [](const char* key) { return Environment::GetEnv(key); }},
    };
    for (const Source& source : sources)
    {
        std::string value = source.read(source.names[0]);
        if (!value.empty())
        {
            enabled = Utils::StringUtils::CaselessCompare(value.c_str(), "true");
            LogResolved(source.names[0], source.label, enabled ? 1 : 0);
        }
        value = source.read(source.names[1]);
        if (!value.empty())
        {
            clientId = value;
            LogResolved(source.names[1], source.label, clientId);
        }
        value = source.read(source.names[2]);
        if (!value.empty())
        {
            host = value;
            LogResolved(source.names[2], source.label, host);
        }
        value = source.read(source.names[3]);
        if (!value.empty())
        {
            port = static_cast<uint16_t>(Utils::StringUtils::ConvertToInt32(value.c_str()));
            LogResolved(source.names[3], source.label, port);
        }
    }
    if (!enabled)
        return UniquePtr<MonitoringInterface>();
    return UniquePtr<MonitoringInterface>(
        MakeUnique<DefaultMonitoring>(kMonitoringTag, clientId, host, static_cast<unsigned short>(port)).release());
}

DefaultMonitoring::DefaultMonitoring(const std::string& clientId, const std::string& host, unsigned short port)
    : m_udp(host.c_str(), port, kMonitoringBufferSize, kMonitoringBufferSize, true), m_clientId(clientId)
{
}

DefaultMonitoring::~DefaultMonitoring() = default;

void* DefaultMonitoring::OnRequestStarted(const std::string& serviceName, const std::string& requestName,
                                          const std::shared_ptr<const Http::HttpRequest>&) const
{
    KIV_LOGSTREAM_DEBUG(kMonitoringTag, "OnRequestStart Service: " << serviceName << "Request: " << requestName);
    return New<CallContext>(kMonitoringTag);
}

void DefaultMonitoring::OnRequestSucceeded(const std::string& serviceName, const std::string& requestName,
                                           const std::shared_ptr<const Http::HttpRequest>& request,
                                           const Client::HttpResponseOutcome& outcome,
                                           const CoreMetricsCollection& metricsFromCore, void* context) const
{
    KIV_LOGSTREAM_DEBUG(kMonitoringTag, "OnRequestSucceeded Service: " << serviceName << "Request: " << requestName);
    CollectAndSendAttemptData(serviceName, requestName, request, outcome, metricsFromCore, context);
}

void DefaultMonitoring::OnRequestFailed(const std::string& serviceName, const std::string& requestName,
                                        const std::shared_ptr<const Http::HttpRequest>& request,
                                        const Client::HttpResponseOutcome& outcome,
                                        const CoreMetricsCollection& metricsFromCore, void* context) const
{
    KIV_LOGSTREAM_DEBUG(kMonitoringTag, "OnRequestFailed Service: " << serviceName << "Request: " << requestName);
    CollectAndSendAttemptData(serviceName, requestName, request, outcome, metricsFromCore, context);
}

void DefaultMonitoring::OnRequestRetry(const std::string& serviceName, const std::string& requestName,
                                       const std::shared_ptr<const Http::HttpRequest>&, void* context) const
{
    auto* callContext = static_cast<CallContext*>(context);
    callContext->retryCount += 1;
    callContext->attemptStart = Utils::DateTime::Now();
    KIV_LOGSTREAM_DEBUG(kMonitoringTag, "OnRequestRetry Service: " << serviceName << "Request: " << requestName
                                                                   << " RetryCnt:" << callContext->retryCount);
}

void DefaultMonitoring::CollectAndSendAttemptData(const std::string& serviceName, const std::string& requestName,
                                                  const std::shared_ptr<const Http::HttpRequest>& request,
                                                  const Client::HttpResponseOutcome& outcome,
                                                  const CoreMetricsCollection& metricsFromCore, void* context) const
{
    auto* callContext = static_cast<CallContext*>(context);
    callContext->lastOutcome = &outcome;
    callContext->lastAttemptSucceeded = outcome.IsSuccess();
    callContext->lastErrorRetryable = !outcome.IsSuccess() && outcome.GetError().ShouldRetry();

    Utils::Json::JsonValue json;
    FillRequiredFieldsToJson(json, "ApiCallAttempt", serviceName, requestName, m_clientId, callContext->attemptStart,
                             *request);
    json.WithString("Fqdn", request->GetUri().GetAuthority());
    json.WithInt64("AttemptLatency", (Utils::DateTime::Now() - callContext->attemptStart).count());
    // The session token stays out of the datagram: it would travel in clear UDP to a host the settings choose.
    if (!request->GetSigningRegion().empty())
        json.WithString("Region", request->GetSigningRegion());
    if (!request->GetSigningAccessKey().empty())
        json.WithString("AccessKey", request->GetSigningAccessKey());

    const Http::HeaderValueCollection headers =
        outcome.IsSuccess() ? outcome.GetResult()->GetHeaders() : outcome.GetError().GetResponseHeaders();
    for (const RequestIdField& field : kRequestIdFields)
    {
        auto found = headers.find(field.header);
        if (found != headers.end())
            json.WithString(field.field, found->second);
    }
    if (!outcome.IsSuccess())
        FillErrorFields(json, outcome.GetError(), "KivException", "KivExceptionMessage", "SdkExceptionMessage");
    json.WithInteger("HttpStatusCode", static_cast<int>(outcome.IsSuccess() ? outcome.GetResult()->GetResponseCode()
                                                                            : outcome.GetError().GetResponseCode()));
    for (const char* metric : kSentMetrics)
    {
        auto found = metricsFromCore.httpClientMetrics.find(metric);
        if (found != metricsFromCore.httpClientMetrics.end())
            json.WithInt64(metric, found->second);
    }

    std::string compact = json.View().WriteCompact();
    KIV_LOGSTREAM_DEBUG(kMonitoringTag, "Send Attempt Metrics: \n" << json.View().WriteReadable());
    Send(m_udp, compact);
}

void DefaultMonitoring::OnFinish(const std::string& serviceName, const std::string& requestName,
                                 const std::shared_ptr<const Http::HttpRequest>& request, void* context) const
{
    auto* callContext = static_cast<CallContext*>(context);
    KIV_LOGSTREAM_DEBUG(kMonitoringTag, "OnRequestFinish Service: " << serviceName << "Request: " << requestName);

    Utils::Json::JsonValue json;
    FillRequiredFieldsToJson(json, "ApiCall", serviceName, requestName, m_clientId, callContext->apiCallStart,
                             *request);
    json.WithInteger("AttemptCount", callContext->retryCount + 1);
    json.WithInt64("Latency", (Utils::DateTime::Now() - callContext->apiCallStart).count());
    json.WithInteger("MaxRetriesExceeded", callContext->lastErrorRetryable ? 1 : 0);
    if (!request->GetSigningRegion().empty())
        json.WithString("Region", request->GetSigningRegion());
    // Without a recorded attempt the final fields have no source and are left out.
    if (const Client::HttpResponseOutcome* last = callContext->lastOutcome)
    {
        if (!last->IsSuccess())
            FillErrorFields(json, last->GetError(), "FinalKivException", "FinalKivExceptionMessage",
                            "FinalSdkExceptionMessage");
        json.WithInteger("FinalHttpStatusCode",
                         static_cast<int>(last->IsSuccess() ? last->GetResult()->GetResponseCode()
                                                            : last->GetError().GetResponseCode()));
    }
    Send(m_udp, json.View().WriteCompact());
    KIV_LOGSTREAM_DEBUG(kMonitoringTag, "Send API Metrics: \n" << json.View().WriteReadable());
    Delete(callContext);
}
} // namespace Monitoring
} // namespace Kiv
