// WideStreamConverter: the stream converter over two ICU converters, through an intermediate UTF-16 buffer.
#pragma once

#include "Support/PlatformAbstraction/ICU/AbstractWideStreamConverter.h"

struct UConverter;

namespace Ovrin
{
namespace Support
{
/// ICU keeps the bytes of a cut source code point in the source converter and the unwritten bytes of a cut target
/// code point in the target converter; with NUL termination a cut target code point is taken back out of the
/// target and delivered first into the next one.
class WideStreamConverter : public AbstractWideStreamConverter
{
public:
    /// Opens both converters ("ICUCreateUConverterErr" when one cannot be opened).
    WideStreamConverter(EncodingType in_sourceEnc, EncodingType in_targetEnc, bool in_nulTerminate);
    ~WideStreamConverter() override;

    WideStreamConverter(const WideStreamConverter&) = delete;
    WideStreamConverter& operator=(const WideStreamConverter&) = delete;

    void ReInitialize() override;
    bool HasUnflushedData() const override;

protected:
    void DoConvert() override;
    void DoConvertWithNul() override;

private:
    static constexpr int INTERMEDIATE_UNITS = 7168;

    /// Source chunk into the intermediate buffer, after the units not yet read.
    void FillIntermediate();

    /// Whether the chunk (or a flush of the source converter) can still add intermediate text.
    bool MoreInputMayCome() const;

    /// Whether the intermediate text is the last of the value.
    bool IsFinalInput() const;

    /// The end of the intermediate text that may be converted now.
    int ReadableEnd() const;

    /// Intermediate text into [m_targetPtr, in_limit); returns whether ICU stopped with a full target.
    bool ConvertIntoTarget(unsigned char* in_limit);

    [[noreturn]] void ThrowIcuError(int in_status, const unsigned char* in_bytes, long in_count) const;

    UConverter* m_sourceConverter;
    UConverter* m_targetConverter;
    char16_t m_intermediate[INTERMEDIATE_UNITS];
    int m_intermediateStart;
    int m_intermediateEnd;
    bool m_intermediateFlushed;
    unsigned char m_targetPartialBuffer[16];
    size_t m_targetPartialCount;
};
} // namespace Support
} // namespace Ovrin
