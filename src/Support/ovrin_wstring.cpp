// ovrin_wstring: construction, assignment, concatenation, lengths, buffers, output conversions and the process-wide
// encodings. Conversions go through the platform's wide-string converter once the platform exists, and straight
// through ICU converters before that (static initialisers).
#include "Support/ovrin_wstring.h"

#include "Support/ErrorException.h"
#include "Support/Internal/WStringStartupHooks.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/ICU/ConversionErrors.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/StringUtilities.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

// Keeps text as an ICU UnicodeString behind a pointer, where null means the NULL text, which
// differs from an empty one. Input funnels through Assign, which uses the platform's converter if
// there is one and ICU otherwise; the output conversions choose the same way. Constants share one
// string among their copies through a mark in the pointer, so reads go through Impl() and changes
// first call OwnImpl() for a private copy. Eight-bit text without a named encoding uses the
// application encoding, and has to be ASCII until InitializeAppCharEncoding has run.
static_assert(std::is_same<OVRIN_ICU_NAMESPACE::UnicodeString, icu::UnicodeString>::value,
              "OVRIN_ICU_NAMESPACE names the ICU namespace of the headers in use");
static_assert(std::is_same<UChar, char16_t>::value, "ICU code units are char16_t");

namespace Ovrin
{
namespace Support
{
// UTF-8 stands in until the setters run; ASCII bytes decode correctly under it, which is what lets
// static initialisers use plain literals.
EncodingType ovrin_wstring::s_appCharEncoding = ENC_UTF_8;
EncodingType ovrin_wstring::s_driverManagerEncoding = ENC_UTF_8;
EncodingType ovrin_wstring::s_databaseWCharEncoding = ENC_UTF_8;
EncodingType ovrin_wstring::s_databaseCharEncoding = ENC_UTF_8;

namespace
{
// Stored with release order after s_appCharEncoding is written and loaded with acquire order, so a
// thread that sees true also sees the final encoding.
std::atomic<bool> s_appCharEncodingSet{false};
std::atomic<Internal::AppCharEncodingSource> s_appCharEncodingSource{nullptr};
std::atomic<Internal::StartupMessageSink> s_startupMessageSink{nullptr};

[[noreturn]] void ThrowBadAlloc()
{
    OVRIN_THROW(std::bad_alloc());
}

/// A new ICU string (ICU's allocator returns null instead of throwing).
template <typename... Args>
icu::UnicodeString* NewUnicodeString(Args&&... in_args)
{
    icu::UnicodeString* result = new icu::UnicodeString(std::forward<Args>(in_args)...);
    // ICU marks a string bogus when it cannot allocate the buffer. The object itself exists in
    // that case and has to be deleted before the throw.
    if (!result || result->isBogus())
    {
        delete result;
        ThrowBadAlloc();
    }
    return result;
}

[[noreturn]] void ThrowConversionError(UErrorCode in_status)
{
    std::vector<ovrin_wstring> params;
    // The message takes the number and then the name of the status, for example "10" and
    // "U_INVALID_CHAR_FOUND". The digits are ASCII, so this conversion passes the guard even
    // before the application encoding is set.
    params.emplace_back(std::to_string(static_cast<int>(in_status)));
    params.emplace_back(ovrin_wstring::CreateFromUTF8(u_errorName(in_status)));
    OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::Support::ICUConvError, params, -1, -1));
}

/// An ICU converter of one encoding, open for the lifetime of the object.
class OpenConverter
{
public:
    explicit OpenConverter(EncodingType in_encoding) : m_converter(Internal::OpenICUConverter(in_encoding)) {}

    ~OpenConverter()
    {
        if (m_converter)
            ucnv_close(m_converter);
    }

    // A copy would close the same converter a second time.
    OpenConverter(const OpenConverter&) = delete;
    OpenConverter& operator=(const OpenConverter&) = delete;

