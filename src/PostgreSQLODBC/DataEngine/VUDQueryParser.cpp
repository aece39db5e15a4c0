// VUDQueryParser: a hand-written scanner of skippable text (one pass, no expression compiled per token), the
// statement count and the VALUES row of an INSERT.
#include "PostgreSQLODBC/DataEngine/VUDQueryParser.h"

#include "Support/SqlBlockComment.h"
#include "Support/SqlQuotedText.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// Splits statement text into words and punctuation while passing over quoted text and comments,
// then uses those tokens to count statements, spot row-locking clauses and locate the VALUES row
// of an INSERT. The scanner's position only moves forward through Next, whereas the Skip and Find
// helpers take an index and change nothing. ProcessStatement therefore analyses the INSERT first,
// runs the same scanner to the end to complete the statement count, and can still check the row's
// brackets afterwards.
bool IsAsciiLetter(char16_t in_c)
{
    return (in_c >= u'A' && in_c <= u'Z') || (in_c >= u'a' && in_c <= u'z');
}

bool IsDigit(char16_t in_c)
{
    return in_c >= u'0' && in_c <= u'9';
}

// Half of a UTF-16 pair. The word tests leave it out, so a character above U+FFFF ends a word and
// does not stop the word after it from being a keyword.
bool IsSurrogate(char16_t in_c)
{
    return in_c >= 0xD800 && in_c <= 0xDFFF;
}

/// Continues a word: ASCII letters and digits, "$", "_" and every non-ASCII code unit but the surrogates.
bool IsWordPart(char16_t in_c)
{
    return IsAsciiLetter(in_c) || IsDigit(in_c) || u'$' == in_c || u'_' == in_c || (in_c >= 0x80 && !IsSurrogate(in_c));
}

/// A character before a word that makes it no keyword.
bool IsKeywordGlue(char16_t in_c)
{
    return IsDigit(in_c) || u'$' == in_c || u'_' == in_c || (in_c >= 0x80 && !IsSurrogate(in_c));
}

bool IsLineEnd(char16_t in_c)
{
    return u'\n' == in_c || u'\r' == in_c || 0x0B == in_c || 0x0C == in_c || 0x85 == in_c || 0x2028 == in_c ||
           0x2029 == in_c;
}

bool IsBlank(char16_t in_c)
{
    return u' ' == in_c || u'\t' == in_c || u'\n' == in_c || u'\r' == in_c || 0x0B == in_c || 0x0C == in_c;
}

/// Past the closing character looked for from in_from, or 0 when the text has none.
std::uint32_t PastNext(const std::u16string& in_text, std::uint32_t in_from, char16_t in_close)
{
    const std::size_t at = in_text.find(in_close, in_from);
    return std::u16string::npos == at ? 0 : static_cast<std::uint32_t>(at + 1);
}

/// A line or block comment starting at in_at: one past its end, or in_at (an unclosed block comment is none).
std::uint32_t SkipComment(const std::u16string& in_text, std::uint32_t in_at)
{
    const std::uint32_t size = static_cast<std::uint32_t>(in_text.size());
    // Both comment openers take two characters, so the last character of the text can't start one.
    if (in_at + 1 >= size)
        return in_at;
    if (u'-' == in_text[in_at] && u'-' == in_text[in_at + 1])
    {
        std::uint32_t i = in_at + 2;
        // The line end itself is not consumed; the caller goes on from it.
        while (i < size && !IsLineEnd(in_text[i]))
            ++i;
        return i;
    }
    // A block comment nests, as the service reads it.
    return static_cast<std::uint32_t>(Support::SkipBlockComment(in_text.data(), in_text.size(), in_at));
}
} // namespace

VUDQueryParser::KeywordScanner::KeywordScanner(const Support::ovrin_wstring& in_text, Support::PlainStringRule in_rule)
    : m_rule(in_rule)
{
    // A length of zero or less leaves m_text empty, and the first Next then returns false.
    const int length = in_text.GetLength();
    if (length > 0)
        m_text.assign(in_text.GetConstBuffer(), static_cast<std::size_t>(length));
}

