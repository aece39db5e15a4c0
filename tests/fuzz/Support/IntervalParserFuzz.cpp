// Fuzz target: the interval-literal parser on any bytes, parsed twice through one facade.
#include "Support/Exceptions/NumberConversionOutOfRangeException.h"
#include "Support/IntervalParser/IntervalData.h"
#include "Support/IntervalParser/IntervalParserFacade.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace Ovrin::Support;

// Feeds each input twice to one parser that lives for the whole process, so state left by an
// earlier parse meets the next one, and checks that the result and the filled data agree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    static IntervalParserFacade* s_parser = new IntervalParserFacade();
    const std::span<const char> text(reinterpret_cast<const char*>(in_data), in_size);
    for (int round = 0; round < 2; ++round)
    {
        IntervalData data;
        try
        {
            const bool accepted = s_parser->Parse(text, data);
            if (accepted != data.m_intervalValue.has_value())
                std::abort();
            // An accepted value is at least two bytes shorter than the input. Adding 2 on the left
            // avoids the unsigned wrap that in_size - 2 would give for shorter inputs.
            if (accepted && (data.m_intervalValue->size() + 2 > in_size || data.m_intervalType < -1 ||
                             data.m_intervalType > INTERVAL_TYPE_MINUTE_TO_SECOND))
                std::abort();
        }
        catch (const NumberConversionOutOfRangeException&)
        {
            // a precision beyond 32 bits
        }
    }
    return 0;
}
