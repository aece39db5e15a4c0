// The core client's construction, its request loop with retries, clock-skew correction and hints, and the user agent.
#include "kiv-sdk-core/client/KIVClient.h"

#include "kiv-sdk-core/NorviaWebServiceRequest.h"
#include "kiv-sdk-core/auth/DefaultAuthSignerProvider.h"
#include "kiv-sdk-core/auth/KIVAuthSigner.h"
#include "kiv-sdk-core/client/KIVErrorMarshaller.h"
#include "kiv-sdk-core/client/RetryStrategy.h"
#include "kiv-sdk-core/client/UserAgent.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/monitoring/CoreMetrics.h"
#include "kiv-sdk-core/monitoring/MonitoringManager.h"
#include "kiv-sdk-core/tamsel/client/ChecksumInterceptor.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"
#include "kiv-sdk-core/utils/CallDeadline.h"
#include "kiv-sdk-core/utils/DNS.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/UUID.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <chrono>
#include <optional>
#include <sstream>

namespace Kiv
{
namespace Client
{
namespace LoopInternal
{
// Runs a service call as a loop of attempts around one invocation id. Each failed attempt is
// checked for cancellation, a region hint, clock skew, the retry strategy's verdict and the
// caller's deadline, in that order, and any of these but the hint and the skew can end the loop. A
// retry rewinds the body and builds a fresh HTTP request, so what has to survive between attempts
// is held in locals of the loop. The constructor settles the policy objects that the loop
// consults, and the skew correction changes the signer that the next attempt uses.
constexpr char kLoopTag[] = "KIVClient";
constexpr int64_t kClockSkewThresholdMs = 240000; // four minutes either way

/// The retry information of one call, sent as "nrv-sdk-request".
struct RequestInfo
{
    // Stays at its default, and so out of the header, until a retry follows a response that
    // carried a usable server date.
    Utils::DateTime ttl;
    int64_t attempt = 1;
    // Zero means not known yet and is left out of the header; the loop fills it in before the
    // first retry.
    int64_t maxAttempts = 0;

