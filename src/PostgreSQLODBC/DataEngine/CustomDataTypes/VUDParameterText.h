// VUDParameterText: the typed value of an application's character parameter text, read as ODBC converts character
// data to a number or a date-time value (the service's own text has readers of its own, VUDConverterUtilities).
#pragma once

#include <cstddef>

namespace Ovrin
{
namespace Support
{
class TDWExactNumericType;
struct TDWDate;
struct TDWTime;
struct TDWTimestamp;
} // namespace Support

namespace PostgreSQLODBC
{
/// What an exact numeric parameter text names besides a number: the service's numeric also holds NaN and both
/// infinities.
enum class VUDNumericWord
{
    NONE,
    NOT_A_NUMBER,
    POSITIVE_INFINITY,
    NEGATIVE_INFINITY,
};

/// Stateless. Blanks (0x20) around a text are ignored; a refused text throws ErrorException with ODBC's SQLSTATE for
/// it and gives no value. A numeric literal is an optional sign, digits 0 to 9 with at most one point (at least one
/// digit), then optionally E or e, an optional sign and digits; any other text, an empty one included, is 22018 for
/// the numbers. A literal the driver cannot carry (more than 134 significant digits, an exponent beyond 32767) is
/// 22003.
class VUDParameterText
{
public:
    VUDParameterText() = delete;

    /// T is a signed or unsigned integer of 8 to 64 bits. A literal whose integral part T cannot hold: 22003; one
    /// with a fraction that is not zero: 22001 (the fraction would be lost); "1e3" is 1000.
    template <typename T> static T ReadInteger(const char* in_text, std::size_t in_length);

    /// The literal as the nearest float or double; also "NaN", "Infinity" and "inf" with an optional sign on the
    /// infinities, in any letter case (the words the service's floating-point types read). A literal beyond the
    /// type's range, or one that is not zero but too small for it to be anything but zero: 22003.
    static float ReadReal(const char* in_text, std::size_t in_length);
    static double ReadDouble(const char* in_text, std::size_t in_length);

    /// The words of ReadDouble are returned (out_value is then unchanged); otherwise the literal's digits, scale
    /// included ("1.50" keeps two fraction digits), in out_value, and NONE. No precision applies: the service's
    /// numeric parameter holds any number the driver can carry.
    static VUDNumericWord ReadExactNumeric(const char* in_text, std::size_t in_length,
                                           Support::TDWExactNumericType& out_value);

    /// ODBC's date, time and timestamp literals, bare or in their escapes ({d '...'}, {t '...'}, {ts '...'}): not
    /// one of them: 22018. A date from a timestamp whose time is not midnight, a time with a fraction, a timestamp
    /// with a fraction below microseconds that is not zero: 22008 (the service's time keeps whole seconds here,
    /// its timestamp microseconds).
    static void ReadDate(const char* in_text, std::size_t in_length, Support::TDWDate& out_value);
    static void ReadTime(const char* in_text, std::size_t in_length, Support::TDWTime& out_value);
    static void ReadTimestamp(const char* in_text, std::size_t in_length, Support::TDWTimestamp& out_value);
};

extern template signed char VUDParameterText::ReadInteger<signed char>(const char*, std::size_t);
extern template unsigned char VUDParameterText::ReadInteger<unsigned char>(const char*, std::size_t);
extern template short VUDParameterText::ReadInteger<short>(const char*, std::size_t);
extern template unsigned short VUDParameterText::ReadInteger<unsigned short>(const char*, std::size_t);
extern template int VUDParameterText::ReadInteger<int>(const char*, std::size_t);
extern template unsigned int VUDParameterText::ReadInteger<unsigned int>(const char*, std::size_t);
extern template long long VUDParameterText::ReadInteger<long long>(const char*, std::size_t);
extern template unsigned long long VUDParameterText::ReadInteger<unsigned long long>(const char*, std::size_t);
} // namespace PostgreSQLODBC
} // namespace Ovrin
