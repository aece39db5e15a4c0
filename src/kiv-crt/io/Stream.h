// Input streams the runtime can read: InputStream lets an object implement the runtime's stream interface (seek, read,
// status, length, reference counting), and StdIOStreamInputStream adapts a standard input stream, which is how request
// bodies reach the runtime.
#pragma once

#include "kiv-crt/RefCounted.h"
#include "kiv-crt/Types.h"

#include "kiv-c-io/stream.h"

#include <cstdint>
#include <istream>
#include <memory>

namespace Kiv
{
namespace Crt
{
namespace Io
{
struct InputStreamOperations;

enum class StreamSeekBasis
{
    Begin = KIV_SSB_BEGIN,
    End = KIV_SSB_END,
};

using StreamStatus = kiv_stream_status;

class InputStream : public std::enable_shared_from_this<InputStream>, public RefCounted<InputStream>
{
public:
    virtual ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    virtual bool IsValid() const noexcept = 0;

    /// The runtime's view of this object; its acquire and release count references on this object, which must be
    /// owned by a shared pointer by then.
    kiv_input_stream* GetUnderlyingStream() noexcept { return &m_underlying_stream; }

protected:
    explicit InputStream(kiv_allocator* allocator = ApiAllocator());

    /// Appends to the buffer's free space; false on failure, when the runtime raises KIV_IO_STREAM_READ_FAILED unless
    /// an error was raised here.
    virtual bool ReadImpl(ByteBuf& buffer) noexcept = 0;
    /// The same, with what the source has available now.
    virtual bool ReadSomeImpl(ByteBuf& buffer) noexcept = 0;
    virtual StreamStatus GetStatusImpl() const noexcept = 0;
    /// The whole length, or a negative value on failure.
    virtual int64_t GetLengthImpl() const noexcept = 0;
    /// False on failure, when the runtime raises KIV_IO_STREAM_SEEK_FAILED unless an error was raised here.
    virtual bool SeekImpl(int64_t offset, StreamSeekBasis seekBasis) noexcept = 0;
    /// The next byte without consuming it, or the end-of-file marker.
    virtual int64_t PeekImpl() const noexcept = 0;

    kiv_allocator* m_allocator;

private:
    friend struct InputStreamOperations;
    static const kiv_input_stream_vtable s_vtable;
    kiv_input_stream m_underlying_stream;
};

class StdIOStreamInputStream : public InputStream
{
public:
    StdIOStreamInputStream(std::shared_ptr<std::istream> stream, kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~StdIOStreamInputStream() override;

    /// Neither the bad nor the fail flag is set.
    bool IsValid() const noexcept override;

protected:
    /// True when a byte was read, or none at end of file; otherwise true only while the stream is good.
    bool ReadImpl(ByteBuf& buffer) noexcept override;
    bool ReadSomeImpl(ByteBuf& buffer) noexcept override;
    StreamStatus GetStatusImpl() const noexcept override;
    /// The size from the stream's beginning wherever its position stands; the position is restored.
    int64_t GetLengthImpl() const noexcept override;
    /// Clears the stream's flags first; a basis other than Begin or End raises KIV_ERROR_INVALID_ARGUMENT.
    bool SeekImpl(int64_t offset, StreamSeekBasis seekBasis) noexcept override;
    int64_t PeekImpl() const noexcept override;

private:
    bool FinishRead(ByteBuf& buffer, std::streamsize count) noexcept;

    std::shared_ptr<std::istream> m_stream;
};
} // namespace Io
} // namespace Crt
} // namespace Kiv
