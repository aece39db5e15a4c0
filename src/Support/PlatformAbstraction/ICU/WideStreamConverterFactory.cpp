// WideStreamConverterFactory: the choice of stream converter.
#include "Support/PlatformAbstraction/ICU/WideStreamConverterFactory.h"

#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "Support/PlatformAbstraction/ICU/SiconvRoute.h"
#include "Support/PlatformAbstraction/ICU/SiconvStreamConverter.h"
#include "Support/PlatformAbstraction/ICU/WideStreamBlitter.h"
#include "Support/PlatformAbstraction/ICU/WideStreamConverter.h"

namespace Ovrin
{
namespace Support
{
// Chooses the cheapest converter that can serve an encoding pair: a plain copy, then a charset
// routine if the flag allows it, then ICU. Each request creates a new object with new, and the
// factory keeps no pointer to it.
WideStreamConverterFactory::WideStreamConverterFactory(bool in_useSiconv) : m_useSiconv(in_useSiconv) {}

WideStreamConverterFactory::~WideStreamConverterFactory() = default;

void WideStreamConverterFactory::SetUseSiconv(bool in_useSiconv)
{
    m_useSiconv = in_useSiconv;
}

IWStreamConverter* WideStreamConverterFactory::MakeNewWStreamConverter(EncodingType in_sourceEnc,
                                                                       EncodingType in_targetEnc, bool in_nulTerminate)
{
    // Has to come first, because the target encoding is used as an array index further down.
    ICUUtils::GetEncoding(in_sourceEnc); // validates both encodings
    ICUUtils::GetEncoding(in_targetEnc);
    // Two names of one routine encoding (cp1252 and its alias) have the same bytes: a copy serves them.
    const SICONV_TYPE source = Internal::GetSiconvType(in_sourceEnc);
    const SICONV_TYPE target = Internal::GetSiconvType(in_targetEnc);
    // SICONV_OTHER is excluded because it stands for many different encodings, so two equal values
    // of it prove nothing. ASCII text needs no change in an ASCII-compatible target.
    if (in_sourceEnc == in_targetEnc || (SICONV_OTHER != source && source == target) ||
        (ENC_US_ASCII == in_sourceEnc && Impl::s_isAsciiCompatible[in_targetEnc]))
        return new WideStreamBlitter(in_sourceEnc, in_targetEnc, in_nulTerminate);

    if (m_useSiconv)
    {
        if (SICONV_OTHER != source && SICONV_OTHER != target)
        {
            // A null routine means the pair is not covered, and control falls through to ICU.
            if (const SICONV_PROC proc = siconv_proc(source, target))
                return new SiconvStreamConverter(in_sourceEnc, in_targetEnc, in_nulTerminate, proc);
        }
    }
    return new WideStreamConverter(in_sourceEnc, in_targetEnc, in_nulTerminate);
}
} // namespace Support
} // namespace Ovrin
