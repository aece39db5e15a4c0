// The signer registry interface each service client holds.
#pragma once

#include <memory>
#include <string>

namespace Kiv
{
namespace Client
{
class KIVAuthSigner;
} // namespace Client

namespace Auth
{
class KIVCredentialsProvider;

class KIVAuthSignerProvider
{
public:
    /// The signer of that name, or an empty handle.
    virtual std::shared_ptr<Client::KIVAuthSigner> GetSigner(const std::string& signerName) const = 0;
    virtual void AddSigner(std::shared_ptr<Client::KIVAuthSigner>& signer) = 0;
    virtual std::shared_ptr<KIVCredentialsProvider> GetCredentialsProvider() const = 0;
    virtual ~KIVAuthSignerProvider();
};
} // namespace Auth
} // namespace Kiv
