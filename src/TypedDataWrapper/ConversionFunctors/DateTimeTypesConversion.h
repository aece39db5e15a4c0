// DateTimeTypesConversion: the text of dates, times and timestamps in application buffers (narrow and wide), and
// today's local date.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>
#include <ctime>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// io_length holds the buffer size in bytes on entry and the text length on return (the terminator not counted; for
/// wide text in bytes). Results go to the listener. Nothing allocates, locks or throws.
class DateTimeTypesConversion
{
public:
    /// yyyy-mm-dd ("-" before a negative year). An invalid date: 22008, the length untouched, false. Otherwise the
    /// length becomes 10 (11 with a negative year); a null output stops there. A buffer smaller than the text (and
    /// the terminator, when asked): 22003, nothing written, false. A negative length on entry counts by its
    /// magnitude.
    static bool ConvertDateToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, char* out_text,
                                  long& io_length, IConversionListener& in_listener, bool in_terminate);

    /// hh:mm:ss, and "." with the first p fraction digits (p the precision, 0 to 9, others clamped) when p > 0 and
    /// the fraction is not zero or in_keepZeroFraction is set; terminated. An invalid time: 22008, the length
    /// untouched, false. Otherwise the length becomes the full text length; a null output stops there. A buffer too
    /// small for the whole text keeps as many fraction digits as fit while it holds hh:mm:ss, the point and the
    /// terminator (the point goes when no digit fits); else 22003 and nothing written, false. 01004 when a non-zero
    /// fraction digit is left out (by the precision or by the buffer).
    static bool ConvertTimeToChar(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                  std::uint32_t in_fraction, std::int16_t in_precision, char* out_text, long& io_length,
                                  IConversionListener& in_listener, bool in_keepZeroFraction);

    /// yyyy-mm-dd hh:mm:ss with the fraction as for the time; the fields are not validated, but a field wider than
    /// its place (a year beyond +-9999, another field of 100 or more, a fraction of 10^9 or more) gives 22008 with
    /// the length untouched. A buffer too small is cut in the fraction as for the time, with 01004 only when the cut
    /// drops a non-zero digit within the precision; else 22003, nothing written. False after an error.
    static bool ConvertTimestampToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                       std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                       std::uint32_t in_fraction, std::int16_t in_precision, char* out_text,
                                       long& io_length, IConversionListener& in_listener, bool in_keepZeroFraction);

    // The wide forms: the narrow text widened to one code unit of the encoding per character, with a terminating
    // unit; the length is the characters times the unit size. A target too small for the whole wide text and its
    // terminator is zero-filled (its whole size) and gets 22003. A null target only receives the length.

    static void ConvertDateToWChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, void* out_target,
                                   long& io_length, EncodingType in_encoding, IConversionListener& in_listener);

    /// The narrow pass runs on as many characters as the target holds (at most 19), so a target too small may post
    /// 01004 before its 22003; when the narrow pass fails (22008, 22003) the length stays as it came.
    static void ConvertTimeToWChar(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                   std::uint32_t in_fraction, std::int16_t in_precision, void* out_target,
                                   long& io_length, EncodingType in_encoding, IConversionListener& in_listener,
                                   bool in_keepZeroFraction);

    static void ConvertTimestampToWChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                        std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                        std::uint32_t in_fraction, std::int16_t in_precision, void* out_target,
                                        long& io_length, EncodingType in_encoding, IConversionListener& in_listener,
                                        bool in_keepZeroFraction);

    // The text of the application's date-time structures in SQL character values (parameters), in the form the
    // server reads as the same value: the year's magnitude in four digits (five after 9999) and " BC" after the text
    // of a negative year (-44 is 44 BC); every year but 0 is one (TDWDate::ValidateCalendar). No terminator; a
    // target too small is never cut. Invalid fields: 22008, the length untouched.

    /// yyyy-mm-dd[ BC] of a C date; the length becomes 10 to 14 (a null output stops there). A capacity below it (the
    /// length on entry by its magnitude): 22003 invalid, nothing written, false.
    static bool ConvertCDateToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, char* out_text,
                                   long& io_length, IConversionListener& in_listener);

    /// hh:mm:ss of a C time (validated with fraction 0); the length becomes 8 (a null output stops there). A
    /// capacity below 8 (the length on entry by its magnitude): 22003 invalid, false.
    static bool ConvertCTimeToChar(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                   char* out_text, long& io_length, IConversionListener& in_listener);

    /// yyyy-mm-dd hh:mm:ss, with "." and the first p fraction digits when p > 0 and the fraction is not zero or
    /// in_keepZeroFraction is set, then " BC" for a negative year; 01004 when a non-zero digit beyond p is left out.
    /// More characters than the length on entry: 22001, the length untouched, false. A precision outside 0 to 9 raises
    /// the assertion exception.
    static bool ConvertCTimestampToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                        std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                        std::uint32_t in_fraction, std::int16_t in_precision, char* out_text,
                                        long& io_length, IConversionListener& in_listener, bool in_keepZeroFraction);

    // The wide forms: the text widened to one code unit of the encoding per character, no terminator; the length
    // becomes the characters times the unit. A target whose capacity (the length on entry) does not hold it is
    // zero-filled and gets 22003 invalid; a null target only receives the length.

    static void ConvertCDateToWChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                    void* out_target, long& io_length, EncodingType in_encoding,
                                    IConversionListener& in_listener);

    /// A capacity below 8 units is 22003 before anything else (also without a target).
    static void ConvertCTimeToWChar(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                    void* out_target, long& io_length, EncodingType in_encoding,
                                    IConversionListener& in_listener);

    static void ConvertCTimestampToWChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                         std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                         std::uint32_t in_fraction, std::int16_t in_precision, void* out_target,
                                         long& io_length, EncodingType in_encoding, IConversionListener& in_listener,
                                         bool in_keepZeroFraction);

    /// Today's date in the process's local time zone (the clock read at each call).
    static void GetLocalDate(std::int16_t& out_year, std::uint16_t& out_month, std::uint16_t& out_day);

    /// The clock GetLocalDate reads, for every thread; null (the default) is the system's. Tests of today's date set
    /// one and restore null.
    static void SetClock(std::time_t (*in_clock)());
};
} // namespace Support
} // namespace Ovrin
