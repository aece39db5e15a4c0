// TDWExactNumericType: the exact decimal value of SQL NUMERIC and DECIMAL data: sign * magnitude * 10^exponent.
#pragma once

#include "TypedDataWrapper/LargeInteger.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct tagSQL_NUMERIC_STRUCT;

namespace Ovrin
{
namespace Support
{
class SupportException;

/// What a parse of text into an exact number found.
enum class TDWNumericParse : std::uint8_t
{
    PARSED,         // the value was stored
    NOT_A_NUMBER,   // the string error (TDWNumericStringError): not a number, or an exponent outside the rule
    TOO_MANY_DIGITS // the range error (TDWNumericOutOfRangeError): 135 or more significant digits; marked invalid
};

/// A plain 68-byte record whose bytes are an exchange format: exponent (0-3), magnitude words (4-59), word count
/// (60-61), sign (64, 1 or -1) and the invalid mark (65); the other bytes are always zero. Assignment never
/// validates: the non-throwing parses mark the value invalid and consumers call IsValid or Validate. Scale changes
/// truncate; only the rounding operations and the construction from floating point round (half up on the
/// magnitude). Not synchronised.
class TDWExactNumericType
{
public:
    /// Zero, exponent 0, sign 1.
    TDWExactNumericType();

    /// The magnitude with exponent -scale; negative when in_sign is negative.
    TDWExactNumericType(std::uint64_t in_magnitude, int in_scale, std::int16_t in_sign);
    TDWExactNumericType(std::uint32_t in_magnitude, int in_scale, std::int16_t in_sign);
    TDWExactNumericType(std::uint16_t in_magnitude, int in_scale, std::int16_t in_sign);
    TDWExactNumericType(std::uint8_t in_magnitude, int in_scale, std::int16_t in_sign);
    TDWExactNumericType(std::int16_t in_value, int in_scale);
    TDWExactNumericType(std::int8_t in_value, int in_scale);

    /// An integer with exponent 0.
    explicit TDWExactNumericType(std::int8_t in_value);
    explicit TDWExactNumericType(std::uint8_t in_value);
    explicit TDWExactNumericType(std::int16_t in_value);
    explicit TDWExactNumericType(std::uint16_t in_value);
    explicit TDWExactNumericType(std::int32_t in_value);
    explicit TDWExactNumericType(std::uint32_t in_value);
    explicit TDWExactNumericType(std::int64_t in_value);
    explicit TDWExactNumericType(std::uint64_t in_value);

    /// Rounded half up to 9 (float) or 17 (double) significant digits. An infinite or NaN input gives an invalid
    /// value (the numeric range error of its consumer).
    explicit TDWExactNumericType(float in_value);
    explicit TDWExactNumericType(double in_value);

    /// The structure's magnitude and sign with the given scale (the structure's own scale field is not read).
    TDWExactNumericType(const tagSQL_NUMERIC_STRUCT& in_numeric, std::int16_t in_scale);

    /// Copies the value; the copy is always valid.
    TDWExactNumericType(const TDWExactNumericType& in_other);

    /// Parses the text as Set does.
    TDWExactNumericType(const char* in_text, std::size_t in_length, bool in_throwOnError);

    /// Copies all fields, the invalid mark included.
    TDWExactNumericType& operator=(const TDWExactNumericType& in_other);

    /// Exponent 0, the value, valid.
    TDWExactNumericType& operator=(std::uint8_t in_value);
    TDWExactNumericType& operator=(std::uint16_t in_value);
    TDWExactNumericType& operator=(std::int8_t in_value);
    TDWExactNumericType& operator=(std::int16_t in_value);
    TDWExactNumericType& operator=(std::uint32_t in_value);
    TDWExactNumericType& operator=(std::int32_t in_value);
    TDWExactNumericType& operator=(const std::uint64_t& in_value);
    TDWExactNumericType& operator=(const std::int64_t& in_value);
    TDWExactNumericType& operator=(const float& in_value);
    TDWExactNumericType& operator=(const double& in_value);

    /// The magnitude from little-endian bytes (fewer than 56), exponent -scale. A negative or too large length
    /// raises SupportException (TDWNumericOutOfRangeError), or without the throw flag marks the value invalid. The
    /// invalid mark is otherwise left as it was.
    void Set(const unsigned char* in_bytes, std::int16_t in_length, bool in_isPositive, std::int16_t in_scale,
             bool in_throwOnError);

    /// Parses decimal text as TryFromString does. With the throw flag a failure raises SupportException with the
    /// text and "ToString" (TDWNumericStringError, or TDWNumericOutOfRangeError for 135 or more significant digits);
    /// without it the value is marked invalid. Does not clear an earlier invalid mark.
    void Set(const char* in_text, std::size_t in_length, bool in_throwOnError);

    /// Parses decimal text ([sign] digits [. digits] [e exponent]; no blanks) without raising: the value and PARSED,
    /// or the reason the text is none (the value is then left altered). Only TOO_MANY_DIGITS marks the value
    /// invalid; no result clears an earlier mark.
    TDWNumericParse TryFromString(const char* in_text, std::size_t in_length);

    /// The exception that the throwing parses raise for a text and the reason it is none (not PARSED).
    static SupportException MakeParseError(TDWNumericParse in_reason, const char* in_text, std::size_t in_length);

    /// The exact sum; raises SupportException (TDWNumericArithmeticError, "+") when the aligned operand would need
    /// 135 or more digits.
    TDWExactNumericType operator+(const TDWExactNumericType& in_other) const;

    /// result = a + b by magnitudes and signs (equal magnitudes of different signs give zero with b's sign).
    static void DoAdd(TDWExactNumericType& out_result, const LargeInteger& in_a, std::int8_t in_aSign,
                      const LargeInteger& in_b, std::int8_t in_bSign);

