// ODBCStringConverter: SQLWCHAR output in bulk and then unit by unit near the end of the buffer, SQLWCHAR and SQLCHAR
// input through the platform's converter.
#include "Support/PlatformAbstraction/ICU/ODBCStringConverter.h"

#include "Support/Assertions.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/ConversionErrors.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_wstring.h"

#include <unicode/ucnv.h>

#include <cstring>

namespace Ovrin
{
namespace Support
{
// Turns UTF-16 strings into the driver manager's SQLWCHAR encoding and back, and reads 8-bit text
// into strings. Output goes through one ICU converter that the object keeps: under the lock a call
// first clears stale state, then converts in bulk and finishes one code unit at a time near the
// end of the buffer. Input takes neither the lock nor that converter; it settles the byte length
// and hands the buffer to the platform's converter. A failed or truncated output call marks the
// converter, and the next output call resets it.
IODBCStringConverter::~IODBCStringConverter() = default;

// The encoding is read from ovrin_wstring::s_appCharEncoding on each call, and the virtual call
// then runs the derived class's conversion.
void IODBCStringConverter::ConvertSQLCHARCharsToWString(const unsigned char* in_buffer, int in_length,
                                                        bool in_isLengthInBytes, ovrin_wstring& out_string)
{
    ConvertSQLCHARCharsToWString(in_buffer, ovrin_wstring::s_appCharEncoding, in_length, in_isLengthInBytes,
                                 out_string);
}

namespace
{
// Looked up on every call rather than kept; the converter belongs to the platform, so callers must
// not delete it.
IWStringConverter& PlatformConverter()
{
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    return *platform->GetWStringConverter();
}

} // namespace

// The members are initialised in the order the class declares them, so m_encoding must stay
// declared first: the sizes and the ICU converter are all derived from it. A later change of
// s_driverManagerEncoding does not reach this object.
ODBCStringConverter::ODBCStringConverter()
    : m_encoding(ovrin_wstring::s_driverManagerEncoding),
      m_bytesPerCodeUnit(EncodingInfo::GetNumBytesInCodeUnit(m_encoding)),
      m_maxCodeUnitsPerCodePoint(EncodingInfo::GetMaxCodeUnitsInCodePoint(m_encoding)),
      m_maxBytesPerCodePoint(EncodingInfo::GetMaxBytesInCodePoint(m_encoding)),
      m_converter(Internal::OpenICUConverter(m_encoding)),
      m_needsReset(false)
{
}

// Takes no lock, so no other call may still be using the object.
ODBCStringConverter::~ODBCStringConverter()
{
    ucnv_close(m_converter);
}

// The reset is put off until the next use, so a call that fails or truncates only has to set
// m_needsReset before it leaves.
void ODBCStringConverter::FlushConverter()
{
    OVRIN_ASSERT(m_converter);
    if (m_needsReset)
    {
        ucnv_reset(m_converter);
        m_needsReset = false;
    }
}

bool ODBCStringConverter::FillUnitByUnit(const char16_t*& io_source, const char16_t* in_end, char*& io_output,
                                         char* in_limit)
{
    // What ICU still holds of a code point cut by the bulk step; the spare room of one code point takes it.
    UErrorCode status = U_ZERO_ERROR;
    const UChar* source = io_source;
    // The source range is empty, so this call only writes out bytes ICU already holds. Without a
    // preceding bulk step there are none and nothing is written.
    ucnv_fromUnicode(m_converter, &io_output, in_limit, &source, source, nullptr, false, &status);
    if (U_FAILURE(status) && U_BUFFER_OVERFLOW_ERROR != status)
    {
        m_needsReset = true;
        Internal::ThrowICUConvError(status);
    }
    if (U_BUFFER_OVERFLOW_ERROR == status)
        return false;

    // Marks where the last whole code point ended, the position to return to when the next one
    // does not fit.
    char* codePointStart = io_output;
    while (source < in_end)
    {
        if (io_output == in_limit)
        {
            io_source = source;
            return false;
        }
        const UChar* next = source + 1;
        status = U_ZERO_ERROR;
        // The flush flag is true only for the last unit, so a high surrogate is held until its
        // partner arrives, while one that ends the string is still dealt with.
        ucnv_fromUnicode(m_converter, &io_output, in_limit, &source, next, nullptr, next == in_end, &status);
        if (U_BUFFER_OVERFLOW_ERROR == status)
        {
            // Whole code points only: the leading bytes of the cut one are taken back out.
            std::memset(codePointStart, 0, static_cast<size_t>(in_limit - codePointStart));
            io_output = codePointStart;
            io_source = source;
            return false;
        }
        if (U_FAILURE(status))
        {
            m_needsReset = true;
            Internal::ThrowICUConvError(status);
        }
        // A pending count above zero means ICU holds a high surrogate. The mark stays put until
        // the pair is finished, so that both halves count as one code point.
        if (0 == ucnv_fromUCountPending(m_converter, &status))
            codePointStart = io_output;
    }
    io_source = source;
    return true;
}

std::int32_t ODBCStringConverter::ConvertWStringToSQLWCHARString(const ovrin_wstring& in_string,
                                                                 unsigned char* out_buffer, int in_bufferLength,
                                                                 bool in_isLengthInBytes, bool& out_isTruncated)
{
    // A negative room, OVRIN_NTS included, is refused: the buffer's real size cannot be known from its contents.
    if (in_bufferLength < 0)
        Internal::ThrowSupportConversionError(Msg::Support::ICUBadInputLength);
    // Truncation is reported even for an empty string, because its terminator has no place either.
    if (0 == in_bufferLength)
    {
        out_isTruncated = true;
        return 0;
    }
    const long long unit = m_bytesPerCodeUnit;
    long long room = in_isLengthInBytes ? in_bufferLength : static_cast<long long>(in_bufferLength) * unit;
    // Allows one code point of the largest size for each UTF-16 unit and one more, which covers
    // the terminator. With a two-byte unit and a four-byte maximum, 3 units and a buffer of 10
    // characters give room 20, cut to 16.
    const long long needed = (static_cast<long long>(in_string.GetLength()) + 1) * m_maxBytesPerCodePoint;
    if (room > needed)
        room = needed;
    if (room < unit)
    {
        out_isTruncated = true;
        return 0;
    }
    if (in_string.IsNull())
    {
        std::memset(out_buffer, 0, static_cast<size_t>(unit));
        out_isTruncated = false;
        return 0;
    }

    // Held until the method returns or throws, since m_converter and m_needsReset are shared by
    // all output calls.
    CriticalSectionLock lock(m_lock);
    FlushConverter();
    const char16_t* source = in_string.GetConstBuffer();
    const char16_t* const end = source + in_string.GetLength();
    char* const begin = reinterpret_cast<char*>(out_buffer);
    char* output = begin;
    // One unit is kept back for the terminator. A byte room of 7 with two-byte units puts the
    // limit at 5: two whole units fit, the stray fifth byte is cleared again, and the result is 4
    // bytes.
    char* const limit = begin + (room - unit);
    bool complete = false;

    // Smaller rooms skip the bulk step, whose own limit lies a further code point below the limit.
    // That gap gives FillUnitByUnit space for the bytes ICU holds after an overflow.
    if (room > unit + m_maxBytesPerCodePoint)
    {
        // In bulk up to one code point before the limit.
        UErrorCode status = U_ZERO_ERROR;
        const UChar* bulkSource = source;
        ucnv_fromUnicode(m_converter, &output, limit - m_maxBytesPerCodePoint, &bulkSource, end, nullptr, true,
                         &status);
        source = bulkSource;
        if (U_ZERO_ERROR == status || (U_SUCCESS(status) && source == end))
            complete = true;
        else if (U_BUFFER_OVERFLOW_ERROR != status)
        {
            m_needsReset = true;
            Internal::ThrowICUConvError(status);
        }
    }
    if (!complete)
        complete = FillUnitByUnit(source, end, output, limit);

    std::memset(output, 0, static_cast<size_t>(unit));
    out_isTruncated = !complete;
    // The converter may still hold a surrogate or output bytes of the text that was cut off; they
    // would otherwise appear at the start of the next string.
    if (!complete)
        m_needsReset = true;
    const std::int32_t written = static_cast<std::int32_t>(output - begin);
    return in_isLengthInBytes ? written : written / m_bytesPerCodeUnit;
}

std::int32_t ODBCStringConverter::GetLengthAsSQLWCHARString(const ovrin_wstring& in_string, bool in_isLengthInBytes)
{
    if (in_string.IsNull())
        return 0;
    CriticalSectionLock lock(m_lock);
    FlushConverter();
    UErrorCode status = U_ZERO_ERROR;
    // With no buffer ICU only counts, so U_BUFFER_OVERFLOW_ERROR is the normal outcome for text
    // that is not empty.
    const std::int32_t bytes =
        ucnv_fromUChars(m_converter, nullptr, 0, in_string.GetConstBuffer(), in_string.GetLength(), &status);
    // Set before the checks below, so the mark stays even when they throw.
    m_needsReset = U_ZERO_ERROR != status;
    if (U_FAILURE(status) && U_BUFFER_OVERFLOW_ERROR != status)
        Internal::ThrowICUConvError(status);
    if (bytes % m_bytesPerCodeUnit)
        Internal::ThrowSupportConversionError(Msg::Support::StrByteAlignErr);
    return in_isLengthInBytes ? bytes : bytes / m_bytesPerCodeUnit;
}

void ODBCStringConverter::ConvertSQLWCHARCharsToWString(const unsigned char* in_buffer, int in_length,
                                                        bool in_isLengthInBytes, ovrin_wstring& out_string,
                                                        bool in_keepNulCharacters)
{
    if (!in_buffer)
    {
        out_string.Clear();
        return;
    }
    IWStringConverter& converter = PlatformConverter();
    long long bytes;
    if (OVRIN_NTS == in_length)
        bytes = OVRIN_NUMBER_CAST_THROW(int, converter.GetNulTerminatedStringLength(in_buffer, m_encoding));
    else if (in_length < 0)
        Internal::ThrowInvalidStrOrBuffLen();
    else
        bytes = in_isLengthInBytes ? in_length : static_cast<long long>(in_length) * m_bytesPerCodeUnit;
    // A length of 0 goes to the converter to give an empty string, not the NULL that a null buffer
    // gives.
    if (0 == bytes)
    {
        converter.ConvertToWString(in_buffer, 0, m_encoding, out_string);
        return;
    }
    if (bytes % m_bytesPerCodeUnit)
        Internal::ThrowSupportConversionError(Msg::Support::StrByteAlignErr);
    // The test covers whole units because a single zero byte can be part of a character. With
    // two-byte little-endian units, 41 00 00 00 42 00 stops at offset 2 and gives "A".
    if (!in_keepNulCharacters)
    {
        // ODBC text ends at its first NUL character.
        for (long long offset = 0; offset < bytes; offset += m_bytesPerCodeUnit)
        {
            bool zero = true;
            for (int b = 0; b < m_bytesPerCodeUnit && zero; ++b)
                zero = 0 == in_buffer[offset + b];
            if (zero)
            {
                bytes = offset;
                break;
            }
        }
    }
    // The product of characters and unit size can exceed an int: 1,073,741,824 two-byte characters
    // make 2,147,483,648 bytes, one too many, and the cast throws.
    converter.ConvertToWString(in_buffer, OVRIN_NUMBER_CAST_THROW(int, bytes), m_encoding, out_string);
}

// The unnamed flag is ignored, as lengths here are bytes either way. For OVRIN_NTS strlen stops at
// the first zero byte, whatever in_encoding is.
void ODBCStringConverter::ConvertSQLCHARCharsToWString(const unsigned char* in_buffer, EncodingType in_encoding,
                                                       int in_length, bool, ovrin_wstring& out_string)
{
    if (!in_buffer)
    {
        out_string.Clear();
        return;
    }
    if (OVRIN_NTS == in_length)
        in_length = OVRIN_NUMBER_CAST_THROW(int, std::strlen(reinterpret_cast<const char*>(in_buffer)));
    else if (in_length < 0)
        Internal::ThrowInvalidStrOrBuffLen();
    PlatformConverter().ConvertToWString(in_buffer, in_length, in_encoding, out_string);
}

// A null buffer counts as converted, hence -1 with a NULL string; offsets of bad text come
// unchanged from the platform's converter.
std::int64_t ODBCStringConverter::ConvertWellFormedSQLCHARCharsToWString(const unsigned char* in_buffer,
                                                                         EncodingType in_encoding, int in_length,
                                                                         ovrin_wstring& out_string)
{
    if (!in_buffer)
    {
        out_string.Clear();
        return -1;
    }
    if (OVRIN_NTS == in_length)
        in_length = OVRIN_NUMBER_CAST_THROW(int, std::strlen(reinterpret_cast<const char*>(in_buffer)));
    else if (in_length < 0)
        Internal::ThrowInvalidStrOrBuffLen();
    return PlatformConverter().ConvertWellFormedToWString(in_buffer, in_length, in_encoding, out_string);
}

std::int64_t ODBCStringConverter::GetSQLCHARToSQLWCHARMaxBufferLength(const unsigned char* in_buffer, int in_length,
                                                                      bool in_isLengthInBytes, bool in_includeNul)
{
    if (!in_buffer)
        Internal::ThrowSupportConversionError(Msg::Support::InvalidNullParam);
    std::int64_t length;
    if (OVRIN_NTS == in_length)
        length = static_cast<std::int64_t>(std::strlen(reinterpret_cast<const char*>(in_buffer)));
    else if (in_length < 0)
        Internal::ThrowInvalidStrOrBuffLen();
    else
        length = in_length;
    // in_isLengthInBytes chooses the measure of the result, while in_length is bytes in both
    // cases. Five bytes plus a NUL, at most four bytes or two units per code point, give 24 bytes
    // or 12 characters.
    return (length + (in_includeNul ? 1 : 0)) * (in_isLengthInBytes ? m_maxBytesPerCodePoint : m_maxCodeUnitsPerCodePoint);
}
} // namespace Support
} // namespace Ovrin
