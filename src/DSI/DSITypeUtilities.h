// DSITypeUtilities: character values delivered into character cells piece by piece with conversion of the
// encoding (the way SQLGetData asks for long data), and binary data to and from hexadecimal text.
#pragma once

#include "Support/EncodingType.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlData;
class ovrin_wstring;
} // namespace Support

namespace DSI
{
class DSITypeUtilities
{
public:
    /// More data remains and its total is not known.
    static constexpr std::int64_t SQL_NO_TOTAL_LENGTH = -4;

    /// Two upper-case hexadecimal digits per byte, first byte first. Null buffers fail an assertion.
    static void BinaryToHexString(const unsigned char* in_buffer, std::size_t in_length, char* out_buffer);

    /// A byte per pair of hexadecimal digits (either case). An odd count or null buffers fail an assertion; a
    /// character that is not a digit throws DSIException "DSIHexToBinaryConversionInvalidCharacterError" naming it
    /// (the bytes before it stay written).
    static void HexStringToBinary(const char* in_hexString, std::size_t in_length, unsigned char* out_buffer);

    /// Delivers the value (in_value null: the NULL value) into the character cell, converted to the cell's encoding,
    /// from a byte offset of the converted value, at most in_maxSize bytes (-1: all). Pieces end on code-unit
    /// boundaries; a piece that would end inside a code point ends before it, and a code point that straddles the
    /// offset is delivered from the offset on. Returns the bytes still available from the offset (same encoding), or
    /// the piece's length when the value is complete, or SQL_NO_TOTAL_LENGTH when more remains (converted).
    static std::int64_t OutputConvertedStringData(const void* in_value, std::uint64_t in_valueLength,
                                                  Support::EncodingType in_sourceEncoding, Support::SqlData& out_data,
                                                  std::uint64_t in_offset, long in_maxSize);

    /// The string's UTF-16LE text through OutputConvertedStringData; a null pointer or the NULL string makes the
    /// cell NULL and returns 0.
    static long OutputWVarCharStringData(const Support::ovrin_wstring* in_value, Support::SqlData& out_data,
                                         std::uint64_t in_offset, long in_maxSize);

    /// The same for a cell pointer (null fails an assertion): true when data remains beyond the piece. A negative
    /// offset throws the number-cast exception.
    static bool OutputWVarCharStringData(const Support::ovrin_wstring* in_value, Support::SqlData* io_data,
                                         long in_offset, long in_maxSize);
    static bool OutputWVarCharStringData(const Support::ovrin_wstring& in_value, Support::SqlData* in_data,
                                         long in_offset, long in_maxSize);

private:
    /// The value converted straight into the buffer (the encodings differ); the bytes written.
    static std::uint64_t ConvertStringToEncoding(const void* in_value, std::uint64_t in_valueLength,
                                                 Support::EncodingType in_source, Support::EncodingType in_target,
                                                 unsigned char* out_buffer, std::uint64_t in_bufferLength);
};
} // namespace DSI
} // namespace Ovrin
