// PrimitiveTypesConversion: integers delivered as decimal text in narrow and wide buffers and as the NUMERIC structure.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>

struct tagSQL_NUMERIC_STRUCT;

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// Stateless; T is one of the eight integer value types (signed char to unsigned long long). The text is "-" for a
/// negative value and the digits of the magnitude (the type's minimum whole), ASCII whatever the buffer's encoding;
/// no result is ever a warning: a text fits whole with its terminator or posts 22003 INVALID.
class PrimitiveTypesConversion
{
public:
    /// The text and a NUL in io_length bytes (a negative count is 0); the reported length is the text's characters.
    /// Without a target only the length is reported. A buffer too small for the text and its terminator posts 22003
    /// and is left as it was.
    template <typename T>
    static void ConvertIntToChar(T in_value, char* out_target, long& io_length, IConversionListener& in_listener);

    /// The text as code units of the encoding (2 bytes for UTF-16, 4 for UTF-32, else 1) and a zero unit in
    /// io_length bytes; the reported length is the text's bytes, terminator excluded, also when the buffer is too
    /// small: then 22003 is posted and the buffer left as it was. Without a target only the length is reported.
    template <typename T>
    static void ConvertIntToWChar(T in_value, unsigned int in_sourceLength, void* out_target, long& io_length,
                                  EncodingType in_encoding, IConversionListener& in_listener);

    /// The value as SQL_NUMERIC_STRUCT of the precision and scale (as NumericTypesConversion::ConvertToNumericStruct;
    /// a digit lost to a negative scale is 22003, never a fraction).
    template <typename T>
    static void ConvertIntToNumeric(T in_value, tagSQL_NUMERIC_STRUCT* out_target, std::int16_t in_precision,
                                    std::int16_t in_scale, IConversionListener& in_listener);
};
} // namespace Support
} // namespace Ovrin
