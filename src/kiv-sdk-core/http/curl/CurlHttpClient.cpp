// The libcurl transfer behind every cloud call: header list, method options, TLS, proxy and redirect options, the
// body and header callbacks, the checks after the transfer and the per-request metrics.
#include "kiv-sdk-core/http/curl/CurlHttpClient.h"

#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/SecretMask.h"
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"
#include "kiv-sdk-core/monitoring/HttpClientMetrics.h"
#include "kiv-sdk-core/utils/CallDeadline.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/ratelimiter/RateLimiterInterface.h"
#include "kiv-sdk-core/utils/stream/KivChunkedStream.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <type_traits>

namespace Kiv
{
namespace Http
{
namespace
{
using Monitoring::GetHttpClientMetricNameByType;
using Monitoring::HttpClientMetricsType;
using Utils::RateLimits::RateLimiterInterface;
using Utils::Stream::KivChunkedStream;

const char* const CURL_HTTP_CLIENT_TAG = "CurlHttpClient";
const char* const CURL_LOG_TAG = "CURL";
const char* const GLOBAL_PSEUDO_REGION = "kiv-global";

// curl_easy_setopt is variadic and does not have to check a callback's type, so a differing
// curl_off_t could otherwise go unnoticed until the callback read wrong arguments.
static_assert(std::is_same_v<curl_off_t, int64_t>, "CurlProgressCallback is handed to libcurl as its xferinfo type");

// State for WriteData and WriteHeader. It lives on MakeRequest's stack and owns nothing; the
// pointers need to hold only while curl_easy_perform runs, since libcurl calls back from inside
// it.
struct CurlWriteCallbackContext
{
    const CurlHttpClient* m_client;
    HttpRequest* m_request;
    HttpResponse* m_response;
    RateLimiterInterface* m_rateLimiter;
    // Grows only after a chunk has been written in full. Zero marks the first body chunk, and the
    // total is later compared with the announced content length.
    int64_t m_numBytesResponseReceived = 0;
};

// Shared by the read, seek and progress callbacks of one transfer. The progress callback needs the
// handle to resume a paused upload; the chunked stream is null when the request has no body.
struct CurlReadCallbackContext
{
    const CurlHttpClient* m_client;
    CURL* m_curlHandle;
    RateLimiterInterface* m_rateLimiter;
    HttpRequest* m_request;
    std::shared_ptr<KivChunkedStream<>> m_chunkedStream;
};

// "(eof: 1, bad: 0)" for the stream messages.
std::string StreamStateText(const std::ios& stream)
{
    return std::string("(eof: ") + (stream.eof() ? "1" : "0") + ", bad: " + (stream.bad() ? "1" : "0") + ")";
}

// Asked near the start of the body and seek callbacks, so a caller's cancellation or a client-wide
// stop takes effect in the middle of a transfer.
bool MayContinue(const CurlHttpClient& client, const HttpRequest& request)
{
    return client.ContinueRequest(request) && client.IsRequestProcessingEnabled();
}

size_t WriteData(char* ptr, size_t size, size_t nmemb, void* userdata)
{
    // Returning fewer bytes than were delivered makes libcurl end the transfer with an error; each
    // return of 0 below uses that.
    if (ptr == nullptr)
        return 0;
    auto* context = static_cast<CurlWriteCallbackContext*>(userdata);
    HttpRequest* request = context->m_request;
    HttpResponse* response = context->m_response;
    if (!MayContinue(*context->m_client, *request))
        return 0;

    const size_t sizeToWrite = size * nmemb;
    // Fires with the first body bytes, not with the header lines, so a response without a body
    // does not reach this handler here.
    if (context->m_numBytesResponseReceived == 0 && request->GetHeadersReceivedEventHandler())
        request->GetHeadersReceivedEventHandler()(request, response);
    if (context->m_rateLimiter != nullptr)
        context->m_rateLimiter->PayForBytes(static_cast<int64_t>(sizeToWrite));
    // Hashes are fed chunk by chunk in order of arrival, before the write, and see exactly the
    // bytes that go to the body.
    for (const RequestHash& hash : request->GetResponseValidationHashes())
        hash.second->Update(reinterpret_cast<unsigned char*>(ptr), sizeToWrite);

    std::iostream& body = response->GetResponseBody();
    if (body.fail())
    {
        KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG, "Response output stream in bad state " << StreamStateText(body));
        return 0;
    }
    // Taken before the write because tellp gives -1 on a failed stream; the value serves only the
    // error message below.
    const std::streampos position = body.tellp();
    if (body.fail())
    {
        KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG, "Unable to query response output position " << StreamStateText(body));
        return 0;
    }
    body.write(ptr, static_cast<std::streamsize>(sizeToWrite));
    if (body.fail())
    {
        KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG, "Failed to write " << size << " / " << sizeToWrite << " B response"
                                                                     << " at " << position << " "
                                                                     << StreamStateText(body));
        return 0;
    }
    // Flushed per chunk so that events can reach their reader while the transfer is still running.
    // An error answer is left to the flush at the end of MakeRequest.
    if (request->IsEventStreamRequest() && !response->HasHeader(X_NRVN_ERROR_TYPE))
    {
        body.flush();
        if (body.fail())
        {
            KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG, "Failed to flush event response " << StreamStateText(body));
            return 0;
        }
    }
    // Called after the write, so the handler finds the new bytes already in the body.
    if (request->GetDataReceivedEventHandler())
        request->GetDataReceivedEventHandler()(request, response, static_cast<long long>(sizeToWrite));
    KIV_LOGSTREAM_TRACE(CURL_HTTP_CLIENT_TAG, sizeToWrite << " bytes written to response.");
    context->m_numBytesResponseReceived += static_cast<int64_t>(sizeToWrite);
    return sizeToWrite;
}

