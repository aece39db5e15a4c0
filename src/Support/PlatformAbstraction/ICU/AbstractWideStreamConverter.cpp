// AbstractWideStreamConverter: chunk and target bookkeeping, and the Convert protocol.
#include "Support/PlatformAbstraction/ICU/AbstractWideStreamConverter.h"

#include "Support/Assertions.h"
#include "Support/OvrinTypes.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
IWStreamConverter::~IWStreamConverter() = default;
IWStreamConverterFactory::~IWStreamConverterFactory() = default;

namespace
{
/// Checks a buffer and its length (OVRIN_NTS measured in the encoding); returns the length.
size_t SetBuffer(const unsigned char* in_buffer, long in_length, EncodingType in_encoding)
{
    OVRIN_ASSERT(in_buffer || !in_length);
    if (OVRIN_NTS == in_length)
    {
        Platform* platform = Platform::GetInstance();
        in_length = static_cast<long>(platform
                                          ? platform->GetWStringConverter()->GetNulTerminatedStringLength(in_buffer,
                                                                                                          in_encoding)
                                          : EncodingInfo::GetNullTerminatedStringLength(in_buffer, in_encoding));
    }
    OVRIN_ASSERT(0 <= in_length);
    OVRIN_ASSERT((OVRIN_UNSIGNED_NATIVE_MAX - reinterpret_cast<ovrin_unsigned_native>(in_buffer)) >=
                 static_cast<ovrin_unsigned_native>(in_length));
    return static_cast<size_t>(in_length);
}
} // namespace

AbstractWideStreamConverter::AbstractWideStreamConverter(EncodingType in_sourceEnc, EncodingType in_targetEnc,
                                                         bool in_nulTerminate)
    : m_sourceEnc(in_sourceEnc),
      m_targetEnc(in_targetEnc),
      m_nulTerminate(in_nulTerminate),
      m_targetCodeUnitSize(EncodingInfo::GetNumBytesInCodeUnit(in_targetEnc)),
      m_maxBytesInTargetCodePoint(EncodingInfo::GetMaxBytesInCodePoint(in_targetEnc)),
      m_finishedSource(true),
      m_targetDone(false),
      m_outputPending(false),
      m_flush(false),
      m_sourceStart(nullptr),
      m_sourcePtr(nullptr),
      m_sourceEnd(nullptr),
      m_targetStart(nullptr),
      m_targetPtr(nullptr),
      m_targetEnd(nullptr),
      m_bytesWritten(0)
{
}

AbstractWideStreamConverter::~AbstractWideStreamConverter() = default;

void AbstractWideStreamConverter::SetSource(const unsigned char* in_buffer, long in_length)
{
    const size_t length = SetBuffer(in_buffer, in_length, m_sourceEnc);
    m_sourceStart = in_buffer;
    m_sourcePtr = in_buffer;
    m_sourceEnd = in_buffer + length;
    m_finishedSource = false;
}

void AbstractWideStreamConverter::SetTarget(unsigned char* in_buffer, long in_length)
{
    const size_t length = SetBuffer(in_buffer, in_length, m_targetEnc);
    m_targetStart = in_buffer;
    m_targetPtr = in_buffer;
    m_targetEnd = in_buffer + length;
    m_bytesWritten = 0;
    m_targetDone = false;
}

bool AbstractWideStreamConverter::CanConvert(EncodingType in_sourceEnc, EncodingType in_targetEnc) const
{
    return in_sourceEnc == m_sourceEnc && in_targetEnc == m_targetEnc;
}

std::uint32_t AbstractWideStreamConverter::Convert(bool in_flush)
{
    m_flush = in_flush;
    if (m_targetDone)
        return static_cast<std::uint32_t>(m_bytesWritten);
    if (HasTargetDataLeft() || in_flush)
    {
        if (m_nulTerminate)
            DoConvertWithNul();
        else
            DoConvert();
    }
    if (m_targetDone || in_flush)
        return static_cast<std::uint32_t>(m_bytesWritten);
    OVRIN_ASSERT(m_finishedSource);
    return WSTREAM_NEED_SOURCE;
}

bool AbstractWideStreamConverter::HasTargetDataLeft() const
{
    return !m_finishedSource || m_outputPending || (m_flush && HasUnflushedData());
}

std::uint32_t AbstractWideStreamConverter::GetBytesWritten() const
{
    return static_cast<std::uint32_t>(m_bytesWritten);
}

void AbstractWideStreamConverter::ReInitialize()
{
    m_finishedSource = true;
    m_targetDone = false;
    m_outputPending = false;
    m_flush = false;
    m_sourceStart = m_sourcePtr = m_sourceEnd = nullptr;
}

bool AbstractWideStreamConverter::HasUnflushedData() const
{
    return false;
}

void AbstractWideStreamConverter::WriteTerminator()
{
    std::memset(m_targetPtr, 0, m_targetCodeUnitSize);
}
} // namespace Support
} // namespace Ovrin
