// SiconvStreamConverter: the stream converter over the tools library's charset routines (strict UTF-8 decoder).
#pragma once

#include "Support/PlatformAbstraction/ICU/AbstractWideStreamConverter.h"
#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/siconv.h"

namespace Ovrin
{
namespace Support
{
/// All carry-over state lives inside the object: the head of a source code point cut at the end of a chunk, and
/// converted bytes of a code point that did not fit the previous target.
class SiconvStreamConverter : public AbstractWideStreamConverter
{
public:
    /// A null routine raises the assertion exception "m_siconvConv".
    SiconvStreamConverter(EncodingType in_sourceEnc, EncodingType in_targetEnc, bool in_nulTerminate,
                          SICONV_PROC in_siconvConv);
    ~SiconvStreamConverter() override;

    void ReInitialize() override;
    bool HasUnflushedData() const override;

protected:
    /// Fills every byte of the target, cutting the last code point if needed (its rest is delivered first next).
    void DoConvert() override;

    /// Whole code points only, then a zero code unit.
    void DoConvertWithNul() override;

private:
    enum PassResult
    {
        CHUNK_FINISHED, // the chunk is consumed (a cut tail is held)
        OUTPUT_FULL     // the next code point does not fit the output
    };

    /// Converts from the held head and the chunk into the output.
    PassResult DoSiconvConvert(BUF& io_output);

    /// A lone last byte of a UTF-16 source at the end of the text: written as U+FFFD so that it never stays
    /// pending. False when the output has no room for it.
    bool FlushLoneUtf16Byte(BUF& io_output);

    int Flags() const;

    SICONV_PROC m_siconvConv;
    BUF m_unconvertedBuff;
    BUF m_convertedBuff;
    unsigned char m_unconvertedStorage[7];
    unsigned char m_convertedStorage[16];
};
} // namespace Support
} // namespace Ovrin
