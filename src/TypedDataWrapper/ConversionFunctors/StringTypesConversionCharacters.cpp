// StringTypesConversion: character data re-encoded into a bounded buffer through a cached stream converter, and
// hexadecimal text read into bytes.
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/Internal/ConversionText.h"

#include <algorithm>

namespace Ovrin
{
namespace Support
{
void StringTypesConversion::ConvertCharHelper(const void* in_source, long in_sourceLength,
                                              EncodingType in_sourceEncoding, void* out_target, long in_targetLength,
                                              EncodingType in_targetEncoding, long* out_written, long* out_total,
                                              bool in_terminate, bool in_isParameter,
                                              AutoPtr<IWStreamConverter>& io_converter,
                                              IConversionListener& in_listener, IWStreamConverterFactory* in_factory)
{
    if (!io_converter.IsNull() && io_converter->CanConvert(in_sourceEncoding, in_targetEncoding))
    {
        io_converter->ReInitialize();
    }
    else
    {
        if (!in_factory)
        {
            Platform* platform = Platform::GetInstance();
            OVRIN_ASSERT(platform);
            in_factory = platform->GetWStreamConverterFactory();
        }
        io_converter.Reset(in_factory->MakeNewWStreamConverter(in_sourceEncoding, in_targetEncoding, in_terminate));
    }
    IWStreamConverter& converter = *io_converter;
    converter.SetSource(static_cast<const unsigned char*>(in_source), std::max<long>(in_sourceLength, 0));
    long written = 0;
    if (out_target)
    {
        converter.SetTarget(static_cast<unsigned char*>(out_target), std::max<long>(in_targetLength, 0));
        written = static_cast<long>(converter.Convert(true));
        if (converter.HasTargetDataLeft())
        {
            if (in_isParameter)
            {
                if (out_written)
                    *out_written = written;
                in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
                return;
            }
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        }
    }
    if (out_written)
        *out_written = written;
    if (!out_total)
        return;
    long total = written;
    if (converter.HasTargetDataLeft())
    {
        // The rest is converted only to be counted. Each full window adds what it received: a window that cannot
        // take the next whole character holds fewer bytes than its size.
        unsigned char scratch[1024];
        for (;;)
        {
            converter.SetTarget(scratch, sizeof scratch);
            const std::uint32_t count = converter.Convert(false);
            if (WSTREAM_NEED_SOURCE == count)
                break;
            total += static_cast<long>(count);
        }
        total += static_cast<long>(converter.Convert(true));
        // The end of the value may still fill the last window.
        while (converter.HasTargetDataLeft())
        {
            converter.SetTarget(scratch, sizeof scratch);
            const std::uint32_t count = converter.Convert(true);
            if (0 == count)
                break;
            total += static_cast<long>(count);
        }
    }
    *out_total = total;
}

void StringTypesConversion::ConvertHexaStringToBinary(const void* in_text, long in_length, void* out_target,
                                                      long& io_length, bool in_reportFullLength,
                                                      IConversionListener& in_listener)
{
    const unsigned char* digits = static_cast<const unsigned char*>(in_text);
    std::size_t length = in_length > 0 ? static_cast<std::size_t>(in_length) : 0;
    // A "0x" or "0X" before the digits of a text of three characters or more is skipped, then the blanks that end
    // the text are dropped. What is left must be pairs of hexadecimal digits: any other character (a blank before or
    // between the digits, which would end the value and drop what follows) and an odd digit are refused, so nothing
    // is dropped silently.
    if (length >= 3 && '0' == digits[0] && ('x' == digits[1] || 'X' == digits[1]))
    {
        digits += 2;
        length -= 2;
    }
    while (length > 0 && ' ' == digits[length - 1])
        --length;
    if (0 != length % 2 ||
        !std::all_of(digits, digits + length,
                     [](unsigned char c) { return Internal::HexDigitValue(static_cast<char>(c)) >= 0; }))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    if (!out_target)
        return;
    const std::int64_t bytes = static_cast<std::int64_t>(length / 2);
    const std::int64_t capacity = io_length > 0 ? io_length : 0;
    const std::int64_t written = std::min(bytes, capacity);
    unsigned char* target = static_cast<unsigned char*>(out_target);
    for (std::int64_t i = 0; i < written; ++i)
        target[i] = static_cast<unsigned char>(Internal::HexDigitValue(static_cast<char>(digits[2 * i])) * 16 +
                                               Internal::HexDigitValue(static_cast<char>(digits[2 * i + 1])));
    if (bytes > capacity)
    {
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        io_length = static_cast<long>(in_reportFullLength ? bytes : -written);
        return;
    }
    io_length = static_cast<long>(written);
}
} // namespace Support
} // namespace Ovrin
