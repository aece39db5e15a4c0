// AbstractWideStreamConverter: the chunk and target bookkeeping shared by every stream converter.
#pragma once

#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"

#include <cstddef>

namespace Ovrin
{
namespace Support
{
class AbstractWideStreamConverter : public IWStreamConverter
{
public:
    ~AbstractWideStreamConverter() override;

    void SetSource(const unsigned char* in_buffer, long in_length) override;
    void SetTarget(unsigned char* in_buffer, long in_length) override;
    bool CanConvert(EncodingType in_sourceEnc, EncodingType in_targetEnc) const override;
    std::uint32_t Convert(bool in_flush) override;
    bool HasTargetDataLeft() const override;
    std::uint32_t GetBytesWritten() const override;
    void ReInitialize() override;
    bool HasUnflushedData() const override;

protected:
    AbstractWideStreamConverter(EncodingType in_sourceEnc, EncodingType in_targetEnc, bool in_nulTerminate);

    size_t SourceLeft() const { return static_cast<size_t>(m_sourceEnd - m_sourcePtr); }
    size_t TargetLeft() const { return static_cast<size_t>(m_targetEnd - m_targetPtr); }

    /// Advances the target cursor and the written count.
    void AddWritten(size_t in_bytes)
    {
        m_targetPtr += in_bytes;
        m_bytesWritten += in_bytes;
    }

    /// One zero code unit at the target cursor (not counted).
    void WriteTerminator();

    const EncodingType m_sourceEnc;
    const EncodingType m_targetEnc;
    const bool m_nulTerminate;
    const size_t m_targetCodeUnitSize;
    const size_t m_maxBytesInTargetCodePoint;

    bool m_finishedSource;  // the current chunk is fully consumed
    bool m_targetDone;      // the current target can take no more
    bool m_outputPending;   // converted output waits for the next target
    bool m_flush;           // the argument of the latest Convert

    const unsigned char* m_sourceStart;
    const unsigned char* m_sourcePtr;
    const unsigned char* m_sourceEnd;
    unsigned char* m_targetStart;
    unsigned char* m_targetPtr;
    unsigned char* m_targetEnd;
    size_t m_bytesWritten;  // into the current target, the terminator excluded
};
} // namespace Support
} // namespace Ovrin
