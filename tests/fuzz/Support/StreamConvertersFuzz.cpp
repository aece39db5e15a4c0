// Fuzz target: the stream converters. Input: an encoding-pair byte, an options byte (terminator, target size) and a
// chunk-size byte, then the text. The pieces written into small targets must join to the conversion into one large
// target, every terminator must be in place, and nothing may be written past a target.
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Ovrin::Support;

namespace
{
const EncodingType ENCODINGS[] = {ENC_UTF_8,  ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE,   ENC_UTF_32BE,
                                  ENC_LATIN1, ENC_CP1252,   ENC_IBM_5348, ENC_US_ASCII,   ENC_SJIS,
                                  ENC_EUC_JP, ENC_GBK,      ENC_CESU_8,   ENC_ISO_8859_2, ENC_BIG5};
constexpr size_t ENCODING_COUNT = sizeof(ENCODINGS) / sizeof(ENCODINGS[0]);

/// The joined pieces of the text fed in chunks of in_chunk bytes into targets of in_targetSize bytes.
std::vector<unsigned char> Convert(IWStreamConverter& io_converter, const std::vector<unsigned char>& in_text,
                                   size_t in_chunk, size_t in_targetSize, size_t in_terminator)
{
    std::vector<unsigned char> joined;
    std::vector<unsigned char> target(in_targetSize);
    io_converter.SetTarget(target.data(), static_cast<long>(target.size()));
    size_t offset = 0;
    do
    {
        const size_t length = in_chunk < in_text.size() - offset ? in_chunk : in_text.size() - offset;
        const bool last = offset + length == in_text.size();
        io_converter.SetSource(in_text.data() + offset, static_cast<long>(length));
        offset += length;
        for (int steps = 0;; ++steps)
        {
            if (steps > 1000000)
                std::abort(); // never ends
            const std::uint32_t written = io_converter.Convert(last);
            if (WSTREAM_NEED_SOURCE == written)
                break;
            if (written + in_terminator > target.size())
                std::abort();
            for (size_t i = 0; i < in_terminator; ++i)
                if (target[written + i])
                    std::abort();
            joined.insert(joined.end(), target.begin(), target.begin() + written);
            const bool more = io_converter.HasTargetDataLeft();
            target.assign(in_targetSize, 0);
            io_converter.SetTarget(target.data(), static_cast<long>(target.size()));
            if (!more)
                break;
        }
    } while (offset < in_text.size());
    return joined;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Platform* s_platform = Platform::InitializePlatform(false, Platform::ODBC);
    if (size < 3)
        return 0;
    const EncodingType source = ENCODINGS[data[0] % ENCODING_COUNT];
    const EncodingType target = ENCODINGS[(data[0] / ENCODING_COUNT) % ENCODING_COUNT];
    const bool nul = data[1] & 1;
    const size_t terminator = nul ? EncodingInfo::GetNumBytesInCodeUnit(target) : 0;
    // With a terminator a target must hold one whole code point beside it.
    const size_t smallest = nul ? terminator + EncodingInfo::GetMaxBytesInCodePoint(target) : 1;
    const size_t targetSize = smallest + (data[1] >> 1) % 40;
    const size_t chunk = 1 + data[2] % 32;
    const std::vector<unsigned char> text(data + 3, data + size);
    try
    {
        AutoPtr<IWStreamConverter> oneShot(
            s_platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(source, target, nul));
        const std::vector<unsigned char> expected = Convert(*oneShot, text, text.size() + 1, text.size() * 8 + 64,
                                                            terminator);
        AutoPtr<IWStreamConverter> chunked(
            s_platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(source, target, nul));
        if (Convert(*chunked, text, chunk, targetSize, terminator) != expected)
            std::abort();
    }
    catch (const ErrorException&)
    {
        // A converter the installed ICU data lacks.
    }
    return 0;
}
