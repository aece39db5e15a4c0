// The signer that leaves requests unsigned.
#include "kiv-sdk-core/auth/KIVNullSigner.h"

namespace Kiv
{
namespace Client
{
KIVNullSigner::~KIVNullSigner() = default;

bool KIVNullSigner::SignRequest(Http::HttpRequest&) const
{
    return true;
}

bool KIVNullSigner::SignEventMessage(Utils::Event::Message&, std::string&) const
{
    return true;
}

bool KIVNullSigner::PresignRequest(Http::HttpRequest&, long long) const
{
    return false;
}

bool KIVNullSigner::PresignRequest(Http::HttpRequest&, const char*, long long) const
{
    return false;
}

bool KIVNullSigner::PresignRequest(Http::HttpRequest&, const char*, const char*, long long) const
{
    return false;
}

const char* KIVNullSigner::GetName() const
{
    return Auth::NULL_SIGNER;
}
} // namespace Client
} // namespace Kiv
