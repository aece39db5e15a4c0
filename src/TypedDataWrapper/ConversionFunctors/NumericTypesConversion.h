// NumericTypesConversion: exact numeric values as a bit, as the NUMERIC structure, as plain decimal text in
// narrow and wide buffers, and as single-field SQL intervals; shared by the result, parameter and SQL-to-SQL
// conversions.
#pragma once

#include "Support/EncodingType.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <cstdint>

struct tagSQL_NUMERIC_STRUCT;

namespace Ovrin
{
namespace Support
{
class IConversionListener;
struct TDWSecondInterval;
struct TDWSingleFieldInterval;

/// Stateless; every routine posts its results to the listener and throws only where it says so.
class NumericTypesConversion
{
public:
    /// The bit of a number, tested in this order: 0 stores 0 and 1 stores 1 without a result; below 0 posts 22003
    /// TOO_SMALL and 2 or more 22003 TOO_LARGE, storing nothing; any other value (strictly between 0 and 2) stores
    /// its integral part and posts 01S07 ROUNDED_DOWN, or ROUNDED_UP for a value below 1 with in_belowOneRoundedUp
    /// (the SQL-to-SQL conversions' rule). Defined for TDWExactNumericType (exact comparisons).
    template <typename T>
    static void ConvertNumToBit(const T& in_value, unsigned char& out_bit, IConversionListener& in_listener,
                                bool in_belowOneRoundedUp = false);

    /// A parameter's bit, ODBC's C-to-SQL rule: 0 stores 0 and 1 stores 1 without a result; below 0 posts 22003
    /// TOO_SMALL and 2 or more 22003 TOO_LARGE; any other value (above 0 and below 2, not 1) posts 22001, its fraction
    /// would be lost. Nothing is stored on an error.
    static void ConvertParameterNumToBit(const TDWExactNumericType& in_value, unsigned char& out_bit,
                                         IConversionListener& in_listener);

    /// The plain decimal text (no exponent, exactly scale digits after the point) in io_length bytes, in_terminate
    /// adding a NUL that must fit too. The integral digits, the sign of a value of magnitude 1 or more and the
    /// terminator must fit, else 22003 INVALID: nothing written, io_length kept, false returned. Without a buffer
    /// io_length becomes that minimum. A zero is "0" when its scale is 0 or less or with in_truncateZero, else "."
    /// and scale zeros (with in_keepLeadingZero a "0" first), cut with 01004. A text that does not fit whole is cut
    /// after whole characters, never after the point, with 01004; a value between -1 and 1 whose text does not fit
    /// in 3 characters (4 when negative) and the terminator becomes "0". io_length returns the characters written,
    /// terminator excluded. Texts of more than 1008 bytes are built on the heap (std::bad_alloc when that fails).
    static bool ConvertExactNumericToChar(const TDWExactNumericType* in_value, long in_sourceLength, char* out_buffer,
                                          long& io_length, IConversionListener& in_listener, bool in_keepLeadingZero,
                                          bool in_truncateZero, bool in_terminate);

    /// The same text, one code unit of the encoding per character (2 bytes for UTF-16, 4 for UTF-32, else 1):
    /// io_length holds the capacity in bytes and the narrow rules apply to the characters it holds (the text is made
    /// and posts alike without a buffer); io_length returns the bytes of the text, terminator excluded, or stays
    /// after 22003.
    static void ConvertExactNumericToWChar(const TDWExactNumericType* in_value, long in_sourceLength, char* out_buffer,
                                           long& io_length, EncodingType in_encoding, IConversionListener& in_listener,
                                           bool in_keepLeadingZero, bool in_truncateZero, bool in_terminate);

    /// A parameter's value as its whole plain decimal text, without a terminator: the text ConvertExactNumericToChar
    /// writes where it has room, a zero "0" at a scale of 0 or less or with in_truncateZero, else "." and the scale's
    /// zeros (a "0" first with in_keepLeadingZero). io_length holds the room in characters, or with in_wide in bytes of
    /// code units of in_encoding, and returns the text's length (bytes when wide). A text longer than the room posts
    /// 22001 and writes nothing (a parameter's number is never cut); no target: nothing posted.
    static void FitParameterText(const TDWExactNumericType& in_value, void* out_target, long& io_length, bool in_wide,
                                 EncodingType in_encoding, bool in_keepLeadingZero, bool in_truncateZero,
                                 IConversionListener& in_listener);

