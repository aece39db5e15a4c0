// Fuzz target: a request made of fuzzed text (first line the address, every later line "name:value" a header) signed
// by both signers, through headers and into the query. The SDK's signer always signs a request it has credentials
// for; the runtime signer either completes exactly once with an Authorization header or refuses with an error code
// and no completion.
#include "kiv-sdk-core/auth/KIVAuthV4Signer.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"

#include "kiv-c-auth/credentials.h"
#include "kiv-c-auth/signable.h"
#include "kiv-c-auth/signing.h"
#include "kiv-c-cal/cal.h"
#include "kiv-c-common/array_list.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-http/request_response.h"

#include <stdint.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Calls abort rather than assert, so the checks also run in builds that define NDEBUG, and
// libFuzzer reports the input as a crash.
void check(bool condition)
{
    if (!condition)
        abort();
}

// What OnComplete leaves for SignWithRuntime. An error of 0 is also the starting value, so only
// calls tells a success from a callback that never ran.
struct Completion
{
    int calls = 0;
    int error = 0;
    bool authorization = false;
    bool signatureParam = false;
};

void OnComplete(kiv_signing_result* result, int errorCode, void* userData)
{
    auto* completion = static_cast<Completion*>(userData);
    ++completion->calls;
    completion->error = errorCode;
    // A result comes exactly when the error code is 0; both or neither breaks the contract.
    check((result == nullptr) == (errorCode != 0));
    if (result == nullptr)
        return;
    // Both lists are searched, so one callback serves header signing and query signing.
    for (const kiv_string* listName :
         {g_kiv_http_headers_property_list_name, g_kiv_http_query_params_property_list_name})
    {
        kiv_array_list* list = nullptr;
        kiv_signing_result_get_property_list(result, listName, &list);
        // The list pointer starts null, and a list that is not there simply gives no iterations.
        for (size_t i = 0; list != nullptr && i < kiv_array_list_length(list); ++i)
        {
            kiv_signing_result_property* pair = nullptr;
            kiv_array_list_get_at_ptr(list, reinterpret_cast<void**>(&pair), i);
            // Or-ing keeps a match found earlier, in this list or the previous one.
            completion->authorization |= std::string(kiv_string_c_str(pair->name)) == "Authorization";
            completion->signatureParam |= std::string(kiv_string_c_str(pair->name)) == "X-Nrv-Signature";
        }
    }
}

// Builds a fresh message and signable for each call, so one signature type cannot affect the next.
// The path and headers stay owned by the caller, and the cursors made from them are valid
// throughout.
void SignWithRuntime(const std::string& path, const std::vector<std::pair<std::string, std::string>>& headers,
                     const kiv_credentials* credentials, kiv_signature_type type)
{
    kiv_http_message* message = kiv_http_message_new_request(kiv_default_allocator());
    kiv_http_message_set_request_method(message, kiv_byte_cursor_from_c_str("GET"));
    kiv_http_message_set_request_path(message, kiv_byte_cursor_from_array(path.data(), path.size()));
    for (const auto& [name, value] : headers)
        kiv_http_message_add_header(message, kiv_http_header{kiv_byte_cursor_from_array(name.data(), name.size()),
                                                             kiv_byte_cursor_from_array(value.data(), value.size()),
                                                             {}});
    kiv_signable* signable = kiv_signable_new_http_request(kiv_default_allocator(), message);

    // Value-initialised, so every field not assigned below is zero.
    kiv_signing_config_kiv config{};
    config.config_type = KIV_SIGNING_CONFIG_KIV;
    config.algorithm = KIV_SIGNING_ALGORITHM_V4;
    config.signature_type = type;
    config.region = kiv_byte_cursor_from_c_str("xx-test-1");
    config.service = kiv_byte_cursor_from_c_str("vrel");
    config.flags.use_double_uri_encode = 1;
    config.flags.should_normalize_uri_path = 1;
    config.credentials = credentials;
    config.expiration_in_seconds = 60;
    // The callback writes here through a raw pointer, so it has to run before this function
    // returns.
    Completion completion;
    int returned =
        kiv_sign_request_kiv(kiv_default_allocator(), signable,
                             reinterpret_cast<const kiv_signing_config_base*>(&config), OnComplete, &completion);
    check(returned == KIV_OP_SUCCESS && completion.calls == 1);
    // The signature has to land where the type asked for it: an Authorization header, or an
    // X-Nrv-Signature query parameter.
    if (completion.error == 0)
        check(type == KIV_ST_HTTP_REQUEST_VIA_HEADERS ? completion.authorization : completion.signatureParam);
    // The signable was made over the message, so it goes first.
    kiv_signable_destroy(signable);
    kiv_http_message_release(message);
}

struct Environment
{
    Environment()
    {
        kiv_cal_library_init(kiv_default_allocator());
        Kiv::Utils::Crypto::InitCrypto();
        check(kiv_signing_init_signing_tables(kiv_default_allocator()) == KIV_OP_SUCCESS);
        credentials = kiv_credentials_new(kiv_default_allocator(), kiv_byte_cursor_from_c_str("OVRINTESTKEYID0001"),
                                          kiv_byte_cursor_from_c_str("secret"), kiv_byte_cursor_from_c_str("token"), 0);
        // Same key id as the runtime credentials; the Authorization prefix checked below spells it
        // out.
        provider = std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>("OVRINTESTKEYID0001", "secret", "token");
    }
    kiv_credentials* credentials;
    std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> provider;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and shared by all later ones.
    static Environment environment;
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t lineEnd = text.find('\n');
    // Without a line feed, lineEnd is npos: the whole text is the address and the loop is skipped.
    std::string address = text.substr(0, lineEnd);
    std::vector<std::pair<std::string, std::string>> headers;
    while (lineEnd != std::string::npos)
    {
        size_t start = lineEnd + 1;
        lineEnd = text.find('\n', start);
        std::string line = text.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        // The first colon splits, so "a:b:c" gives "a" and "b:c"; a line without one is dropped,
        // and ":x" gives an empty name.
        size_t colon = line.find(':');
        if (colon != std::string::npos)
            headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }

    SignWithRuntime(address, headers, environment.credentials, KIV_ST_HTTP_REQUEST_VIA_HEADERS);
    SignWithRuntime(address, headers, environment.credentials, KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS);

    Kiv::Client::KIVAuthV4Signer signer(environment.provider, "vrel", "xx-test-1");
    Kiv::Http::Standard::StandardHttpRequest request(Kiv::Http::URI(address), Kiv::Http::HttpMethod::HTTP_GET);
    for (const auto& [name, value] : headers)
        request.SetHeaderValue(name, value);
    // Copied before signing, so that presigning starts from a request without the first
    // signature's headers.
    Kiv::Http::Standard::StandardHttpRequest presigned(request);
    check(signer.SignRequest(request));
    // Searching backwards from position 0 can match only there, which makes this a prefix test.
    check(request.GetHeaderValue("authorization").rfind("KIV4-HMAC-SHA256 Credential=OVRINTESTKEYID0001/", 0) == 0);
    check(signer.PresignRequest(presigned, 60));
    const std::string& query = presigned.GetUri().GetQueryString();
    // The fuzzed address may carry a parameter of this name itself, so the last one is taken.
    size_t signature = query.rfind("&X-Nrv-Signature=");
    // 17 is the length of "&X-Nrv-Signature=" and 64 that of a SHA-256 value in hex. The signature
    // must therefore end the query: in one of 300 characters it starts at 219.
    check(signature != std::string::npos && query.size() - signature == 17 + 64);
    return 0;
}
