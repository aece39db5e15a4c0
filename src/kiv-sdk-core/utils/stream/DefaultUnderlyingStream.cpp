// The default response body stream.
#include "kiv-sdk-core/utils/stream/DefaultUnderlyingStream.h"

#include "kiv-sdk-core/Memory.h"

namespace Kiv
{
namespace Utils
{
namespace Stream
{
DefaultUnderlyingStream::DefaultUnderlyingStream() : std::iostream(Kiv::New<std::stringbuf>("DefaultUnderlyingStream"))
{
}

DefaultUnderlyingStream::~DefaultUnderlyingStream()
{
    Kiv::Delete(rdbuf());
}
} // namespace Stream
} // namespace Utils
} // namespace Kiv