// Every header line of every response of the transfer (interim, redirects, final) reaches the same response; the
// moving AddHeader keeps the first value of a repeated name.
size_t WriteHeader(char* ptr, size_t size, size_t nmemb, void* userdata)
{
    if (ptr == nullptr)
        return 0;
    auto* context = static_cast<CurlWriteCallbackContext*>(userdata);
    const std::string headerLine(ptr, size * nmemb);
    KIV_LOGSTREAM_TRACE(CURL_HTTP_CLIENT_TAG, MaskSecrets(headerLine));
    // At most two pieces, so colons in a value survive: "Location: /a:b" keeps "/a:b" whole. A
    // status line such as "HTTP/1.1 200 OK" and the blank line that ends a header block have no
    // colon and add nothing.
    std::vector<std::string> keyValuePair = Utils::StringUtils::Split(headerLine, ':', 2);
    if (keyValuePair.size() == 2)
        context->m_response->AddHeader(Utils::StringUtils::Trim(keyValuePair[0].c_str()),
                                       Utils::StringUtils::Trim(keyValuePair[1].c_str()));
    // The full size is reported even for lines that added nothing; a smaller number would end the
    // transfer.
    return size * nmemb;
}

// libcurl's callback signature has no room for a mode, so the two wrappers below pass it. To
// libcurl, 0 means the body is complete, CURL_READFUNC_PAUSE suspends the upload and
// CURL_READFUNC_ABORT ends the transfer.
size_t ReadBody(char* buffer, size_t size, size_t nmemb, void* userdata, bool isStreaming)
{
    auto* context = static_cast<CurlReadCallbackContext*>(userdata);
    if (context == nullptr)
        return 0;
    HttpRequest* request = context->m_request;
    // Not 0 here: that would present the part sent so far as the whole body.
    if (!MayContinue(*context->m_client, *request))
        return CURL_READFUNC_ABORT;

    const std::shared_ptr<std::iostream>& ioStream = request->GetContentBody();
    // Searched as a substring, since the header may list several encodings.
    const bool isKivChunked =
        request->HasHeader(CONTENT_ENCODING_HEADER) &&
        request->GetHeaderValue(CONTENT_ENCODING_HEADER).find(KIV_CHUNKED_VALUE) != std::string::npos;
    const size_t amountToRead = size * nmemb;
    if (amountToRead == 0 || ioStream == nullptr)
        return 0;

    size_t amountRead = 0;
    if (!ioStream->bad())
    {
        if (isStreaming)
        {
            // readsome takes only what is already buffered; the peek first makes the stream fetch
            // more, or reach its end.
            if (!ioStream->eof() && ioStream->peek() != EOF)
                amountRead =
                    static_cast<size_t>(ioStream->readsome(buffer, static_cast<std::streamsize>(amountToRead)));
            // Nothing to send yet, but the stream has not ended: returning 0 would close the body.
            // CurlProgressCallback resumes the paused transfer later.
            if (amountRead == 0 && !ioStream->eof() && !ioStream->bad())
                return CURL_READFUNC_PAUSE;
        }
        else if (isKivChunked && context->m_chunkedStream != nullptr)
        {
            amountRead = context->m_chunkedStream->BufferedRead(buffer, amountToRead);
        }
        else
        {
            // A short last read sets eof and fail, so gcount tells what arrived: with 10 bytes
            // left and 16 asked for it gives 10, and the next call gives 0 and ends the body. That
            // is why only bad() counts as a failure below.
            ioStream->read(buffer, static_cast<std::streamsize>(amountToRead));
            amountRead = static_cast<size_t>(ioStream->gcount());
        }
    }
    // A body that fails while it is read ends the transfer: the peer never gets a truncated body as a whole one.
    if (ioStream->bad())
    {
        KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG,
                            "Request body stream failed while it was sent; aborting the request.");
        return CURL_READFUNC_ABORT;
    }

    // Also reached at the end of the body, so a handler can be told of 0 bytes sent.
    if (request->GetDataSentEventHandler())
        request->GetDataSentEventHandler()(request, static_cast<long long>(amountRead));
    if (context->m_rateLimiter != nullptr)
        context->m_rateLimiter->PayForBytes(static_cast<int64_t>(amountRead));
    return amountRead;
}

