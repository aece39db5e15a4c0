// ovrin_wstring: case-insensitive comparison with default or Turkish folding, and case mapping.
#include "Support/ovrin_wstring.h"

#include "Support/Assertions.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <atomic>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace
{
constexpr std::int32_t LOCALE_LANGUAGE_TURKEY = 1;
constexpr std::int32_t LOCALE_LANGUAGE_OTHER = 2;

/// 0 until the first comparison with DEFAULT_CASE_FOLDING, then fixed for the process.
std::atomic<std::int32_t> g_localeLanguage{0};

std::int32_t LocaleLanguage()
{
    std::int32_t language = g_localeLanguage.load(std::memory_order_relaxed);
    if (0 == language)
    {
        const char* code = icu::Locale::getDefault().getLanguage();
        language = (0 == std::strcmp(code, "tr") || 0 == std::strcmp(code, "az")) ? LOCALE_LANGUAGE_TURKEY
                                                                                   : LOCALE_LANGUAGE_OTHER;
        g_localeLanguage.store(language, std::memory_order_relaxed);
    }
    OVRIN_ASSERT((LOCALE_LANGUAGE_TURKEY == language) || (LOCALE_LANGUAGE_OTHER == language));
    return language;
}

/// "i" followed by U+0307 COMBINING DOT ABOVE, and "i".
const icu::UnicodeString& LowercaseIWithDotCombiningCharacter()
{
    static const icu::UnicodeString s_text(icu::UnicodeString::fromUTF8("i\xCC\x87"));
    return s_text;
}

const icu::UnicodeString& LowercaseI()
{
    static const icu::UnicodeString s_text(static_cast<UChar32>(U'i'));
    return s_text;
}

/// The first in_length code units, fully case-folded, with every "i" + U+0307 made a plain "i": I, i and U+0130
/// end up equal, U+0131 stays itself.
icu::UnicodeString CaseFoldForTurkish(const icu::UnicodeString& in_text, std::int32_t in_length)
{
    icu::UnicodeString folded(in_text, 0, in_length);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    folded.findAndReplace(LowercaseIWithDotCombiningCharacter(), LowercaseI());
    return folded;
}

int CaseSign(int in_value)
{
    return (in_value > 0) - (in_value < 0);
}

std::int32_t ClampCaseLength(int in_length, std::int32_t in_max)
{
    return in_length < 0 ? 0 : (in_length > in_max ? in_max : in_length);
}

/// Case-insensitive comparison of the first in_left and in_right code units of two ICU strings.
int DoCaseInsensitiveCompare(const icu::UnicodeString* in_left, std::int32_t in_leftLength,
                             const icu::UnicodeString* in_right, std::int32_t in_rightLength,
                             ovrin_wstring::CaseInsensitiveBehaviour in_behaviour)
{
    switch (in_behaviour)
    {
    case ovrin_wstring::DEFAULT_CASE_FOLDING:
    {
        const std::uint32_t options =
            LOCALE_LANGUAGE_TURKEY == LocaleLanguage() ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
        return CaseSign(in_left->caseCompare(0, in_leftLength, *in_right, 0, in_rightLength, options));
    }
    case ovrin_wstring::TURKISH_CASE_FOLDING:
        return CaseSign(CaseFoldForTurkish(*in_left, in_leftLength).compare(CaseFoldForTurkish(*in_right, in_rightLength)));
    default:
        OVRIN_THROW_INVALID_ENUM(in_behaviour);
    }
}

/// The NULL rules of every three-way comparison: 0 for two NULLs, -1 when only this side is NULL, +1 when only the
/// other is; 2 when both have text.
int CompareWithNulls(const ovrin_wstring& in_left, const ovrin_wstring& in_right)
{
    if (in_left.IsNull())
        return in_right.IsNull() ? 0 : -1;
    return in_right.IsNull() ? 1 : 2;
}
} // namespace

bool ovrin_wstring::IsEqual(const ovrin_wstring& in_string, bool in_caseSensitive) const
{
    if (in_caseSensitive)
        return *this == in_string;
    return IsEqual(in_string, DEFAULT_CASE_FOLDING);
}

bool ovrin_wstring::IsEqual(const ovrin_wstring& in_string, CaseInsensitiveBehaviour in_behaviour) const
{
    if (IsNull() || in_string.IsNull())
        return IsNull() == in_string.IsNull();
    return 0 == Compare(in_string, in_behaviour);
}

int ovrin_wstring::Compare(const ovrin_wstring& in_string, CaseInsensitiveBehaviour in_behaviour) const
{
    const int nulls = CompareWithNulls(*this, in_string);
    if (2 != nulls)
        return nulls;
    return DoCaseInsensitiveCompare(Impl(), Impl()->length(), in_string.Impl(), in_string.Impl()->length(),
                                    in_behaviour);
}

int ovrin_wstring::Compare(const ovrin_wstring& in_string, int in_length, bool in_caseSensitive) const
{
    const int nulls = CompareWithNulls(*this, in_string);
    if (2 != nulls)
        return nulls;
    if (in_caseSensitive)
        return CaseSign(Impl()->compare(0, ClampCaseLength(in_length, Impl()->length()), *in_string.Impl()));
    return DoCaseInsensitiveCompare(Impl(), ClampCaseLength(in_length, Impl()->length()), in_string.Impl(),
                                    ClampCaseLength(in_length, in_string.Impl()->length()), DEFAULT_CASE_FOLDING);
}

namespace
{
/// Maps the text in place with ICU's upper- or lower-case mapping of the locale.
void MapCase(icu::UnicodeString* io_string, ovrin_wstring::Locale in_locale, bool in_upper)
{
    if (ovrin_wstring::DEFAULT_LOCALE != in_locale && ovrin_wstring::US_LOCALE != in_locale)
        OVRIN_THROW_INVALID_ENUM(in_locale);
    if (!io_string)
        return;
    const icu::Locale& locale = ovrin_wstring::US_LOCALE == in_locale ? icu::Locale::getUS() : icu::Locale::getDefault();
    if (in_upper)
        io_string->toUpper(locale);
    else
        io_string->toLower(locale);
}
} // namespace

void ovrin_wstring::ToUpper(Locale in_locale)
{
    MapCase(m_string ? OwnImpl() : nullptr, in_locale, true);
}

void ovrin_wstring::ToLower(Locale in_locale)
{
    MapCase(m_string ? OwnImpl() : nullptr, in_locale, false);
}
} // namespace Support
} // namespace Ovrin
