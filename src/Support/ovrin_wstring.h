// ovrin_wstring: the SDK string, UTF-16 text or the NULL string, convertible from and to every EncodingType.
#pragma once

#include "Support/Assertions.h"
#include "Support/EncodingType.h"
#include "Support/OvrinTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

// ICU's versioned namespace (set by the build), so that no ICU header is needed here.
namespace OVRIN_ICU_NAMESPACE
{
class UnicodeString;
}

namespace Ovrin
{
namespace Support
{
class SqlData;

/// Regular-expression flags: the ICU pattern flags passed through (case-insensitive, comments, multi-line, dot-all)
/// and one of this class.
constexpr unsigned int OVRIN_REGEX_CASE_INSENSITIVE = 2;
constexpr unsigned int OVRIN_REGEX_REPLACE_FIRST_ONLY = 0x80000000u;
constexpr unsigned int OVRIN_REGEX_VALID_FLAGS = 46;

/// Lengths are signed 32-bit counts; OVRIN_NTS asks for NUL-terminated input to be measured. 8-bit and byte input
/// counts bytes, wchar_t input counts wchar_t units (UTF-32LE), the string itself counts UTF-16 code units.
/// The NULL string (no text) and the empty string are different values everywhere. Not synchronised.
class ovrin_wstring
{
public:
    typedef OVRIN_ICU_NAMESPACE::UnicodeString ImplType;

    /// How case-insensitive comparisons treat the Turkish dotted and dotless I. DEFAULT_CASE_FOLDING folds as the
    /// default locale's language does (Turkic folding for "tr" and "az"); TURKISH_CASE_FOLDING makes I, i and U+0130
    /// equal in any locale while U+0131 stays distinct.
    enum CaseInsensitiveBehaviour : int
    {
        DEFAULT_CASE_FOLDING = 0,
        TURKISH_CASE_FOLDING = 1
    };

    /// The locale of ToUpper and ToLower.
    enum Locale
    {
        DEFAULT_LOCALE = 0, // ICU's default locale
        US_LOCALE = 1       // en_US
    };

    /// Orders keys by the case-insensitive Compare under one behaviour, fixed when the map is made.
    class CaseInsensitiveComparator
    {
    public:
        explicit CaseInsensitiveComparator(CaseInsensitiveBehaviour in_behaviour = DEFAULT_CASE_FOLDING)
            : m_behaviour(in_behaviour)
        {
        }

        bool operator()(const ovrin_wstring& in_left, const ovrin_wstring& in_right) const
        {
            return in_left.Compare(in_right, m_behaviour) < 0;
        }

    private:
        CaseInsensitiveBehaviour m_behaviour;
    };

    /// The NULL string.
    ovrin_wstring() : m_string(nullptr) {}

    /// 8-bit text in the application encoding; null gives NULL. Before InitializeAppCharEncoding has run, bytes of
    /// 0x80 and above throw std::runtime_error.
    ovrin_wstring(const char* in_string);
    ovrin_wstring(const char* in_string, int in_length);
    ovrin_wstring(const std::string& in_string);

    /// UTF-32LE text; null gives NULL.
    ovrin_wstring(const wchar_t* in_string);
    ovrin_wstring(const wchar_t* in_string, int in_length);
    ovrin_wstring(const std::wstring& in_string);

    /// Bytes in the given encoding; null gives NULL, a length of 0 the empty string.
    ovrin_wstring(const void* in_buffer, int in_length, EncodingType in_encoding);

    /// One character cell of the typed data model (defined with that layer).
    explicit ovrin_wstring(SqlData& in_data);

    ovrin_wstring(const ovrin_wstring& in_string);
    ovrin_wstring(ovrin_wstring&& in_string) noexcept : m_string(in_string.m_string) { in_string.m_string = nullptr; }
    ~ovrin_wstring();

    /// UTF-8 text, whatever the application encoding.
    static ovrin_wstring CreateFromUTF8(const std::string& in_string);