std::uint32_t VUDQueryParser::KeywordScanner::SkipQuotedOrComment(std::uint32_t in_at) const
{
    const std::uint32_t size = static_cast<std::uint32_t>(m_text.size());
    if (in_at >= size)
        return in_at;
    const char16_t c = m_text[in_at];
    std::uint32_t end = 0;
    switch (c)
    {
    case u'"':
        // A doubled quote needs no case of its own: "a""b" is passed as two adjoining names, "a"
        // and then "b", and the scan ends at the same place.
        end = PastNext(m_text, in_at + 1, u'"');
        break;
    case u'E':
    case u'e':
        if (0 == in_at || !Support::IsEscapeStringBoundaryWordChar(m_text[in_at - 1]))
            return static_cast<std::uint32_t>(Support::SkipEscapeString(m_text.data(), m_text.size(), in_at));
        return in_at;
    case u'\'':
        if (0 == in_at || (u'E' != m_text[in_at - 1] && u'e' != m_text[in_at - 1]))
            return static_cast<std::uint32_t>(Support::SkipPlainString(m_text.data(), m_text.size(), in_at, m_rule));
        break;
    case u'$':
        return static_cast<std::uint32_t>(Support::SkipDollarQuote(m_text.data(), m_text.size(), in_at));
    case u'-':
    case u'/':
        return SkipComment(m_text, in_at);
    default:
        break;
    }
    return 0 == end ? in_at : end;
}

std::uint32_t VUDQueryParser::KeywordScanner::SkipFrom(std::uint32_t in_from) const
{
    const std::uint32_t size = static_cast<std::uint32_t>(m_text.size());
    std::uint32_t i = in_from;
    while (i < size)
    {
        // Quoted text is tried before the letter test. Otherwise the E that opens E'abc' would
        // stop the scan as the start of a word.
        const std::uint32_t end = SkipQuotedOrComment(i);
        if (end != i)
        {
            i = end;
            continue;
        }
        const char16_t c = m_text[i];
        if (IsAsciiLetter(c) || u'(' == c || u')' == c || u',' == c || u';' == c)
            break;
        ++i;
    }
    return i;
}

// Narrower than SkipFrom: a digit, a quote or an operator stops it, which is what lets
// IsFillOnlyFrom notice leftover text.
std::uint32_t VUDQueryParser::KeywordScanner::SkipBlanksAndComments(std::uint32_t in_from) const
{
    const std::uint32_t size = static_cast<std::uint32_t>(m_text.size());
    std::uint32_t i = in_from;
    while (i < size)
    {
        if (IsBlank(m_text[i]))
        {
            ++i;
            continue;
        }
        const std::uint32_t end = SkipComment(m_text, i);
        if (end == i)
            break;
        i = end;
    }
    return i;
}

