// The signer registry of one service client.
#include "kiv-sdk-core/auth/DefaultAuthSignerProvider.h"

#include "kiv-sdk-core/auth/KIVNullSigner.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <cstring>

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const PROVIDER_LOG_TAG = "AuthSignerProvider";
} // namespace

DefaultAuthSignerProvider::DefaultAuthSignerProvider(const std::shared_ptr<Client::KIVAuthSigner>& signer)
{
    // Registered before anything else, so the lookup of its name succeeds even for a client
    // without a signer of its own.
    m_signers.push_back(std::make_shared<Client::KIVNullSigner>());
    if (signer)
        m_signers.push_back(signer);
}

DefaultAuthSignerProvider::~DefaultAuthSignerProvider() = default;

std::shared_ptr<Client::KIVAuthSigner> DefaultAuthSignerProvider::GetSigner(const std::string& signerName) const
{
    // The first match wins, so a signer added later under a name already taken is not reached. The
    // comparison is case-sensitive.
    for (const auto& signer : m_signers)
        if (signerName == signer->GetName())
            return signer;
    KIV_LOGSTREAM_ERROR(PROVIDER_LOG_TAG, "Request's signer: '" << signerName << "' is not found in the signer's map.");
    return nullptr;
}

void DefaultAuthSignerProvider::AddSigner(std::shared_ptr<Client::KIVAuthSigner>& signer)
{
    // The handle must not be null, because GetSigner dereferences the entries it passes. Appending
    // may move the vector's storage, so no lookup may run at the same time.
    m_signers.push_back(signer);
}

std::shared_ptr<KIVCredentialsProvider> DefaultAuthSignerProvider::GetCredentialsProvider() const
{
    return m_credentialsProvider;
}
} // namespace Auth
} // namespace Kiv
