// The signer that leaves requests unsigned.
#pragma once

#include "kiv-sdk-core/auth/KIVAuthSigner.h"

namespace Kiv
{
namespace Client
{
class KIVNullSigner : public KIVAuthSigner
{
public:
    ~KIVNullSigner() override;

    using KIVAuthSigner::SignRequest;
    /// True; the request is not touched.
    bool SignRequest(Http::HttpRequest& request) const override;
    bool SignEventMessage(Utils::Event::Message& message, std::string& priorSignature) const override;
    /// False; the request is not touched.
    bool PresignRequest(Http::HttpRequest& request, long long expirationInSeconds) const override;
    bool PresignRequest(Http::HttpRequest& request, const char* region, long long expirationInSeconds) const override;
    bool PresignRequest(Http::HttpRequest& request, const char* region, const char* serviceName,
                        long long expirationInSeconds) const override;
    /// "NullSigner".
    const char* GetName() const override;
};
} // namespace Client
} // namespace Kiv