    std::string ToString() const
    {
        // The first attempt gives "attempt=1"; a second one with a server date and a limit of 3
        // gives a text like "ttl=20300102T030405Z; attempt=2; max=3".
        std::ostringstream text;
        if (ttl.WasParseSuccessful() && ttl != Utils::DateTime())
            text << "ttl=" << ttl.ToGmtString("%Y%m%dT%H%M%SZ") << "; ";
        text << "attempt=" << attempt;
        if (maxAttempts > 0)
            text << "; max=" << maxAttempts;
        return text.str();
    }
};

/// The server's date from "X-Nrv-Date", else "date", of the error's response headers; a default value without either.
Utils::DateTime GetServerTimeFromError(const KIVError<CoreErrors>& error)
{
    const Http::HeaderValueCollection& headers = error.GetResponseHeaders();
    for (const char* name : {"X-Nrv-Date", "date"})
    {
        // "X-Nrv-Date" is looked up as "x-nrv-date". The first header found is returned even when
        // its value does not parse, so callers test WasParseSuccessful as well as the default
        // value.
        auto found = headers.find(Utils::StringUtils::ToLower(name));
        if (found != headers.end())
            return Utils::DateTime(found->second, Utils::DateFormat::AutoDetect);
    }
    return Utils::DateTime();
}

bool IsRegionHintStatus(Http::HttpResponseCode code)
{
    // Statuses 301, 307, 400 and 403 are the ones for which the loop asks the marshaller for a
    // region; after other statuses the signing region stays as it is.
    return code == Http::HttpResponseCode::MOVED_PERMANENTLY || code == Http::HttpResponseCode::TEMPORARY_REDIRECT ||
           code == Http::HttpResponseCode::BAD_REQUEST || code == Http::HttpResponseCode::FORBIDDEN;
}
} // namespace LoopInternal

using namespace LoopInternal;
using tamsel::components::tracing::Attributes;
using tamsel::components::tracing::TracingUtils;

// Members are initialized in the order of their declaration in the class, and the HTTP client's
// initializer reads m_telemetryProvider, so the provider must stay declared before the client. The
// factories are called only for policy objects that the configuration leaves null.
KIVClient::KIVClient(const ClientConfiguration& configuration, const std::shared_ptr<KIVAuthSigner>& signer,
                     const std::shared_ptr<KIVErrorMarshaller>& errorMarshaller)
    : m_region(configuration.region),
      m_telemetryProvider(configuration.telemetryProvider
                              ? configuration.telemetryProvider
                              : configuration.providerFactories.telemetryProviderCreateFn()),
      m_signerProvider(std::make_shared<Auth::DefaultAuthSignerProvider>(signer)),
      m_httpClient(
          [&]
          {
              // The copy carries the provider chosen above, so the HTTP client reports to the same
              // one as this object even when the configuration had none and the factory made it.
              ClientConfiguration copy(configuration);
              copy.telemetryProvider = m_telemetryProvider;
              return Http::CreateHttpClient(copy);
          }()),
      m_errorMarshaller(errorMarshaller),
      m_retryStrategy(configuration.retryStrategy ? configuration.retryStrategy
                                                  : configuration.providerFactories.retryStrategyCreateFn()),
      m_writeRateLimiter(configuration.writeRateLimiter ? configuration.writeRateLimiter
                                                        : configuration.providerFactories.writeRateLimiterCreateFn()),
      m_readRateLimiter(configuration.readRateLimiter ? configuration.readRateLimiter
                                                      : configuration.providerFactories.readRateLimiterCreateFn()),
      m_userAgent(ComputeUserAgentString(&configuration)), m_hash(Utils::Crypto::CreateMD5Implementation()),
      m_requestTimeoutMs(configuration.requestTimeoutMs),
      m_enableClockSkewAdjustment(configuration.enableClockSkewAdjustment), m_serviceName("KIVBaseClient"),
      m_requestCompressionConfig(configuration.requestCompressionConfig),
      m_interceptors{std::make_shared<tamsel::client::ChecksumInterceptor>()}
{
}

KIVClient::~KIVClient() = default;

void KIVClient::SetServiceClientName(const std::string& name)
{
    // The user agent is only ever appended to, so a second call with another name replaces the
    // service name but leaves the earlier "api/" token in place.
    m_serviceName = name;
    AppendToUserAgent("api/" + name);
}

void KIVClient::AppendToUserAgent(const std::string& token)
{
    // Filtering comes first so that the search compares the token in the form in which it would
    // have been appended.
    std::string filtered = FilterUserAgentToken(token.c_str());
    if (filtered.empty() || m_userAgent.find(filtered) != std::string::npos)
        return;
    m_userAgent += " " + filtered;
}

void KIVClient::DisableRequestProcessing()
{
    // A call already in its retry loop notices this after its current attempt fails, and then
    // returns that attempt's error instead of trying again.
    if (m_httpClient)
        m_httpClient->DisableRequestProcessing();
}

KIVAuthSigner* KIVClient::GetSignerByName(const char* name) const
{
    // A null name is looked up as the empty name. The pointer is borrowed: the signer provider
    // keeps the ownership, so callers must not delete it.
    return m_signerProvider->GetSigner(name ? name : "").get();
}

HttpResponseOutcome KIVClient::AttemptExhaustively(const Http::URI& uri, const NorviaWebServiceRequest& request,
                                                   Http::HttpMethod method, const char* signerName,
                                                   const char* signerRegionOverride,
                                                   const char* signerServiceNameOverride) const
{
    if (!Utils::IsValidHost(uri.GetAuthority()))
        return KIVError<CoreErrors>(CoreErrors::VALIDATION, "", "Invalid DNS Label found in URI host", false);

    const std::string serviceName = GetServiceClientName();
    const std::string requestName = request.GetServiceRequestName();
    const Attributes callAttributes{{TracingUtils::TAMSEL_METHOD_DIMENSION, requestName},
                                    {TracingUtils::TAMSEL_SERVICE_DIMENSION, serviceName}};
    // The provider may give no meter, so each use tests the result and the call goes on without
    // metrics.
    auto meterFor = [&] { return m_telemetryProvider->GetMeter(serviceName, {}); };

    std::shared_ptr<Http::HttpRequest> httpRequest =
        Http::CreateHttpRequest(uri, method, request.GetResponseStreamFactory());
    Monitoring::MonitoringContexts contexts = Monitoring::OnRequestStarted(serviceName, requestName, httpRequest);

    // Made once per call and set again on each retry's request, so that all attempts of one call
    // carry the same id.
    const std::string invocationId = Utils::UUID::PseudoRandomUUID();
    RequestInfo requestInfo;
    httpRequest->SetHeaderValue(Http::SDK_INVOCATION_ID_HEADER, invocationId);
    httpRequest->SetHeaderValue(Http::SDK_REQUEST_HEADER, requestInfo.ToString());
    AppendRecursionDetectionHeader(httpRequest);

    long retries = 0;
    KIVError<CoreErrors> lastError;
    const bool hasRegionOverride = signerRegionOverride != nullptr;
    // An own copy, because a region hint from a response can replace the caller's override between
    // attempts.
    std::string signerRegion = hasRegionOverride ? signerRegionOverride : "";
    bool regionGiven = hasRegionOverride;
    Monitoring::CoreMetricsCollection metrics;
    HttpResponseOutcome outcome;

    while (true)
    {
        // Asked before every attempt, the first included; a refusal ends the call with an error
        // that is not retryable.
        if (!m_retryStrategy->HasSendToken())
            return KIVError<CoreErrors>(CoreErrors::SLOW_DOWN, "",
                                        "Unable to acquire enough send tokens to execute request.", false);

        // Set inside the loop because a retry replaces httpRequest with a new object. A null
        // region tells the attempt that neither the caller nor a hint has named one, which an
        // empty string would not.
        httpRequest->SetEventStreamRequest(request.IsEventStreamRequest());
        outcome = AttemptOneRequest(httpRequest, request, signerName, regionGiven ? signerRegion.c_str() : nullptr,
                                    signerServiceNameOverride);
        outcome.SetRetryCount(static_cast<int>(retries));
        // The first attempt has no earlier error to report; later ones also pass the error that
        // led to the retry.
        if (retries == 0)
            m_retryStrategy->RequestBookkeeping(outcome);
        else
            m_retryStrategy->RequestBookkeeping(outcome, lastError);

        // Collected by name over the attempts, so a later attempt's value replaces an earlier one
        // of the same name.
        for (const auto& [name, value] : httpRequest->GetRequestMetrics())
            metrics.httpClientMetrics[name] = value;
        if (auto meter = meterFor())
            TracingUtils::EmitCoreHttpMetrics(httpRequest->GetRequestMetrics(), *meter, Attributes(callAttributes), "");

        if (outcome.IsSuccess())
        {
            Monitoring::OnRequestSucceeded(serviceName, requestName, httpRequest, outcome, metrics, contexts);
            KIV_LOGSTREAM_TRACE(kLoopTag, "Request successful returning.");
            break;
        }

        // A copy, since AdjustClockSkew may replace the error inside the outcome with one that
        // holds fewer fields, while the endpoint hint and the next bookkeeping need this one.
        lastError = outcome.GetError();
        const Utils::DateTime serverTime = GetServerTimeFromError(lastError);
        // Measured before the backoff, so that the time slept does not count as skew. Without a
        // server date the value means nothing, and the ttl step below tests the date before using
        // it.
        const std::chrono::milliseconds serverTimeSkew = serverTime - Utils::DateTime::Now();
        Monitoring::OnRequestFailed(serviceName, requestName, httpRequest, outcome, metrics, contexts);

        if (!m_httpClient->IsRequestProcessingEnabled())
        {
            KIV_LOGSTREAM_TRACE(kLoopTag, "Request was cancelled externally.");
            break;
        }

        bool retryWithCorrectRegion = false;
        if (IsRegionHintStatus(lastError.GetResponseCode()))
        {
            // Only a client of the region "kiv-global" follows the hint, and only when it names a
            // region other than the one just signed for. A hint that repeats the current region
            // thus forces no further retry and leaves the decision to the strategy.
            std::string regionFromResponse = m_errorMarshaller->ExtractRegion(lastError);
            if (m_region == "kiv-global" && !regionFromResponse.empty() &&
                (!regionGiven || regionFromResponse != signerRegion))
            {
                signerRegion = regionFromResponse;
                regionGiven = true;
                retryWithCorrectRegion = true;
            }
        }

        long sleepMillis = 0;
        // The retry number starts at 0 for the first failure. The delay is worked out even if the
        // wait is later skipped.
        if (auto meter = meterFor())
            sleepMillis = TracingUtils::MakeCallWithTiming<long>(
                [&] { return m_retryStrategy->CalculateDelayBeforeNextRetry(lastError, retries); },
                TracingUtils::TAMSEL_CLIENT_SERVICE_BACKOFF_DELAY_METRIC, *meter, Attributes(callAttributes));
        else
            sleepMillis = m_retryStrategy->CalculateDelayBeforeNextRetry(lastError, retries);

        // Must run before ShouldRetry, which reads the outcome's error: a corrected skew marks
        // that error retryable. A region change skips the strategy's verdict altogether, a
        // corrected skew does not.
        const bool clockSkewAdjusted = AdjustClockSkew(outcome, signerName);
        if (!retryWithCorrectRegion && !m_retryStrategy->ShouldRetry(outcome.GetError(), retries))
            break;
        // A caller's deadline ends the retries when no time would be left after the wait.
        if (const std::optional<int64_t> left = Utils::ScopedCallDeadline::MillisecondsLeft();
            left && *left <= (retryWithCorrectRegion || clockSkewAdjusted ? 0 : sleepMillis))
        {
            // With a wait of 200 ms, 200 ms left ends the call and 201 ms lets it go on; a retry
            // that skips the wait needs just more than 0.
            KIV_LOGSTREAM_WARN(kLoopTag, "Request failed, and its caller's deadline leaves no time to try again.");
            break;
        }

        KIV_LOGSTREAM_WARN(kLoopTag, "Request failed, now waiting " << sleepMillis << " ms before attempting again.");
        if (auto body = request.GetBody())
        {
            // The last attempt may have read the body to its end. The state flags are cleared
            // first because seekg does nothing on a stream in a failed state.
            body->clear();
            body->seekg(0);
        }
        if (request.GetRequestRetryHandler())
            request.GetRequestRetryHandler()(request);
        // A new region or a corrected clock removes the cause of the failure, so waiting would
        // gain nothing.
        if (!retryWithCorrectRegion && !clockSkewAdjusted)
            m_httpClient->RetryRequestSleep(std::chrono::milliseconds(sleepMillis));

        // Starts from the caller's address each time, so an endpoint hint holds for the next
        // attempt only, unless the next error repeats it.
        Http::URI nextUri = uri;
        std::string newEndpoint = m_errorMarshaller->ExtractEndpoint(lastError);
        if (!newEndpoint.empty())
            nextUri.SetAuthority(newEndpoint);
        httpRequest = Http::CreateHttpRequest(nextUri, method, request.GetResponseStreamFactory());
        httpRequest->SetHeaderValue(Http::SDK_INVOCATION_ID_HEADER, invocationId);
        // The ttl is in server time. With a skew of +10 s, a timeout of 3000 ms and a local time
        // of 12:00:02 it becomes 12:00:15. Without a usable date the previous ttl stays.
        if (serverTime.WasParseSuccessful() && serverTime != Utils::DateTime())
            requestInfo.ttl = Utils::DateTime::Now() + serverTimeSkew + std::chrono::milliseconds(m_requestTimeoutMs);
        requestInfo.attempt += 1;
        requestInfo.maxAttempts = m_retryStrategy->GetMaxAttempts();
        httpRequest->SetHeaderValue(Http::SDK_REQUEST_HEADER, requestInfo.ToString());
        Monitoring::OnRequestRetry(serviceName, requestName, httpRequest, contexts);
        ++retries;
    }

    // The attempt number starts at 1 and grows with each retry, so it equals the number of
    // attempts made.
    if (auto meter = meterFor())
        if (auto counter = meter->CreateCounter(TracingUtils::TAMSEL_CLIENT_SERVICE_ATTEMPTS_METRIC, "Count", ""))
            counter->add(static_cast<long>(requestInfo.attempt), Attributes(callAttributes));
    Monitoring::OnFinish(serviceName, requestName, httpRequest, contexts);
    return outcome;
}

bool KIVClient::AdjustClockSkew(HttpResponseOutcome& outcome, const char* signerName) const
{
    if (!m_enableClockSkewAdjustment)
        return false;
    KIVAuthSigner* signer = GetSignerByName(signerName);
    KIV_LOGSTREAM_WARN(kLoopTag, "If the signature check failed. This could be because of a time skew. Attempting to "
                                 "adjust the signer.");
    if (signer == nullptr)
        return false;

    const Utils::DateTime serverTime = GetServerTimeFromError(outcome.GetError());
    const Utils::DateTime signingTime = signer->GetSigningTimestamp();
    if (!serverTime.WasParseSuccessful() || serverTime == Utils::DateTime())
    {
        KIV_LOGSTREAM_DEBUG(kLoopTag, "Date header was not found in the response, can't attempt to detect clock skew");
        return false;
    }
    KIV_LOGSTREAM_DEBUG(kLoopTag, "Server time is " << serverTime.ToGmtString(Utils::DateFormat::RFC822)
                                                    << ", while client time is "
                                                    << Utils::DateTime::Now().ToGmtString(Utils::DateFormat::RFC822));
    // The first comparison uses the time the request was signed with and decides whether to act. A
    // gap of exactly 240000 ms either way counts as skew, since both tests are strict.
    auto diff = Utils::DateTime::Diff(serverTime, signingTime);
    if (diff.count() > -kClockSkewThresholdMs && diff.count() < kClockSkewThresholdMs)
        return false;

    // The skew itself is measured against the present local time, not the signing time that the
    // test above used.
    diff = Utils::DateTime::Diff(serverTime, Utils::DateTime::Now());
    KIV_LOGSTREAM_INFO(kLoopTag, "Computed time difference as " << diff.count()
                                                                << " milliseconds. Adjusting signer with the skew.");
    // The skew stays on the registry's signer, so the retry and later calls that use this signer
    // sign with it.
    signer->SetClockSkew(diff);
    const KIVError<CoreErrors>& old = outcome.GetError();
    // The retryable flag is given at construction, hence the new error. It must be complete before
    // the assignment below, because old refers into the outcome being replaced.
    KIVError<CoreErrors> retryable(old.GetErrorType(), old.GetExceptionName(), old.GetMessage(), true);
    retryable.SetResponseHeaders(old.GetResponseHeaders());
    retryable.SetResponseCode(old.GetResponseCode());
    outcome = HttpResponseOutcome(std::move(retryable));
    return true;
}
} // namespace Client
} // namespace Kiv
