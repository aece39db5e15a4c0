// DSTextFit: how much of a number's or a date-time value's server text an application's character buffer may take.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
} // namespace Support

namespace PostgreSQLODBC
{
/// WHOLE: the text fits. CUT: the copy may stop short (01004). NONE: nothing is written (22003).
enum class DSTextFit
{
    WHOLE,
    CUT,
    NONE
};

/// What the fit of a value's text depends on of its SQL type, for converters that keep it instead of the description.
enum class DSTextKind : std::uint8_t
{
    INTEGER,   // never cut
    NUMBER,    // exact and approximate numbers: only digits after the point
    DATE,      // never cut
    TIME,      // only what follows the whole seconds
    TIMESTAMP, // only what follows the whole seconds, nothing of a "BC" timestamp
    GUID,      // never cut
    OTHER      // anywhere
};

/// The kind of the SQL type's text.
DSTextKind TextKindOf(const Support::SqlTypeMetadata& in_type);

/// The fit of a text of the kind, as the form below.
DSTextFit FitText(DSTextKind in_kind, const char* in_text, std::uint64_t in_length, std::uint64_t in_room);

/// The fit of a value's text of in_length characters into room characters before the terminator, by the value's
/// SQL type: an exact or plain approximate number may lose only digits after its point, a time or a timestamp only
/// what follows the whole seconds (a timestamp written with "BC" nothing); an integer, a number in exponent form
/// ("1.5e+300", "Infinity") and a date are never cut. Text of every other type may be cut anywhere.
DSTextFit FitText(const Support::SqlTypeMetadata& in_type, const char* in_text, std::uint64_t in_length,
                  std::uint64_t in_room);
} // namespace PostgreSQLODBC
} // namespace Ovrin
