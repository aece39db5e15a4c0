// DSITypeUtilities: hexadecimal text, and the piecewise delivery of character values with encoding conversion
// through the platform's stream converter.
#include "DSI/DSITypeUtilities.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/Internal/CodeUnits.h"
#include "Support/Assertions.h"
#include "Support/AutoPtr.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypeConverter.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <vector>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// The smallest scratch buffer used when an offset must be skipped, so that a request for a few
// bytes far into a value does not skip in steps of a few bytes.
constexpr std::uint64_t SKIP_BUFFER_SIZE = 32768;

// Gives -1 for a character that is no digit, which the caller can tell from the valid value 0.
int HexValue(char in_character)
{
    if (in_character >= '0' && in_character <= '9')
        return in_character - '0';
    if (in_character >= 'A' && in_character <= 'F')
        return in_character - 'A' + 10;
    if (in_character >= 'a' && in_character <= 'f')
        return in_character - 'a' + 10;
    return -1;
}

/// The cell length, within the cell's 32-bit length.
unsigned int CellLength(std::uint64_t in_length)
{
    return OVRIN_NUMBER_CAST_THROW(unsigned int, in_length);
}
} // namespace

void DSITypeUtilities::BinaryToHexString(const unsigned char* in_buffer, std::size_t in_length, char* out_buffer)
{
    OVRIN_ASSERT(in_buffer);
    OVRIN_ASSERT(out_buffer);
    TypeConverter::ConvertToHexString(in_buffer, in_length, out_buffer, false);
}

void DSITypeUtilities::HexStringToBinary(const char* in_hexString, std::size_t in_length, unsigned char* out_buffer)
{
    OVRIN_ASSERT(in_hexString);
    OVRIN_ASSERT(out_buffer);
    // The loop reads in_hexString[i + 1], so an odd length would read one character past the end.
    OVRIN_ASSERT_MSG(0 == in_length % 2, "odd number of bytes: %zu", in_length);
    for (std::size_t i = 0; i < in_length; i += 2)
    {
        const int high = HexValue(in_hexString[i]);
        const int low = HexValue(in_hexString[i + 1]);
        if (high < 0 || low < 0)
        {
            // The high digit is tested first, so the leftmost bad character of the pair is the one
            // named: "4G" reports G, "XG" reports X.
            const char bad[2] = {high < 0 ? in_hexString[i] : in_hexString[i + 1], '\0'};
            OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR,
                                     MakeDiagnostic(Msg::DSI::DSIHexToBinaryConversionInvalidCharacterError, bad)));
        }
        // "3f" gives 3 * 16 + 15 = 63.
        out_buffer[i / 2] = static_cast<unsigned char>(high * 16 + low);
    }
}

// UTF-16LE text goes to the converter as it stands, with its length in code units, hence the
// division by 2. Text in another encoding is first turned into an ovrin_wstring.
std::uint64_t DSITypeUtilities::ConvertStringToEncoding(const void* in_value, std::uint64_t in_valueLength,
                                                        EncodingType in_source, EncodingType in_target,
                                                        unsigned char* out_buffer, std::uint64_t in_bufferLength)
{
    OVRIN_ASSERT(in_value);
    OVRIN_ASSERT(out_buffer);
    OVRIN_ASSERT(in_source != in_target);
    IWStringConverter* converter = Platform::GetInstance()->GetWStringConverter();
    bool truncated = false;
    std::int32_t written = 0;
    // The clamp comes before the cast, so a buffer beyond the 32-bit range is used in part instead
    // of raising the cast exception.
    const int bufferLength = OVRIN_NUMBER_CAST_THROW(int, std::min<std::uint64_t>(in_bufferLength, OVRIN_INT32_MAX));
    if (ENC_UTF_16LE == in_source)
    {
        written = converter->ConvertFromWString(in_value, CellLength(in_valueLength / 2), out_buffer, bufferLength,
                                                in_target, truncated);
    }
    else
    {
        const ovrin_wstring text(in_value, OVRIN_NUMBER_CAST_THROW(int, in_valueLength), in_source);
        written = converter->ConvertFromWString(text, out_buffer, bufferLength, in_target, truncated);
    }
    // The caller sizes the buffer with the upper bound of the conversion, so a truncated result
    // means that bound did not hold.
    OVRIN_ASSERT(!truncated);
    return static_cast<std::uint64_t>(written);
}

