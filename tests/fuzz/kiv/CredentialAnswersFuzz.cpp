// Fuzz target: any bytes as the answer of every credentials source - the container endpoint's document, the
// instance-metadata role credentials (through the instance-profile loader), the single-sign-on portal's role
// credentials and OIDC token answer, the token service's web-identity answer and a credential process's output.
// Readers that refuse a body leave the credentials empty.
#include "kiv-sdk-core/auth/GeneralHTTPCredentialsProvider.h"
#include "kiv-sdk-core/auth/KIVCredentials.h"
#include "kiv-sdk-core/auth/ProcessCredentialsProvider.h"
#include "kiv-sdk-core/config/HostixInstanceProfileConfigLoader.h"
#include "kiv-sdk-core/internal/HostixMetadataClient.h"
#include "kiv-sdk-core/internal/SSOCredentialsClient.h"
#include "kiv-sdk-core/internal/VrelCredentialsClient.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <stdint.h>
#include <stdlib.h>

#include <memory>
#include <string>

namespace
{
using namespace Kiv;

void check(bool condition)
{
    if (!condition)
        abort();
}

// A metadata client that answers with the fuzzer's body and never touches the network.
class BodyMetadataClient : public Internal::HostixMetadataClient
{
public:
    BodyMetadataClient() : HostixMetadataClient("http://127.0.0.1:9") {}
    std::string GetDefaultCredentialsSecurely() const override { return body; }
    std::string GetCurrentRegion() const override { return "kv-central-1"; }

    std::string body;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    const bool json = Utils::Json::JsonValue(body).WasParseSuccessful();

    Auth::KIVCredentials container;
    check(Auth::GeneralHTTPCredentialsProvider::ReadAnswer(body, container) == json);
    check(json || container.IsEmpty());

    static const std::shared_ptr<BodyMetadataClient> metadata = std::make_shared<BodyMetadataClient>();
    metadata->body = body;
    Config::HostixInstanceProfileConfigLoader loader(metadata);
    loader.Load();

    const Internal::SSOGetRoleCredentialsResult portal = Internal::SSOCredentialsClient::ReadRoleCredentials(body, 200);
    check(json || portal.creds.IsEmpty());
    const Internal::SSOCreateTokenResult token = Internal::SSOCredentialsClient::ReadCreateTokenAnswer(body);
    check(json || (token.accessToken.empty() && token.expiresIn == 0));

    Internal::VrelCredentialsClient::ReadAnswer(body);

    const Auth::KIVCredentials process = Auth::CredentialsFromProcessOutput(body, "fuzz");
    check(json || process.IsEmpty());
    return 0;
}