// Statements are counted here as tokens go by, in both modes, so the count covers just the text
// read so far.
bool VUDQueryParser::KeywordScanner::Next(std::string& out_token, bool in_returnCharacters)
{
    const std::uint32_t size = static_cast<std::uint32_t>(m_text.size());
    for (;;)
    {
        m_position = SkipFrom(m_position);
        if (m_position >= size)
            return false;
        const char16_t c = m_text[m_position];
        if (m_position != m_lastSemicolon)
        {
            // A ";" adds nothing by itself; it is remembered, and the next token decides. For
            // "a;b" the b raises the count to 2. For "a;;b" the second ";" gives 2 and the b gives
            // 3. For "a;" it stays 1.
            if (u';' == c)
            {
                if (NO_SEMICOLON != m_lastSemicolon)
                    ++m_count;
                m_lastSemicolon = m_position;
            }
            else if (NO_SEMICOLON != m_lastSemicolon)
            {
                ++m_count;
                m_lastSemicolon = NO_SEMICOLON;
            }
        }
        if (!IsAsciiLetter(c))
        {
            if (in_returnCharacters)
            {
                out_token.assign(1, static_cast<char>(c));
                m_tokenStart = m_position++;
                OVRIN_TRACE(4, "Character: %s", out_token.c_str());
                return true;
            }
            ++m_position;
            continue;
        }
        // The whole word is measured before it is judged, since a digit, "$" or "_" further on
        // makes it no keyword, as in "values1".
        std::uint32_t end = m_position;
        bool lettersOnly = true;
        while (end < size && IsWordPart(m_text[end]))
        {
            lettersOnly = lettersOnly && IsAsciiLetter(m_text[end]);
            ++end;
        }
        const bool keyword = lettersOnly && (0 == m_position || !IsKeywordGlue(m_text[m_position - 1]));
        if (keyword || in_returnCharacters)
        {
            out_token.resize(end - m_position);
            for (std::uint32_t i = m_position; i < end; ++i)
            {
                // Letters go to upper case so that callers can compare with "VALUES" and the like
                // whatever the case in the text.
                const char16_t c = m_text[i];
                out_token[i - m_position] = static_cast<char>((c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c) & 0xFF);
            }
            m_tokenStart = m_position;
            m_position = end;
            OVRIN_TRACE(4, "Keyword: %s", out_token.c_str());
            return true;
        }
        // The rejected word is passed in one step, so its later letters are never taken for a word
        // of their own.
        m_position = end;
    }
}

// Works on its own index and leaves m_position alone, so it may be called after the scanner has
// reached the end. For "(f(1), 2)" the depth goes 1, 2, 1, 0, and the last ")" is returned.
std::int32_t VUDQueryParser::KeywordScanner::FindMatchingClose(std::uint32_t in_open) const
{
    const std::uint32_t size = static_cast<std::uint32_t>(m_text.size());
    std::uint32_t depth = 0;
    std::uint32_t i = in_open;
    for (;;)
    {
        i = SkipFrom(i);
        if (i >= size)
            return -1;
        const char16_t c = m_text[i];
        if (IsAsciiLetter(c))
        {
            // A word is passed whole, so a "$" inside it is not tried as the start of a
            // dollar-quoted literal.
            while (i < size && IsWordPart(m_text[i]))
                ++i;
            continue;
        }
        // A ")" met at depth 0 is ignored, which also keeps the unsigned depth from wrapping below
        // zero.
        if (u'(' == c)
            ++depth;
        else if (u')' == c && 0 != depth && 0 == --depth)
            return static_cast<std::int32_t>(i);
        ++i;
    }
}

// For example, "; -- end" is fill, while "RETURNING id" is not. An index at or past the end counts
// as fill.
bool VUDQueryParser::KeywordScanner::IsFillOnlyFrom(std::uint32_t in_from) const
{
    const std::uint32_t size = static_cast<std::uint32_t>(m_text.size());
    std::uint32_t i = SkipBlanksAndComments(in_from);
    while (i < size && u';' == m_text[i])
        i = SkipBlanksAndComments(i + 1);
    return i >= size;
}

VUDQueryParser::VUDQueryParser() = default;
VUDQueryParser::~VUDQueryParser() = default;

bool VUDQueryParser::HasRowLockingClause(const Support::ovrin_wstring& in_text, Support::PlainStringRule in_rule)
{
    KeywordScanner scanner(in_text, in_rule);
    // The three tokens before the current one, the nearest first.
    std::string before[3];
    std::string token;
    // Characters and non-keyword words are asked for too, because they must take a place in the
    // history: in "FOR (UPDATE" the bracket stands between the two words, so nothing matches.
    while (scanner.Next(token, true))
    {
        const bool afterFor = "FOR" == before[0] && ("UPDATE" == token || "SHARE" == token);
        const bool keyShare = "SHARE" == token && "KEY" == before[0] && "FOR" == before[1];
        const bool noKeyUpdate = "UPDATE" == token && "KEY" == before[0] && "NO" == before[1] && "FOR" == before[2];
        if (afterFor || keyShare || noKeyUpdate)
            return true;
        // Shifts the history by one. The swaps move the strings along without copying them, and
        // the oldest ends in before[0], where the new token overwrites it.
        before[2].swap(before[1]);
        before[1].swap(before[0]);
        before[0] = token;
    }
    return false;
}