// Takes one of three ways: a plain copy when the encodings agree, a direct conversion into the
// cell when the whole value surely fits, and a streamed conversion otherwise. No state is kept
// between calls: a streamed piece converts from the start of the value again and discards the
// bytes before the offset.
std::int64_t DSITypeUtilities::OutputConvertedStringData(const void* in_value, std::uint64_t in_valueLength,
                                                         EncodingType in_sourceEncoding, SqlData& out_data,
                                                         std::uint64_t in_offset, long in_maxSize)
{
    OVRIN_ASSERT_MSG((-1 == in_maxSize) || (in_maxSize >= 0), "%s",
                     "(RETRIEVE_ALL_DATA == in_maxSize) || (in_maxSize >= 0)");
    const SqlTypeMetadata* metadata = out_data.GetMetadata();
    OVRIN_ASSERT_MSG(TDW_BUFFER_OWNED == metadata->GetBufferOwnership(), "%s",
                     "out_data.GetMetadata()->GetBufferOwnership() == TDW_BUFFER_OWNED");
    OVRIN_ASSERT_MSG(metadata->IsAnyCharacterType(), "%s", "out_data.GetMetadata()->IsAnyCharacterType()");
    if (!in_value)
    {
        out_data.SetNull(true);
        return 0;
    }
    out_data.SetNull(false);
    const EncodingType target = metadata->GetEncoding();
    const unsigned char* value = static_cast<const unsigned char*>(in_value);
    // A maximum of -1 turns into a huge unsigned number here, so the code below tests in_maxSize
    // against -1 before it relies on this value.
    const std::uint64_t maxSize = static_cast<std::uint64_t>(in_maxSize);

    if (in_sourceEncoding == target)
    {
        OVRIN_ASSERT_MSG(in_offset <= in_valueLength, "%s", "static_cast<ovrin_uint64>(in_offset) <= in_value.size()");
        const std::uint64_t remaining = in_valueLength - in_offset;
        std::uint64_t piece = remaining;
        if (-1 != in_maxSize && remaining > maxSize)
        {
            // Cut on a code-unit boundary of the value: complete the unit the offset falls in, then whole units.
            const std::uint64_t unit = static_cast<std::uint64_t>(Internal::CodeUnitSize(target));
            const std::uint64_t missing = (unit - in_offset % unit) % unit;
            // With 2-byte units, offset 3 and a maximum of 6, one byte is missing from the first
            // unit; the piece is 6 - (6 - 1) % 2 = 5 bytes, that byte and two whole units.
            piece = maxSize <= missing ? maxSize : maxSize - (maxSize - missing) % unit;
        }
        out_data.SetLength(CellLength(piece));
        if (piece)
            ovrin_memcpy(out_data.GetBuffer(), out_data.GetLength(), value + in_offset, piece);
        // This is the count from the offset on, not the piece's length: with 10 bytes remaining
        // and a piece of 4 it returns 10, which tells the caller that more follows.
        return static_cast<std::int64_t>(remaining);
    }

    const std::uint64_t upperBound =
        EncodingInfo::DoGetMaxBytesAfterConversion(in_valueLength, in_sourceEncoding, target);
    // The test uses the upper bound, not the real converted length, which is not known yet. A
    // value that would just fit may therefore still be streamed, and is then reported complete by
    // the last return.
    if (0 == in_offset && (-1 == in_maxSize || upperBound <= maxSize))
    {
        // The cell first gets the length of the upper bound to give the conversion room, and is
        // cut to the bytes really written afterwards.
        out_data.SetLength(CellLength(upperBound));
        const std::uint64_t converted = upperBound
                                            ? ConvertStringToEncoding(in_value, in_valueLength, in_sourceEncoding,
                                                                      target, out_data.GetBuffer(), upperBound)
                                            : 0;
        out_data.SetLength(CellLength(converted));
        return static_cast<std::int64_t>(converted);
    }

    // A piece from an offset, or a piece smaller than the whole: stream the conversion. Every target given to the
    // converter has one code unit more than the bytes wanted from it (the converter's terminator), so it never
    // yields more than those bytes, and only whole code points.
    AutoPtr<IWStreamConverter> converter(Platform::GetInstance()->GetWStreamConverterFactory()->MakeNewWStreamConverter(
        in_sourceEncoding, target, true));
    converter->SetSource(value, OVRIN_NUMBER_CAST_THROW(long, in_valueLength));
    // Has to come before the subtraction, which is unsigned and would wrap for an offset beyond
    // the bound.
    OVRIN_ASSERT_MSG(in_offset <= upperBound, "%s", "in_offset <= lengthUpperBound");
    std::uint64_t room = upperBound - in_offset;
    if (-1 != in_maxSize)
        room = std::min(room, maxSize);
    const std::uint64_t unit = static_cast<std::uint64_t>(Internal::CodeUnitSize(target));
    const std::uint64_t maxOutputCodePointSize = EncodingInfo::GetMaxBytesInCodePoint(target);
    // The skipping loop and the final piece share this buffer. With room 10 and a 2-byte unit it
    // has 12 bytes for offset 0, and 32768 for any other offset.
    std::vector<unsigned char> scratch(
        static_cast<std::size_t>(in_offset ? std::max(room + unit, SKIP_BUFFER_SIZE) : room + unit));
    std::vector<unsigned char> retained;

    std::uint64_t skipped = 0;
    // Converts and discards until exactly in_offset bytes have gone by. A target never has space
    // for more than the bytes still to skip, so the loop cannot run past the offset.
    while (skipped < in_offset)
    {
        const std::uint64_t toSkip = in_offset - skipped;
        // For offset 40000 and a 2-byte unit, the first pass offers 32768 bytes and yields at most
        // 32766; if it yields that many, the next offers 7234 + 2.
        converter->SetTarget(scratch.data(), static_cast<long>(std::min<std::uint64_t>(toSkip + unit, scratch.size())));
        const std::uint32_t yielded = converter->Convert(true);
        if (WSTREAM_NEED_SOURCE != yielded && yielded > 0)
        {
            skipped += yielded;
            continue;
        }
        // Nothing was yielded: either the value has ended before the offset, which the assertion
        // after the loop reports, or the next code point is longer than the bytes left to skip.
        if (!converter->HasTargetDataLeft())
            break;
        // The next code point straddles the offset: its bytes after the offset open the piece.
        OVRIN_ASSERT(toSkip < maxOutputCodePointSize);
        // Large enough for the longest code point and the terminator, so this conversion gets past
        // the point where the loop stood still.
        std::vector<unsigned char> codePoint(static_cast<std::size_t>(maxOutputCodePointSize + unit));
        converter->SetTarget(codePoint.data(), static_cast<long>(codePoint.size()));
        const std::uint32_t converted = converter->Convert(true);
        OVRIN_ASSERT((converted >= toSkip) && (converted <= maxOutputCodePointSize));
        // With one byte to skip and a 3-byte code point, its last 2 bytes are retained. Short code
        // points that fitted in behind it are retained too, because the converter has already
        // moved past them.
        retained.assign(codePoint.begin() + static_cast<std::ptrdiff_t>(toSkip),
                        codePoint.begin() + static_cast<std::ptrdiff_t>(converted));
        skipped = in_offset;
    }
    OVRIN_ASSERT_MSG(skipped == in_offset,
                     "in_offset(== %llu) was greater than the total converted length of the value(== %llu)",
                     static_cast<unsigned long long>(in_offset), static_cast<unsigned long long>(skipped));

    // The caller wants fewer bytes than are retained, so the piece ends inside them and a later
    // call with a higher offset fetches the rest. Leaving here also keeps the subtraction of
    // retained.size() below from wrapping.
    if (retained.size() > room)
    {
        out_data.SetLength(CellLength(room));
        if (room)
            ovrin_memcpy(out_data.GetBuffer(), out_data.GetLength(), retained.data(), room);
        return SQL_NO_TOTAL_LENGTH;
    }
    // The retained bytes go to the front and the converter writes directly behind them, which
    // makes the piece contiguous for the single copy into the cell.
    std::copy(retained.begin(), retained.end(), scratch.begin());
    converter->SetTarget(scratch.data() + retained.size(), static_cast<long>(room + unit - retained.size()));
    const std::uint32_t yielded = converter->Convert(true);
    // WSTREAM_NEED_SOURCE is a status and not a byte count, so it must not be added to the length.
    const std::uint64_t piece = retained.size() + (WSTREAM_NEED_SOURCE == yielded ? 0 : yielded);
    out_data.SetLength(CellLength(piece));
    if (piece)
        ovrin_memcpy(out_data.GetBuffer(), out_data.GetLength(), scratch.data(), piece);
    return converter->HasTargetDataLeft() ? SQL_NO_TOTAL_LENGTH : static_cast<std::int64_t>(piece);
}

