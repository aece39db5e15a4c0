// Input-stream wrappers and their runtime operations table.
#include "kiv-crt/io/Stream.h"

#include "kiv-c-common/error.h"
#include "kiv-c-io/io.h"

#include <ios>
#include <utility>

namespace Kiv
{
namespace Crt
{
namespace Io
{
namespace
{
// Lets the runtime drive a C++ stream object through a C table of functions. Each runtime stream
// structure points back to its InputStream, and the table's functions recover that object, call
// its protected virtual method and turn the result into a runtime code. StdIOStreamInputStream
// implements those methods over a shared standard stream, whose position and state flags carry
// over from one call to the next.
InputStream* StreamObject(kiv_input_stream* stream)
{
    return static_cast<InputStream*>(stream->impl);
}

// A failed operation raises the code unless the implementation raised one itself.
int FailWith(int code)
{
    // An error raised by the implementation is more specific, so it is kept. This works only
    // because Seek and Read reset the last error before calling the implementation.
    if (kiv_last_error() == 0)
        kiv_raise_error_private(code);
    return KIV_OP_ERR;
}
} // namespace

// The runtime reaches the protected operations through these; they are members so that they may call them.
struct InputStreamOperations
{
    static int Seek(kiv_input_stream* stream, int64_t offset, kiv_stream_seek_basis basis)
    {
        // Without the reset, an error left from earlier work would pass for one raised by this
        // seek, and FailWith would not raise the seek code.
        kiv_reset_error();
        // The cast keeps the numeric value, which fits because StreamSeekBasis takes its values
        // from the runtime's constants.
        return StreamObject(stream)->SeekImpl(offset, static_cast<StreamSeekBasis>(basis))
                   ? KIV_OP_SUCCESS
                   : FailWith(KIV_IO_STREAM_SEEK_FAILED);
    }
    static int Read(kiv_input_stream* stream, kiv_byte_buf* dest)
    {
        kiv_reset_error();
        return StreamObject(stream)->ReadImpl(*dest) ? KIV_OP_SUCCESS : FailWith(KIV_IO_STREAM_READ_FAILED);
    }
    static int GetStatus(kiv_input_stream* stream, kiv_stream_status* status)
    {
        *status = StreamObject(stream)->GetStatusImpl();
        return KIV_OP_SUCCESS;
    }
    // Unlike Seek and Read, this raises its code on every negative length without looking at an
    // earlier error, and leaves the output untouched.
    static int GetLength(kiv_input_stream* stream, int64_t* outLength)
    {
        int64_t length = StreamObject(stream)->GetLengthImpl();
        if (length < 0)
            return kiv_raise_error(KIV_IO_STREAM_READ_FAILED);
        *outLength = length;
        return KIV_OP_SUCCESS;
    }
    static void Acquire(kiv_input_stream* stream) { StreamObject(stream)->AcquireRef(); }
    static void Release(kiv_input_stream* stream) { StreamObject(stream)->ReleaseRef(); }
};

// The entries are positional, so their order must match the members of the runtime's table type.
const kiv_input_stream_vtable InputStream::s_vtable = {
    InputStreamOperations::Seek,      InputStreamOperations::Read,    InputStreamOperations::GetStatus,
    InputStreamOperations::GetLength, InputStreamOperations::Acquire, InputStreamOperations::Release,
};

InputStream::InputStream(kiv_allocator* allocator) : m_allocator(allocator), m_underlying_stream()
{
    // The runtime structure is embedded in this object and points back to it, so the object must
    // stay at one address; the deleted copy operations help to keep that true.
    m_underlying_stream.impl = this;
    m_underlying_stream.vtable = &s_vtable;
}

InputStream::~InputStream() = default;

StdIOStreamInputStream::StdIOStreamInputStream(std::shared_ptr<std::istream> stream, kiv_allocator* allocator) noexcept
    : InputStream(allocator), m_stream(std::move(stream))
{
}

StdIOStreamInputStream::~StdIOStreamInputStream() = default;

bool StdIOStreamInputStream::IsValid() const noexcept
{
    return GetStatusImpl().is_valid;
}

// Shared end of both read methods. With 60 bytes free and 20 left in the source, read() delivers
// 20 and sets eof: len grows by 20 and the result is true. The next call delivers 0, but eof is
// still set, so that is success too. Zero bytes without eof succeed only while the stream is good.
bool StdIOStreamInputStream::FinishRead(ByteBuf& buffer, std::streamsize count) noexcept
{
    buffer.len += static_cast<size_t>(count);
    if (count > 0 || m_stream->eof())
        return true;
    return m_stream->good();
}

bool StdIOStreamInputStream::ReadImpl(ByteBuf& buffer) noexcept
{
    // Writes after the bytes already in the buffer and asks for no more than the space left, so
    // capacity 100 with len 40 requests 60.
    m_stream->read(reinterpret_cast<char*>(buffer.buffer + buffer.len),
                   static_cast<std::streamsize>(buffer.capacity - buffer.len));
    return FinishRead(buffer, m_stream->gcount());
}

bool StdIOStreamInputStream::ReadSomeImpl(ByteBuf& buffer) noexcept
{
    // readsome takes only what the stream has ready, so a zero count can also mean that nothing is
    // available yet.
    std::streamsize count = m_stream->readsome(reinterpret_cast<char*>(buffer.buffer + buffer.len),
                                               static_cast<std::streamsize>(buffer.capacity - buffer.len));
    return FinishRead(buffer, count);
}

StreamStatus StdIOStreamInputStream::GetStatusImpl() const noexcept
{
    StreamStatus status{};
    status.is_end_of_stream = m_stream->eof();
    // A read() cut short by the end sets the fail flag along with eof, so the status then reports
    // both end of stream and not valid.
    status.is_valid = !m_stream->bad() && !m_stream->fail();
    return status;
}

int64_t StdIOStreamInputStream::GetLengthImpl() const noexcept
{
    // Saved because measuring moves the shared stream: at position 10 of a 100-byte stream, the
    // seek to the end makes tellg give 100, and the last seek goes back to 10.
    std::streampos position = m_stream->tellg();
    m_stream->seekg(0, std::ios_base::end);
    int64_t length = -1;
    if (!m_stream->bad() && !m_stream->fail())
        length = static_cast<int64_t>(m_stream->tellg());
    m_stream->seekg(position);
    return length;
}

bool StdIOStreamInputStream::SeekImpl(int64_t offset, StreamSeekBasis seekBasis) noexcept
{
    // Must come before seekg, which does nothing while the fail flag is set, as it is after a read
    // that hit the end; rewinding a consumed body depends on this.
    m_stream->clear();
    if (seekBasis != StreamSeekBasis::Begin && seekBasis != StreamSeekBasis::End)
    {
        // Raised here so that FailWith keeps this code instead of the general seek failure.
        kiv_raise_error_private(KIV_ERROR_INVALID_ARGUMENT);
        return false;
    }
    m_stream->seekg(static_cast<std::streamoff>(offset),
                    seekBasis == StreamSeekBasis::Begin ? std::ios_base::beg : std::ios_base::end);
    return true;
}

int64_t StdIOStreamInputStream::PeekImpl() const noexcept
{
    // Returns the byte as a value from 0 to 255, so it can't be confused with the negative
    // end-of-file marker.
    return m_stream->peek();
}
} // namespace Io
} // namespace Crt
} // namespace Kiv
