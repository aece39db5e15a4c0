// WideStreamBlitter: copies between equal encodings.
#include "Support/PlatformAbstraction/ICU/WideStreamBlitter.h"

#include "Support/PlatformAbstraction/ICU/ConversionErrors.h"
#include "Support/SupportMessageKeys.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
// Copies bytes unchanged from the source chunk into the target, for pairs that need no conversion.
// Both convert methods check the cursors first and leave the copying and the progress flags to
// Copy; the terminating one hands it a smaller room and writes the zero code unit afterwards.
WideStreamBlitter::WideStreamBlitter(EncodingType in_sourceEnc, EncodingType in_targetEnc, bool in_nulTerminate)
    : AbstractWideStreamConverter(in_sourceEnc, in_targetEnc, in_nulTerminate)
{
}

WideStreamBlitter::~WideStreamBlitter() = default;

void WideStreamBlitter::Copy(size_t in_room)
{
    const size_t remaining = SourceLeft();
    const size_t copied = remaining <= in_room ? remaining : in_room;
    if (copied)
        std::memcpy(m_targetPtr, m_sourcePtr, copied);
    m_sourcePtr += copied;
    AddWritten(copied);
    // With 10 bytes left and room for 8, the target is done and output is pending. With 8 left and
    // room for 8, source and target are both finished and nothing is pending.
    m_finishedSource = remaining <= in_room;
    m_outputPending = !m_finishedSource;
    m_targetDone = remaining >= in_room;
}

void WideStreamBlitter::DoConvert()
{
    if (m_targetPtr > m_targetEnd || m_sourcePtr > m_sourceEnd)
        Internal::ThrowSupportConversionError(Msg::Support::InvalidBuffPos);
    Copy(TargetLeft());
}

void WideStreamBlitter::DoConvertWithNul()
{
    if (m_targetPtr > m_targetEnd || m_sourcePtr > m_sourceEnd)
        Internal::ThrowSupportConversionError(Msg::Support::InvalidBuffPos);
    const size_t room = TargetLeft();
    if (room < m_targetCodeUnitSize)
    {
        m_targetDone = true;
        m_outputPending = true;
        return;
    }
    // Whole code units only, so that the terminator is aligned.
    const size_t usable = (room - m_targetCodeUnitSize) / m_targetCodeUnitSize * m_targetCodeUnitSize;
    Copy(usable);
    WriteTerminator();
}
} // namespace Support
} // namespace Ovrin
