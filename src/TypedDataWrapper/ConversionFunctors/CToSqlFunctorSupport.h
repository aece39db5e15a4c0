// What the C-to-SQL functors of the binary, BIT, GUID, date-time and number sources share: text widened into a wide
// SQL value, a number's text whole or refused, and the byte limit of a character or binary target.
#pragma once

#include "Support/EncodingType.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// ASCII text as code units of the encoding, without a terminator, into in_capacity bytes; false (the capacity
/// zero-filled) when it does not fit.
bool WidenParameterText(const char* in_text, long in_length, void* out_target, std::int64_t in_capacity,
                        EncodingType in_encoding);

/// A parameter's number as text whole or not at all, without a terminator: in_text's in_length characters into
/// io_length characters (in_wide false) or bytes of code units of in_encoding (in_wide); a negative room is 0.
/// io_length returns the text's length (its bytes when wide). No target: nothing posted. A text longer than the room
/// posts 22001 and writes nothing: a number is never cut. A failed widening posts 22003 INVALID.
void FitWholeParameterText(const char* in_text, long in_length, void* out_target, long& io_length, bool in_wide,
                           EncodingType in_encoding, IConversionListener& in_listener);

/// The byte limit of a text target of a fixed-width source: the smaller of the SQL length and in_cap characters,
/// times the code-unit width of the SQL encoding for the wide types. A SQL length of 0 gives 0: such a value fails.
inline std::uint64_t CappedTextLimit(const CToSqlBuildContext& in_context, TDWType in_target, std::uint64_t in_cap)
{
    const std::uint64_t length = in_context.GetTargetLength();
    const std::uint64_t characters = length < in_cap ? length : in_cap;
    return IsWideCharacterSqlType(in_target)
               ? characters * static_cast<std::uint64_t>(CharacterCodeUnitWidth(in_context.GetTargetEncoding()))
               : characters;
}
} // namespace Support
} // namespace Ovrin