size_t ReadBodyStreaming(char* buffer, size_t size, size_t nmemb, void* userdata)
{
    return ReadBody(buffer, size, nmemb, userdata, true);
}

size_t ReadBodyFunc(char* buffer, size_t size, size_t nmemb, void* userdata)
{
    return ReadBody(buffer, size, nmemb, userdata, false);
}

// libcurl calls this when it has to send the body again, for instance after a redirect, and needs
// the stream back at an earlier position.
int SeekBody(void* userdata, curl_off_t offset, int origin)
{
    auto* context = static_cast<CurlReadCallbackContext*>(userdata);
    if (context == nullptr || !MayContinue(*context->m_client, *context->m_request))
        return CURL_SEEKFUNC_FAIL;
    std::ios_base::seekdir direction;
    switch (origin)
    {
    case SEEK_SET:
        direction = std::ios_base::beg;
        break;
    case SEEK_CUR:
        direction = std::ios_base::cur;
        break;
    case SEEK_END:
        direction = std::ios_base::end;
        break;
    default:
        return CURL_SEEKFUNC_FAIL;
    }
    const std::shared_ptr<std::iostream>& ioStream = context->m_request->GetContentBody();
    if (ioStream == nullptr)
        return CURL_SEEKFUNC_FAIL;
    // A body already read to its end has eof and fail set, and seekg does not move a stream whose
    // fail bit is set.
    ioStream->clear();
    ioStream->seekg(offset, direction);
    // CURL_SEEKFUNC_CANTSEEK lets libcurl look for another way to go on, whereas
    // CURL_SEEKFUNC_FAIL ends the transfer.
    return ioStream->fail() ? CURL_SEEKFUNC_CANTSEEK : CURL_SEEKFUNC_OK;
}

// libcurl is verbose on every transfer; each line is built only when the log level admits it. Bodies and TLS records
// appear only as sizes, outgoing and incoming headers with their credentials masked.
int CurlDebugCallback(CURL*, curl_infotype type, char* data, size_t size, void*)
{
    // The data has no terminating NUL, so its length has to come from size.
    const std::string_view text(data, size);
    switch (type)
    {
    case CURLINFO_TEXT:
        KIV_LOGSTREAM_DEBUG(CURL_LOG_TAG, "(Text) " << text);
        break;
    case CURLINFO_HEADER_IN:
        KIV_LOGSTREAM_DEBUG(CURL_LOG_TAG, "(HeaderIn) " << MaskSecrets(text));
        break;
    case CURLINFO_HEADER_OUT:
        KIV_LOGSTREAM_DEBUG(CURL_LOG_TAG, "(HeaderOut) " << MaskSecrets(text));
        break;
    case CURLINFO_DATA_IN:
        KIV_LOGSTREAM_TRACE(CURL_LOG_TAG, "(DataIn) " << size << " bytes");
        break;
    case CURLINFO_DATA_OUT:
        KIV_LOGSTREAM_TRACE(CURL_LOG_TAG, "(DataOut) " << size << " bytes");
        break;
    case CURLINFO_SSL_DATA_IN:
        KIV_LOGSTREAM_TRACE(CURL_LOG_TAG, "(SSLDataIn) " << size << " bytes");
        break;
    case CURLINFO_SSL_DATA_OUT:
        KIV_LOGSTREAM_TRACE(CURL_LOG_TAG, "(SSLDataOut) " << size << " bytes");
        break;
    default:
        KIV_LOGSTREAM_DEBUG(CURL_LOG_TAG, "(Unknown) " << text);
        break;
    }
    // libcurl requires 0 from a debug callback.
    return 0;
}

