// VUDBinaryCell: the two text forms of binary cells, decoded straight into the value's buffer.
#include "PostgreSQLODBC/DataEngine/VUDBinaryCell.h"

#include "DSI/DSITypeUtilities.h"
#include "TypedDataWrapper/SqlData.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace VUDBinaryCell
{
namespace
{
// Decodes one piece of a binary cell's text into the buffer of a SqlData value. IsHexForm tells
// the two text forms apart, and its answer is what Retrieve takes as in_hexForm. Retrieve counts
// the bytes of the piece, sets the value's length and only then writes. Nothing is kept between
// calls, so a cell is read piece by piece by raising in_offset.
constexpr Oid BARE_HEX_GEOMETRY = 3999;
constexpr Oid BARE_HEX_VARBYTE = 6551;

bool IsOctal(char in_c)
{
    return in_c >= '0' && in_c <= '7';
}

/// One decoded byte of the escape form at in_pos (below in_length); returns the position after it. Reads only
/// inside the cell.
std::int32_t DecodeEscaped(const char* in_text, std::int32_t in_length, std::int32_t in_pos, unsigned char& out_byte)
{
    const char c = in_text[in_pos];
    if (c == '\\')
    {
        // Characters after the backslash within the cell. Each test of it comes before the reads
        // it guards.
        const std::int32_t left = in_length - in_pos - 1;
        if (left >= 1 && in_text[in_pos + 1] == '\\')
        {
            out_byte = 0x5C;
            return in_pos + 2;
        }
        if (left >= 3 && IsOctal(in_text[in_pos + 1]) && IsOctal(in_text[in_pos + 2]) && IsOctal(in_text[in_pos + 3]))
        {
            // \101 gives 1*64 + 0*8 + 1 = 65. Three octal digits reach 511, so the mask keeps the
            // low 8 bits: \777 gives 255.
            out_byte = static_cast<unsigned char>(
                ((in_text[in_pos + 1] - '0') * 64 + (in_text[in_pos + 2] - '0') * 8 + (in_text[in_pos + 3] - '0')) &
                0xFF);
            return in_pos + 4;
        }
    }
    out_byte = static_cast<unsigned char>(c);
    return in_pos + 1;
}
} // namespace

bool IsHexForm(const char* in_text, std::int32_t in_length, std::int32_t in_format, Oid in_oid)
{
    if (in_length >= 2 && in_text[0] == '\\' && in_text[1] == 'x')
        return true;
    return in_format == 0 && (in_oid == BARE_HEX_GEOMETRY || in_oid == BARE_HEX_VARBYTE);
}

bool Retrieve(const char* in_text, std::int32_t in_length, bool in_hexForm, long in_offset, long in_maxSize,
              Support::SqlData& io_value, long* out_remaining)
{
    if (in_hexForm)
    {
        const bool prefixed = in_length >= 2 && in_text[0] == '\\' && in_text[1] == 'x';
        // Computed in 64 bits because twice the offset may not fit a 32-bit long. For \x414243 (8
        // characters) and offset 1, skip is 4 and two bytes are available; with in_maxSize 1 one
        // is written and the result is true.
        const std::int64_t skip = (prefixed ? 2 : 0) + 2 * static_cast<std::int64_t>(in_offset);
        const std::int64_t available = skip < in_length ? (in_length - skip) / 2 : 0;
        const bool more = in_maxSize != -1 && available > in_maxSize;
        const std::int64_t count = more ? in_maxSize : available;
        io_value.SetLength(static_cast<unsigned int>(count));
        if (count > 0)
            DSI::DSITypeUtilities::HexStringToBinary(in_text + skip, static_cast<std::size_t>(2 * count),
                                                     io_value.GetBuffer());
        if (out_remaining)
            *out_remaining = static_cast<long>(available);
        return more;
    }
    std::int32_t pos = 0;
    unsigned char byte = 0;
    // Escaped bytes take one, two or four characters, so the start is found only by decoding from
    // the beginning. An offset past the end stops at in_length and yields an empty piece.
    for (long skipped = 0; skipped < in_offset && pos < in_length; ++skipped)
        pos = DecodeEscaped(in_text, in_length, pos, byte);
    const std::int32_t start = pos;
    long count = 0;
    // This pass only counts, since the value must have its length before its buffer is filled.
    while (pos < in_length && (in_maxSize == -1 || count < in_maxSize))
    {
        pos = DecodeEscaped(in_text, in_length, pos, byte);
        ++count;
    }
    const bool more = pos < in_length;
    if (out_remaining)
    {
        // The rest counted only when asked: decoding it is the price of knowing it.
        long rest = count;
        for (std::int32_t at = pos; at < in_length; ++rest)
            at = DecodeEscaped(in_text, in_length, at, byte);
        *out_remaining = rest;
    }
    io_value.SetLength(static_cast<unsigned int>(count));
    if (count > 0)
    {
        unsigned char* out = io_value.GetBuffer();
        // Decoding again from the same start gives exactly the counted bytes, so out[i] stays
        // within the length set.
        pos = start;
        for (long i = 0; i < count; ++i)
            pos = DecodeEscaped(in_text, in_length, pos, out[i]);
    }
    return more;
}
} // namespace VUDBinaryCell
} // namespace PostgreSQLODBC
} // namespace Ovrin
