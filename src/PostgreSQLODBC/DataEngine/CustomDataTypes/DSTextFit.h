// DSTextFit: how much of a number's or a date-time value's server text an application's character buffer may take,
// and the two deliveries of such a text that SQLGetData and the bound columns share (a GUID's in upper case).
#pragma once

#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IConversionListener;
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
    GUID,      // never cut; delivered with its hexadecimal digits in upper case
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

/// A C CHAR buffer: the text's bytes within the buffer length (the identity copy: as much as fits before the
/// terminator, 01004 when cut, nothing written below one byte), the length always the text's; a text that may not be
/// cut where it would be (FitText) posts 22003 and writes nothing. A GUID's text arrives with 'a' to 'f' in upper
/// case, as the GUID value prints; every other byte as the server sent it.
struct DSTextCopyFunctor
{
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    Support::IConversionListener& in_listener) const;

    Support::CharToCharIdentEncCvtFunctor<1> copy; // with the buffer length (0 for a negative one)
    DSTextKind kind;                               // of the column's SQL type
};

/// A C WCHAR buffer: the text transcoded from the column's encoding by the general converter within the buffer length
/// the caller presets in io_length (01004 when cut), the length always the whole transcoded text's; a text that may
/// not be cut where it would be posts 22003 and writes nothing. A GUID's text is raised to upper case as in the copy.
struct DSTextTranscodingFunctor
{
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    Support::IConversionListener& in_listener);

    Support::CharToFromWCharCvtFunctor transcode;
    long unit;       // bytes of one code unit of the target encoding
    DSTextKind kind; // of the column's SQL type
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