void SetOptCodeForHttpMethod(CURL* handle, const HttpRequest& request)
{
    // A length of "0" counts as no body, and so does a missing length header unless a transfer
    // encoding announces one.
    const bool hasLength =
        request.HasHeader(CONTENT_LENGTH_HEADER) && request.GetHeaderValue(CONTENT_LENGTH_HEADER) != "0";
    const bool hasLengthOrEncoding = hasLength || request.HasHeader(TRANSFER_ENCODING_HEADER);
    switch (request.GetMethod())
    {
    case HttpMethod::HTTP_GET:
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        break;
    case HttpMethod::HTTP_POST:
        // With CURLOPT_POST libcurl would expect a body. An announced length of 0 has none, so
        // only the verb is changed.
        if (request.HasHeader(CONTENT_LENGTH_HEADER) && request.GetHeaderValue(CONTENT_LENGTH_HEADER) == "0")
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "POST");
        else
            curl_easy_setopt(handle, CURLOPT_POST, 1L);
        break;
    case HttpMethod::HTTP_DELETE:
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    case HttpMethod::HTTP_PUT:
        // CURLOPT_UPLOAD makes libcurl send PUT and fetch the body through the read callback;
        // without a body just the verb is set.
        if (hasLengthOrEncoding)
            curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        else
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    case HttpMethod::HTTP_HEAD:
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        // Without this libcurl would wait for a body that an answer to HEAD never carries.
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
        break;
    case HttpMethod::HTTP_PATCH:
        if (hasLengthOrEncoding)
            curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // Replaces only the verb; CURLOPT_POST above still decides that a body is sent.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PATCH");
        break;
    default:
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
        break;
    }
}

// A header that holds CR, LF or NUL would let its value write further headers (or a second request) onto the wire.
bool HoldsLineBreakOrNul(const std::string& text)
{
    // The explicit length 3 keeps the NUL in the set; built from the literal alone, the string
    // would end before it.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Refuses the request when a header name or value could break the header block; the value is never logged.
bool RefuseUnsafeHeaders(const HeaderValueCollection& headers, HttpResponse& response)
{
    for (const auto& [name, value] : headers)
    {
        if (!HoldsLineBreakOrNul(name) && !HoldsLineBreakOrNul(value))
            continue;
        // A name that itself holds such a character is left out of the message, so it cannot break
        // up the log line either. With several offending headers the first one found is reported.
        const std::string which = HoldsLineBreakOrNul(name) ? std::string("A header name") : "Header " + name;
        const std::string message =
            which + " holds a carriage return, line feed or NUL character; the request was not sent.";
        KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG, message);
        response.SetClientErrorType(Client::CoreErrors::INVALID_PARAMETER_VALUE);
        response.SetClientErrorMessage(message);
        return true;
    }
    return false;
}

// The header lines handed to libcurl, then the empty lines that stop it from adding framing headers of its own.
curl_slist* BuildHeaderList(const HeaderValueCollection& headers, bool disableExpectHeader)
{
    // curl_slist_append copies the text, so the local line may go away. The caller owns the list,
    // which libcurl reads during the transfer, and must free it afterwards.
    curl_slist* headerList = nullptr;
    KIV_LOGSTREAM_TRACE(CURL_HTTP_CLIENT_TAG, "Including headers:");
    for (const auto& [name, value] : headers)
    {
        // libcurl sends "name;" as the header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        KIV_LOGSTREAM_TRACE(CURL_HTTP_CLIENT_TAG, MaskSecrets(line));
        headerList = curl_slist_append(headerList, line.c_str());
    }
    if (headers.find(TRANSFER_ENCODING_HEADER) == headers.end())
        headerList = curl_slist_append(headerList, "transfer-encoding:");
    if (headers.find(CONTENT_LENGTH_HEADER) == headers.end())
        headerList = curl_slist_append(headerList, "content-length:");
    if (headers.find(CONTENT_TYPE_HEADER) == headers.end())
        headerList = curl_slist_append(headerList, "content-type:");
    // Without an Expect header libcurl sends the body at once instead of waiting for a "100
    // Continue" answer.
    if (disableExpectHeader)
        headerList = curl_slist_append(headerList, "Expect:");
    return headerList;
}

void AddMetric(HttpRequest& request, HttpClientMetricsType type, int64_t value)
{
    request.AddRequestMetric(GetHttpClientMetricNameByType(type), value);
}