    /// The string made a process constant: copies share its text instead of making their own (a copy that is then
    /// changed makes its own first), and the text is never freed, not even when the string itself is destroyed. For
    /// the fixed names and texts of tables made at load time, whose copies are many and may outlive them.
    static ovrin_wstring Constant(ovrin_wstring in_text);

    /// One process-wide empty (not NULL) string, a constant (Constant).
    static const ovrin_wstring& Empty();

    ovrin_wstring& operator=(const ovrin_wstring& in_string);
    ovrin_wstring& operator=(ovrin_wstring&& in_string) noexcept
    {
        Swap(in_string);
        return *this;
    }
    ovrin_wstring& operator=(const char* in_string);
    ovrin_wstring& operator=(const std::string& in_string);
    ovrin_wstring& operator=(const wchar_t* in_string);

    /// Replaces the text with the converted bytes; a null buffer makes the string NULL.
    void Assign(const void* in_buffer, int in_length, EncodingType in_encoding);

    /// Makes the string NULL.
    void Clear();

    /// Takes ownership of the ICU string (null makes the string NULL) and frees the old one.
    void SetImpl(ImplType* in_impl);

    /// Exchanges the two texts without copying.
    void Swap(ovrin_wstring& io_other) noexcept
    {
        ImplType* tmp = m_string;
        m_string = io_other.m_string;
        io_other.m_string = tmp;
    }

    /// Both texts; a NULL side gives a copy of the other (NULL + NULL is NULL).
    ovrin_wstring operator+(const ovrin_wstring& in_string) const;

    /// Appends; a NULL right side changes nothing, a NULL left side becomes a copy of the right side.
    ovrin_wstring& operator+=(const ovrin_wstring& in_string);

    /// The elements in order with the separator between each two (NULL elements and separator count as empty),
    /// written into one buffer of the exact size; an empty range gives NULL.
    template <typename Iterator>
    static ovrin_wstring Join(Iterator in_first, Iterator in_last, const ovrin_wstring& in_separator);

    /// UTF-16 code units; 0 for NULL.
    int GetLength() const;
    int GetLengthInBytes() const { return GetLength() * 2; }
    bool IsNull() const { return nullptr == m_string; }

    /// True for the NULL string as well as for the empty string.
    bool IsEmpty() const { return 0 == GetLength(); }

    /// The code units (not NUL-terminated); null for NULL and while the buffer is open for writing.
    const char16_t* GetConstBuffer() const;

    /// Opens the buffer for writing with room for at least in_capacityInBytes / 2 code units. A NULL string first
    /// becomes empty. Throws std::logic_error when already open, std::bad_alloc when allocation fails.
    char16_t* GetWritableBuffer(int in_capacityInBytes);

    /// Closes the buffer with in_lengthInBytes / 2 code units, or up to the first NUL for OVRIN_NTS.
    /// On a NULL string the process ends.
    void ReleaseWritableBuffer(int in_lengthInBytes);

    /// The text in an encoding with one-byte code units; NULL and empty give an empty string.
    std::string GetAsAnsiString(EncodingType in_encoding) const;
    std::string GetAsUTF8() const { return GetAsAnsiString(ENC_UTF_8); }

    /// The text as UTF-32 code points; NULL and empty give an empty string.
    std::wstring GetAsPlatformWString() const;

    /// NULL equals only NULL; otherwise equal code units.
    bool operator==(const ovrin_wstring& in_string) const;
    bool operator!=(const ovrin_wstring& in_string) const { return !(*this == in_string); }

    /// NULL sorts before every other string; otherwise code-unit order.
    bool operator<(const ovrin_wstring& in_string) const;

    /// Code-unit comparison of this string's range [in_start, in_start + in_length), clamped, with the whole other
    /// string: -1, 0 or +1. NULL against NULL is 0, NULL first -1, NULL second +1.
    int Compare(const ovrin_wstring& in_string, int in_start, int in_length) const;

    /// False when either side is NULL; an empty prefix matches.
    bool StartsWith(const ovrin_wstring& in_prefix) const;

