// StringTypesConversion: the text routines that every conversion direction shares (numbers, bits, GUIDs, dates,
// times and timestamps read from text; character data re-encoded into a bounded buffer), and the result conversions
// of character data to C numbers, bits, date-time structures and GUIDs built on them.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

#include <cstdint>

struct tagSQL_NUMERIC_STRUCT;

namespace Ovrin
{
namespace Support
{
class IConversionListener;
class IWStreamConverter;
class IWStreamConverterFactory;
class TDWExactNumericType;
struct TDWGuid;
struct TDWTimestamp;

/// A blank is the space character only. The words "INFINITY", "-INFINITY" and "NaN" are matched on the trimmed text
/// without regard to case (a prefix of "INFINITY" of 3 or more letters, "NaN" exactly, a prefix of "-INFINITY" of 4
/// or more characters). The parameter flag selects the stricter results of parameter conversion (22018, 22008,
/// 22001) over those of result conversion (22003, 01S07). Every routine posts at most one result to its listener and
/// throws only where it says so. Wide text is narrowed to one byte per code unit first; a character above U+00FF
/// posts 22018 before anything is parsed.
class StringTypesConversion
{
public:
    /// Re-encodes character data into a bounded buffer through the cached stream converter (made, or re-initialised
    /// when it serves the pair). With a target: whole characters into in_targetLength bytes (a negative length counts
    /// as 0), room kept for a terminator of the target's code unit when in_terminate is set; the bytes written go to
    /// *out_written. When characters remain: 22001 with in_isParameter (and an immediate return), else 01004. Without
    /// a target *out_written is 0. With out_total: the bytes of the whole value in the target encoding (the rest is
    /// counted through a stack scratch buffer). ICU failures throw ErrorException ("ICUEncodingError",
    /// "ICUConvError"). A new stream converter comes from in_factory, or from the platform's factory when it is null.
    static void ConvertCharHelper(const void* in_source, long in_sourceLength, EncodingType in_sourceEncoding,
                                  void* out_target, long in_targetLength, EncodingType in_targetEncoding,
                                  long* out_written, long* out_total, bool in_terminate, bool in_isParameter,
                                  AutoPtr<IWStreamConverter>& io_converter, IConversionListener& in_listener,
                                  IWStreamConverterFactory* in_factory = nullptr);

    /// Hexadecimal text (two digits per byte, high nibble first, either case) to bytes, after a "0x" or "0X" prefix
    /// of a text of three characters or more and then the blanks that end the text are removed. io_length holds the
    /// capacity in bytes on entry. Any other character (a blank before or between the digits included) or an odd
    /// digit count: 22018, nothing reported. An empty text, or one of blanks only, is an empty value. Without a target
    /// the text is only checked. More bytes than the capacity: the first capacity bytes, 01004, and the full length
    /// reported when in_reportFullLength is set, else the negated length written; otherwise the bytes written.
    static void ConvertHexaStringToBinary(const void* in_text, long in_length, void* out_target, long& io_length,
                                          bool in_reportFullLength, IConversionListener& in_listener);

    /// Fills out_value from the trimmed text; true on success, with the first and last non-blank characters. Empty
    /// or blank: 22018. The words: 22003 too large, invalid, too small. More than 134 significant digits: 22003
    /// invalid. Any other unreadable text: 22018.
    static bool DoConvertCharToSqlExactNumeric(const char* in_text, std::uint64_t in_length,
                                               TDWExactNumericType& out_value, IConversionListener& in_listener,
                                               const char*& out_first, const char*& out_last);

    /// The integral part of the text as T (8 instances: int8 to uint64). Empty or blank, unreadable: 22018. The
    /// words: 22003 too large, invalid, too small (nothing written). Not fitting T: 22003 by sign (the getter's 0
    /// written). A lost non-zero fraction: 22001 with the flag, else 01S07 (rounded down when positive, up when
    /// negative), the integral part written.
    template <typename T>
    static void StringToInteger(const char* in_text, std::uint64_t in_length, bool in_isParameter, T& out_value,
                                IConversionListener& in_listener);

    /// A float (in_isDouble false) or double at out_target (null: nothing stored). Empty or blank, unreadable: 22018.
    /// The words store the infinities and a quiet NaN. Below the smallest normal value: +0.0; beyond the range:
    /// 22003, too small when the trimmed text starts with '-', else too large; with in_floatMaxOutOfRange a float's
    /// largest value itself is beyond it (the SQL-to-SQL conversions' rule). With in_nearest (the result conversions'
    /// rule) the value is the nearest of the type, as the float columns give it: a subnormal or a zero of the text's
    /// sign below the smallest normal value ("-0" is negative zero), a float read to the nearest float (not the
    /// nearest double narrowed), and 22003 only where that nearest value is an infinity. in_capacity must be at least
    /// the size of the value and is never written.
    static void ConvertCharToApproxNum(const char* in_text, std::int64_t in_length, void* out_target,
                                       const std::int64_t& in_capacity, IConversionListener& in_listener,
                                       bool in_isDouble, bool in_floatMaxOutOfRange = false, bool in_nearest = false);

    /// 0 or 1. Empty or blank, the words: 22003 invalid. Unreadable: 22018. Negative: 22003 too small; 2 or more:
    /// 22003 too large (nothing stored). Strictly between 0 and 2: the integral part stored, 01S07 rounded down, or
    /// rounded up below 1 with in_belowOneRoundedUp (as NumericTypesConversion::ConvertNumToBit).
    static void ConvertCharToBit(const char* in_text, std::int64_t in_length, unsigned char& out_bit,
                                 IConversionListener& in_listener, bool in_belowOneRoundedUp = false);

