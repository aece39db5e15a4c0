// The response body stream's owner and the default body stream factory.
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/stream/DefaultUnderlyingStream.h"

#include <cstdlib>
#include <istream>
#include <utility>

namespace Kiv
{
namespace Utils
{
namespace Stream
{
// Owns one heap stream and keeps a two-way link with it: m_underlyingStream points to the stream,
// and the stream's pword slot at xindex points back. Construction and moves set the back pointer
// through RegisterStream, and ReleaseStream clears it before deleting. If the stream is destroyed
// elsewhere, StreamCallback follows the back pointer and nulls the owner's pointer, which prevents
// a second delete.
const int ResponseStream::xindex = std::ios_base::xalloc();

ResponseStream::ResponseStream(const std::function<std::iostream*()>& factory) : m_underlyingStream(nullptr)
{
    if (!factory)
        std::abort(); // a programming error: there is nothing to write the body into
    m_underlyingStream = factory();
    RegisterStream();
}

ResponseStream::ResponseStream(ResponseStream&& toMove) noexcept
    : m_underlyingStream(std::exchange(toMove.m_underlyingStream, nullptr))
{
    // The stream's back pointer still names toMove, so it must be redirected here, or an erase
    // event would clear the wrong object.
    RegisterStream();
}

ResponseStream& ResponseStream::operator=(ResponseStream&& toMove) noexcept
{
    if (this != &toMove)
    {
        ReleaseStream();
        m_underlyingStream = std::exchange(toMove.m_underlyingStream, nullptr);
        RegisterStream();
    }
    return *this;
}

ResponseStream::~ResponseStream()
{
    ReleaseStream();
}

std::iostream& ResponseStream::GetUnderlyingStream() const
{
    if (m_underlyingStream != nullptr)
        return *m_underlyingStream;
    KIV_LOGSTREAM_FATAL("ResponseStream", "Unexpected nullptr m_underlyingStream");
    static DefaultUnderlyingStream s_fallbackStream;
    return s_fallbackStream;
}

void ResponseStream::StreamCallback(std::ios_base::event evt, std::ios_base& str, int index)
{
    // The standard library also calls callbacks for imbue and copyfmt events, which leave the
    // stream alive.
    if (evt != std::ios_base::erase_event)
        return;
    auto* owner = static_cast<ResponseStream*>(str.pword(index));
    if (owner != nullptr)
        owner->m_underlyingStream = nullptr;
}

void ResponseStream::RegisterStream()
{
    if (m_underlyingStream == nullptr)
        return;
    // One callback per stream, however many owners it had; the back pointer names the latest.
    if (m_underlyingStream->pword(xindex) == nullptr)
        m_underlyingStream->register_callback(StreamCallback, xindex);
    m_underlyingStream->pword(xindex) = this;
}

void ResponseStream::DeregisterStream()
{
    if (m_underlyingStream != nullptr)
        m_underlyingStream->pword(xindex) = nullptr;
}

void ResponseStream::ReleaseStream()
{
    if (m_underlyingStream == nullptr)
        return;
    // Must come before the delete: destroying the stream fires the erase event, and the callback
    // then finds a null back pointer and leaves this object alone.
    DeregisterStream();
    Kiv::Delete(m_underlyingStream);
    m_underlyingStream = nullptr;
}

std::iostream* DefaultResponseStreamFactoryMethod()
{
    return Kiv::New<DefaultUnderlyingStream>("ResponseStream");
}
} // namespace Stream
} // namespace Utils
} // namespace Kiv