long DSITypeUtilities::OutputWVarCharStringData(const ovrin_wstring* in_value, SqlData& out_data,
                                                std::uint64_t in_offset, long in_maxSize)
{
    if (!in_value || in_value->IsNull())
    {
        out_data.SetNull(true);
        return 0;
    }
    const char16_t* units = in_value->GetConstBuffer();
    // OutputConvertedStringData takes a null pointer for the NULL value, so an empty string
    // without a buffer is given the address of this unit to stay an empty, non-NULL value.
    const char16_t empty = 0;
    return static_cast<long>(OutputConvertedStringData(units ? units : &empty,
                                                       static_cast<std::uint64_t>(in_value->GetLengthInBytes()),
                                                       ENC_UTF_16LE, out_data, in_offset, in_maxSize));
}

bool DSITypeUtilities::OutputWVarCharStringData(const ovrin_wstring* in_value, SqlData* io_data, long in_offset,
                                                long in_maxSize)
{
    OVRIN_ASSERT(io_data);
    // The cast is made only for its exception: a negative offset does not fit an unsigned type.
    if (in_offset < 0)
        OVRIN_NUMBER_CAST_THROW(unsigned long, in_offset);
    const long result = OutputWVarCharStringData(in_value, *io_data, static_cast<std::uint64_t>(in_offset), in_maxSize);
    if (io_data->IsNull())
        return false;
    // Covers both ways of reporting more data: the unknown total of a streamed piece, and a count
    // of remaining bytes above the cell's length, such as 10 against 4. A complete value returns
    // exactly the cell's length and gives false.
    return SQL_NO_TOTAL_LENGTH == result || static_cast<std::uint64_t>(result) > io_data->GetLength();
}

bool DSITypeUtilities::OutputWVarCharStringData(const ovrin_wstring& in_value, SqlData* in_data, long in_offset,
                                                long in_maxSize)
{
    OVRIN_ASSERT(in_data);
    return OutputWVarCharStringData(&in_value, in_data, in_offset, in_maxSize);
}
} // namespace DSI
} // namespace Ovrin