    UConverter* Get() const { return m_converter; }

private:
    UConverter* m_converter;
};

/// Refuses 8-bit text with bytes of 0x80 and above while the application encoding is not yet initialised.
void CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(const char* in_bytes, size_t in_count)
{
    if (!in_count || s_appCharEncodingSet.load(std::memory_order_acquire))
        return;
    for (size_t i = 0; i < in_count; ++i)
    {
        // Compared as unsigned, because a signed char of 0xC3 is -61 and would slip past the test.
        if (static_cast<unsigned char>(in_bytes[i]) >= 0x80)
            OVRIN_THROW(std::runtime_error("ovrin_wstring::InitializeAppCharEncoding() not yet called!"));
    }
}

void LogStartupMessage(const std::string& in_message)
{
    // The pointer is loaded once, so the test and the call use the same sink even if another
    // thread replaces it in between.
    if (Internal::StartupMessageSink sink = s_startupMessageSink.load(std::memory_order_acquire))
        sink(in_message);
    else
        Platform::LogToStdErr(in_message);
}

/// The platform's converter, or null before the platform exists.
IWStringConverter* PlatformWStringConverter()
{
    Platform* platform = Platform::GetInstance();
    return platform ? platform->GetWStringConverter() : nullptr;
}
} // namespace

namespace Internal
{
void SetAppCharEncodingSource(AppCharEncodingSource in_source)
{
    s_appCharEncodingSource.store(in_source, std::memory_order_release);
}

void SetStartupMessageSink(StartupMessageSink in_sink)
{
    s_startupMessageSink.store(in_sink, std::memory_order_release);
}
} // namespace Internal

ovrin_wstring::ovrin_wstring(const char* in_string) : m_string(nullptr)
{
    if (!in_string)
        return;
    const size_t length = std::strlen(in_string);
    Assign(in_string, OVRIN_NUMBER_CAST_THROW(int, length), s_appCharEncoding);
    try
    {
        CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(in_string, length);
    }
    catch (...)
    {
        // No destructor runs for an object whose constructor throws, so the text that Assign
        // stored has to be freed here.
        Clear();
        throw;
    }
}

ovrin_wstring::ovrin_wstring(const char* in_string, int in_length) : m_string(nullptr)
{
    if (!in_string)
        return;
    // OVRIN_NTS marks null-terminated input; any other negative length raises the assertion.
    OVRIN_ASSERT((in_length >= 0) || (OVRIN_NTS == in_length));
    const size_t length = (OVRIN_NTS == in_length) ? std::strlen(in_string) : static_cast<size_t>(in_length);
    Assign(in_string, OVRIN_NUMBER_CAST_THROW(int, length), s_appCharEncoding);
    try
    {
        CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(in_string, length);
    }
    catch (...)
    {
        Clear();
        throw;
    }
}

ovrin_wstring::ovrin_wstring(const std::string& in_string) : m_string(nullptr)
{
    // The size is passed along, so a null character inside the string does not end the text as it
    // does with a plain pointer.
    Assign(in_string.data(), OVRIN_NUMBER_CAST_THROW(int, in_string.size()), s_appCharEncoding);
    try
    {
        CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(in_string.data(), in_string.size());
    }
    catch (...)
    {
        Clear();
        throw;
    }
}

ovrin_wstring::ovrin_wstring(const wchar_t* in_string) : m_string(nullptr)
{
    // Treats wchar_t as a 4-byte little-endian unit. A null pointer ends up as the NULL text
    // through Assign.
    Assign(in_string, OVRIN_NTS, ENC_UTF_32LE);
}

ovrin_wstring::ovrin_wstring(const wchar_t* in_string, int in_length) : m_string(nullptr)
{
    if (!in_string)
        return;
    if (OVRIN_NTS == in_length)
    {
        Assign(in_string, OVRIN_NTS, ENC_UTF_32LE);
        return;
    }
    OVRIN_ASSERT(in_length >= 0);
    // Assign counts bytes, not characters. The product is formed in 64 bits so that the cast sees
    // its true value: 600000000 characters make 2400000000 bytes, which is more than an int holds
    // and throws instead of wrapping.
    const long long bytes = static_cast<long long>(in_length) * static_cast<long long>(sizeof(wchar_t));
    Assign(in_string, OVRIN_NUMBER_CAST_THROW(int, bytes), ENC_UTF_32LE);
}

ovrin_wstring::ovrin_wstring(const std::wstring& in_string) : m_string(nullptr)
{
    const unsigned int bytes = OVRIN_NUMBER_CAST_THROW(unsigned int, in_string.size() * sizeof(wchar_t));
    Assign(in_string.data(), OVRIN_NUMBER_CAST_THROW(int, bytes), ENC_UTF_32LE);
}

ovrin_wstring::ovrin_wstring(const void* in_buffer, int in_length, EncodingType in_encoding) : m_string(nullptr)
{
    Assign(in_buffer, in_length, in_encoding);
}

