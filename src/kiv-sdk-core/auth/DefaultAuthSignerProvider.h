// The signer registry of one service client: the null signer first, then the client's own signer.
#pragma once

#include "kiv-sdk-core/auth/KIVAuthSignerProvider.h"

#include <memory>
#include <string>
#include <vector>

namespace Kiv
{
namespace Auth
{
class DefaultAuthSignerProvider : public KIVAuthSignerProvider
{
public:
    /// A null signer pointer leaves the null signer alone in the registry.
    explicit DefaultAuthSignerProvider(const std::shared_ptr<Client::KIVAuthSigner>& signer);
    ~DefaultAuthSignerProvider() override;

    /// The first signer, in registration order, whose GetName is exactly the name; otherwise an Error line (tag
    /// "AuthSignerProvider") "Request's signer: '<name>' is not found in the signer's map." and an empty handle.
    std::shared_ptr<Client::KIVAuthSigner> GetSigner(const std::string& signerName) const override;
    /// Appends without looking for a signer of the same name; not synchronised.
    void AddSigner(std::shared_ptr<Client::KIVAuthSigner>& signer) override;
    /// Empty for registries made by this constructor.
    std::shared_ptr<KIVCredentialsProvider> GetCredentialsProvider() const override;

private:
    std::vector<std::shared_ptr<Client::KIVAuthSigner>> m_signers;
    std::shared_ptr<KIVCredentialsProvider> m_credentialsProvider;
};
} // namespace Auth
} // namespace Kiv
