// Fuzz target: any body through the JSON and the XML error marshaller. The first two bytes choose the status and an
// error-type header; the rest is the body. Every body yields an error carrying the status, the headers and a payload
// of the marshaller's kind (none for an empty body), and the error's text form can be written.
#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/JsonErrorMarshaller.h"
#include "kiv-sdk-core/client/XmlErrorMarshaller.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include <stdint.h>
#include <stdlib.h>

#include <memory>
#include <sstream>
#include <string>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}

const int kStatuses[] = {400, 401, 403, 404, 408, 429, 500, 502, 503, 505, 509, 599};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialised = (Kiv::Client::CoreErrorsMapper::InitCoreErrorsMapper(), true);
    (void)initialised;
    if (size < 2)
        return 0;
    int status = kStatuses[data[0] % (sizeof(kStatuses) / sizeof(kStatuses[0]))];
    bool errorTypeHeader = (data[1] & 1) != 0;
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);

    auto request = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(Kiv::Http::URI("https://h/"),
                                                                              Kiv::Http::HttpMethod::HTTP_POST);
    request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    Kiv::Client::JsonErrorMarshaller json;
    Kiv::Client::XmlErrorMarshaller xml;
    const Kiv::Client::KIVErrorMarshaller* marshallers[] = {&json, &xml};
    for (const Kiv::Client::KIVErrorMarshaller* marshaller : marshallers)
    {
        auto response = std::make_shared<Kiv::Http::Standard::StandardHttpResponse>(request);
        response->SetResponseCode(static_cast<Kiv::Http::HttpResponseCode>(status));
        if (errorTypeHeader)
            response->AddHeader("x-nrvn-ErrorType", body.substr(0, 16));
        response->GetResponseBody().write(body.data(), static_cast<std::streamsize>(body.size()));
        Kiv::Client::KIVError<Kiv::Client::CoreErrors> error = marshaller->BuildKIVError(response);
        check(static_cast<int>(error.GetResponseCode()) == status);
        check(error.GetResponseHeaders() == response->GetHeaders());
        auto expected = body.empty()          ? Kiv::Client::ErrorPayloadType::NOT_SET
                        : marshaller == &json ? Kiv::Client::ErrorPayloadType::JSON
                                              : Kiv::Client::ErrorPayloadType::XML;
        check(error.GetErrorPayloadType() == expected);
        std::ostringstream text;
        text << error;
        check(!text.str().empty());
    }
    return 0;
}
