// A provider that asks its providers in order and hands out the first complete credentials (access key id and
// secret key both present), asking the provider that answered last time first.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

#include <memory>
#include <vector>

namespace Kiv
{
namespace Auth
{
class KIVCredentialsProviderChain : public KIVCredentialsProvider
{
public:
    ~KIVCredentialsProviderChain() override;

    /// Empty credentials when no provider has complete ones.
    KIVCredentials GetKIVCredentials() override;

    const std::vector<std::shared_ptr<KIVCredentialsProvider>>& GetProviders() const { return m_providers; }

protected:
    KIVCredentialsProviderChain();
    /// For the constructors of derived chains only.
    void AddProvider(const std::shared_ptr<KIVCredentialsProvider>& provider) { m_providers.push_back(provider); }

private:
    std::vector<std::shared_ptr<KIVCredentialsProvider>> m_providers;
    std::shared_ptr<KIVCredentialsProvider> m_lastGoodProvider;
    mutable Utils::Threading::ReaderWriterLock m_lastGoodProviderLock;
};
} // namespace Auth
} // namespace Kiv