    /// -1, 0 or 1.
    int Compare(const TDWExactNumericType& in_other) const;
    bool operator==(int in_value) const;
    bool operator>=(int in_value) const;
    bool operator<(int in_value) const;

    bool IsZero() const { return m_magnitude.IsZero(); }

    /// True for a positive sign and for zero.
    bool IsPositive() const { return 1 == m_sign || IsZero(); }
    bool IsValid() const { return 0 == m_invalid; }

    /// Digits below the point that are not all zero.
    bool HasFraction() const;

    std::int32_t GetScale() const { return -m_exponent; }
    std::int32_t GetExponent() const { return m_exponent; }
    std::int8_t GetSign() const { return m_sign; }
    const LargeInteger& GetMagnitude() const { return m_magnitude; }

    /// Digits of the value, counting the zeros between the point and the digits.
    std::int16_t GetPrecision() const;

    /// Truncates (or extends) to the scale; returns true when non-zero digits were dropped. in_failed is set when
    /// the magnitude overflowed or digits left of the point were dropped (the value is then left altered).
    bool SetScale(std::int16_t in_scale, bool& out_failed);

    /// As above; a failure raises SupportException (TDWNumericArithmeticError, "SetScale").
    bool SetScale(std::int16_t in_scale);

    /// Rounds half up to the scale (negative scales round to tens, hundreds, ...).
    void Round(std::int16_t in_scale);

    /// Truncates to the scale and checks the precision; raises SupportException (TDWNumericOutOfRangeError) when
    /// the scale exceeds the precision (before any change) or the value needs more digits.
    TDWExactNumericType& Adjust(std::uint16_t in_precision, std::int16_t in_scale, bool* out_truncated);

    /// The integral part (truncated toward zero); overflow set and 0 returned when it does not fit the type.
    std::int8_t GetInt8(bool& out_overflow) const;
    std::int16_t GetInt16(bool& out_overflow) const;
    std::int32_t GetInt32(bool& out_overflow) const;
    std::int64_t GetInt64(bool& out_overflow) const;
    std::uint8_t GetUInt8(bool& out_overflow) const;
    std::uint16_t GetUInt16(bool& out_overflow) const;
    std::uint32_t GetUInt32(bool& out_overflow) const;
    std::uint64_t GetUInt64(bool& out_overflow) const;

    /// The getter of T's width and signedness (T one of std::int8_t to std::uint64_t), and HasFraction found in the
    /// same division.
    template <typename T> T GetIntegralPart(bool& out_overflow, bool& out_hasFraction) const;

    /// The nearest float (half up); overflow set and 0.0 returned outside the float range or for a non-zero
    /// value that rounds to zero.
    float GetSingle(bool& out_overflow) const;

    /// The nearest double; overflow set and 0.0 returned for a value beyond the double range (underflow gives 0.0).
    double GetDouble(bool& out_overflow) const;

    /// The first in_digits fraction digits as an integer (truncated set when digits were dropped).
    std::uint32_t GetFraction(bool& out_truncated, bool& out_overflow, std::uint16_t in_digits) const;

    /// The value as an ODBC numeric structure of the precision (0-127) and scale (-128-127), truncating; overflow
    /// set when it does not fit (the structure's contents are then not defined).
    void ToSqlNumericStruct(tagSQL_NUMERIC_STRUCT& out_numeric, std::int16_t in_precision, std::int16_t in_scale,
                            bool& out_overflow, bool& out_truncated) const;

    /// Characters ToCharArray needs, terminator included.
    std::size_t GetCharArraySize(bool in_keepLeadingZero) const;

    /// The decimal text, NUL-terminated; returns its length. The span must hold GetCharArraySize characters.
    std::size_t ToCharArray(std::span<char> out_buffer, bool in_keepLeadingZero) const;

    /// A new array (release it with delete[]) holding the text; out_length receives its length.
    char* ToCharArray(std::size_t& out_length, bool in_keepLeadingZero) const;

    /// All digits and a decimal exponent ("15e-09", "1e064", "0"); returns the length.
    std::size_t ToCharArrayInScientific(char* out_buffer) const;

    std::string ToString(bool in_keepLeadingZero) const;

    /// Checks a 68-byte image (magnitude and sign); raises SupportException (InvalidNumeric). The context is not used.
    static void Validate(const void* in_context, const void* in_data, unsigned int in_length);

private:
    void FromDouble(double in_value);
    void FromSingle(float in_value);
    void SetInteger(std::uint64_t in_magnitude, bool in_negative);

    /// A copy of the magnitude scaled to exponent 0 (truncating); true when the scaling overflowed. With
    /// out_hasFraction, whether the digits dropped were not all zero.
    bool GetIntegralMagnitude(LargeInteger& out_magnitude, bool* out_hasFraction = nullptr) const;

    template <typename T>
    T GetSigned(T (LargeInteger::*in_getter)(bool, bool&) const, bool& out_overflow,
                bool* out_hasFraction = nullptr) const;
    template <typename T>
    T GetUnsigned(T (LargeInteger::*in_getter)(bool&) const, bool& out_overflow, bool* out_hasFraction = nullptr) const;

    std::int32_t m_exponent;
    LargeInteger m_magnitude;
    std::int8_t m_sign;
    std::uint8_t m_invalid;
    [[maybe_unused]] std::uint8_t m_unused[2]; // always zero, so that the image is deterministic
};

static_assert(68 == sizeof(TDWExactNumericType), "the exact numeric image takes 68 bytes");
} // namespace Support
} // namespace Ovrin