ovrin_wstring::ovrin_wstring(const ovrin_wstring& in_string) : m_string(nullptr)
{
    // A constant is copied by pointer, mark included, without any allocation; an owned text is
    // duplicated, and a NULL text stays NULL.
    if (in_string.IsShared())
        m_string = in_string.m_string;
    else if (in_string.m_string)
        m_string = NewUnicodeString(*in_string.Impl());
}

ovrin_wstring::~ovrin_wstring()
{
    // The string of a constant is still in use by its other copies and stays in the list kept by
    // Constant.
    if (!IsShared())
        delete m_string;
}

ovrin_wstring ovrin_wstring::Constant(ovrin_wstring in_text)
{
    // A NULL text has nothing to mark, and a marked one is already a constant.
    if (!in_text.m_string || in_text.IsShared())
        return in_text;
    // The texts of constants are listed for the life of the process, so that they are never taken for leaks.
    static std::mutex* const s_lock = new std::mutex();
    static std::vector<ImplType*>* const s_texts = new std::vector<ImplType*>();
    {
        std::lock_guard<std::mutex> lock(*s_lock);
        // Listed before the mark is set: the list then holds the real address, and if push_back
        // throws, in_text still owns its string and frees it.
        s_texts->push_back(in_text.m_string);
    }
    // From here on IsShared() is true for this object and its copies, and none of them deletes the
    // string. The mark must use a bit that is 0 in the address of a real string.
    in_text.m_string = reinterpret_cast<ImplType*>(reinterpret_cast<std::uintptr_t>(in_text.m_string) | CONSTANT_MARK);
    return in_text;
}

ovrin_wstring::ImplType* ovrin_wstring::OwnImpl()
{
    // Copy on write: the constant is left untouched and only this object moves to a private
    // duplicate. The old pointer is not deleted, since the list in Constant holds it.
    if (IsShared())
        m_string = NewUnicodeString(*Impl());
    return m_string;
}

ovrin_wstring ovrin_wstring::CreateFromUTF8(const std::string& in_string)
{
    // The encoding is named, so the ASCII guard does not apply and any UTF-8 text is accepted
    // before the application encoding is set.
    return ovrin_wstring(in_string.data(), OVRIN_NUMBER_CAST_THROW(int, in_string.size()), ENC_UTF_8);
}

const ovrin_wstring& ovrin_wstring::Empty()
{
    // The pointer is not null although the length is 0, so this is the empty text and not the NULL
    // one.
    static const ovrin_wstring s_empty = Constant(ovrin_wstring(u"", 0, ENC_UTF_16LE));
    return s_empty;
}

ovrin_wstring& ovrin_wstring::operator=(const ovrin_wstring& in_string)
{
    // The second test also covers two NULL texts and two copies of one constant.
    if (this == &in_string || m_string == in_string.m_string)
        return *this;
    if (!in_string.m_string || in_string.IsShared())
    {
        Clear();
        m_string = in_string.m_string;
        return *this;
    }
    // An owned string is overwritten in place; a constant must not be, and a NULL text has no
    // object to write to.
    if (m_string && !IsShared())
        *m_string = *in_string.Impl();
    else
        m_string = NewUnicodeString(*in_string.Impl());
    if (Impl()->isBogus())
    {
        // Leaves this object NULL instead of holding a bogus string.
        Clear();
        ThrowBadAlloc();
    }
    return *this;
}

ovrin_wstring& ovrin_wstring::operator=(const char* in_string)
{
    if (!in_string)
    {
        Clear();
        return *this;
    }
    const size_t length = std::strlen(in_string);
    // Checked before Assign here, unlike in the constructors, so refused input leaves the previous
    // text in place.
    CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(in_string, length);
    Assign(in_string, OVRIN_NUMBER_CAST_THROW(int, length), s_appCharEncoding);
    return *this;
}

ovrin_wstring& ovrin_wstring::operator=(const std::string& in_string)
{
    CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(in_string.data(), in_string.size());
    Assign(in_string.data(), OVRIN_NUMBER_CAST_THROW(int, in_string.size()), s_appCharEncoding);
    return *this;
}

ovrin_wstring& ovrin_wstring::operator=(const wchar_t* in_string)
{
    Assign(in_string, OVRIN_NTS, ENC_UTF_32LE);
    return *this;
}

