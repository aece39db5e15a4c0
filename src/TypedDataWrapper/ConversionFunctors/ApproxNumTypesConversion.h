// ApproxNumTypesConversion: REAL, FLOAT and DOUBLE values as short decimal text (one formatter, with the fitting of
// each direction apart), as the NUMERIC structure and as SQL exact values.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>

struct tagSQL_NUMERIC_STRUCT;

namespace Ovrin
{
namespace Support
{
class IConversionListener;
class TDWExactNumericType;

/// The text of a floating value: "NaN", "INFINITY", "-INFINITY", or modp_dtoa3's text with 15 significant digits (a
/// double) or 7 (a float), negative zero as "0" and an exponent of at least three digits ("1e+015").
struct ApproximateText
{
    char text[32];
    int length;         // characters, the NUL not counted
    int integralLength; // characters no fitting may cut: those before the point; the whole of a special word, of a
                        // text without a point and of a text in exponent form (a cut exponent is another number)
};

/// Stateless.
class ApproxNumTypesConversion
{
public:
    static ApproximateText FormatText(float in_value);
    static ApproximateText FormatText(double in_value);

    /// The text of a parameter, which the server reads back as the same value: NumberConverter's round-trip text of
    /// the float or the double (the fewest digits that do, negative zero as "-0"), the same special words; at most 16
    /// characters for a float, 24 for a double.
    static ApproximateText FormatRoundTripText(float in_value);
    static ApproximateText FormatRoundTripText(double in_value);

    /// The decimal of a finite value's round-trip text (FormatRoundTripText: the number the application wrote, 0.7
    /// and not 0.69999999999999996), at the scale that text has; a zero of either sign is the positive zero of scale
    /// 0. An infinity or NaN is an assertion.
    static TDWExactNumericType RoundTripDecimal(float in_value);
    static TDWExactNumericType RoundTripDecimal(double in_value);

    /// The text and a NUL in io_length bytes; io_length returns the text's whole length, also after a cut. No target:
    /// nothing posted. When the integral length does not fit before the NUL: 22003 INVALID, nothing written. When
    /// the text does not: its first io_length - 1 characters and 01S07 (ROUNDED_UP when in_negative, else DOWN).
    static void FitResultText(const ApproximateText& in_text, bool in_negative, char* out_target, long& io_length,
                              IConversionListener& in_listener);

    /// The same in code units of the encoding in io_length bytes (a negative count is 0), with a zero unit;
    /// io_length returns the bytes written (the whole text's without a target), terminator excluded. A failed
    /// widening posts 22003 INVALID.
    static void FitResultWideText(const ApproximateText& in_text, bool in_negative, void* out_target, long& io_length,
                                  EncodingType in_encoding, IConversionListener& in_listener);

    /// A parameter's text in io_length bytes, without a terminator, whole or not at all: io_length returns the text's
    /// length. No target: nothing posted. A text longer than io_length (a special word, an exponent form and a
    /// fraction digit alike): 22001, nothing written; a parameter's number is never cut.
    static void FitParameterText(const ApproximateText& in_text, char* out_target, long& io_length,
                                 IConversionListener& in_listener);

    /// The same in code units of the encoding in io_length bytes (a negative count is 0); io_length returns the
    /// text's bytes. A failed widening posts 22003 INVALID.
    static void FitParameterWideText(const ApproximateText& in_text, void* out_target, long& io_length,
                                     EncodingType in_encoding, IConversionListener& in_listener);

    /// A FLOAT or DOUBLE parameter as a SQL exact value: io_length becomes 68; the decimal of the value's round-trip
    /// text (FormatRoundTripText: the number the application wrote, 0.7 and not 0.69999999999999996) brought to
    /// in_scale, exactly when it has no more fraction digits, else rounded half away from zero with 01S07 (ROUNDED_UP
    /// when the value went up, else DOWN). An infinity or NaN posts 22003 by its sign bit and writes nothing; a
    /// magnitude the scale outgrows (or, at a negative scale, integral digits it would drop) posts 22003 by sign and
    /// writes nothing; more digits than in_precision post 22003 by sign. A zero is positive whatever its sign.
    template <typename T>
    static void ConvertCApproxNumToSqlNumeric(const T& in_value, TDWExactNumericType* out_target, long& io_length,
                                              std::int16_t in_scale, std::int16_t in_precision,
                                              IConversionListener& in_listener);

    /// The value as SQL_NUMERIC_STRUCT: first rounded to 9 (float) or 17 (double) significant digits, halves away
    /// from zero, then as NumericTypesConversion::ConvertToNumericStruct; an infinity or NaN posts 22003 by its sign
    /// bit (TOO_SMALL when set) and writes nothing.
    template <typename T>
    static void ConvertSqlApproxNumToCNumeric(const T& in_value, tagSQL_NUMERIC_STRUCT* out_target,
                                              std::int16_t in_precision, std::int16_t in_scale,
                                              IConversionListener& in_listener);
};
} // namespace Support
} // namespace Ovrin
