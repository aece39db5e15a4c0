// Fuzz target: exact-numeric text. Parsing any bytes either fails with the numeric errors or gives a value whose
// text forms read back to the same value (the scientific one where the parser's exponent rule admits it); extraction,
// scale changes and the ODBC structure stay within their errors.
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "FuzzSupport.h"
#include "Support/ErrorException.h"

#include <sqltypes.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Ovrin::Support::ErrorException;
using Ovrin::Support::TDWExactNumericType;
using Ovrin::Support::TDWNumericParse;

/// Zeros at the end of the digits of a scientific text (before its 'e'; 0 without one).
long TrailingZeros(const char* in_text, std::size_t in_length)
{
    const char* exponent = static_cast<const char*>(std::memchr(in_text, 'e', in_length));
    if (!exponent)
        return 0;
    long zeros = 0;
    for (const char* p = exponent; p != in_text && '0' == p[-1]; --p)
        ++zeros;
    return zeros;
}

void CheckValue(const TDWExactNumericType& in_value, std::uint8_t in_knob)
{
    const std::string text = in_value.ToString(true);
    OvrinFuzz::Require(text.size() + 1 <= in_value.GetCharArraySize(true), "text fits its size");
    std::vector<char> scientific(in_value.GetCharArraySize(true) + 16);
    const std::size_t length = in_value.ToCharArrayInScientific(scientific.data());
    // Text reads back while its exponent fits the parser's 16-bit exponent and its fraction 32767 characters.
    if (in_value.GetExponent() >= -32767 && in_value.GetExponent() <= 32767)
    {
        const TDWExactNumericType back(text.data(), text.size(), false);
        OvrinFuzz::Require(back.IsValid() && 0 == back.Compare(in_value), "ToString reads back");
        // Fraction digits are kept as written; integral trailing zeros move into the exponent.
        OvrinFuzz::Require(in_value.GetExponent() >= 0 || back.GetExponent() == in_value.GetExponent() ||
                               in_value.IsZero(),
                           "ToString keeps the scale");
        // The scientific text is every digit and the exponent. The parser moves trailing zeros of the digits into
        // the exponent first and admits a negative written exponent E only while that count is at most E + 32767:
        // the text reads back unless that rule refuses it, and then it is the string error.
        TDWExactNumericType fromScientific;
        const TDWNumericParse reason = fromScientific.TryFromString(scientific.data(), length);
        const bool admitted =
            in_value.GetExponent() >= 0 || TrailingZeros(scientific.data(), length) <= in_value.GetExponent() + 32767;
        OvrinFuzz::Require(admitted ? TDWNumericParse::PARSED == reason && 0 == fromScientific.Compare(in_value)
                                    : TDWNumericParse::NOT_A_NUMBER == reason,
                           "scientific reads back unless the exponent rule refuses it");
    }

    bool overflow = false;
    bool truncated = false;
    in_value.GetInt64(overflow);
    in_value.GetUInt32(overflow);
    in_value.GetInt8(overflow);
    in_value.GetDouble(overflow);
    in_value.GetSingle(overflow);
    in_value.GetFraction(truncated, overflow, in_knob % 10);
    in_value.GetPrecision();
    in_value.HasFraction();
    SQL_NUMERIC_STRUCT numeric{};
    in_value.ToSqlNumericStruct(numeric, static_cast<std::int16_t>(in_knob % 45),
                                static_cast<std::int16_t>(static_cast<int>(in_knob % 60) - 20), overflow, truncated);
    if (!overflow)
    {
        // The structure holds the value truncated to the scale.
        TDWExactNumericType truncatedValue(in_value);
        truncatedValue.SetScale(numeric.scale, overflow);
        const TDWExactNumericType fromNumeric(numeric, numeric.scale);
        OvrinFuzz::Require(overflow || 0 == fromNumeric.Compare(truncatedValue) ||
                               (fromNumeric.IsZero() && truncatedValue.IsZero()),
                           "the numeric structure holds the truncated value");
    }
    try
    {
        TDWExactNumericType rounded(in_value);
        rounded.Round(static_cast<std::int16_t>(static_cast<int>(in_knob % 80) - 30));
        TDWExactNumericType sum = in_value + in_value;
        (void)sum;
    }
    catch (const ErrorException&)
    {
        // Arithmetic overflow is an expected error.
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeOnce();
    const std::uint8_t knob = in_size ? in_data[0] : 0;
    const char* text = reinterpret_cast<const char*>(in_data);
    const TDWExactNumericType lenient(text, in_size, false);
    bool parsed = false;
    try
    {
        const TDWExactNumericType strict(text, in_size, true);
        parsed = true;
        OvrinFuzz::Require(strict.IsValid() && lenient.IsValid() && 0 == strict.Compare(lenient), "both modes agree");
        CheckValue(strict, knob);
    }
    catch (const ErrorException&)
    {
        OvrinFuzz::Require(!lenient.IsValid(), "a failed parse marks the value invalid");
    }
    OvrinFuzz::Require(parsed || !lenient.IsValid(), "lenient parse");

    TDWExactNumericType fromBytes;
    fromBytes.Set(in_data, static_cast<std::int16_t>(in_size > 60 ? 60 : in_size), knob & 1,
                  static_cast<std::int16_t>(knob % 50), false);
    if (fromBytes.IsValid())
        CheckValue(fromBytes, knob);
    return 0;
}
