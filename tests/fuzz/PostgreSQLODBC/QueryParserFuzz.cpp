// Fuzz target: any text through the statement scanner (UTF-8, or raw UTF-16 code units when the first byte is odd;
// plain literals with backslash escapes when its bit 4 is set), its row-locking check, then through the INSERT
// batcher. The findings must point at "(" and ")" inside the text, the scanner must move forward, and every batch must
// carry its rows' markers.
#include "../ExpectedFailures.h"
#include "PostgreSQLODBC/DataEngine/VUDInsertBatcher.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryParser.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/ovrin_wstring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

using Ovrin::PostgreSQLODBC::VUDInsertBatcher;
using Ovrin::PostgreSQLODBC::VUDQueryParser;
using Ovrin::Support::ovrin_wstring;

namespace
{
ovrin_wstring MakeText(const std::uint8_t* in_data, std::size_t in_size, bool in_utf16)
{
    // Exact-size heap copies, so that a read past the input is caught.
    if (in_utf16)
    {
        const std::size_t units = in_size / 2;
        std::unique_ptr<char16_t[]> copy(new char16_t[units == 0 ? 1 : units]);
        std::memcpy(copy.get(), in_data, units * 2);
        ovrin_wstring text;
        char16_t* out = text.GetWritableBuffer(static_cast<int>(units * 2));
        std::memcpy(out, copy.get(), units * 2);
        text.ReleaseWritableBuffer(static_cast<int>(units * 2));
        return text;
    }
    std::unique_ptr<char[]> copy(new char[in_size == 0 ? 1 : in_size]);
    std::memcpy(copy.get(), in_data, in_size);
    return ovrin_wstring::CreateFromUTF8(std::string(copy.get(), in_size));
}

void CheckScanner(const ovrin_wstring& in_text, bool in_characters, Ovrin::Support::PlainStringRule in_rule)
{
    VUDQueryParser::KeywordScanner scanner(in_text, in_rule);
    std::string token;
    std::uint32_t last = 0;
    bool first = true;
    while (scanner.Next(token, in_characters))
    {
        const std::uint32_t start = scanner.GetTokenStart();
        if (token.empty() || start >= static_cast<std::uint32_t>(in_text.GetLength()) || (!first && start <= last) ||
            scanner.GetPosition() != start + token.size())
            std::abort();
        last = start;
        first = false;
    }
    if (!scanner.AtEnd() || 0 == scanner.GetStatementCount())
        std::abort();
}

void CheckFindings(const VUDQueryParser& in_parser, const ovrin_wstring& in_text)
{
    const int length = in_text.GetLength();
    const int open = in_parser.GetIndexOfFirstOpenBracketAfterInsertValues();
    const int close = in_parser.GetIndexOfFirstCloseBracketAfterInsertValues();
    if (0 == in_parser.GetQueryCount() || open >= length || close >= length || open < -1 || close < -1)
        std::abort();
    if ((open >= 0 && u'(' != in_text.GetConstBuffer()[open]) ||
        (close >= 0 && u')' != in_text.GetConstBuffer()[close]))
        std::abort();
    if (in_parser.IsRowTheWholeTail() && (open < 0 || close <= open || !in_parser.IsInsertWithValuesStatement()))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (0 == in_size)
        return 0;
    const bool utf16 = 0 != (in_data[0] & 1);
    const std::uint64_t sets = 2 + ((in_data[0] >> 1) & 7);
    const Ovrin::Support::PlainStringRule rule = 0 != (in_data[0] & 16)
                                                     ? Ovrin::Support::PlainStringRule::BACKSLASH_ESCAPES
                                                     : Ovrin::Support::PlainStringRule::STANDARD;
    const ovrin_wstring text = MakeText(in_data + 1, in_size - 1, utf16);

    CheckScanner(text, false, rule);
    CheckScanner(text, true, rule);
    VUDQueryParser parser;
    parser.ProcessStatement(text, rule);
    CheckFindings(parser, text);
    // The row-locking check reads the scanner's words of any text (a read past it is caught).
    (void)VUDQueryParser::HasRowLockingClause(text, rule);

    std::uint32_t markers = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        markers += u'?' == text.GetConstBuffer()[i] ? 1 : 0;
    try
    {
        VUDInsertBatcher batcher;
        if (!batcher.Plan(text, markers, sets, rule))
            return 0;
        std::uint64_t rows = 0;
        for (std::uint64_t i = 0; i < batcher.GetBatchCount(); ++i)
        {
            const VUDInsertBatcher::Batch batch = batcher.MakeBatch(i);
            if (batch.firstSet != rows || batch.markers != batch.rows * markers)
                std::abort();
            rows += batch.rows;
        }
        if (rows != sets)
            std::abort();
    }
    catch (const std::exception& e)
    {
        // The escape rewriter's expected failures (see the replacer's target).
        if (!OvrinFuzz::IsError<Ovrin::Support::SupportException>(e, "ICUError", "U_REGEX_TIME_OUT") &&
            !OvrinFuzz::IsError<Ovrin::Support::SupportException>(e, "ICURegexError") &&
            !OvrinFuzz::IsAssertion(e, "Apply", "ODBCEscaper.cpp", "round == 0") &&
            !OvrinFuzz::IsAssertion(e, "Apply", "ODBCEscaper.cpp", "round > 0") &&
            !OvrinFuzz::IsError<Ovrin::Support::ErrorException>(e, "VUDTooManyParameters"))
            throw;
    }
    return 0;
}