// As far as libcurl reports them; also for failed transfers.
void AddTransferMetrics(CURL* handle, HttpRequest& request)
{
    // The first two times come as seconds in a double, so 0.0425 is stored as 42 ms.
    double seconds = 0;
    if (curl_easy_getinfo(handle, CURLINFO_NAMELOOKUP_TIME, &seconds) == CURLE_OK)
        AddMetric(request, HttpClientMetricsType::DnsLatency, static_cast<int64_t>(seconds * 1000));
    if (curl_easy_getinfo(handle, CURLINFO_STARTTRANSFER_TIME, &seconds) == CURLE_OK)
        AddMetric(request, HttpClientMetricsType::ConnectLatency, static_cast<int64_t>(seconds * 1000));
    // The time read into this value is in microseconds, so 42500 / 1000 gives 42 ms; the speeds
    // are bytes per second and go in unchanged.
    curl_off_t value = 0;
    if (curl_easy_getinfo(handle, CURLINFO_APPCONNECT_TIME_T, &value) == CURLE_OK)
        AddMetric(request, HttpClientMetricsType::SslLatency, value / 1000);
    if (curl_easy_getinfo(handle, CURLINFO_SPEED_DOWNLOAD_T, &value) == CURLE_OK)
    {
        AddMetric(request, HttpClientMetricsType::Throughput, value);
        AddMetric(request, HttpClientMetricsType::DownloadSpeed, value);
    }
    if (curl_easy_getinfo(handle, CURLINFO_SPEED_UPLOAD_T, &value) == CURLE_OK)
        AddMetric(request, HttpClientMetricsType::UploadSpeed, value);
    const char* ip = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK && ip != nullptr)
        request.SetResolvedRemoteHost(ip);
}

// After a transfer libcurl completed: the status, the final content type and the body length check.
void ReadTransferResult(CURL* handle, const CurlHttpClient& client, const HttpRequest& request, HttpResponse& response,
                        int64_t bytesReceived)
{
    long responseCode = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &responseCode);
    response.SetResponseCode(static_cast<HttpResponseCode>(responseCode));
    KIV_LOGSTREAM_DEBUG(CURL_HTTP_CLIENT_TAG, "Returned http response code " << responseCode);

    char* contentType = nullptr;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType);
    // Null when the answer named no type. WriteHeader keeps the first value of a repeated header,
    // which after a redirect can belong to the earlier response; libcurl's value is that of the
    // last one received.
    if (contentType != nullptr)
    {
        response.SetContentType(contentType);
        KIV_LOGSTREAM_DEBUG(CURL_HTTP_CLIENT_TAG, "Returned content type " << contentType);
    }

    // -1 means the length is unknown, as in a chunked answer, and the comparison is skipped.
    curl_off_t contentLength = -1;
    const bool hasLength = curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength) == CURLE_OK &&
                           contentLength != -1;
    // HEAD is left out because its content length describes a body that is not sent. With 1000
    // bytes announced and 600 counted, the response gets a network error although its status code
    // stays set.
    if (request.GetMethod() != HttpMethod::HTTP_HEAD && client.IsRequestProcessingEnabled() && hasLength)
    {
        KIV_LOGSTREAM_TRACE(CURL_HTTP_CLIENT_TAG, "Response content-length header: " << contentLength);
        KIV_LOGSTREAM_TRACE(CURL_HTTP_CLIENT_TAG, "Response body length: " << bytesReceived);
        if (contentLength != bytesReceived)
        {
            const char* message = "Response body length doesn't match the content-length header.";
            response.SetClientErrorType(Client::CoreErrors::NETWORK_CONNECTION);
            response.SetClientErrorMessage(message);
            KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG, message);
        }
    }
}
} // namespace

// One flag for the process, as libcurl's global state is shared by all clients in it.
std::atomic<bool> CurlHttpClient::isInit{false};

