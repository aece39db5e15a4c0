// BinaryTypesConversion: byte copies, hexadecimal text and image copies.
#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypeConverter.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace Ovrin
{
namespace Support
{
namespace
{
/// Hex characters of a value to wide text that are built on the stack; longer text goes to the heap.
constexpr std::size_t LOCAL_HEX_CHARACTERS = 512;
} // namespace

// The full length is reported before the target or capacity is looked at, so a call without a
// target yields the size and posts nothing. Ten bytes into a capacity of 4 copy 4, report 10 and
// post 01004.
void BinaryTypesConversion::CopyBytes(const void* in_source, long in_sourceLength, void* out_target, long& io_length,
                                      std::int64_t in_capacity, IConversionListener& in_listener)
{
    const bool negative = in_sourceLength < 0;
    std::int64_t count = in_sourceLength;
    // The marker test must come before the negation: the smallest long always takes the 0 branch,
    // so negating it, which would overflow, never happens. A length of -10 counts as 10.
    if (negative)
        count = in_sourceLength <= COLUMN_SEGMENT_LAST_MARKER ? 0 : -static_cast<std::int64_t>(in_sourceLength);
    io_length = static_cast<long>(count);
    if (!out_target)
        return;
    const std::int64_t capacity = NonNegativeCapacity(in_capacity);
    const std::int64_t copied = std::min(count, capacity);
    if (copied > 0) // an empty value may have no bytes at all
        std::memcpy(out_target, in_source, static_cast<std::size_t>(copied));
    // A negative length posts even when every counted byte fitted.
    if (count > capacity || negative)
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
}

// Three bytes into a capacity of 6 need 7 characters with the NUL, so 5 digits and the NUL are
// written, 01004 is posted and the reported length stays 6.
void BinaryTypesConversion::ConvertToChar(const void* in_source, long in_sourceLength, void* out_target,
                                          long& io_length, std::int64_t in_capacity, IConversionListener& in_listener)
{
    const std::int64_t bytes = std::max<long>(in_sourceLength, 0);
    io_length = static_cast<long>(2 * bytes);
    if (!out_target)
        return;
    const std::int64_t capacity = NonNegativeCapacity(in_capacity);
    char* text = static_cast<char*>(out_target);
    std::int64_t digits = 2 * bytes;
    if (digits + 1 > capacity)
    {
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        // With no room even for the NUL, going on would make digits -1, which turns into a huge
        // size in the cast below. A capacity of 1 does go on and gets just the NUL.
        if (0 == capacity)
            return;
        digits = capacity - 1; // as many digits as fit, the last perhaps a byte's first
    }
    TypeConverter::ConvertToHexDigits(static_cast<const unsigned char*>(in_source), 0, static_cast<std::size_t>(digits),
                                      text);
    text[digits] = '\0';
}

void BinaryTypesConversion::ConvertToWChar(const void* in_source, const long& in_sourceLength, void* out_target,
                                           long& io_length, const EncodingType& in_encoding, std::int64_t in_codeUnit,
                                           IConversionListener& in_listener)
{
    // io_length carries the capacity in and the length out, so it has to be read before it is
    // overwritten below.
    const std::int64_t capacity = NonNegativeCapacity(io_length);
    const std::int64_t bytes = std::max<long>(in_sourceLength, 0);
    io_length = static_cast<long>(2 * bytes * in_codeUnit);
    if (!out_target)
        return;
    std::int64_t characters = 2 * bytes;
    if ((characters + 1) * in_codeUnit > capacity)
    {
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        // One code unit is set aside for the terminator and the division drops a partial unit.
        // Three bytes with a 2-byte unit and a capacity of 10 need 14 bytes, so (10 - 2) / 2 = 4
        // digits are kept.
        characters = capacity < in_codeUnit ? 0 : (capacity - in_codeUnit) / in_codeUnit;
    }
    // The hex text before it is widened: on the stack for short values, else on the heap.
    char local[LOCAL_HEX_CHARACTERS];
    // Declared outside the branch so that the buffer outlives the conversion at the end, which
    // reads it through text.
    std::unique_ptr<char[]> heap;
    char* text = local;
    // Exactly 512 digits, a value of 256 bytes, still fit on the stack, since the text is passed
    // on with its count and needs no NUL here.
    if (characters > static_cast<std::int64_t>(LOCAL_HEX_CHARACTERS))
    {
        heap = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(characters));
        text = heap.get();
    }
    TypeConverter::ConvertToHexDigits(static_cast<const unsigned char*>(in_source), 0,
                                      static_cast<std::size_t>(characters), text);
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    // Also reached with 0 characters, so that the target is still terminated or zero-filled. The
    // capacity is clamped because the converter is given an int.
    platform->GetWStringConverter()->ConvertFromASCIIString(text, static_cast<int>(characters), out_target,
                                                            static_cast<int>(std::min<std::int64_t>(capacity, INT_MAX)),
                                                            in_encoding, true);
}

void BinaryTypesConversion::CopyImage(const void* in_image, std::size_t in_size, void* out_target, long& io_length,
                                      std::int64_t in_capacity, IConversionListener& in_listener)
{
    const std::int64_t capacity = NonNegativeCapacity(in_capacity);
    // Set to the capacity first so that the failing path reports it: a 16-byte image into 10 bytes
    // reports 10 and posts 22003. An image is never cut, as part of one is no value.
    io_length = static_cast<long>(capacity);
    if (capacity < static_cast<std::int64_t>(in_size))
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
        return;
    }
    io_length = static_cast<long>(in_size);
    if (out_target)
        std::memcpy(out_target, in_image, in_size);
}
} // namespace Support
} // namespace Ovrin
