// The signer registry interface's key function.
#include "kiv-sdk-core/auth/KIVAuthSignerProvider.h"

namespace Kiv
{
namespace Auth
{
KIVAuthSignerProvider::~KIVAuthSignerProvider() = default;
} // namespace Auth
} // namespace Kiv
