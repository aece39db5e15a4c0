// A runtime byte cursor over an SDK byte buffer's bytes in use, for the adapters over the runtime.
#pragma once

#include "kiv-sdk-core/utils/Array.h"

#include "kiv-crt/Types.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
inline Crt::ByteCursor CursorOf(const ByteBuffer& buffer)
{
    return Crt::ByteCursorFromArray(buffer.GetUnderlyingData(), buffer.GetLength());
}

/// A runtime buffer over the whole storage of an SDK buffer, empty and owning nothing, to be written into.
inline Crt::ByteBuf WindowOver(ByteBuffer& buffer)
{
    return Crt::ByteBufFromEmptyArray(buffer.GetUnderlyingData(), buffer.GetSize());
}
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
