// SiconvStreamConverter: chunked conversion over the charset routines, carrying cut code points in both directions.
#include "Support/PlatformAbstraction/ICU/SiconvStreamConverter.h"

#include "Support/Assertions.h"
#include "Support/qel-tools/buf_len.h"

#include <algorithm>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace
{
void EmptyBuf(BUF& io_buf)
{
    io_buf.get = 0;
    io_buf.put = 0;
}
} // namespace

SiconvStreamConverter::SiconvStreamConverter(EncodingType in_sourceEnc, EncodingType in_targetEnc,
                                             bool in_nulTerminate, SICONV_PROC in_siconvConv)
    : AbstractWideStreamConverter(in_sourceEnc, in_targetEnc, in_nulTerminate), m_siconvConv(in_siconvConv)
{
    OVRIN_ASSERT(m_siconvConv);
    buf_map(&m_unconvertedBuff, m_unconvertedStorage, sizeof(m_unconvertedStorage));
    buf_map(&m_convertedBuff, m_convertedStorage, sizeof(m_convertedStorage));
}

SiconvStreamConverter::~SiconvStreamConverter() = default;

void SiconvStreamConverter::ReInitialize()
{
    AbstractWideStreamConverter::ReInitialize();
    EmptyBuf(m_unconvertedBuff);
    EmptyBuf(m_convertedBuff);
}

bool SiconvStreamConverter::HasUnflushedData() const
{
    return buf_len(&m_unconvertedBuff) > 0;
}

int SiconvStreamConverter::Flags() const
{
    return (m_flush ? SICONV_FLAG_FINAL : 0) | SICONV_FLAG_STRICT_UTF8;
}

bool SiconvStreamConverter::FlushLoneUtf16Byte(BUF& io_output)
{
    if (!m_flush || 1 != buf_len(&m_unconvertedBuff) || (ENC_UTF_16LE != m_sourceEnc && ENC_UTF_16BE != m_sourceEnc))
        return true;
    unsigned char replacement[2] = {0xFD, 0xFF};
    if (ENC_UTF_16BE == m_sourceEnc)
        std::swap(replacement[0], replacement[1]);
    BUF source;
    buf_map(&source, replacement, sizeof(replacement));
    source.put = sizeof(replacement);
    if (SICONV_TARGET_FULL == m_siconvConv(&source, &io_output, Flags()))
        return false;
    EmptyBuf(m_unconvertedBuff);
    return true;
}

SiconvStreamConverter::PassResult SiconvStreamConverter::DoSiconvConvert(BUF& io_output)
{
    // 1. Complete a code point held from the previous chunk with the head of this one.
    while (buf_len(&m_unconvertedBuff))
    {
        buf_pack(&m_unconvertedBuff);
        const size_t held = m_unconvertedBuff.put;
        const size_t chunkLeft = SourceLeft();
        const size_t copied = std::min(buf_left(&m_unconvertedBuff), chunkLeft);
        if (copied)
            std::memcpy(m_unconvertedBuff.end(), m_sourcePtr, copied);
        m_unconvertedBuff.put += copied;
        // The buffer's end is the end of the text only when the whole chunk went into it.
        const int flags = copied == chunkLeft ? Flags() : (Flags() & ~SICONV_FLAG_FINAL);
        const int result = m_siconvConv(&m_unconvertedBuff, &io_output, flags);
        const size_t consumed = m_unconvertedBuff.get;
        const bool leftover = consumed < m_unconvertedBuff.put;
        if (SICONV_TARGET_FULL != result && leftover && copied == chunkLeft)
        {
            // The whole chunk went into the buffer and the code point is still incomplete: wait for more.
            m_sourcePtr += copied;
            break;
        }
        // Drop the copies of chunk bytes; held bytes that were not consumed stay.
        m_unconvertedBuff.put = std::max(held, consumed);
        if (consumed > held)
            m_sourcePtr += consumed - held;
        if (SICONV_TARGET_FULL == result)
            return OUTPUT_FULL;
        OVRIN_ASSERT(consumed > 0);
    }

    // 2. The rest of the chunk; a code point cut at its end is held for the next chunk.
    if (!buf_len(&m_unconvertedBuff) && SourceLeft())
    {
        BUF source;
        buf_map(&source, const_cast<unsigned char*>(m_sourcePtr), SourceLeft());
        source.put = SourceLeft();
        const int result = m_siconvConv(&source, &io_output, Flags());
        m_sourcePtr += source.get;
        if (SICONV_TARGET_FULL == result)
            return OUTPUT_FULL;
        const size_t srcLeft = buf_len(&source);
        if (srcLeft)
        {
            EmptyBuf(m_unconvertedBuff);
            OVRIN_ASSERT(srcLeft < buf_left(&m_unconvertedBuff));
            std::memcpy(m_unconvertedBuff.data, m_sourcePtr, srcLeft);
            m_unconvertedBuff.put = srcLeft;
            m_sourcePtr += srcLeft;
        }
    }
    return FlushLoneUtf16Byte(io_output) ? CHUNK_FINISHED : OUTPUT_FULL;
}

void SiconvStreamConverter::DoConvert()
{
    // 1. Bytes of a code point that did not fit the previous target.
    const size_t pending = std::min(TargetLeft(), buf_len(&m_convertedBuff));
    if (pending)
    {
        std::memcpy(m_targetPtr, m_convertedBuff.begin(), pending);
        m_convertedBuff.get += pending;
        AddWritten(pending);
    }
    PassResult result = CHUNK_FINISHED;
    if (!buf_len(&m_convertedBuff))
    {
        EmptyBuf(m_convertedBuff);
        // 2. Convert into the target.
        if (TargetLeft())
        {
            BUF output;
            buf_map(&output, m_targetPtr, TargetLeft());
            result = DoSiconvConvert(output);
            AddWritten(output.put);
        }
        // 3. The next code point is wider than the room left: convert it aside and fill the target to its last byte.
        const size_t targetRemaining = TargetLeft();
        if (OUTPUT_FULL == result && targetRemaining)
        {
            OVRIN_ASSERT(targetRemaining < m_maxBytesInTargetCodePoint);
            DoSiconvConvert(m_convertedBuff);
            OVRIN_ASSERT(buf_len(&m_convertedBuff) > targetRemaining);
            std::memcpy(m_targetPtr, m_convertedBuff.begin(), targetRemaining);
            m_convertedBuff.get += targetRemaining;
            AddWritten(targetRemaining);
        }
    }
    m_finishedSource = 0 == SourceLeft();
    m_outputPending = buf_len(&m_convertedBuff) > 0 || OUTPUT_FULL == result ||
                      (!TargetLeft() && (!m_finishedSource || (m_flush && HasUnflushedData())));
    m_targetDone = !TargetLeft() || m_outputPending;
}

void SiconvStreamConverter::DoConvertWithNul()
{
    if (TargetLeft() < m_targetCodeUnitSize)
    {
        m_targetDone = true;
        m_outputPending = true;
        return;
    }
    BUF output;
    buf_map(&output, m_targetPtr, TargetLeft() - m_targetCodeUnitSize);
    const PassResult result = DoSiconvConvert(output);
    AddWritten(output.put);
    WriteTerminator();
    m_finishedSource = 0 == SourceLeft();
    m_outputPending = OUTPUT_FULL == result;
    m_targetDone = m_outputPending;
}
} // namespace Support
} // namespace Ovrin
