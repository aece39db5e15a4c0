// The signer interface's shared behaviour: the overloads that funnel into SignRequest and the clock skew.
#include "kiv-sdk-core/auth/KIVAuthSigner.h"

namespace Kiv
{
namespace Client
{
KIVAuthSigner::KIVAuthSigner() = default;

KIVAuthSigner::~KIVAuthSigner() = default;

bool KIVAuthSigner::SignRequest(Http::HttpRequest& request, bool) const
{
    return SignRequest(request);
}

bool KIVAuthSigner::SignRequest(Http::HttpRequest& request, const char*, bool) const
{
    return SignRequest(request);
}

bool KIVAuthSigner::SignRequest(Http::HttpRequest& request, const char*, const char*, bool) const
{
    return SignRequest(request);
}

bool KIVAuthSigner::SignEventMessage(Utils::Event::Message&, std::string&) const
{
    return false;
}

void KIVAuthSigner::SetClockSkew(const std::chrono::milliseconds& clockSkew)
{
    m_clockSkewMs.exchange(clockSkew.count());
}

Utils::DateTime KIVAuthSigner::GetSigningTimestamp() const
{
    return Utils::DateTime::Now() + GetClockSkewOffset();
}

std::chrono::milliseconds KIVAuthSigner::GetClockSkewOffset() const
{
    return std::chrono::milliseconds(m_clockSkewMs.load());
}
} // namespace Client
} // namespace Kiv
