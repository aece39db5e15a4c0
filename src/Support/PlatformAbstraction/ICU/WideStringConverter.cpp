// WideStringConverter: copies for UTF-16LE, the charset routines for the common encodings, pooled ICU converters
// for everything else.
#include "Support/PlatformAbstraction/ICU/WideStringConverter.h"

#include "Support/Assertions.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/ConversionErrors.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "Support/PlatformAbstraction/ICU/SiconvRoute.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/buf_len.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace Ovrin
{
namespace Support
{
// Converts whole strings between UTF-16 and other encodings, trying the cheapest way first: a byte
// copy for UTF-16LE, then a charset routine, then an ICU converter. A routine that has no size
// bound or does not finish is no error, since control moves on to ICU. ICU converters are borrowed
// from one pool per encoding through AutoPoolConverter, which gives them back when it goes out of
// scope; after a failed call the converter is reset first, because the next borrower gets it as it
// is. The two ASCII helpers at the end need neither routine nor ICU and only widen or narrow code
// units.
IWStringConverter::~IWStringConverter() = default;

namespace
{
/// Runs a charset routine once over the whole input (final, lenient UTF-8 decoder) into a target of in_capacity
/// bytes; the bytes written, or -1 when the routine did not consume everything.
long RunSiconvRoutine(SICONV_PROC in_proc, const void* in_source, size_t in_sourceBytes, void* out_target,
                size_t in_capacity)
{
    BUF source;
    buf_map(&source, const_cast<void*>(in_source), in_sourceBytes);
    // Marks the input as already filled in; the target buffer stays empty and grows as the routine
    // writes.
    source.put = in_sourceBytes;
    BUF dest;
    buf_map(&dest, out_target, in_capacity);
    // Any other result discards what was written, and the callers then convert the text again
    // through ICU.
    if (SICONV_DONE != in_proc(&source, &dest, SICONV_FLAG_FINAL))
        return -1;
    return static_cast<long>(buf_len(&dest));
}

/// The offset of the first byte sequence of UTF-8 text that is no character by RFC 3629 (a byte that starts none, a
/// sequence cut short, an overlong form, a surrogate, a value above U+10FFFF), or in_length when there is none.
std::size_t FirstIllFormedUtf8(const unsigned char* in_text, std::size_t in_length)
{
    // Everything before i is well-formed, and i stands at the start of a sequence whenever the
    // loop begins again.
    std::size_t i = 0;
    while (i < in_length)
    {
        // Runs of ASCII eight bytes at a time.
        if (i + 8 <= in_length)
        {
            std::uint64_t word = 0;
            // Copied because the text may not be aligned for an eight-byte read. The mask tests
            // the top bit of every byte, so byte order does not matter.
            std::memcpy(&word, in_text + i, sizeof word);
            if (0 == (word & 0x8080808080808080ULL))
            {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = in_text[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // The continuation bytes after the lead, and the range of the first of them.
        std::size_t more = 0;
        // The range is narrowed for the leads where a general continuation byte would be too
        // loose. For E0 80 80 the lower limit is A0, so the second byte fails and the offset of E0
        // is returned.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            more = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            more = 2;
            low = 0xE0 == lead ? 0xA0 : 0x80;  // no overlong form
            high = 0xED == lead ? 0x9F : 0xBF; // no surrogate
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            more = 3;
            low = 0xF0 == lead ? 0x90 : 0x80;  // no overlong form
            high = 0xF4 == lead ? 0x8F : 0xBF; // nothing above U+10FFFF
        }
        else
            return i;
        // The length test must come first, as it keeps the reads inside the text. For E2 82 at the
        // very end, one byte remains where two are needed, so the offset of E2 is returned.
        if (in_length - i - 1 < more || in_text[i + 1] < low || in_text[i + 1] > high)
            return i;
        // Starts at 2 because the first continuation byte has passed its own, tighter range above.
        for (std::size_t k = 2; k <= more; ++k)
        {
            if (0x80 != (in_text[i + k] & 0xC0))
                return i;
        }
        i += more + 1;
    }
    return in_length;
}

/// While it lives, a borrowed ICU converter stops at the first byte sequence that is no character instead of
/// substituting for it; afterwards the converter is reset and substitutes again.
class StoppingConverter
{
public:
    // The previous callback and its context are saved in the members, for the destructor to put
    // back.
    explicit StoppingConverter(UConverter* in_converter) : m_converter(in_converter)
    {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(m_converter, UCNV_TO_U_CALLBACK_STOP, nullptr, &m_action, &m_context, &status);
        if (U_FAILURE(status))
            Internal::ThrowICUConvError(status);
    }
    // The reset drops whatever state the stop left behind, so that the next borrower starts at a
    // character boundary. A failure is ignored, since a destructor should not throw.
    ~StoppingConverter()
    {
        UErrorCode status = U_ZERO_ERROR;
        UConverterToUCallback action = nullptr;
        const void* context = nullptr;
        ucnv_setToUCallBack(m_converter, m_action, m_context, &action, &context, &status);
        ucnv_reset(m_converter);
    }
    StoppingConverter(const StoppingConverter&) = delete;
    StoppingConverter& operator=(const StoppingConverter&) = delete;

private:
    UConverter* m_converter;
    UConverterToUCallback m_action = nullptr;
    const void* m_context = nullptr;
};
} // namespace

// The encoding is validated before it indexes m_pools. The lock covers only the list access; with
// an empty list, a new converter is opened after the lock is released, so other threads do not
// wait for ICU.
WideStringConverter::AutoPoolConverter::AutoPoolConverter(WideStringConverter& in_owner, EncodingType in_encoding)
    : m_pool(nullptr), m_converter(nullptr)
{
    ICUUtils::GetEncoding(in_encoding); // validates the encoding
    m_pool = &in_owner.m_pools[in_encoding];
    {
        CriticalSectionLock lock(m_pool->m_lock);
        if (!m_pool->m_converters.empty())
        {
            m_converter = m_pool->m_converters.back();
            m_pool->m_converters.pop_back();
        }
    }
    if (!m_converter)
        m_converter = Internal::OpenICUConverter(in_encoding);
}

// Adding to the list can run out of memory, and an exception must not leave a destructor, so the
// converter is closed in that case instead of leaking.
WideStringConverter::AutoPoolConverter::~AutoPoolConverter()
{
    CriticalSectionLock lock(m_pool->m_lock);
    try
    {
        m_pool->m_converters.push_back(m_converter);
    }
    catch (...)
    {
        ucnv_close(m_converter);
    }
}

WideStringConverter::WideStringConverter() = default;

// Closes the converters lying in the pools. One still on loan is not among them, and its
// AutoPoolConverter points into m_pools, so all loans must end before this object does.
WideStringConverter::~WideStringConverter()
{
    for (int encoding = ENC_MAX; encoding >= ENC_MIN; --encoding)
    {
        for (UConverter* converter : m_pools[encoding].m_converters)
            ucnv_close(converter);
    }
}

// Counts idle converters; those on loan have left the list.
size_t WideStringConverter::GetPooledConverterCount(EncodingType in_encoding) const
{
    ICUUtils::GetEncoding(in_encoding);
    CriticalSectionLock lock(m_pools[in_encoding].m_lock);
    return m_pools[in_encoding].m_converters.size();
}

void WideStringConverter::ConvertToWString(const unsigned char* in_buffer, int in_lengthInBytes,
                                           EncodingType in_encoding, ovrin_wstring& out_string)
{
    // Null clears the string and returns before the encoding is looked at, whereas an empty text
    // below is stored as a string of length 0 after the encoding is validated.
    if (!in_buffer)
    {
        out_string.Clear();
        return;
    }
    // The scan for the terminator returns 64 bits; a length beyond int throws instead of wrapping.
    if (OVRIN_NTS == in_lengthInBytes)
        in_lengthInBytes = OVRIN_NUMBER_CAST_THROW(int, GetNulTerminatedStringLength(in_buffer, in_encoding));
    OVRIN_ASSERT(in_lengthInBytes >= 0);

    if (0 == in_lengthInBytes)
    {
        ICUUtils::GetEncoding(in_encoding);
        out_string.GetWritableBuffer(0);
        out_string.ReleaseWritableBuffer(0);
        return;
    }
    if (ENC_UTF_16LE == in_encoding)
    {
        // The internal form: the code units as they are; an odd last byte is dropped.
        char16_t* units = out_string.GetWritableBuffer(in_lengthInBytes);
        std::memcpy(units, in_buffer, static_cast<size_t>(in_lengthInBytes) & ~size_t(1));
        out_string.ReleaseWritableBuffer(in_lengthInBytes);
        return;
    }

    const SICONV_TYPE type = Internal::GetSiconvType(in_encoding);
    const SICONV_PROC proc = SICONV_OTHER == type ? nullptr : siconv_proc(type, SICONV_UTF16LE);
    // The bound depends on the input size alone and sizes the buffer before anything is converted.
    // A negative value, also used when there is no routine, leads to ICU.
    const long maxLength = proc ? siconv_size(type, SICONV_UTF16LE, static_cast<size_t>(in_lengthInBytes)) : -1;
    if (maxLength >= 0)
    {
        char16_t* units = out_string.GetWritableBuffer(static_cast<int>(maxLength));
        const long written =
            RunSiconvRoutine(proc, in_buffer, static_cast<size_t>(in_lengthInBytes), units, static_cast<size_t>(maxLength));
        if (written >= 0)
        {
            OVRIN_ABORT_ASSERT(written <= maxLength);
            out_string.ReleaseWritableBuffer(static_cast<int>(written));
            return;
        }
        // Gives the buffer back empty, so that no partial output of the routine remains when ICU
        // takes over.
        out_string.ReleaseWritableBuffer(0);
    }

    AutoPoolConverter converter(*this, in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString* converted = new icu::UnicodeString(reinterpret_cast<const char*>(in_buffer),
                                                           in_lengthInBytes, converter.Get(), status);
    // ICU classes have their own operator new, which returns null instead of throwing.
    if (!converted)
        OVRIN_THROW(std::bad_alloc());
    if (U_FAILURE(status))
    {
        // The string is still owned here and must be freed before the throw; on success it is
        // handed to out_string. The reset keeps the failed conversion from leaking into the next
        // use of the pooled converter.
        delete converted;
        ucnv_reset(converter.Get());
        Internal::ThrowICUConvError(status);
    }
    // ICU marks a string bogus when it holds no valid value, for instance after failing to get
    // memory.
    if (converted->isBogus())
    {
        delete converted;
        OVRIN_THROW(std::bad_alloc());
    }
    out_string.SetImpl(converted);
}

// Returns -1 once the text is converted, or the byte offset of the first sequence that is no
// character, in which case out_string is left unchanged. Null and empty input also give -1.
std::int64_t WideStringConverter::ConvertWellFormedToWString(const unsigned char* in_buffer, int in_lengthInBytes,
                                                             EncodingType in_encoding, ovrin_wstring& out_string)
{
    if (in_buffer && OVRIN_NTS == in_lengthInBytes)
        in_lengthInBytes = OVRIN_NUMBER_CAST_THROW(int, GetNulTerminatedStringLength(in_buffer, in_encoding));
    if (!in_buffer || 0 == in_lengthInBytes)
    {
        ConvertToWString(in_buffer, in_lengthInBytes, in_encoding, out_string);
        return -1;
    }
    OVRIN_ASSERT(in_lengthInBytes >= 0);
    const std::size_t length = static_cast<std::size_t>(in_lengthInBytes);
    const SICONV_TYPE type = Internal::GetSiconvType(in_encoding);
    if (SICONV_UTF8 == type)
    {
        // Checked first, then converted on the routine's fast path.
        const std::size_t illFormed = FirstIllFormedUtf8(in_buffer, length);
        if (illFormed < length)
            return static_cast<std::int64_t>(illFormed);
        ConvertToWString(in_buffer, in_lengthInBytes, in_encoding, out_string);
        return -1;
    }
    if (SICONV_LATIN1 == type || SICONV_CP1252 == type)
    {
        // Every byte is a character of these (cp1252's five undefined bytes are the control characters of their
        // value, as the routine reads them).
        ConvertToWString(in_buffer, in_lengthInBytes, in_encoding, out_string);
        return -1;
    }

    // UTF-16LE comes this way too: ConvertToWString would copy its units unchecked, while the
    // stopping converter finds a lone surrogate.
    AutoPoolConverter converter(*this, in_encoding);
    // Declared after the borrowed converter so that it is destroyed first: the callback is
    // restored before the converter goes back to the pool.
    const StoppingConverter stopping(converter.Get());
    const char* const begin = reinterpret_cast<const char*>(in_buffer);
    const char* const end = begin + length;
    const char* source = begin;
    // One unit per input byte is the starting guess, with one to spare; the loop doubles the size
    // if that is too little.
    std::u16string units(length + 1, u'\0');
    std::size_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    for (;;)
    {
        // Both pointers are worked out again on each pass, because resize may move the storage.
        UChar* target = reinterpret_cast<UChar*>(&units[written]);
        UChar* const targetEnd = reinterpret_cast<UChar*>(units.data() + units.size());
        status = U_ZERO_ERROR;
        // ICU advances source, so a pass after an overflow goes on where the last one stopped. The
        // flush argument is true, so a sequence cut off at the end is reported rather than held.
        ucnv_toUnicode(converter.Get(), &target, targetEnd, &source, end, nullptr, true, &status);
        written = static_cast<std::size_t>(target - reinterpret_cast<UChar*>(units.data()));
        if (U_BUFFER_OVERFLOW_ERROR != status)
            break;
        units.resize(units.size() * 2);
    }
    if (U_ILLEGAL_CHAR_FOUND == status || U_INVALID_CHAR_FOUND == status || U_TRUNCATED_CHAR_FOUND == status)
    {
        // The converter stopped after the sequence it could not read.
        char invalid[32];
        // Passed in as the capacity of the array and returned as the number of offending bytes.
        std::int8_t invalidLength = static_cast<std::int8_t>(sizeof invalid);
        UErrorCode invalidStatus = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter.Get(), invalid, &invalidLength, &invalidStatus);
        const std::int64_t consumed = source - begin;
        // If ICU stopped after 4 bytes and the last 2 were the bad sequence, the result is 4 - 2 =
        // 2. If the bytes cannot be fetched, the position after the sequence is returned.
        return U_SUCCESS(invalidStatus) && invalidLength <= consumed ? consumed - invalidLength : consumed;
    }
    if (U_FAILURE(status))
        Internal::ThrowICUConvError(status);
    const int bytes = OVRIN_NUMBER_CAST_THROW(int, written * sizeof(char16_t));
    char16_t* target = out_string.GetWritableBuffer(bytes);
    std::memcpy(target, units.data(), written * sizeof(char16_t));
    out_string.ReleaseWritableBuffer(bytes);
    return -1;
}

std::int32_t WideStringConverter::GetUpperBoundLengthAsEncoding(const ovrin_wstring& in_string,
                                                                EncodingType in_encoding)
{
    return GetUpperBoundLengthAsEncoding(in_string.GetConstBuffer(), static_cast<unsigned int>(in_string.GetLength()),
                                         in_encoding);
}

std::int32_t WideStringConverter::GetUpperBoundLengthAsEncoding(const void* in_utf16, unsigned int in_numCodeUnits,
                                                                EncodingType in_encoding)
{
    if (!in_utf16)
        return 0;
    // Worked out in 64 bits: 3,000,000,000 units make 6,000,000,000 bytes, which would wrap in 32.
    const unsigned long long bytes = 2ULL * in_numCodeUnits;
    if (ENC_UTF_16LE == in_encoding)
        return OVRIN_NUMBER_CAST_THROW(std::int32_t, bytes);
    const SICONV_TYPE type = Internal::GetSiconvType(in_encoding);
    // This is an upper bound from the size alone, without reading the text; if there is none, the
    // exact length is measured through ICU.
    const long bound = SICONV_OTHER == type ? -1 : siconv_size(SICONV_UTF16LE, type, static_cast<size_t>(bytes));
    if (bound >= 0)
        return static_cast<std::int32_t>(bound);
    return GetLengthAsEncoding(in_utf16, in_numCodeUnits, in_encoding);
}

std::int32_t WideStringConverter::GetLengthAsEncoding(const ovrin_wstring& in_string, EncodingType in_encoding)
{
    return GetLengthAsEncoding(in_string.GetConstBuffer(), static_cast<unsigned int>(in_string.GetLength()),
                               in_encoding);
}

std::int32_t WideStringConverter::GetLengthAsEncoding(const void* in_utf16, unsigned int in_numCodeUnits,
                                                      EncodingType in_encoding)
{
    if (!in_utf16)
        return 0;
    if (ENC_UTF_16LE == in_encoding)
        return OVRIN_NUMBER_CAST_RELEASE(std::int32_t, 2ULL * in_numCodeUnits);

    const std::int32_t units = OVRIN_NUMBER_CAST_THROW(std::int32_t, in_numCodeUnits);
    AutoPoolConverter converter(*this, in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    // With no target and capacity 0, ICU only counts. It then reports a buffer overflow together
    // with the needed length, so that status is expected below and does not throw.
    const std::int32_t length =
        ucnv_fromUChars(converter.Get(), nullptr, 0, static_cast<const UChar*>(in_utf16), units, &status);
    if (U_ZERO_ERROR != status)
    {
        ucnv_reset(converter.Get());
        if (U_FAILURE(status) && U_BUFFER_OVERFLOW_ERROR != status)
            Internal::ThrowICUConvError(status);
    }
    return length;
}

std::int32_t WideStringConverter::ConvertFromWString(const ovrin_wstring& in_string, unsigned char* out_buffer,
                                                     int in_bufferLength, EncodingType in_encoding,
                                                     bool& out_isTruncated)
{
    return ConvertFromWString(in_string.GetConstBuffer(), static_cast<unsigned int>(in_string.GetLength()),
                              out_buffer, in_bufferLength, in_encoding, out_isTruncated);
}

std::int32_t WideStringConverter::ConvertFromWString(const void* in_utf16, unsigned int in_numCodeUnits,
                                                     unsigned char* out_buffer, int in_bufferLength,
                                                     EncodingType in_encoding, bool& out_isTruncated)
{
    OVRIN_ASSERT(in_bufferLength >= 0);
    OVRIN_ASSERT_MSG(nullptr != out_buffer, "%s", "in_buffer");
    // Comes before the null test, so a length beyond 32 bits throws even for null text.
    const std::int32_t bytes = OVRIN_NUMBER_CAST_THROW(std::int32_t, 2ULL * in_numCodeUnits);
    if (!in_utf16)
    {
        out_isTruncated = false;
        return 0;
    }
    if (ENC_UTF_16LE == in_encoding)
    {
        // Clearing the lowest bit keeps code units whole: for 10 bytes of text and a 7-byte
        // buffer, 6 are copied and the result is truncated.
        const std::int32_t copied = (bytes < in_bufferLength ? bytes : in_bufferLength) & ~1;
        std::memcpy(out_buffer, in_utf16, static_cast<size_t>(copied));
        out_isTruncated = copied < bytes;
        return copied;
    }

    const SICONV_TYPE type = Internal::GetSiconvType(in_encoding);
    const SICONV_PROC proc = SICONV_OTHER == type ? nullptr : siconv_proc(SICONV_UTF16LE, type);
    const long maxSize = proc ? siconv_size(SICONV_UTF16LE, type, static_cast<size_t>(bytes)) : -1;
    // The routine runs only if its worst case fits. With a bound of 30 and a buffer of 20, ICU is
    // used even if the text would need just 10 bytes.
    if (maxSize >= 0 && maxSize <= in_bufferLength)
    {
        const long written =
            RunSiconvRoutine(proc, in_utf16, static_cast<size_t>(bytes), out_buffer, static_cast<size_t>(maxSize));
        if (written >= 0)
        {
            OVRIN_ABORT_ASSERT(written <= maxSize);
            out_isTruncated = false;
            return static_cast<std::int32_t>(written);
        }
    }

    const std::int32_t units = OVRIN_NUMBER_CAST_THROW(std::int32_t, in_numCodeUnits);
    AutoPoolConverter converter(*this, in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = ucnv_fromUChars(converter.Get(), reinterpret_cast<char*>(out_buffer),
                                                in_bufferLength, static_cast<const UChar*>(in_utf16), units, &status);
    // A plain success means that ICU also had room for its terminator, which the returned length
    // does not count.
    if (U_ZERO_ERROR == status)
    {
        out_isTruncated = false;
        return length;
    }
    ucnv_reset(converter.Get());
    if (U_BUFFER_OVERFLOW_ERROR == status)
    {
        out_isTruncated = true;
        // After an overflow this is the length the whole text needs, so it can exceed
        // in_bufferLength.
        return length;
    }
    if (U_FAILURE(status))
        Internal::ThrowICUConvError(status);
    out_isTruncated = false; // filled exactly, no room for a terminator
    return length;
}

std::uint64_t WideStringConverter::GetNulTerminatedStringLength(const void* in_buffer, EncodingType in_encoding)
{
    return EncodingInfo::GetNullTerminatedStringLength(in_buffer, in_encoding);
}

namespace
{
/// The offset of the low-order byte inside a code unit of the encoding.
size_t LowByteOffset(EncodingType in_encoding, size_t in_width)
{
    // The letter A is 00 00 00 41 in UTF-32BE, offset 3, and 41 00 in UTF-16LE, offset 0.
    return (ENC_UTF_16BE == in_encoding || ENC_UTF_32BE == in_encoding) ? in_width - 1 : 0;
}
} // namespace

bool WideStringConverter::ConvertFromASCIIString(const char* in_ascii, int in_length, void* out_buffer,
                                                 int in_bufferLength, EncodingType in_encoding, bool in_nulTerminate)
{
    if (in_length < 0)
        return true;
    const size_t width = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    // Three characters with a terminator in UTF-16 need (3 + 1) * 2 = 8 bytes.
    const size_t needed = (static_cast<size_t>(in_length) + (in_nulTerminate ? 1 : 0)) * width;
    unsigned char* out = static_cast<unsigned char*>(out_buffer);
    if (in_bufferLength < 0 || needed > static_cast<size_t>(in_bufferLength))
    {
        // A text that does not fit is not cut; the whole buffer is zeroed instead, so no old
        // content can be taken for a result.
        if (in_bufferLength > 0)
            std::memset(out, 0, static_cast<size_t>(in_bufferLength));
        return false;
    }
    if (1 == width)
    {
        std::memcpy(out, in_ascii, static_cast<size_t>(in_length));
        if (in_nulTerminate)
            out[in_length] = 0;
        return true;
    }
    // The zeros supply both the high bytes of each unit and the terminator, so the loop writes
    // just one byte per character.
    std::memset(out, 0, needed);
    const size_t offset = LowByteOffset(in_encoding, width);
    for (size_t i = 0; i < static_cast<size_t>(in_length); ++i)
        out[i * width + offset] = static_cast<unsigned char>(in_ascii[i]);
    return true;
}

bool WideStringConverter::ConvertToASCIIString(const void* in_buffer, int in_lengthInBytes, EncodingType in_encoding,
                                               char* out_ascii, int in_bufferLength)
{
    if (in_lengthInBytes < 0)
        return true;
    const size_t width = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    // The division drops an incomplete unit at the end: 5 bytes of UTF-16 count as 2 units.
    const size_t count = static_cast<size_t>(in_lengthInBytes) / width;
    // Equality fails as well, because the terminator needs a place: 4 units require a buffer of 5.
    // Nothing is written in this case.
    if (in_bufferLength <= 0 || count >= static_cast<size_t>(in_bufferLength))
        return false;
    const unsigned char* units = static_cast<const unsigned char*>(in_buffer);
    const size_t offset = LowByteOffset(in_encoding, width);
    bool singleBytes = true;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char* unit = units + i * width;
        out_ascii[i] = static_cast<char>(unit[offset]);
        // A non-zero byte elsewhere means the value exceeds FF. For U+20AC in UTF-16LE, AC is
        // stored and the 20 turns the result to false, but the loop goes on and the output is
        // still completed. Values from 80 to FF do not affect the result.
        for (size_t b = 0; b < width; ++b)
        {
            if (b != offset && unit[b])
                singleBytes = false;
        }
    }
    out_ascii[count] = '\0';
    return singleBytes;
}
} // namespace Support
} // namespace Ovrin
