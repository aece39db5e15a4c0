// Fuzz target: ODBCEscaper::Apply on any text, read as UTF-8 or (first byte odd) as raw UTF-16 code units, its plain
// literals with backslash escapes when the first byte's second bit is set, with a replacer that sometimes empties the
// parts it is given; a text LeavesUnchanged lets pass must come back as it was.
#include "../ExpectedFailures.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/ODBCEscaper.h"
#include "Support/ovrin_wstring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

using Ovrin::Support::ODBCEscaper;
using Ovrin::Support::ovrin_wstring;
using Ovrin::Support::PlainStringRule;

namespace
{
class FuzzReplacer : public ODBCEscaper::IReplacer
{
public:
    explicit FuzzReplacer(std::uint8_t in_seed) : m_seed(in_seed) {}

    ovrin_wstring operator()(ODBCEscaper::ESC_TYPE in_type, std::vector<ovrin_wstring>& io_args) override
    {
        if (in_type < 0 || in_type >= ODBCEscaper::ESC_TYPE_COUNT)
            std::abort();
        ++m_calls;
        if (0 == (m_seed + m_calls) % 7)
            io_args.clear();
        if (ODBCEscaper::PARAM == in_type)
            return ovrin_wstring(L"$1");
        return 0 == m_calls % 5 ? ovrin_wstring() : ovrin_wstring(L"f(x)");
    }

    unsigned Calls() const { return m_calls; }

private:
    std::uint8_t m_seed;
    unsigned m_calls = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (0 == in_size)
        return 0;
    static ODBCEscaper* s_escaper = new ODBCEscaper();

    ovrin_wstring query;
    if (in_data[0] & 1)
    {
        std::u16string units((in_size - 1) / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(in_data[1 + 2 * i] | (in_data[2 + 2 * i] << 8));
        query.Assign(units.data(), static_cast<int>(units.size() * 2), Ovrin::Support::ENC_UTF_16LE);
    }
    else
    {
        query = ovrin_wstring::CreateFromUTF8(std::string(reinterpret_cast<const char*>(in_data) + 1, in_size - 1));
    }

    const PlainStringRule rule = 0 != (in_data[0] & 2) ? PlainStringRule::BACKSLASH_ESCAPES : PlainStringRule::STANDARD;
    FuzzReplacer replacer(in_data[0]);
    // A text the check lets callers skip must come back as it was, with no call of the replacer and no failure.
    const bool unchanged = ODBCEscaper::LeavesUnchanged(query);
    try
    {
        const ovrin_wstring result = s_escaper->Apply(replacer, query, rule);
        if (result.IsNull() != query.IsNull())
            std::abort();
        if (unchanged && (!(result == query) || 0 != replacer.Calls()))
            std::abort();
    }
    catch (const std::exception& e)
    {
        if (unchanged)
            std::abort();
        // Apply's expected failures: a search that ran out of time, and the round assertions of a CONVERT or LIKE
        // met in an argument list whose parentheses were not balanced.
        if (!OvrinFuzz::IsError<Ovrin::Support::SupportException>(e, "ICUError", "U_REGEX_TIME_OUT") &&
            !OvrinFuzz::IsAssertion(e, "Apply", "ODBCEscaper.cpp", "round == 0") &&
            !OvrinFuzz::IsAssertion(e, "Apply", "ODBCEscaper.cpp", "round > 0"))
            throw;
    }
    return 0;
}
