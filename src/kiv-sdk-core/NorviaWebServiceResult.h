// The result of a cloud call or resource fetch: its payload, the response headers and the HTTP status.
#pragma once

#include "kiv-sdk-core/http/HttpResponseCode.h"
#include "kiv-sdk-core/http/HttpTypes.h"

#include <utility>

namespace Kiv
{
template <typename PAYLOAD_TYPE> class NorviaWebServiceResult
{
public:
    /// An empty payload and headers, status -1 (no request made).
    NorviaWebServiceResult() = default;
    /// Status 200.
    NorviaWebServiceResult(const PAYLOAD_TYPE& payload, const Http::HeaderValueCollection& headers)
        : m_payload(payload), m_responseHeaders(headers), m_responseCode(Http::HttpResponseCode::OK)
    {
    }
    NorviaWebServiceResult(const PAYLOAD_TYPE& payload, const Http::HeaderValueCollection& headers,
                           Http::HttpResponseCode responseCode)
        : m_payload(payload), m_responseHeaders(headers), m_responseCode(responseCode)
    {
    }

    const PAYLOAD_TYPE& GetPayload() const { return m_payload; }
    /// The payload may be moved out.
    PAYLOAD_TYPE& GetPayload() { return m_payload; }
    /// Names lower-cased.
    const Http::HeaderValueCollection& GetResponseHeaders() const { return m_responseHeaders; }
    Http::HttpResponseCode GetResponseCode() const { return m_responseCode; }

private:
    PAYLOAD_TYPE m_payload{};
    Http::HeaderValueCollection m_responseHeaders;
    Http::HttpResponseCode m_responseCode = Http::HttpResponseCode::REQUEST_NOT_MADE;
};
} // namespace Kiv
