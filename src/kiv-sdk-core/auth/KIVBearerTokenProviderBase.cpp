// The bearer-token source interface's key function.
#include "kiv-sdk-core/auth/KIVBearerTokenProviderBase.h"

namespace Kiv
{
namespace Auth
{
KIVBearerTokenProviderBase::~KIVBearerTokenProviderBase() = default;
} // namespace Auth
} // namespace Kiv
