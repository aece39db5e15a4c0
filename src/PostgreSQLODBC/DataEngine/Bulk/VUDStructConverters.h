// The parse policies of the driver's date, time, timestamp and GUID bulk cells.
#pragma once

#include "Support/ErrorException.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstddef>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Each policy reads the server's text at fixed positions without raising: PARSED, or REFUSED for a text that is no
/// value of the type, whose Refusal is the error that SQLGetData's read of the same text raises ("InvalidDateFormat",
/// "InvalidTimeFormat", "InvalidTimestampValue", "InvalidGuidValue" and their kin, with the text's offending part).
enum class VUDStructParse : unsigned char
{
    PARSED,
    REFUSED
};

/// YYYY-MM-DD with anything after it, a final "BC" negating the year (the segment has replaced the infinities).
struct DateStructConverter
{
    typedef VUDStructParse Outcome;
    static constexpr Outcome PARSED = VUDStructParse::PARSED;
    static Outcome Parse(const char* in_text, std::size_t in_length, Support::TDWDate& out_value);
    static Support::ErrorException Refusal(Outcome in_reason, const char* in_text, std::size_t in_length);
};

/// YYYY-MM-DD hh:mm:ss with a fraction of up to nine digits, after a zone offset and a " BC" were set apart; or the
/// date and one blank (midnight).
struct TimestampStructConverter
{
    typedef VUDStructParse Outcome;
    static constexpr Outcome PARSED = VUDStructParse::PARSED;
    static Outcome Parse(const char* in_text, std::size_t in_length, Support::TDWTimestamp& out_value);
    static Support::ErrorException Refusal(Outcome in_reason, const char* in_text, std::size_t in_length);
};

template <typename T> struct StructConverter;

/// hh:mm:ss with '.' and one to nine fraction digits at offset 8 and an optional zone offset (a timetz's
/// "12:34:56.5+05:30": that time and fraction), or a text whose first eight bytes are a time, as SQLGetData reads it
/// (VUDConverterUtilities).
template <> struct StructConverter<Support::TDWTime>
{
    typedef VUDStructParse Outcome;
    static constexpr Outcome PARSED = VUDStructParse::PARSED;
    static Outcome Parse(const char* in_text, std::size_t in_length, Support::TDWTime& out_value);
    static Support::ErrorException Refusal(Outcome in_reason, const char* in_text, std::size_t in_length);
};

/// XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX in either case, in braces or not, blanks around it trimmed.
template <> struct StructConverter<Support::TDWGuid>
{
    typedef VUDStructParse Outcome;
    static constexpr Outcome PARSED = VUDStructParse::PARSED;
    static Outcome Parse(const char* in_text, std::size_t in_length, Support::TDWGuid& out_value);
    static Support::ErrorException Refusal(Outcome in_reason, const char* in_text, std::size_t in_length);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