    /// NULL equals only NULL; otherwise equal code units, or (case-insensitive) DEFAULT_CASE_FOLDING.
    bool IsEqual(const ovrin_wstring& in_string, bool in_caseSensitive) const;
    bool IsEqual(const ovrin_wstring& in_string, CaseInsensitiveBehaviour in_behaviour) const;

    /// Case-insensitive three-way comparison: -1, 0 or +1; NULL sorts first. A behaviour outside the enumeration
    /// raises the assertion exception "Invalid enum value".
    int Compare(const ovrin_wstring& in_string, CaseInsensitiveBehaviour in_behaviour = DEFAULT_CASE_FOLDING) const;

    /// The first in_length code units of this string against the whole other string (case-sensitive), or the first
    /// in_length code units of each (case-insensitive, default folding); the NULL rules of Compare.
    int Compare(const ovrin_wstring& in_string, int in_length, bool in_caseSensitive) const;

    // Search and editing. Positions and counts are code-unit indexes clamped into the string (a negative start is
    // 0, a start past the end is the end, a count is cut to what remains).

    /// The first occurrence at or after the start, else -1 (also when either string is NULL or in_sub is empty).
    int Find(const ovrin_wstring& in_sub, int in_start = 0) const;

    /// The last occurrence wholly within [start, end), with the rules of Find.
    int FindLast(const ovrin_wstring& in_sub, int in_start = 0) const;

    /// A new string with the range (NULL from NULL).
    ovrin_wstring Substr(int in_start, int in_count) const;
    ovrin_wstring Substr(int in_start) const;

    /// Removes the range; nothing for NULL.
    void Remove(int in_start, int in_count);

    /// Replaces every occurrence left to right without rescanning inserted text; nothing when any of the three is
    /// NULL or in_find is empty.
    void Replace(const ovrin_wstring& in_find, const ovrin_wstring& in_replacement);

    /// Cuts the string at its first U+0000 at or after max(0, in_start).
    void ShrinkToNullChar(int in_start = 0);

    /// Removes leading and trailing U+0020 and ICU white space (not the no-break spaces).
    void Trim();

    /// Remove only U+0020 and U+0009, at the start or at the end.
    void LTrim();
    void RTrim();

    /// Full case mapping in place (the length may change); nothing for NULL. A locale outside the enumeration
    /// raises the assertion exception "Invalid enum value".
    void ToUpper(Locale in_locale = DEFAULT_LOCALE);
    void ToLower(Locale in_locale = DEFAULT_LOCALE);

    /// The next token from io_position up to the delimiter (a whole string); io_position moves past the
    /// delimiter, or becomes -1 with the rest of the text. At or past the end, or at -1: NULL and -1. A delimiter
    /// right after the first backslash of the token does not end it: the backslash is dropped, the delimiter kept,
    /// and the token goes on to the next delimiter. An empty or NULL delimiter gives the rest.
    ovrin_wstring Tokenize(int& io_position, const ovrin_wstring& in_delimiter) const;

    /// The code point at the index (for either half of a surrogate pair the whole code point). NULL raises the
    /// assertion "Object is NULL", an index outside [0, length) "Index %d not in valid range [0, %d)".
    char32_t CharAt(int in_index) const;
    char32_t Char32At(int in_index) const;

    /// ICU's character properties of the code point at the index; false for NULL and out of range.
    bool IsAlpha(int in_index) const;
    bool IsAlphaNumeric(int in_index) const;
    bool IsWhitespace(int in_index) const;

    /// Replaces every match (the first only with OVRIN_REGEX_REPLACE_FIRST_ONLY) using ICU's replacement syntax;
    /// NULL stays NULL. A NULL pattern raises an assertion; a pattern or replacement error throws "ICURegexError".
    ovrin_wstring& RegexReplace(const ovrin_wstring& in_regexPattern, const ovrin_wstring& in_replacement,
                                unsigned int in_flags = 0);

