// ovrin_wstring: regular-expression search and replace on ICU's regex engine.
#include "Support/ovrin_wstring.h"

#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"

#include <unicode/regex.h>

#include <memory>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace
{
[[noreturn]] void ThrowRegexError(const ovrin_wstring& in_pattern)
{
    std::vector<ovrin_wstring> params(1, in_pattern);
    OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::Support::ICURegexError, params, -1, -1));
}

std::unique_ptr<icu::RegexPattern> CompileRegexPattern(const ovrin_wstring& in_pattern, unsigned int in_flags)
{
    UParseError parseError;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(*in_pattern.GetImpl(), in_flags & OVRIN_REGEX_VALID_FLAGS, parseError, status));
    if (U_FAILURE(status) || !pattern)
        ThrowRegexError(in_pattern);
    return pattern;
}
} // namespace

ovrin_wstring& ovrin_wstring::RegexReplace(const ovrin_wstring& in_regexPattern, const ovrin_wstring& in_replacement,
                                           unsigned int in_flags)
{
    OVRIN_ASSERT(!in_regexPattern.IsNull());
    std::unique_ptr<icu::RegexPattern> pattern = CompileRegexPattern(in_regexPattern, in_flags);
    if (!m_string)
        return *this;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(*Impl(), status));
    if (U_FAILURE(status) || !matcher)
        ThrowRegexError(in_regexPattern);
    const icu::UnicodeString replacement =
        in_replacement.IsNull() ? icu::UnicodeString() : *in_replacement.GetImpl(); // NULL counts as empty
    icu::UnicodeString result = (in_flags & OVRIN_REGEX_REPLACE_FIRST_ONLY) ? matcher->replaceFirst(replacement, status)
                                                                            : matcher->replaceAll(replacement, status);
    if (U_FAILURE(status))
        ThrowRegexError(in_regexPattern);
    *OwnImpl() = result;
    return *this;
}

bool ovrin_wstring::RegexMatch(const ovrin_wstring& in_regexPattern, int& io_start, int& out_length,
                               unsigned int in_flags) const
{
    OVRIN_ASSERT(!in_regexPattern.IsNull());
    OVRIN_ASSERT(!(in_flags & (~OVRIN_REGEX_VALID_FLAGS)));
    std::unique_ptr<icu::RegexPattern> pattern = CompileRegexPattern(in_regexPattern, in_flags);
    if (!m_string)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(*Impl(), status));
    bool found = false;
    if (U_SUCCESS(status) && matcher)
        found = matcher->find(io_start, status);
    if (U_FAILURE(status) || !matcher)
    {
        OVRIN_TRACE(1, "ICURegexError = %s", u_errorName(status));
        ThrowRegexError(in_regexPattern);
    }
    if (!found)
        return false;
    const std::int32_t start = matcher->start(status);
    const std::int32_t end = matcher->end(status);
    io_start = start;
    out_length = end - start;
    return true;
}
} // namespace Support
} // namespace Ovrin
