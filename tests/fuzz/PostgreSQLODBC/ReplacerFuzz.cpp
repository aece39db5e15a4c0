// Fuzz target: the escape rewriter with the driver's replacer on any UTF-8 text; the first byte switches parameter
// replacement off (odd), says how many rewrites one replacer serves before Reset (bit 1) and reads plain literals with
// backslash escapes (bit 2). The count never exceeds the markers the text can hold, and with replacement off nothing
// is counted.
#include "../ExpectedFailures.h"
#include "PostgreSQLODBC/DataEngine/VUDReplacer.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/ODBCEscaper.h"
#include "Support/ovrin_wstring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

using Ovrin::PostgreSQLODBC::VUDReplacer;
using Ovrin::Support::ODBCEscaper;
using Ovrin::Support::ovrin_wstring;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (0 == in_size)
        return 0;
    static ODBCEscaper* s_escaper = new ODBCEscaper();

    const std::string text(reinterpret_cast<const char*>(in_data) + 1, in_size - 1);
    const ovrin_wstring query = ovrin_wstring::CreateFromUTF8(text);
    const bool replace = 0 == (in_data[0] & 1);
    const int rounds = 1 + ((in_data[0] >> 1) & 1);
    const Ovrin::Support::PlainStringRule rule = 0 != (in_data[0] & 4)
                                                     ? Ovrin::Support::PlainStringRule::BACKSLASH_ESCAPES
                                                     : Ovrin::Support::PlainStringRule::STANDARD;

    VUDReplacer replacer;
    replacer.SetParameterReplacer(replace);
    std::size_t markers = 0;
    for (char c : text)
        markers += '?' == c ? 1 : 0;
    for (int round = 0; round < rounds; ++round)
    {
        try
        {
            const ovrin_wstring result = s_escaper->Apply(replacer, query, rule);
            if (result.IsNull() != query.IsNull())
                std::abort();
        }
        catch (const std::exception& e)
        {
            // The escaper's own expected failures (see the support runtime's target) and a statement with more
            // markers than the protocol carries.
            if (!OvrinFuzz::IsError<Ovrin::Support::SupportException>(e, "ICUError", "U_REGEX_TIME_OUT") &&
                !OvrinFuzz::IsError<Ovrin::Support::SupportException>(e, "ICURegexError") &&
                !OvrinFuzz::IsAssertion(e, "Apply", "ODBCEscaper.cpp", "round == 0") &&
                !OvrinFuzz::IsAssertion(e, "Apply", "ODBCEscaper.cpp", "round > 0") &&
                !OvrinFuzz::IsError<Ovrin::Support::ErrorException>(e, "VUDTooManyParameters"))
                throw;
        }
        if (!replace && 0 != replacer.GetNumParams())
            std::abort();
        if (replacer.GetNumParams() > markers * static_cast<std::size_t>(round + 1))
            std::abort();
    }
    replacer.Reset();
    if (0 != replacer.GetNumParams() || replacer.GetOneOutputParamOnly())
        std::abort();
    return 0;
}
