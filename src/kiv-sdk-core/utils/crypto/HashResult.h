// The result of a digest: a success outcome holding the digest, or a failure outcome with an empty buffer and false.
#pragma once

#include "kiv-sdk-core/utils/Array.h"
#include "kiv-sdk-core/utils/Outcome.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
using HashResult = Outcome<ByteBuffer, bool>;
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
