// SafeRegex: ICU's C regular-expression interface behind the SDK's failure conventions.
#include "Support/PlatformAbstraction/SafeRegex.h"

#include "Support/Assertions.h"
#include "Support/Exceptions/SupportError.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <unicode/uregex.h>

#include <atomic>
#include <new>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace
{
/// Backtracking memory of one match, in bytes.
constexpr int SAFE_REGEX_STACK_LIMIT = 1070000000;

/// Search time, in the library's time units (about ten thousand matching steps each): a base for short texts and
/// one unit per hundred code units. A linear scan takes about one unit per thousand code units, so only
/// backtracking that explodes on some text reaches the limit.
constexpr int SAFE_REGEX_TIME_BASE = 200;
constexpr int SAFE_REGEX_UNITS_PER_TIME = 100;

const UChar SAFE_REGEX_EMPTY_TEXT[1] = {0};

std::atomic<std::uint64_t> s_compileCount{0};

/// The SDK's reaction to the status of one library call.
void CheckRegexStatus(UErrorCode in_status, const char* in_function)
{
    if (U_MEMORY_ALLOCATION_ERROR == in_status)
        OVRIN_THROW(std::bad_alloc());
    if (U_FAILURE(in_status))
    {
        std::vector<ovrin_wstring> params;
        params.emplace_back(in_function);
        params.emplace_back(u_errorName(in_status));
        OVRIN_THROW(SupportException(SupportError(SI_ERR_ICU), params));
    }
    if (in_status < U_ZERO_ERROR)
        OVRIN_TRACE(3, "%s() => %s", in_function, u_errorName(in_status));
}

/// One search or group query of the library, its status checked.
template <typename Result>
Result CallRegex(Result (*in_function)(URegularExpression*, int32_t, UErrorCode*), const char* in_name,
                 URegularExpression* in_regex, int32_t in_argument)
{
    UErrorCode status = U_ZERO_ERROR;
    const Result result = in_function(in_regex, in_argument, &status);
    CheckRegexStatus(status, in_name);
    return result;
}
} // namespace

SafeRegex::SafeRegex(const char* in_pattern, unsigned int in_flags) : m_regex(nullptr), m_setText(nullptr)
{
    UErrorCode status = U_ZERO_ERROR;
    m_regex = uregex_openC(in_pattern, in_flags, nullptr, &status);
    if (U_FAILURE(status) && m_regex)
    {
        uregex_close(m_regex);
        m_regex = nullptr;
    }
    CheckRegexStatus(status, "uregex_openC");
    OVRIN_ASSERT(m_regex);
    s_compileCount.fetch_add(1, std::memory_order_relaxed);
    try
    {
        SetStackLimit();
    }
    catch (...)
    {
        uregex_close(m_regex);
        OVRIN_RETHROW();
    }
}

SafeRegex::SafeRegex(URegularExpression* in_regex) : m_regex(in_regex), m_setText(nullptr)
{
    SetStackLimit();
}

void SafeRegex::SetStackLimit()
{
    UErrorCode status = U_ZERO_ERROR;
    uregex_setStackLimit(m_regex, SAFE_REGEX_STACK_LIMIT, &status);
    CheckRegexStatus(status, "uregex_setStackLimit");
}

AutoPtr<SafeRegex> SafeRegex::ClonePattern() const
{
    UErrorCode status = U_ZERO_ERROR;
    URegularExpression* clone = uregex_clone(m_regex, &status);
    if (U_FAILURE(status) && clone)
    {
        uregex_close(clone);
        clone = nullptr;
    }
    CheckRegexStatus(status, "uregex_clone");
    OVRIN_ASSERT(clone);
    try
    {
        return AutoPtr<SafeRegex>(new SafeRegex(clone));
    }
    catch (...)
    {
        uregex_close(clone);
        OVRIN_RETHROW();
    }
}

std::uint64_t SafeRegex::GetCompileCount() noexcept
{
    return s_compileCount.load(std::memory_order_relaxed);
}

SafeRegex::~SafeRegex()
{
    uregex_close(m_regex);
}

void SafeRegex::SetText(const ovrin_wstring& in_text)
{
    try
    {
        const int length = in_text.GetLength();
        const UChar* buffer = length ? in_text.GetConstBuffer() : SAFE_REGEX_EMPTY_TEXT;
        UErrorCode status = U_ZERO_ERROR;
        uregex_setText(m_regex, buffer, length, &status);
        CheckRegexStatus(status, "uregex_setText");
        status = U_ZERO_ERROR;
        uregex_setTimeLimit(m_regex, SAFE_REGEX_TIME_BASE + length / SAFE_REGEX_UNITS_PER_TIME, &status);
        CheckRegexStatus(status, "uregex_setTimeLimit");
        m_setText = &in_text;
    }
    catch (...)
    {
        ClearText();
        OVRIN_RETHROW();
    }
}

void SafeRegex::ClearText() noexcept
{
    UErrorCode status = U_ZERO_ERROR;
    uregex_setText(m_regex, SAFE_REGEX_EMPTY_TEXT, 0, &status);
    m_setText = nullptr;
}

bool SafeRegex::Find(int in_start)
{
    OVRIN_ASSERT(m_setText);
    return CallRegex(uregex_find, "uregex_find", m_regex, in_start);
}

bool SafeRegex::MatchAt(int in_start)
{
    OVRIN_ASSERT(m_setText);
    return CallRegex(uregex_lookingAt, "uregex_lookingAt", m_regex, in_start);
}

int SafeRegex::GetGroupStart(int in_group)
{
    OVRIN_ASSERT(m_setText);
    return CallRegex(uregex_start, "uregex_start", m_regex, in_group);
}

int SafeRegex::GetGroupEnd(int in_group)
{
    OVRIN_ASSERT(m_setText);
    return CallRegex(uregex_end, "uregex_end", m_regex, in_group);
}
} // namespace Support
} // namespace Ovrin