    /// The float nearest the value, read from its decimal text: 0 of its sign or a subnormal below the smallest normal
    /// float, as a narrowed double gives them; out_overflow (and 0) beyond the largest. For values GetSingle refuses.
    static float NearestSingle(const TDWExactNumericType& in_value, bool& out_overflow);

    /// The value as SQL_NUMERIC_STRUCT of the precision (0 to 127) and scale (-128 to 127), digits below the scale cut
    /// toward zero, stored only when it fits: else 22003 (TOO_SMALL when in_negative, else TOO_LARGE) and the target
    /// keeps its bytes; cut non-zero digits post 01S07 (ROUNDED_UP when in_negative, else ROUNDED_DOWN). A null target
    /// receives nothing; the results are the same.
    static void ConvertToNumericStruct(const TDWExactNumericType& in_value, tagSQL_NUMERIC_STRUCT* out_target,
                                       std::int16_t in_precision, std::int16_t in_scale, bool in_negative,
                                       IConversionListener& in_listener);

    /// A parameter's exact value into INTERVAL YEAR, MONTH, DAY, HOUR or MINUTE: io_length becomes 8; the sign is
    /// written (a zero is positive); an integral part (truncated toward zero) of more digits than in_leadingPrecision
    /// (zero counts one) or above 999,999,999 posts 22015 (TOO_SMALL when negative, else TOO_LARGE) and leaves the
    /// field; else the field takes it, and a dropped non-zero fraction posts 01S07 (ROUNDED_UP when negative, else
    /// DOWN). A null target receives nothing.
    static void ConvertCNumToSqlSingleFieldInterval(TDWExactNumericType in_value, TDWSingleFieldInterval* out_target,
                                                    long& io_length, std::int32_t in_leadingPrecision,
                                                    IConversionListener& in_listener);

    /// A C NUMERIC parameter into NUMERIC or DECIMAL: io_length becomes 68; the structure (its precision and scale
    /// bytes not read) is taken with in_cScale and set to in_targetScale; dropped non-zero digits, or a magnitude that
    /// outgrows the value, post 22003 (TOO_SMALL when the value left is negative, else TOO_LARGE). When
    /// in_targetPrecision is below in_cPrecision, more digits than in_targetPrecision post the same. Nothing is
    /// rounded. The value is written to out_target in every case.
    static void ConvertCExactNumericToSqlExactNumeric(const tagSQL_NUMERIC_STRUCT* in_source,
                                                      std::int16_t in_cPrecision, std::int16_t in_cScale,
                                                      TDWExactNumericType* out_target, long& io_length,
                                                      std::int16_t in_targetScale, std::int16_t in_targetPrecision,
                                                      IConversionListener& in_listener);

    /// A C NUMERIC parameter (with in_cScale; in_cPrecision is not read) into INTERVAL SECOND: io_length becomes 12;
    /// the sign is written (a zero is positive); an integral part of more digits than in_leadingPrecision (zero counts
    /// one) or above 999,999,999 posts 22015 (TOO_SMALL when negative, else TOO_LARGE) and leaves seconds and
    /// fraction; else they take the integral part and the first in_fractionPrecision (0 to 9; outside, the nearest)
    /// fraction digits, and dropped non-zero digits post 01S07 (ROUNDED_UP when negative, else DOWN).
    static void ConvertCNumToSqlSecondInterval(const tagSQL_NUMERIC_STRUCT* in_source, std::int16_t in_cPrecision,
                                               std::int16_t in_cScale, TDWSecondInterval* out_target, long& io_length,
                                               std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                                               IConversionListener& in_listener);
};

template <>
void NumericTypesConversion::ConvertNumToBit<TDWExactNumericType>(const TDWExactNumericType& in_value,
                                                                  unsigned char& out_bit,
                                                                  IConversionListener& in_listener,
                                                                  bool in_belowOneRoundedUp);
} // namespace Support
} // namespace Ovrin
