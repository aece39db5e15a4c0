// NumberConverter: integers and floating-point values to and from ASCII decimal text, independent of the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// What an integer parse found: the value, or the reason the text is none (each names the exception the raising
/// parsers throw for it).
enum class NumberParse : std::uint8_t
{
    PARSED,           // the value was stored
    EMPTY_TEXT,       // a counted text of 0 bytes: "StrToNumConvFailed", "Cannot convert an empty string ..."
    NOT_A_NUMBER,     // strict: a byte that is not a digit, or a sign alone: "StrToNumConvFailed"
    ABOVE_MAXIMUM,    // "StrToNumConvFailedOverflow"
    BELOW_MINIMUM,    // "StrToNumConvFailedUnderflow"
    NEGATIVE_UNSIGNED // "-" before an unsigned type: "StrToNumConvFailedUnsigned"
};

/// Static operations only. Text is ASCII decimal: "-" for negatives, "." as the decimal point, no grouping, no
/// whitespace skipped by the integer parsers.
///
/// Integer parsers: the strict flag makes a character that is not a digit (and an empty text or a lone sign) raise
/// NumberConversionInvalidDataException "StrToNumConvFailed"; without it parsing stops there (an empty text gives
/// 0). A value outside the type raises NumberConversionOutOfRangeException "StrToNumConvFailedOverflow" or
/// "StrToNumConvFailedUnderflow" after the whole digit run was read (a strict non-digit wins over the overflow);
/// "-" before an unsigned target raises "StrToNumConvFailedUnsigned" at once. Counted forms read exactly the given
/// bytes (an embedded NUL is a non-digit) and refuse a length of 0 in both modes; wide and std::string forms read up
/// to the first NUL.
class NumberConverter
{
public:
    /// 1 for the bytes "0" to "9", 0 for every other byte.
    static const unsigned char isDigitLookupTable[256];

    /// "00", "01", ..., "99" end to end: the digits of n start at 2n.
    static const char s_digitPairs[201];

    static bool IsDigit(char in_char) { return 0 != isDigitLookupTable[static_cast<unsigned char>(in_char)]; }

    /// True for NaN (all exponent bits set, fraction not zero), judged by the bits.
    static bool IsNan(double in_value);
    static bool IsNan(float in_value);

    /// Operations of every integer type and of float and double.
    template <typename T> struct Int_And_Float_Impl
    {
        /// Integers: the decimal text right-aligned against the end of the buffer (before a NUL in the last byte
        /// when in_addNull); returns its first character; the bytes before it are untouched. A buffer of 0 bytes, a
        /// terminated buffer of 1 byte or too few bytes raise NumberConversionInvalidDataException
        /// "NumToStrConvFailed" (the 64-bit minimum into fewer than 20 usable bytes: "StrToNumConvFailed").
        static char* ConvertToString(T in_value, std::size_t in_bufferLen, char* io_buffer, bool in_addNull);

        /// Integers: the decimal text.
        static ovrin_wstring ConvertToWString(T in_value);

        /// int: the validating counted parser; double: as Float_only_Impl<double>::ConvertStringToFloatingPoint.
        static T ConvertStringToType(const char* in_strValue, std::size_t in_length, bool in_strict);
    };

    /// Operations of the integer types only.
    template <typename T> struct Integer_Only_Impl
    {
        /// For text whose shape is known (the server's integer text): an optional sign, then every byte is taken as
        /// a digit worth its code minus 48. Length 0, "+" and "-" give 0. Out-of-range values raise as the
        /// validating parser does.
        static T ConvertStringToIntegerTypeUnsafe(const char* in_strValue, std::size_t in_length);

        /// Decimal digits of the magnitude, the sign not counted; 0 has one digit.
        static unsigned char GetNumberOfDigits(T in_value);
    };

    /// Operations of float and double.
    template <typename T> struct Float_only_Impl
    {
        /// The whole counted text must be a number: leading whitespace and one "+" or "-" allowed, fixed and
        /// scientific forms, "inf"/"infinity"/"nan" in any case, nothing after the number. An out-of-range value
        /// gives ±infinity or ±0 without failure. On failure: strict raises NumberConversionInvalidDataException
        /// "StrToNumConvFailed" with the text; otherwise *out_failed (when given) is set and 0 returned.
        static T ConvertStringToFloatingPoint(const char* in_source, std::size_t in_length, bool in_strict,
                                              bool* out_failed);
    };

    /// The float nearest the number a text reads as by Float_only_Impl<double>::ConvertStringToFloatingPoint (the
    /// same texts refused, without raising: *out_failed set and 0 returned): the nearest double narrowed, except where
    /// that double is halfway between two floats and the text is not, which is read again to the nearest float. Beyond
    /// the float range ±infinity; below it a subnormal or a zero of the text's sign.
    static float ConvertStringToNearestSingle(const char* in_source, std::size_t in_length, bool* out_failed);