    /// Searches from io_start; a match sets io_start and out_length and returns true, no match leaves both alone.
    /// Flags outside OVRIN_REGEX_VALID_FLAGS raise an assertion; a start outside [0, length] throws "ICURegexError".
    bool RegexMatch(const ovrin_wstring& in_regexPattern, int& io_start, int& out_length,
                    unsigned int in_flags = 0) const;

    /// The ICU string itself (null for NULL), for the converters of this library.
    const ImplType* GetImpl() const { return Impl(); }

    // Process-wide encodings (0 = UTF-8 until set at start-up).
    static EncodingType s_appCharEncoding;
    static EncodingType s_driverManagerEncoding;
    static EncodingType s_databaseWCharEncoding;
    static EncodingType s_databaseCharEncoding;

    /// Fixes the application's 8-bit encoding from the configured source, else ICU's default, and switches off
    /// the ASCII guard. May run more than once.
    static void InitializeAppCharEncoding();
    static void SetDriverManagerEncoding(EncodingType in_encoding);
    static void SetDatabaseWCharEncoding(EncodingType in_encoding);
    static void SetDatabaseCharEncoding(EncodingType in_encoding);

    /// The ICU converter name of the encoding.
    static const char* GetEncodingName(EncodingType in_encoding);

private:
    /// The low bit of m_string marks the text of a constant, which no string owns.
    static constexpr std::uintptr_t CONSTANT_MARK = 1;

    /// The ICU string (null for NULL), to read.
    ImplType* Impl() const
    {
        return reinterpret_cast<ImplType*>(reinterpret_cast<std::uintptr_t>(m_string) & ~CONSTANT_MARK);
    }
    /// The text is a constant's: shared, never changed or freed through this string.
    bool IsShared() const { return 0 != (reinterpret_cast<std::uintptr_t>(m_string) & CONSTANT_MARK); }
    /// The ICU string (null for NULL), to change: a constant's text is first copied into one this string owns.
    ImplType* OwnImpl();

    ImplType* m_string; // owned, or a constant's marked with CONSTANT_MARK
};

/// The left side converted as by the matching constructor, then joined as by ovrin_wstring::operator+.
ovrin_wstring operator+(const std::string& in_left, const ovrin_wstring& in_right);
ovrin_wstring operator+(const char* in_left, const ovrin_wstring& in_right);
ovrin_wstring operator+(const wchar_t* in_left, const ovrin_wstring& in_right);

template <typename Iterator>
ovrin_wstring ovrin_wstring::Join(Iterator in_first, Iterator in_last, const ovrin_wstring& in_separator)
{
    if (in_first == in_last)
        return ovrin_wstring();

    const size_t separatorLength = static_cast<size_t>(in_separator.GetLength());
    size_t resultLength = 0;
    for (Iterator it = in_first; it != in_last; ++it)
    {
        if (it != in_first)
        {
            OVRIN_ASSERT(resultLength + separatorLength >= resultLength);
            resultLength += separatorLength;
        }
        const size_t elementLength = static_cast<size_t>(it->GetLength());
        OVRIN_ASSERT(resultLength + elementLength >= resultLength);
        resultLength += elementLength;
    }
    OVRIN_ASSERT(resultLength <= OVRIN_SIZE_MAX / 2);
    const size_t resultSizeInBytes = resultLength * 2;
    OVRIN_ASSERT(resultSizeInBytes <= OVRIN_INT32_MAX);

    ovrin_wstring result;
    char16_t* out = result.GetWritableBuffer(static_cast<int>(resultSizeInBytes));
    for (Iterator it = in_first; it != in_last; ++it)
    {
        if (it != in_first && separatorLength)
        {
            std::memcpy(out, in_separator.GetConstBuffer(), separatorLength * sizeof(char16_t));
            out += separatorLength;
        }
        if (const int elementLength = it->GetLength())
        {
            std::memcpy(out, it->GetConstBuffer(), static_cast<size_t>(elementLength) * sizeof(char16_t));
            out += elementLength;
        }
    }
    result.ReleaseWritableBuffer(static_cast<int>(resultSizeInBytes));
    return result;
}
} // namespace Support
} // namespace Ovrin