// requestTimeoutMs becomes the pool's low-speed window, so it limits a stalled transfer, while
// httpRequestTimeoutMs limits the whole one. Redirects are followed under ALWAYS, and under
// DEFAULT except in the region "kiv-global"; any other policy turns them off.
CurlHttpClient::CurlHttpClient(const Client::ClientConfiguration& clientConfig)
    : m_curlHandleContainer(clientConfig.maxConnections, clientConfig.httpRequestTimeoutMs,
                            clientConfig.connectTimeoutMs, clientConfig.enableTcpKeepAlive,
                            clientConfig.tcpKeepAliveIntervalMs, clientConfig.requestTimeoutMs,
                            clientConfig.lowSpeedLimit, clientConfig.version),
      m_isAllowSystemProxy(clientConfig.allowSystemProxy), m_isUsingProxy(!clientConfig.proxyHost.empty()),
      m_proxyUserName(clientConfig.proxyUserName), m_proxyPassword(clientConfig.proxyPassword),
      m_proxyScheme(SchemeMapper::ToString(clientConfig.proxyScheme)), m_proxyHost(clientConfig.proxyHost),
      m_proxyPort(clientConfig.proxyPort), m_verifySSL(clientConfig.verifySSL), m_caPath(clientConfig.caPath),
      m_caFile(clientConfig.caFile), m_disableHostNameVerification(clientConfig.disableHostNameVerification),
      m_proxyCaPath(clientConfig.proxyCaPath), m_proxyCaFile(clientConfig.proxyCaFile),
      m_disableExpectHeader(clientConfig.disableExpectHeader),
      m_allowRedirects(clientConfig.followRedirects == Client::FollowRedirectsPolicy::ALWAYS ||
                       (clientConfig.followRedirects == Client::FollowRedirectsPolicy::DEFAULT &&
                        clientConfig.region != GLOBAL_PSEUDO_REGION)),
      m_streamProbeMode(clientConfig.streamProbeMode), m_httpRequestTimeoutMs(clientConfig.httpRequestTimeoutMs),
      m_connectTimeoutMs(clientConfig.connectTimeoutMs)
{
    // libcurl takes the hosts as one comma-separated text: a and b give "a,b", with no comma at
    // either end.
    for (size_t i = 0; i < clientConfig.nonProxyHosts.GetLength(); ++i)
    {
        if (i > 0)
            m_nonProxyHosts += ",";
        m_nonProxyHosts += clientConfig.nonProxyHosts[i];
    }
    // The bundle libcurl is built with here is the system's own store; there is nothing further to switch on.
    static std::once_flag s_systemCaStoreNoted;
    if (clientConfig.useSystemCaStore)
        std::call_once(s_systemCaStoreNoted,
                       [] {
                           KIV_LOGSTREAM_DEBUG(CURL_HTTP_CLIENT_TAG,
                                               "The system CA store is libcurl's default CA bundle; nothing to set.");
                       });
}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::InitGlobalState()
{
    if (isInit)
        return;
    const curl_version_info_data* versionInfo = curl_version_info(CURLVERSION_NOW);
    KIV_LOGSTREAM_INFO(CURL_HTTP_CLIENT_TAG, "Initializing Curl library with version: "
                                                 << versionInfo->version << ", ssl version: "
                                                 << (versionInfo->ssl_version ? versionInfo->ssl_version : ""));
    // A failure clears the flag again, so a later call can retry and CleanupGlobalState does not
    // undo an initialisation that did not succeed.
    isInit = true;
    const CURLcode code = curl_global_init(CURL_GLOBAL_ALL);
    if (code != CURLE_OK)
    {
        KIV_LOGSTREAM_FATAL(CURL_HTTP_CLIENT_TAG, "Failed to init curl, return code " << code);
        isInit = false;
    }
}

void CurlHttpClient::CleanupGlobalState()
{
    if (!isInit)
        return;
    curl_global_cleanup();
    isInit = false;
}

// Installed only for event streams. libcurl keeps calling it while an upload is paused, which
// makes it the place to resume after ReadBodyStreaming found no data; the byte counts are not
// needed. Returning 0 lets the transfer go on.
int CurlHttpClient::CurlProgressCallback(void* userdata, int64_t, int64_t, int64_t, int64_t)
{
    auto* context = static_cast<CurlReadCallbackContext*>(userdata);
    const std::shared_ptr<std::iostream>& ioStream = context->m_request->GetContentBody();
    if (ioStream != nullptr && !ioStream->eof())
    {
        // Probing takes one byte that is already available and puts it back for ReadBody; with no
        // byte ready the upload stays paused. The other mode peeks, which can block until data or
        // the end arrives, and then resumes.
        if (context->m_client->m_streamProbeMode != 0)
        {
            char probe = 0;
            if (ioStream->readsome(&probe, 1) == 0)
                return 0;
            ioStream->unget();
            if (!ioStream->good())
                KIV_LOGSTREAM_WARN(CURL_HTTP_CLIENT_TAG, "Input stream failed to perform unget().");
        }
        else
        {
            ioStream->peek();
        }
    }
    // Also reached at the end of the stream, since ReadBody has to run once more to return 0 and
    // close the body.
    curl_easy_pause(context->m_curlHandle, CURLPAUSE_CONT);
    return 0;
}

