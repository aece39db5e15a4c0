// VUDBinaryCell: decoding of a binary cell's server text (hexadecimal or escape form) piece by piece.
#pragma once

#include "libpq/pq_fe.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlData;
}

namespace PostgreSQLODBC
{
namespace VUDBinaryCell
{
/// Hexadecimal when the text begins with backslash-x, or when a text-format column of type 3999 or 6551 carries
/// bare digits; the escape form otherwise.
bool IsHexForm(const char* in_text, std::int32_t in_length, std::int32_t in_format, Oid in_oid);

/// Decodes the bytes from in_offset decoded bytes on, at most in_maxSize of them (-1: all), into the value (an
/// owned variable-length value, sized once). True when more bytes remain after this piece. In the escape form a
/// byte is two backslashes, a backslash and three octal digits, or any other single character; a backslash
/// followed by neither within the cell stands for itself (nothing is read past the cell). A hexadecimal text
/// with a character that is not a digit throws "DSIHexToBinaryConversionInvalidCharacterError".
/// out_remaining (when given) gets the decoded bytes from in_offset to the end, the piece included.
bool Retrieve(const char* in_text, std::int32_t in_length, bool in_hexForm, long in_offset, long in_maxSize,
              Support::SqlData& io_value, long* out_remaining = nullptr);
} // namespace VUDBinaryCell
} // namespace PostgreSQLODBC
} // namespace Ovrin
