// SafeRegex: one compiled ICU regular expression with a bounded backtracking stack, matched in place in the UTF-16
// buffer of an ovrin_wstring.
#pragma once

#include "Support/AutoPtr.h"

#include <cstdint>

struct URegularExpression;

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// Failures of the regular-expression library become SupportException "ICUError" (parameters: the library
/// function and its status name); its allocation failures become std::bad_alloc. Serves one thread at a time.
class SafeRegex
{
public:
    /// Compiles the pattern (invariant characters) with the library's pattern flags (2 case-insensitive,
    /// 4 free-spacing, 8 multi-line, ...). An invalid pattern throws "ICUError" with "uregex_openC".
    SafeRegex(const char* in_pattern, unsigned int in_flags);
    ~SafeRegex();

    /// A new object over the same compiled pattern, with its own matcher and limits and no subject text: nothing is
    /// compiled again. This object is only read, so any number of threads may clone it at the same time while none
    /// of them searches with it.
    AutoPtr<SafeRegex> ClonePattern() const;

    /// How many patterns this process has compiled so far (clones not counted).
    static std::uint64_t GetCompileCount() noexcept;

    SafeRegex(const SafeRegex&) = delete;
    SafeRegex& operator=(const SafeRegex&) = delete;

    /// Makes the text the subject of later searches; the caller keeps it alive and unchanged meanwhile. Each
    /// search may run for a time that grows with the text's length, and fails with "ICUError" (status
    /// "U_REGEX_TIME_OUT") beyond it, so that no subject can make a search run without end. A failure leaves no
    /// subject set.
    void SetText(const ovrin_wstring& in_text);

    /// Forgets the subject; never throws.
    void ClearText() noexcept;

    /// Searches for the first match that begins at or after the UTF-16 index. Without a subject: the assertion
    /// exception "m_setText".
    bool Find(int in_start);

    /// Matches only at the UTF-16 index: true exactly when Find(in_start) would find a match that begins there,
    /// without searching further. Without a subject: the assertion exception "m_setText".
    bool MatchAt(int in_start);

    /// Where capture group in_group (0: the whole match) of the last match begins or ends; -1 for a group that took
    /// no part in it. Without a subject: the assertion exception "m_setText".
    int GetGroupStart(int in_group);
    int GetGroupEnd(int in_group);

    bool HasGroup(int in_group) { return -1 != GetGroupStart(in_group); }

private:
    /// Takes the handle and sets the backtracking limit; on a failure the caller still owns the handle.
    explicit SafeRegex(URegularExpression* in_regex);

    void SetStackLimit();

    URegularExpression* m_regex;
    const ovrin_wstring* m_setText;
};
} // namespace Support
} // namespace Ovrin
