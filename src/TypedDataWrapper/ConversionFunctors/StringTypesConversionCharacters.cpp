// StringTypesConversion: character data re-encoded into a bounded buffer through a cached stream converter.
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"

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
                                              IConversionListener& in_listener)
{
    if (!io_converter.IsNull() && io_converter->CanConvert(in_sourceEncoding, in_targetEncoding))
    {
        io_converter->ReInitialize();
    }
    else
    {
        Platform* platform = Platform::GetInstance();
        OVRIN_ASSERT(platform);
        io_converter.Reset(platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(
            in_sourceEncoding, in_targetEncoding, in_terminate));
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
} // namespace Support
} // namespace Ovrin