// The number is complete because ProcessStatement has run the scanner to the end of the text.
std::uint32_t VUDQueryParser::GetQueryCount() const
{
    return m_scanner ? m_scanner->GetStatementCount() : 1;
}

void VUDQueryParser::ProcessStatement(const Support::ovrin_wstring& in_statement, Support::PlainStringRule in_rule)
{
    m_insertWithValues = false;
    m_multipleRows = false;
    m_openIndex = -1;
    m_closeIndex = -1;
    m_rowIsWholeTail = false;
    m_scanner = std::make_unique<KeywordScanner>(in_statement, in_rule);

    std::string token;
    // Only a text whose first keyword is INSERT is analysed; one that starts with WITH is just
    // counted.
    if (m_scanner->Next(token, false) && "INSERT" == token)
        AnalyseInsert();
    // Reads what the analysis left over, for the sake of the statement count; the tokens
    // themselves are not used.
    while (m_scanner->Next(token, false))
    {
    }
    // The tail is checked only for a single row with both brackets found; in every other case
    // m_rowIsWholeTail stays false.
    if (m_insertWithValues && !m_multipleRows && m_openIndex >= 0 && m_closeIndex > m_openIndex)
        CheckRowTail();
}

void VUDQueryParser::AnalyseInsert()
{
    std::string token;
    while (m_scanner->Next(token, false))
    {
        if ("VALUES" == token)
        {
            AnalyseValues();
            return;
        }
        // Either word before VALUES ends the search, so INSERT INTO t DEFAULT VALUES is not
        // reported as having a VALUES row.
        if ("DEFAULT" == token || "EXTERNAL" == token)
            return;
    }
}

void VUDQueryParser::AnalyseValues()
{
    m_insertWithValues = true;
    std::string token;
    while (m_scanner->Next(token, true))
    {
        const std::int32_t at = static_cast<std::int32_t>(m_scanner->GetTokenStart());
        if ("(" == token)
        {
            // Only the first "(" is kept, while each ")" overwrites the last, so "(f(1))" yields
            // the outer pair.
            if (-1 == m_openIndex)
                m_openIndex = at;
        }
        else if (")" == token)
            m_closeIndex = at;
        else if ("," == token)
        {
            // Commas before the first ")" separate values inside the row, as in "(1, 2)", and mean
            // nothing here.
            if (-1 != m_closeIndex)
            {
                m_multipleRows = true;
                return;
            }
        }
        else if ("VALUES" == token)
        {
            // A further VALUES starts the analysis again, dropping the brackets found so far.
            m_insertWithValues = true;
            m_multipleRows = false;
            m_openIndex = -1;
            m_closeIndex = -1;
        }
        else if ("SELECT" == token || "DEFAULT" == token)
        {
            // Such a row is not reported as plain values: "(DEFAULT)" and "((SELECT 1))" both end
            // here. The loop doesn't stop at ";", so a SELECT in a later statement has the same
            // effect.
            m_insertWithValues = false;
            m_multipleRows = false;
            m_openIndex = -1;
            m_closeIndex = -1;
            return;
        }
    }
}

void VUDQueryParser::CheckRowTail()
{
    // The recorded ")" may lie beyond the row. In "INSERT INTO t VALUES (1) RETURNING (id)" the
    // "(" is at 21 and the last ")" at 38, but the match is at 23, so the row is not the whole
    // tail.
    const std::int32_t matching = m_scanner->FindMatchingClose(static_cast<std::uint32_t>(m_openIndex));
    m_rowIsWholeTail =
        matching == m_closeIndex && m_scanner->IsFillOnlyFrom(static_cast<std::uint32_t>(m_closeIndex) + 1);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
