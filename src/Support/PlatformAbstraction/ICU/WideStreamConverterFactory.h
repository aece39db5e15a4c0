// WideStreamConverterFactory: picks the stream converter for an encoding pair.
#pragma once

#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"

namespace Ovrin
{
namespace Support
{
/// A copy for pairs with the same bytes, the charset routines for the common encodings (when switched on), ICU for
/// everything else. Shared between threads: it only reads its flag.
class WideStreamConverterFactory : public IWStreamConverterFactory
{
public:
    explicit WideStreamConverterFactory(bool in_useSiconv);
    ~WideStreamConverterFactory() override;

    void SetUseSiconv(bool in_useSiconv) override;
    IWStreamConverter* MakeNewWStreamConverter(EncodingType in_sourceEnc, EncodingType in_targetEnc,
                                               bool in_nulTerminate) override;

private:
    bool m_useSiconv;
};
} // namespace Support
} // namespace Ovrin