// Empty here. MakeRequest calls it after its own options, and only the deadline's time-outs are
// set later.
void CurlHttpClient::OverrideOptionsOnConnectionHandle(void*) const {}

// Blocks until the transfer ends; the callbacks above run inside curl_easy_perform. Each return
// hands back a response, and failures are reported in its client error fields.
std::shared_ptr<HttpResponse> CurlHttpClient::MakeRequest(const std::shared_ptr<HttpRequest>& request,
                                                          RateLimiterInterface* readLimiter,
                                                          RateLimiterInterface* writeLimiter) const
{
    const std::string uri = request->GetUri().GetURIString(true);
    auto response = std::make_shared<Standard::StandardHttpResponse>(request);
    KIV_LOGSTREAM_TRACE(CURL_HTTP_CLIENT_TAG, "Making request to " << MaskSecrets(uri));
    if (writeLimiter != nullptr)
        writeLimiter->PayForBytes(static_cast<int64_t>(request->GetSize()));

    // One copy serves both the check and the header list, so the headers checked are the ones
    // sent. The two early returns below come before the list is built and a handle is taken, so
    // they have nothing to give back.
    const HeaderValueCollection headers = request->GetHeaders();
    if (RefuseUnsafeHeaders(headers, *response))
        return response;
    // A caller's deadline (a login's time-out): past it nothing is sent; before it the transfer gets the time left.
    const std::optional<int64_t> left = Utils::ScopedCallDeadline::MillisecondsLeft();
    // An empty optional means that no deadline is set, and the client's own limits apply.
    if (left && *left <= 0)
    {
        response->SetClientErrorType(Client::CoreErrors::REQUEST_TIMEOUT);
        response->SetClientErrorMessage("The caller's time limit has passed: the request was not sent");
        KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG, "The caller's time limit has passed: the request was not sent");
        return response;
    }
    curl_slist* headerList = BuildHeaderList(headers, m_disableExpectHeader);

    CURL* handle = m_curlHandleContainer.AcquireCurlHandle();
    KIV_LOGSTREAM_DEBUG(CURL_HTTP_CLIENT_TAG, "Obtained connection handle " << handle);
    // libcurl keeps the pointer and does not copy the list, so the list is freed only at the end.
    if (headerList != nullptr)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList);

    CurlWriteCallbackContext writeContext{this, request.get(), response.get(), readLimiter};
    CurlReadCallbackContext readContext{this, handle, writeLimiter, request.get(), nullptr};
    if (request->GetContentBody() != nullptr)
        readContext.m_chunkedStream = std::make_shared<KivChunkedStream<>>(request.get(), request->GetContentBody());

    SetOptCodeForHttpMethod(handle, *request);

    curl_easy_setopt(handle, CURLOPT_URL, uri.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &writeContext);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &writeContext);
    if (!m_caPath.empty())
        curl_easy_setopt(handle, CURLOPT_CAPATH, m_caPath.c_str());
    if (!m_caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, m_caFile.c_str());
    // The in-memory cookie engine, reading no file.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    if (m_verifySSL)
    {
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 requires the certificate to name the host that was called; 0 drops this check alone,
        // and the certificate chain is still verified.
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, m_disableHostNameVerification ? 0L : 2L);
        // Sets the lowest version accepted, so newer ones can still be negotiated.
        curl_easy_setopt(handle, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
    }
    else
    {
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, m_allowRedirects ? 1L : 0L);
    KIV_LOGSTREAM_TRACE(CURL_HTTP_CLIENT_TAG, "Activating CURL traces");
    // CurlDebugCallback is called only while verbose is on.
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, CurlDebugCallback);

    if (m_isUsingProxy)
    {
        // libcurl copies string options, so this local text may go out of scope before the
        // transfer. The port goes in separately.
        const std::string proxy = m_proxyScheme + "://" + m_proxyHost;
        curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str());
        curl_easy_setopt(handle, CURLOPT_PROXYPORT, static_cast<long>(m_proxyPort));
        if (!m_proxyCaPath.empty())
            curl_easy_setopt(handle, CURLOPT_PROXY_CAPATH, m_proxyCaPath.c_str());
        if (!m_proxyCaFile.empty())
            curl_easy_setopt(handle, CURLOPT_PROXY_CAINFO, m_proxyCaFile.c_str());
        // Either one is enough, so a user name without a password is sent as well.
        if (!m_proxyUserName.empty() || !m_proxyPassword.empty())
        {
            curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, m_proxyUserName.c_str());
            curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, m_proxyPassword.c_str());
        }
        curl_easy_setopt(handle, CURLOPT_NOPROXY, m_nonProxyHosts.c_str());
    }
    else if (!m_isAllowSystemProxy)
    {
        // No proxy at all, not even one from http_proxy, https_proxy or all_proxy.
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
    }

    // The seek function matters beside the read function: without it libcurl might be unable to
    // rewind a body that was partly sent.
    if (request->GetContentBody() != nullptr)
    {
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadBodyFunc);
        curl_easy_setopt(handle, CURLOPT_READDATA, &readContext);
        curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, SeekBody);
        curl_easy_setopt(handle, CURLOPT_SEEKDATA, &readContext);
        // Replaces the read function set just above. libcurl calls the progress callback only with
        // CURLOPT_NOPROGRESS at 0, and without that call a paused upload would not resume.
        if (request->IsEventStreamRequest())
        {
            curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadBodyStreaming);
            curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, CurlProgressCallback);
            curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &readContext);
        }
    }

    OverrideOptionsOnConnectionHandle(handle);
    if (left)
    {
        // A limit of 0 means none and must not win the minimum. With 1200 ms left, an own limit of
        // 30000 or 0 gives 1200, and one of 500 stays 500.
        const auto shortest = [&](int64_t own) { return static_cast<long>(own > 0 ? std::min(own, *left) : *left); };
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, shortest(m_httpRequestTimeoutMs));
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, shortest(m_connectTimeoutMs));
    }
    // Taken after the handle was acquired, so waiting for the pool is not part of the request
    // latency. The release of the handle and the final flush are.
    const Utils::DateTime startTransmissionTime = Utils::DateTime::Now();
    const CURLcode curlResponseCode = curl_easy_perform(handle);
    if (left)
    {
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(m_httpRequestTimeoutMs));
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeoutMs));
    }
    // A callback that stops a cancelled transfer shows up as a curl error as well, so the handler
    // is asked again to tell the two apart. Cancellation wins even when the transfer had
    // completed.
    const bool shouldContinueRequest = ContinueRequest(*request);
    if (curlResponseCode != CURLE_OK && shouldContinueRequest)
    {
        const std::string curlError = curl_easy_strerror(curlResponseCode);
        response->SetClientErrorType(Client::CoreErrors::NETWORK_CONNECTION);
        response->SetClientErrorMessage("curlCode: " + std::to_string(curlResponseCode) + ", " + curlError);
        KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG,
                            "Curl returned error code " << curlResponseCode << " - " << curlError);
    }
    else if (!shouldContinueRequest)
    {
        response->SetClientErrorType(REQUEST_CANCELLED_BY_CALLER);
        response->SetClientErrorMessage("Request cancelled by user's continuation handler");
    }
    else
    {
        ReadTransferResult(handle, *this, *request, *response, writeContext.m_numBytesResponseReceived);
        KIV_LOGSTREAM_DEBUG(CURL_HTTP_CLIENT_TAG, "Releasing curl handle " << handle);
    }

    // Has to come before the handle is given back: after that it may be freed, or in use by
    // another thread.
    AddTransferMetrics(handle, *request);
    // A failed transfer's handle goes with its connections, so a broken connection is never reused.
    if (curlResponseCode != CURLE_OK)
        m_curlHandleContainer.DestroyCurlHandle(handle);
    else
        m_curlHandleContainer.ReleaseCurlHandle(handle);

    // Runs for failed transfers too. A failed flush replaces a client error set earlier.
    std::iostream& body = response->GetResponseBody();
    body.flush();
    if (body.fail())
    {
        const std::string message = "Failed to flush response stream " + StreamStateText(body);
        response->SetClientErrorType(Client::CoreErrors::INTERNAL_FAILURE);
        response->SetClientErrorMessage(message);
        KIV_LOGSTREAM_ERROR(CURL_HTTP_CLIENT_TAG, message);
    }
    AddMetric(*request, HttpClientMetricsType::RequestLatency,
              (Utils::DateTime::Now() - startTransmissionTime).count());

    readContext.m_chunkedStream.reset();
    // By now the handle has been reset or destroyed, so it no longer refers to the list.
    curl_slist_free_all(headerList);
    return response;
}
} // namespace Http
} // namespace Kiv