    // Text to integer.
    static short ConvertStringToInt16(const char* in_strValue, std::size_t in_length, bool in_strict);
    static short ConvertWStringToInt16(const ovrin_wstring& in_strValue, bool in_strict);
    static int ConvertStringToInt32(const char* in_strValue, bool in_strict);
    static int ConvertStringToInt32(const std::string& in_strValue, bool in_strict);
    static int ConvertWStringToInt32(const ovrin_wstring& in_strValue, bool in_strict);
    static long long ConvertWStringToInt64(const ovrin_wstring& in_strValue, bool in_strict);
    static long ConvertWStringToIntNative(const ovrin_wstring& in_strValue, bool in_strict);
    static unsigned short ConvertStringToUInt16(const char* in_strValue, bool in_strict);
    static unsigned short ConvertStringToUInt16(const std::string& in_strValue, bool in_strict);
    static unsigned short ConvertWStringToUInt16(const ovrin_wstring& in_strValue, bool in_strict);
    static unsigned int ConvertStringToUInt32(const char* in_strValue, std::size_t in_length, bool in_strict);
    static unsigned int ConvertStringToUInt32(const std::string& in_strValue, bool in_strict);
    static unsigned int ConvertWStringToUInt32(const ovrin_wstring& in_strValue, bool in_strict);
    static unsigned long long ConvertStringToUInt64(const char* in_strValue, bool in_strict);
    static unsigned long ConvertStringToUIntNative(const std::string& in_strValue, bool in_strict);
    static unsigned long ConvertWStringToUIntNative(const ovrin_wstring& in_strValue, bool in_strict);

    /// The validating parsers behind the named operations: NUL-terminated and counted.
    template <typename T> static T StringToInteger(const char* in_strValue, bool in_strict);
    template <typename T> static T StringToInteger(const char* in_strValue, std::size_t in_length, bool in_strict);

    /// The counted validating parser without exceptions: stores the value and returns PARSED, or returns the reason
    /// and leaves out_value as it was. The text must not be null.
    template <typename T>
    static NumberParse TryFromString(const char* in_text, std::size_t in_length, bool in_strict, T& out_value);

    /// Raises the exception of a failed parse of the text (the reason must not be PARSED).
    [[noreturn]] static void RaiseParseFailure(NumberParse in_reason, const char* in_text, std::size_t in_length);

    // Integer to text.
    static char* ConvertUInt32ToString(unsigned int in_value, std::size_t in_bufferLen, char* io_buffer);
    static std::string ConvertInt32ToString(int in_value);
    static std::string ConvertUInt16ToString(unsigned short in_value);
    static std::string ConvertUInt32ToString(unsigned int in_value);
    static std::string ConvertUInt64ToString(unsigned long long in_value);
    static std::string ConvertUIntNativeToString(unsigned long in_value);
    static ovrin_wstring ConvertInt8ToWString(signed char in_value);
    static ovrin_wstring ConvertInt16ToWString(short in_value);
    static ovrin_wstring ConvertInt32ToWString(int in_value);
    static ovrin_wstring ConvertInt64ToWString(long long in_value);
    static ovrin_wstring ConvertUInt16ToWString(unsigned short in_value);
    static ovrin_wstring ConvertUInt32ToWString(unsigned int in_value);
    static ovrin_wstring ConvertUInt64ToWString(unsigned long long in_value);
    static ovrin_wstring ConvertIntNativeToWString(long in_value);
    static ovrin_wstring ConvertUIntNativeToWString(unsigned long in_value);

    // Floating point to text: modp_dtoa3's text at the type's precision (9 for float, 17 for double), exponents of
    // at least three digits, "NaN", "INFINITY", "-INFINITY". The buffer must hold 25 bytes (a smaller one raises
    // NumberConversionInvalidDataException "NumToStrConvFailed"). Returns the length without the NUL.
    static std::size_t ConvertDouble32ToCharArray(float in_value, char* out_buffer, std::size_t in_bufferLen);
    static std::size_t ConvertDouble64ToCharArray(double in_value, char* out_buffer, std::size_t in_bufferLen);

    // Floating point to text that reads back as the same value, for texts the server parses: the fewest significant
    // digits that do (the float's own for ConvertDouble32ToRoundTripCharArray), plain for a decimal exponent from -4
    // to below 9 (float) or 17 (double), else one digit before the point and an exponent of at least three digits
    // ("8.8541878128e-012"), negative zero as "-0", "NaN", "INFINITY", "-INFINITY". At most 16 (float) or 24
    // characters; the buffer must hold 25 bytes, as above. Returns the length without the NUL.
    static std::size_t ConvertDouble32ToRoundTripCharArray(float in_value, char* out_buffer, std::size_t in_bufferLen);
    static std::size_t ConvertDouble64ToRoundTripCharArray(double in_value, char* out_buffer, std::size_t in_bufferLen);
};

template <>
float NumberConverter::Float_only_Impl<float>::ConvertStringToFloatingPoint(const char* in_source,
                                                                            std::size_t in_length, bool in_strict,
                                                                            bool* out_failed);
template <>
double NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(const char* in_source,
                                                                              std::size_t in_length, bool in_strict,
                                                                              bool* out_failed);

// The parsers behind ConvertStringToType, defined for int and double only.
template <>
int NumberConverter::Int_And_Float_Impl<int>::ConvertStringToType(const char* in_strValue, std::size_t in_length,
                                                                  bool in_strict);
template <>
double NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType(const char* in_strValue, std::size_t in_length,
                                                                        bool in_strict);
} // namespace Support
} // namespace Ovrin