void ovrin_wstring::Assign(const void* in_buffer, int in_length, EncodingType in_encoding)
{
    if (!in_buffer)
    {
        Clear();
        return;
    }
    // The converter receives the length as given, OVRIN_NTS included, and writes its result into
    // this object.
    if (IWStringConverter* converter = PlatformWStringConverter())
    {
        converter->ConvertToWString(static_cast<const unsigned char*>(in_buffer), in_length, in_encoding, *this);
        return;
    }
    OVRIN_ASSERT((in_length >= 0) || (OVRIN_NTS == in_length));
    if (OVRIN_NTS == in_length)
        in_length = OVRIN_NUMBER_CAST_THROW(int, EncodingInfo::GetNullTerminatedStringLength(in_buffer, in_encoding));
    ICUUtils::GetEncoding(in_encoding); // validates the encoding

    // Comes after the encoding check, so an invalid encoding is reported even for empty input. The
    // result is the empty text, not NULL.
    if (0 == in_length)
    {
        SetImpl(NewUnicodeString());
        return;
    }
    // The length is in bytes: 6 bytes give 3 code units. An odd count goes on to the converter
    // below.
    if (ENC_UTF_16LE == in_encoding && 0 == (in_length % 2))
    {
        // The internal form: a plain copy of the code units.
        SetImpl(NewUnicodeString(static_cast<const char16_t*>(in_buffer), in_length / 2));
        return;
    }

    OpenConverter converter(in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString* converted =
        new icu::UnicodeString(static_cast<const char*>(in_buffer), in_length, converter.Get(), status);
    // Tested before U_FAILURE, which is true for this status as well, so running out of memory
    // gives std::bad_alloc and not a conversion error.
    if (!converted || U_MEMORY_ALLOCATION_ERROR == status)
    {
        delete converted;
        ThrowBadAlloc();
    }
    if (U_FAILURE(status))
    {
        delete converted;
        ThrowConversionError(status);
    }
    // Stored only after success, so a failed conversion on this path leaves the previous text
    // unchanged.
    SetImpl(converted);
}

void ovrin_wstring::Clear()
{
    if (!IsShared())
        delete m_string;
    m_string = nullptr;
}

void ovrin_wstring::SetImpl(ImplType* in_impl)
{
    // Without this test Clear would delete the very string that is about to be stored.
    if (in_impl == m_string)
        return;
    Clear();
    m_string = in_impl;
}

ovrin_wstring ovrin_wstring::operator+(const ovrin_wstring& in_string) const
{
    // NULL is neutral in concatenation: NULL + "ab" is "ab", and NULL + NULL stays NULL.
    if (!m_string)
        return in_string;
    if (!in_string.m_string)
        return *this;
    ovrin_wstring result(*this);
    // The copy may still share a constant's string, so a private one is needed before appending.
    ImplType* text = result.OwnImpl();
    text->append(*in_string.Impl());
    if (text->isBogus())
        ThrowBadAlloc();
    return result;
}

ovrin_wstring& ovrin_wstring::operator+=(const ovrin_wstring& in_string)
{
    if (!in_string.m_string)
        return *this;
    // Goes through the assignment operator, so adding a constant to a NULL text just shares the
    // constant.
    if (!m_string)
        return *this = in_string;
    ImplType* text = OwnImpl();
    text->append(*in_string.Impl());
    if (text->isBogus())
    {
        // A failed append has already spoilt the old text, so the object becomes NULL before the
        // throw.
        Clear();
        ThrowBadAlloc();
    }
    return *this;
}

ovrin_wstring operator+(const std::string& in_left, const ovrin_wstring& in_right)
{
    return ovrin_wstring(in_left) + in_right;
}

ovrin_wstring operator+(const char* in_left, const ovrin_wstring& in_right)
{
    return ovrin_wstring(in_left) + in_right;
}

ovrin_wstring operator+(const wchar_t* in_left, const ovrin_wstring& in_right)
{
    return ovrin_wstring(in_left) + in_right;
}

int ovrin_wstring::GetLength() const
{
    // Counts UTF-16 code units, so a character above U+FFFF counts as 2. NULL and empty both give
    // 0.
    return m_string ? Impl()->length() : 0;
}

const char16_t* ovrin_wstring::GetConstBuffer() const
{
    // ICU does not promise a terminating null here; use the pointer together with GetLength().
    return m_string ? static_cast<const ImplType*>(Impl())->getBuffer() : nullptr;
}

char16_t* ovrin_wstring::GetWritableBuffer(int in_capacityInBytes)
{
    OVRIN_ASSERT(in_capacityInBytes >= 0);
    // Rounds up to whole code units, so 5 bytes reserve 3; the 1LL keeps the sum from overflowing
    // at the largest int. On an existing text, ICU's read access returns null while a write buffer
    // is open, which is how a second call without a release is detected.
    if (!m_string)
        m_string = NewUnicodeString(static_cast<int32_t>((in_capacityInBytes + 1LL) / 2), 0, 0);
    else if (!static_cast<const icu::UnicodeString*>(Impl())->getBuffer())
        OVRIN_THROW(std::logic_error("ovrin_wstring already open for writing."));

    char16_t* buffer = OwnImpl()->getBuffer(in_capacityInBytes / 2);
    if (!buffer)
        ThrowBadAlloc();
    return buffer;
}

void ovrin_wstring::ReleaseWritableBuffer(int in_lengthInBytes)
{
    OVRIN_ABORT_ASSERT(m_string);
    // With OVRIN_NTS, -1 tells ICU to find the end by the terminating null in the buffer;
    // otherwise bytes become code units, 10 giving 5. This also closes the buffer, so the text can
    // be read again.
    OwnImpl()->releaseBuffer(OVRIN_NTS == in_lengthInBytes ? -1 : in_lengthInBytes / 2);
}

std::string ovrin_wstring::GetAsAnsiString(EncodingType in_encoding) const
{
    OVRIN_ASSERT(EncodingInfo::GetNumBytesInCodeUnit(in_encoding) == 1);
    if (!m_string || Impl()->isEmpty())
    {
        // Called for its validation alone, so that an invalid encoding fails for empty text too.
        ICUUtils::GetEncoding(in_encoding);
        return std::string();
    }
    if (IWStringConverter* platformConverter = PlatformWStringConverter())
    {
        // An upper bound, so the string is allocated at that size and then cut to the bytes
        // actually written.
        const std::int32_t byteLength = platformConverter->GetUpperBoundLengthAsEncoding(*this, in_encoding);
        OVRIN_ASSERT(byteLength);
        std::string result(static_cast<size_t>(byteLength), '\0');
        bool isTruncated = false;
        const std::int32_t written = platformConverter->ConvertFromWString(
            *this, reinterpret_cast<unsigned char*>(&result[0]), byteLength, in_encoding, isTruncated);
        OVRIN_ASSERT(!isTruncated);
        result.resize(static_cast<size_t>(written));
        return result;
    }

    OpenConverter converter(in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    // With a capacity of 0, ICU only measures: it returns the length needed and reports a buffer
    // overflow, which is therefore the expected status here.
    const int32_t needed = ucnv_fromUChars(converter.Get(), nullptr, 0, Impl()->getBuffer(), Impl()->length(), &status);
    if (U_FAILURE(status) && U_BUFFER_OVERFLOW_ERROR != status)
        ThrowConversionError(status);

    std::string result(static_cast<size_t>(needed), '\0');
    // The second pass has to start from the converter's initial state and a clean status, since
    // ICU calls do nothing when the status passed in already holds a failure.
    ucnv_reset(converter.Get());
    status = U_ZERO_ERROR;
    const int32_t written =
        ucnv_fromUChars(converter.Get(), &result[0], needed, Impl()->getBuffer(), Impl()->length(), &status);
    // A buffer of exactly the needed size leaves no room for a terminator; ICU reports that as a
    // warning, which U_FAILURE does not count.
    if (U_FAILURE(status))
        ThrowConversionError(status);
    result.resize(static_cast<size_t>(written));
    return result;
}

std::wstring ovrin_wstring::GetAsPlatformWString() const
{
    if (!m_string || Impl()->isEmpty())
        return std::wstring();
    if (IWStringConverter* platformConverter = PlatformWStringConverter())
    {
        const std::int32_t byteLength = platformConverter->GetUpperBoundLengthAsEncoding(*this, ENC_UTF_32LE);
        OVRIN_ASSERT(byteLength);
        OVRIN_ASSERT(byteLength % sizeof(wchar_t) == 0);
        // The converter counts bytes and std::wstring counts characters: a bound of 12 bytes
        // allocates 3.
        std::wstring result(static_cast<size_t>(byteLength) / sizeof(wchar_t), L'\0');
        bool isTruncated = false;
        const std::int32_t written = platformConverter->ConvertFromWString(
            *this, reinterpret_cast<unsigned char*>(&result[0]), byteLength, ENC_UTF_32LE, isTruncated);
        OVRIN_ASSERT(!isTruncated);
        result.resize(static_cast<size_t>(written) / sizeof(wchar_t));
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Measures first, as in GetAsAnsiString. A surrogate pair becomes one wchar_t, so the count
    // can be smaller than GetLength().
    const int32_t needed = Impl()->toUTF32(nullptr, 0, status);
    if (U_FAILURE(status) && U_BUFFER_OVERFLOW_ERROR != status)
        ThrowConversionError(status);
    std::wstring result(static_cast<size_t>(needed), L'\0');
    status = U_ZERO_ERROR;
    const int32_t written = Impl()->toUTF32(reinterpret_cast<UChar32*>(&result[0]), needed, status);
    if (U_FAILURE(status))
        ThrowConversionError(status);
    result.resize(static_cast<size_t>(written));
    return result;
}

bool ovrin_wstring::operator==(const ovrin_wstring& in_string) const
{
    // If either side is NULL, the two are equal only when both are; NULL and the empty text
    // differ.
    if (!m_string || !in_string.m_string)
        return Impl() == in_string.Impl();
    return *Impl() == *in_string.Impl();
}

bool ovrin_wstring::operator<(const ovrin_wstring& in_string) const
{
    // NULL sorts before every other text, the empty one included. Testing the right side first
    // makes two NULLs not less than each other, as ordered containers require.
    if (!in_string.m_string)
        return false;
    if (!m_string)
        return true;
    // Orders by code unit, not by code point: U+1F600 starts with the unit D83D and so sorts
    // before U+FF5E.
    return Impl()->compare(*in_string.Impl()) < 0;
}

int ovrin_wstring::Compare(const ovrin_wstring& in_string, int in_start, int in_length) const
{
    if (!m_string)
        return in_string.m_string ? -1 : 0;
    if (!in_string.m_string)
        return 1;
    // Only this text is narrowed by the start and length; the other is compared whole. For
    // "abcdef" with start 2 and length 2, "cd" gives 0.
    const int8_t result = Impl()->compare(in_start, in_length, *in_string.Impl());
    return (result > 0) - (result < 0);
}

bool ovrin_wstring::StartsWith(const ovrin_wstring& in_prefix) const
{
    // A NULL text has no prefixes and is itself no prefix, while the empty prefix fits any text
    // that is not NULL.
    if (!m_string || !in_prefix.m_string)
        return false;
    if (in_prefix.Impl()->isEmpty())
        return true;
    return Impl()->startsWith(*in_prefix.Impl());
}

void ovrin_wstring::InitializeAppCharEncoding()
{
    const Internal::AppCharEncodingSource source = s_appCharEncodingSource.load(std::memory_order_acquire);
    // With no source registered, or one that answers ENC_INVALID, ICU's default encoding is used.
    EncodingType encoding = source ? source() : ENC_INVALID;
    if (ENC_INVALID == encoding)
        encoding = ICUUtils::GetDefaultAnsiEncoding();
    s_appCharEncoding = encoding;
    LogStartupMessage(FormatString("ovrin_wstring::InitializeAppCharEncoding(): %s", GetEncodingName(encoding)));
    // Set last, because this store turns the ASCII guard off and publishes the encoding written
    // above.
    s_appCharEncodingSet.store(true, std::memory_order_release);
}

void ovrin_wstring::SetDriverManagerEncoding(EncodingType in_encoding)
{
    LogStartupMessage(FormatString("ovrin_wstring::SetDriverManagerEncoding(%s)", GetEncodingName(in_encoding)));
    s_driverManagerEncoding = in_encoding;
}

void ovrin_wstring::SetDatabaseWCharEncoding(EncodingType in_encoding)
{
    s_databaseWCharEncoding = in_encoding;
}

void ovrin_wstring::SetDatabaseCharEncoding(EncodingType in_encoding)
{
    s_databaseCharEncoding = in_encoding;
}

const char* ovrin_wstring::GetEncodingName(EncodingType in_encoding)
{
    return EncodingInfo::GetEncodingName(in_encoding);
}
} // namespace Support
} // namespace Ovrin
