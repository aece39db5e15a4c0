// WideStreamConverter: chunked conversion through ICU, source to UTF-16 to target.
#include "Support/PlatformAbstraction/ICU/WideStreamConverter.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/ConversionErrors.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <cstring>

namespace Ovrin
{
namespace Support
{
// Converts a chunked text in two ICU steps that share one UTF-16 buffer: FillIntermediate decodes
// source bytes into it, and the convert methods encode from it into the target. The units between
// m_intermediateStart and m_intermediateEnd are decoded but not yet encoded, and they survive from
// one call to the next. A refill happens once the readable units are used up, and it is the source
// flush that marks the text as final for the target converter. With termination, a code point that
// does not fit is parked in m_targetPartialBuffer and goes first into the next target.
WideStreamConverter::WideStreamConverter(EncodingType in_sourceEnc, EncodingType in_targetEnc, bool in_nulTerminate)
    : AbstractWideStreamConverter(in_sourceEnc, in_targetEnc, in_nulTerminate),
      m_sourceConverter(nullptr),
      m_targetConverter(nullptr),
      m_intermediateStart(0),
      m_intermediateEnd(0),
      m_intermediateFlushed(false),
      m_targetPartialCount(0)
{
    // DoConvertWithNul parks up to one whole target code point in this buffer, so it has to hold
    // the longest one.
    OVRIN_ASSERT(sizeof(m_targetPartialBuffer) >= m_maxBytesInTargetCodePoint);
    m_sourceConverter = Internal::OpenICUConverter(in_sourceEnc);
    try
    {
        m_targetConverter = Internal::OpenICUConverter(in_targetEnc);
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the converter
        // already opened is closed here.
        ucnv_close(m_sourceConverter);
        OVRIN_RETHROW();
    }
}

WideStreamConverter::~WideStreamConverter()
{
    ucnv_close(m_targetConverter);
    ucnv_close(m_sourceConverter);
}

void WideStreamConverter::ReInitialize()
{
    // A flushing ucnv_toUnicode that ran to its end has already reset the converter, so the reset
    // is needed only without one. The flag has to be read before it is cleared below.
    if (!m_intermediateFlushed)
        ucnv_resetToUnicode(m_sourceConverter);
    if (m_outputPending)
        ucnv_resetFromUnicode(m_targetConverter);
    AbstractWideStreamConverter::ReInitialize();
    m_targetPartialCount = 0;
    m_intermediateStart = 0;
    m_intermediateEnd = 0;
    m_intermediateFlushed = false;
}

bool WideStreamConverter::HasUnflushedData() const
{
    // ICU reports the bytes of an incomplete character it holds; its error result of -1 counts as
    // nothing held.
    UErrorCode status = U_ZERO_ERROR;
    return ucnv_toUCountPending(m_sourceConverter, &status) > 0;
}

void WideStreamConverter::ThrowIcuError(int in_status, const unsigned char* in_bytes, long in_count) const
{
    if (U_INVALID_CHAR_FOUND == in_status || U_TRUNCATED_CHAR_FOUND == in_status || U_ILLEGAL_CHAR_FOUND == in_status)
        Internal::ThrowICUEncodingError(in_status, m_sourceEnc, m_targetEnc, in_bytes, in_count);
    Internal::ThrowICUConvError(in_status);
}

void WideStreamConverter::FillIntermediate()
{
    // Units not yet read (a lead surrogate waiting for its trail) move to the front.
    const int kept = m_intermediateEnd - m_intermediateStart;
    // The ranges may overlap, hence memmove. With start 7167 and end 7168, one unit moves to index
    // 0 and ICU writes from index 1.
    if (kept)
        std::memmove(m_intermediate, m_intermediate + m_intermediateStart, static_cast<size_t>(kept) * sizeof(UChar));
    m_intermediateStart = 0;
    m_intermediateEnd = kept;

    // Kept because m_sourcePtr moves on before an error is raised, and the error reports the chunk
    // from where this call began.
    const unsigned char* chunk = m_sourcePtr;
    UChar* target = m_intermediate + kept;
    const char* source = reinterpret_cast<const char*>(m_sourcePtr);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(m_sourceConverter, &target, m_intermediate + INTERMEDIATE_UNITS, &source,
                   reinterpret_cast<const char*>(m_sourceEnd), nullptr, m_flush, &status);
    m_sourcePtr = reinterpret_cast<const unsigned char*>(source);
    m_intermediateEnd = static_cast<int>(target - m_intermediate);
    // ICU may still hold decoded units that found no room, so the source is not finished even if
    // its pointer has reached the end.
    if (U_BUFFER_OVERFLOW_ERROR == status)
    {
        m_finishedSource = false;
        return;
    }
    if (U_FAILURE(status))
        ThrowIcuError(status, chunk, static_cast<long>(m_sourceEnd - chunk));
    m_finishedSource = true;
    m_intermediateFlushed = m_flush;
}

bool WideStreamConverter::MoreInputMayCome() const
{
    // The second half covers a chunk consumed without a flush when m_flush is set later: one more
    // call without new bytes is needed to flush the source converter.
    return !m_finishedSource || (m_flush && !m_intermediateFlushed);
}

bool WideStreamConverter::IsFinalInput() const
{
    return m_flush && m_finishedSource && m_intermediateFlushed;
}

int WideStreamConverter::ReadableEnd() const
{
    // A lead surrogate at the end waits in the buffer for its trail, unless the text ends here.
    int end = m_intermediateEnd;
    // If the units end in D83D, the end steps back by one until the trail arrives; in final input
    // no trail can follow, so the lone lead is passed on.
    if (end > m_intermediateStart && U16_IS_LEAD(m_intermediate[end - 1]) && !IsFinalInput())
        --end;
    return end;
}

bool WideStreamConverter::ConvertIntoTarget(unsigned char* in_limit)
{
    for (;;)
    {
        if (m_intermediateStart == ReadableEnd() && MoreInputMayCome())
            FillIntermediate();
        const int end = ReadableEnd();
        char* target = reinterpret_cast<char*>(m_targetPtr);
        const UChar* source = m_intermediate + m_intermediateStart;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(m_targetConverter, &target, reinterpret_cast<char*>(in_limit), &source,
                         m_intermediate + end, nullptr, IsFinalInput(), &status);
        AddWritten(static_cast<size_t>(target - reinterpret_cast<char*>(m_targetPtr)));
        m_intermediateStart = static_cast<int>(source - m_intermediate);
        // ICU keeps the bytes that did not fit inside the target converter and writes them first
        // on the next call.
        if (U_BUFFER_OVERFLOW_ERROR == status)
            return true;
        if (U_FAILURE(status))
            Internal::ThrowICUConvError(status);
        if (m_intermediateStart < end)
            return true;
        if (!MoreInputMayCome())
            return false;
    }
}

void WideStreamConverter::DoConvert()
{
    const bool full = ConvertIntoTarget(m_targetEnd);
    m_outputPending = full;
    // A target filled to its last byte without overflow is done, but has nothing pending.
    m_targetDone = full || !TargetLeft();
}

void WideStreamConverter::DoConvertWithNul()
{
    // Without room for the terminator nothing can be written, so the call only asks for another
    // target.
    if (TargetLeft() < m_targetCodeUnitSize)
    {
        m_targetDone = true;
        m_outputPending = true;
        return;
    }
    unsigned char* const limit = m_targetEnd - m_targetCodeUnitSize;
    if (m_targetPartialCount)
    {
        // The held code point is not split: with 3 bytes held and 2 free before the terminator,
        // they stay for the next target.
        if (m_targetPartialCount > static_cast<size_t>(limit - m_targetPtr))
        {
            m_targetDone = true;
            m_outputPending = true;
            return;
        }
        std::memcpy(m_targetPtr, m_targetPartialBuffer, m_targetPartialCount);
        AddWritten(m_targetPartialCount);
        m_targetPartialCount = 0;
    }

    // In bulk while a whole code point of room remains beyond the output, so ICU never leaves one cut here...
    if (static_cast<size_t>(limit - m_targetPtr) > m_maxBytesInTargetCodePoint)
        ConvertIntoTarget(limit - m_maxBytesInTargetCodePoint);

    // ...then one code point at a time; one that does not fit is held back for the next target. The first call
    // takes no input: it delivers the rest of a code point cut by the bulk step, which the spare room holds.
    bool full = false;
    for (bool drained = false;; drained = true)
    {
        if (drained && m_intermediateStart == ReadableEnd() && MoreInputMayCome())
            FillIntermediate();
        const UChar* source = m_intermediate + m_intermediateStart;
        const UChar* const end = m_intermediate + ReadableEnd();
        const UChar* sourceLimit = source;
        bool flushTarget = false;
        if (drained && source < end)
        {
            // Exactly one code point is offered per pass, two units for a surrogate pair and one
            // otherwise, so that what it produces can be accepted or held back as a whole.
            const bool pair = U16_IS_LEAD(source[0]) && source + 1 < end && U16_IS_TRAIL(source[1]);
            sourceLimit = source + (pair ? 2 : 1);
            // A lone lead surrogate is substituted on its own, not together with the code point after it.
            flushTarget = (sourceLimit == end && IsFinalInput()) || (U16_IS_LEAD(source[0]) && !pair);
        }
        else if (drained)
            flushTarget = IsFinalInput();
        unsigned char scratch[32];
        char* target = reinterpret_cast<char*>(scratch);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(m_targetConverter, &target, reinterpret_cast<char*>(scratch) + sizeof(scratch), &source,
                         sourceLimit, nullptr, flushTarget, &status);
        if (U_FAILURE(status))
            Internal::ThrowICUConvError(status);
        const bool consumedInput = source != m_intermediate + m_intermediateStart;
        m_intermediateStart = static_cast<int>(source - m_intermediate);
        const size_t produced = static_cast<size_t>(target - reinterpret_cast<char*>(scratch));
        // The input is already consumed at this point, so bytes that do not fit must be saved or
        // they would be lost. With 2 bytes free, a 3-byte UTF-8 character goes into
        // m_targetPartialBuffer whole.
        if (produced > static_cast<size_t>(limit - m_targetPtr))
        {
            if (produced > m_maxBytesInTargetCodePoint)
                Internal::ThrowSupportConversionError(Msg::Support::InvalidNumCodePtInBuffer);
            std::memcpy(m_targetPartialBuffer, scratch, produced);
            m_targetPartialCount = produced;
            full = true;
            break;
        }
        std::memcpy(m_targetPtr, scratch, produced);
        AddWritten(produced);
        // The loop ends after a pass that took no input and had none to wait for; on final input
        // that extra pass lets a stateful target encoding emit its closing bytes.
        if (drained && !consumedInput && m_intermediateStart == ReadableEnd() && !MoreInputMayCome())
            break;
    }
    WriteTerminator();
    m_outputPending = full;
    m_targetDone = full;
}
} // namespace Support
} // namespace Ovrin
