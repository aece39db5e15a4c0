// Text widened into wide SQL values by the platform's wide-string converter.
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <climits>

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
} // namespace Support
} // namespace Ovrin
