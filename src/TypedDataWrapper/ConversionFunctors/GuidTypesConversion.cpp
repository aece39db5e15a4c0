// GuidTypesConversion: GUID text widened into the driver manager's encoding.
#include "TypedDataWrapper/ConversionFunctors/GuidTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/TDWGuid.h"

namespace Ovrin
{
namespace Support
{
void GuidTypesConversion::ConvertGuidToWChar(const TDWGuid& in_guid, const long&, void* out_target, long& io_length,
                                             const EncodingType& in_encoding, IConversionListener& in_listener,
                                             bool in_terminate)
{
    // Held in 64 bits, like the unit size, so the byte products below are formed without
    // narrowing.
    const std::int64_t capacity = NonNegativeCapacity(io_length);
    const std::int64_t unit = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    constexpr std::int64_t LENGTH = TDWGuid::TEXT_LENGTH;
    // Written back before the fit test so that the refusal path returns the clamped capacity: an
    // entry length of -5 comes back as 0.
    io_length = static_cast<long>(capacity);
    const std::int64_t units = LENGTH + (in_terminate ? 1 : 0);
    // With two-byte units and a terminator, 37 units need 74 bytes, so 73 are refused; without the
    // terminator 72 are enough.
    if (units * unit > capacity)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
        return;
    }
    // The terminator is left out of the reported length: 72 for two-byte units although 74 bytes
    // are written. It is set before the null check so that a length-only call gets it too.
    io_length = static_cast<long>(LENGTH * unit);
    if (!out_target)
        return;
    char text[TDWGuid::TEXT_LENGTH + 1];
    in_guid.ToCharArray(text, true);
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    // The converter is given the exact byte count just checked, not the whole capacity. If it
    // fails, io_length already holds the full text length and stays so.
    if (!platform->GetWStringConverter()->ConvertFromASCIIString(
            text, LENGTH, out_target, static_cast<int>(units * unit), in_encoding, in_terminate))
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
}
} // namespace Support
} // namespace Ovrin
