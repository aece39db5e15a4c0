// Text widened into wide SQL values by the platform's wide-string converter, and numbers' texts fitted whole.
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"

#include <algorithm>

#include <climits>
#include <cstring>

namespace Ovrin
{
namespace Support
{
bool WidenParameterText(const char* in_text, long in_length, void* out_target, std::int64_t in_capacity,
                        EncodingType in_encoding)
{
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    const std::int64_t capacity = in_capacity < 0 ? 0 : in_capacity > INT_MAX ? INT_MAX : in_capacity;
    return platform->GetWStringConverter()->ConvertFromASCIIString(in_text, static_cast<int>(in_length), out_target,
                                                                   static_cast<int>(capacity), in_encoding, false);
}

void FitWholeParameterText(const char* in_text, long in_length, void* out_target, long& io_length, bool in_wide,
                           EncodingType in_encoding, IConversionListener& in_listener)
{
    const long unit = in_wide ? CharacterCodeUnitWidth(in_encoding) : 1;
    const long room = std::clamp<long>(io_length, 0, in_wide ? INT_MAX : LONG_MAX);
    io_length = in_length * unit;
    if (!out_target)
        return;
    if (in_length * unit > room)
        return FunctorResults::PostStringTruncationError(in_listener);
    if (!in_wide)
        std::memcpy(out_target, in_text, static_cast<std::size_t>(in_length));
    else if (!WidenParameterText(in_text, in_length, out_target, room, in_encoding))
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
}
} // namespace Support
} // namespace Ovrin