    /// A parameter's text as a bit, as ODBC converts character data to SQL_BIT: blanks (0x20) around it ignored, a
    /// numeric literal of the value 0 or 1 stores it ("-0", "1.00", "1e0", "10e-1"); above 0 and below 2 otherwise:
    /// 22001; below 0: 22003 too small; 2 or more: 22003 too large; not a numeric literal (empty or blank, a word,
    /// "+", "1e"): 22018. Nothing is stored on an error. The literal is compared exactly, whatever its digits.
    static void ParameterTextToBit(const char* in_text, std::int64_t in_length, unsigned char& out_bit,
                                   IConversionListener& in_listener);

    /// A GUID, bare, in braces or as the escape {guid '...'} (45 or more characters starting with '{' must be that
    /// escape). Any failure: 22018 with the flag (a parameter's text that is no GUID), 22003 invalid without. On
    /// success io_guid is valid and io_length becomes 20.
    static void ConvertCharToSqlGuid(const char* in_text, std::int64_t in_length, bool in_isParameter, TDWGuid& io_guid,
                                     long& io_length, IConversionListener& in_listener);

    /// A date, bare or as {d '...'} or {ts '...'} (the text's first character '{'). Empty or blank, a wrong escape:
    /// 22018 with the flag, 22003 invalid without. Unreadable or without a date part: 22018. A time part other than
    /// midnight after storing: 22008 with the flag, 01S07 rounded down without.
    static void StringToDate(const char* in_text, std::uint64_t in_length, bool in_isParameter, std::int16_t& out_year,
                             std::uint16_t& out_month, std::uint16_t& out_day, IConversionListener& in_listener);

    /// A time, bare or as {t '...'} or {ts '...'} (leading blanks allowed); a date part is dropped. Empty, a wrong
    /// escape, unreadable, a date alone: 22018. Fraction digits beyond the precision (0 to 9; others clamped) that
    /// are not zeros: 22008 with the flag (fraction kept), else 01S07 rounded down and the fraction cut.
    static void StringToTime(const char* in_text, std::uint64_t in_length, bool in_isParameter,
                             std::int16_t in_precision, std::uint16_t& out_hour, std::uint16_t& out_minute,
                             std::uint16_t& out_second, std::uint32_t& out_fraction, IConversionListener& in_listener);

    /// A timestamp read into io_value (a date alone gives midnight, a time alone today's local date), bare or as
    /// {ts '...'} (26 or more characters starting with '{'). Empty or blank, a wrong escape: 22018 with the flag,
    /// 22003 invalid without. Unreadable: 22018. Fraction digits beyond the precision as for StringToTime.
    static void StringToTimestamp(const char* in_text, std::uint64_t in_length, bool in_isParameter,
                                  std::int16_t in_precision, TDWTimestamp& io_value, IConversionListener& in_listener);

    // Result conversions of character data to C types. A null target receives nothing; the results are the same.

    /// SQL_NUMERIC_STRUCT of the precision and scale: the errors of DoConvertCharToSqlExactNumeric; digits beyond
    /// the scale cut (01S07 rounded down when positive, up when negative); not fitting: 22003 by sign.
    static void ConvertCharToExactNum(const char* in_text, std::uint32_t in_length, tagSQL_NUMERIC_STRUCT* out_target,
                                      std::int16_t in_precision, std::int16_t in_scale,
                                      IConversionListener& in_listener);
    static void ConvertWCharToExactNum(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                       tagSQL_NUMERIC_STRUCT* out_target, std::int16_t in_precision,
                                       std::int16_t in_scale, IConversionListener& in_listener);

    /// StringToInteger in result mode on the narrowed text; io_length becomes sizeof(T) once narrowing succeeded.
    template <typename T>
    static void ConvertWCharToCNum(const void* in_text, std::int64_t in_length, T* out_target, long& io_length,
                                   EncodingType in_encoding, IConversionListener& in_listener);

    /// ConvertCharToApproxNum and ConvertCharToBit on the narrowed text.
    static void ConvertWCharToApproxNum(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                        void* out_target, const std::int64_t& in_capacity,
                                        IConversionListener& in_listener, bool in_isDouble);
    static void ConvertWCharToBit(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                  unsigned char* out_target, IConversionListener& in_listener);

    /// SQL_DATE_STRUCT (length 6), SQL_TIME_STRUCT (length 6; fraction digits checked against precision 0),
    /// SQL_TIMESTAMP_STRUCT (length 16) and SQLGUID (length 16, copied only when valid) in result mode.
    static void ConvertCharToDate(const char* in_text, std::uint64_t in_length, void* out_target, long& io_length,
                                  IConversionListener& in_listener);
    static void ConvertCharToTime(const char* in_text, std::uint64_t in_length, void* out_target, long& io_length,
                                  IConversionListener& in_listener);
    static void ConvertCharToTimestamp(const char* in_text, std::uint64_t in_length, void* out_target, long& io_length,
                                       std::int16_t in_precision, IConversionListener& in_listener);
    static void ConvertCharToGuid(const char* in_text, std::int64_t in_length, void* out_target, long& io_length,
                                  IConversionListener& in_listener);

    /// The same on narrowed text; the length is set before narrowing (the GUID's only after it succeeded).
    static void ConvertWCharToDate(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                   void* out_target, long& io_length, IConversionListener& in_listener);
    static void ConvertWCharToTime(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                   void* out_target, long& io_length, IConversionListener& in_listener);
    static void ConvertWCharToTimestamp(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                        void* out_target, long& io_length, std::int16_t in_precision,
                                        IConversionListener& in_listener);
    static void ConvertWCharToGuid(const void* in_text, std::int64_t in_length, void* out_target, long& io_length,
                                   EncodingType in_encoding, IConversionListener& in_listener);
};
} // namespace Support
} // namespace Ovrin
