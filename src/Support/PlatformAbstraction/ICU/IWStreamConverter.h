// IWStreamConverter: converts text of one encoding pair piece by piece, from source chunks into target buffers.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// The value Convert returns when the caller must supply the next source chunk.
constexpr std::uint32_t WSTREAM_NEED_SOURCE = 0xFFFFFFFFu;

/// Used by one thread at a time. After an exception the state is undefined until ReInitialize.
class IWStreamConverter
{
public:
    virtual ~IWStreamConverter();

    /// The next source chunk (OVRIN_NTS measures it in the source encoding). Bytes of a code point cut at the end of
    /// the previous chunk are completed with the head of this one.
    virtual void SetSource(const unsigned char* in_buffer, long in_length) = 0;

    /// The next target buffer (OVRIN_NTS measures its current text in the target encoding).
    virtual void SetTarget(unsigned char* in_buffer, long in_length) = 0;

    /// Whether the pair is this converter's pair.
    virtual bool CanConvert(EncodingType in_sourceEnc, EncodingType in_targetEnc) const = 0;

    /// Fills the target from the source and returns the bytes written into the current target (a terminator not
    /// counted), or WSTREAM_NEED_SOURCE when the target still has room, nothing is left to write and in_flush is
    /// false. in_flush says the current chunk is the last one.
    virtual std::uint32_t Convert(bool in_flush) = 0;

    /// Whether another target would receive more output.
    virtual bool HasTargetDataLeft() const = 0;

    /// The bytes written into the current target so far (a terminator not counted); what a Convert that returned
    /// WSTREAM_NEED_SOURCE placed.
    virtual std::uint32_t GetBytesWritten() const = 0;

    /// Back to the fresh state for a new value, without reopening anything.
    virtual void ReInitialize() = 0;

    /// Whether bytes of a cut source code point are still held.
    virtual bool HasUnflushedData() const = 0;

protected:
    /// One conversion step into the current target, without and with a terminator.
    virtual void DoConvert() = 0;
    virtual void DoConvertWithNul() = 0;
};

/// Makes stream converters.
class IWStreamConverterFactory
{
public:
    virtual ~IWStreamConverterFactory();

    /// Switches the tools library's charset routines on or off for later requests.
    virtual void SetUseSiconv(bool in_useSiconv) = 0;

    /// A new converter for the pair, owned by the caller; with in_nulTerminate each target receives a terminator of
    /// one target code unit.
    virtual IWStreamConverter* MakeNewWStreamConverter(EncodingType in_sourceEnc, EncodingType in_targetEnc,
                                                       bool in_nulTerminate) = 0;
};
} // namespace Support
} // namespace Ovrin
