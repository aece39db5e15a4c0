// IntervalParser: a longest-match scanner and a recursive-descent reading of the interval-literal grammar that
// reduces its rules, and so sets the fields, at the points an LALR(1) parser of the grammar would.
#include "Support/IntervalParser/IntervalParser.h"

#include "Support/Assertions.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_throw.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
namespace
{
/// Tokens; a single character stands for itself, 0 is the end of the text.
enum IntervalToken : int
{
    INTERVAL_TOKEN_END = 0,
    INTERVAL_TOKEN_OTHER = 1, // a character that no rule of the grammar uses
    YEAR_T = 258,
    MONTH_T = 259,
    DAY_T = 260,
    HOUR_T = 261,
    MINUTE_T = 262,
    SECOND_T = 263,
    TO_T = 264,
    INTERVAL_T = 265,
    INTERVALVALUE_T = 266, // a quoted text, quotes included
    PRECISION_T = 267      // a run of decimal digits
};

struct IntervalKeyword
{
    const char* text; // upper case
    IntervalToken token;
};

const IntervalKeyword INTERVAL_KEYWORDS[] = {
    {"INTERVAL", INTERVAL_T}, {"YEAR", YEAR_T},     {"MONTH", MONTH_T},   {"DAY", DAY_T},
    {"HOUR", HOUR_T},         {"MINUTE", MINUTE_T}, {"SECOND", SECOND_T}, {"TO", TO_T},
};

/// Splits the scan buffer into tokens. No keyword is a prefix of another and every other rule starts with a
/// character no keyword starts with, so the first rule that fits at a position is the longest match there.
class IntervalScanner
{
public:
    IntervalScanner(const char* in_text, std::size_t in_length) : m_position(in_text), m_end(in_text + in_length) {}

    /// The next token; a quoted text or a precision also sets out_text or out_number.
    IntervalToken Next(std::span<const char>& out_text, int& out_number)
    {
        while (m_position < m_end && (' ' == *m_position || '\t' == *m_position || '\n' == *m_position))
            ++m_position;
        if (m_position == m_end)
            return INTERVAL_TOKEN_END;

        const char first = *m_position;
        if ('\'' == first)
        {
            // The longest run of other characters and doubled quotes that a quote closes.
            const char* closing = nullptr;
            const char* p = m_position + 1;
            while (p < m_end)
            {
                if ('\'' != *p)
                {
                    ++p;
                    continue;
                }
                closing = p;
                if (p + 1 < m_end && '\'' == p[1])
                    p += 2;
                else
                    break;
            }
            if (closing)
            {
                out_text = std::span<const char>(m_position, static_cast<std::size_t>(closing + 1 - m_position));
                m_position = closing + 1;
                return INTERVALVALUE_T;
            }
            ++m_position;
            return static_cast<IntervalToken>('\'');
        }
        if ('0' <= first && first <= '9')
        {
            const char* digits = m_position;
            while (m_position < m_end && '0' <= *m_position && *m_position <= '9')
                ++m_position;
            out_number = NumberConverter::Int_And_Float_Impl<int>::ConvertStringToType(
                digits, static_cast<std::size_t>(m_position - digits), true);
            return PRECISION_T;
        }
        for (const IntervalKeyword& keyword : INTERVAL_KEYWORDS)
        {
            if (StartsWithKeyword(keyword.text))
                return keyword.token;
        }
        ++m_position;
        switch (first)
        {
        case '(':
        case ')':
        case ',':
        case '+':
        case '-':
        case '.':
        case '{':
        case '}':
            return static_cast<IntervalToken>(first);
        default:
            return INTERVAL_TOKEN_OTHER;
        }
    }

private:
    /// Matches the keyword in any letter case and moves past it.
    bool StartsWithKeyword(const char* in_keyword)
    {
        const char* p = m_position;
        for (; *in_keyword; ++in_keyword, ++p)
        {
            if (p == m_end)
                return false;
            const char c = ('a' <= *p && *p <= 'z') ? static_cast<char>(*p - 'a' + 'A') : *p;
            if (c != *in_keyword)
                return false;
        }
        m_position = p;
        return true;
    }

    const char* m_position;
    const char* m_end;
};

/// The grammar, one function per nonterminal. A token is read only where the grammar needs it to choose, so a
/// precision that overflows is met exactly when the grammar reaches it; empty alternatives are taken for any
/// token that does not start the other one, as a default reduction would, and an error is found afterwards.
class IntervalGrammar
{
public:
    IntervalGrammar(IntervalScanner& in_scanner, IntervalParserContext& in_context)
        : m_scanner(in_scanner), m_context(in_context), m_token(INTERVAL_TOKEN_END), m_number(0), m_hasToken(false)
    {
    }

    /// INTERVALLITERAL: INTERVAL_T SIGN INTERVALSTRING INTERVALQUALIFIER, optionally in braces, then the end.
    bool ParseLiteral()
    {
        IntervalData& data = m_context.GetIntervalData();
        data.m_intervalType = INTERVAL_TYPE_NONE;
        data.m_intervalValue.reset();
        data.m_isNegative = false;
        data.m_leadingPrecision = 2;
        data.m_fractionalPrecision = 6;
        data.m_hasLeadingPrecision = false;
        data.m_hasFractionalPrecision = false;

        const bool braced = '{' == Peek();
        if (braced)
            Consume();
        if (INTERVAL_T != Peek())
            return false;
        Consume();

        // SIGN: "+", "-" or nothing.
        const int sign = Peek();
        if ('+' == sign || '-' == sign)
            Consume();
        m_context.GetIntervalData().m_isNegative = '-' == sign;

        // INTERVALSTRING
        if (INTERVALVALUE_T != Peek())
            return false;
        Consume();
        m_context.OnIntervalStringParsed(m_text);

        if (!ParseQualifier())
            return false;
        if (braced)
        {
            if ('}' != Peek())
                return false;
            Consume();
        }
        return INTERVAL_TOKEN_END == Peek();
    }

private:
    static bool IsNonSecondField(int in_token)
    {
        return YEAR_T == in_token || MONTH_T == in_token || DAY_T == in_token || HOUR_T == in_token ||
               MINUTE_T == in_token;
    }

    static IntervalType FieldCode(int in_token)
    {
        switch (in_token)
        {
        case YEAR_T:
            return INTERVAL_TYPE_YEAR;
        case MONTH_T:
            return INTERVAL_TYPE_MONTH;
        case DAY_T:
            return INTERVAL_TYPE_DAY;
        case HOUR_T:
            return INTERVAL_TYPE_HOUR;
        case MINUTE_T:
            return INTERVAL_TYPE_MINUTE;
        default:
            return INTERVAL_TYPE_SECOND;
        }
    }

    /// The kind of START_FIELD TO END_FIELD; INTERVAL_TYPE_NONE for every pair that names none.
    static IntervalType PairCode(IntervalType in_start, IntervalType in_end)
    {
        switch (in_start)
        {
        case INTERVAL_TYPE_YEAR:
            return INTERVAL_TYPE_MONTH == in_end ? INTERVAL_TYPE_YEAR_TO_MONTH : INTERVAL_TYPE_NONE;
        case INTERVAL_TYPE_DAY:
            return INTERVAL_TYPE_HOUR == in_end     ? INTERVAL_TYPE_DAY_TO_HOUR
                   : INTERVAL_TYPE_MINUTE == in_end ? INTERVAL_TYPE_DAY_TO_MINUTE
                   : INTERVAL_TYPE_SECOND == in_end ? INTERVAL_TYPE_DAY_TO_SECOND
                                                    : INTERVAL_TYPE_NONE;
        case INTERVAL_TYPE_HOUR:
            return INTERVAL_TYPE_MINUTE == in_end   ? INTERVAL_TYPE_HOUR_TO_MINUTE
                   : INTERVAL_TYPE_SECOND == in_end ? INTERVAL_TYPE_HOUR_TO_SECOND
                                                    : INTERVAL_TYPE_NONE;
        case INTERVAL_TYPE_MINUTE:
            return INTERVAL_TYPE_SECOND == in_end ? INTERVAL_TYPE_MINUTE_TO_SECOND : INTERVAL_TYPE_NONE;
        default:
            return INTERVAL_TYPE_NONE;
        }
    }

    /// INTERVALQUALIFIER: a single field, or START_FIELD TO_T END_FIELD.
    bool ParseQualifier()
    {
        const int first = Peek();
        if (SECOND_T == first)
        {
            Consume();
            if (!ParseSecondsPrecisions())
                return false;
            m_context.GetIntervalData().m_intervalType = INTERVAL_TYPE_SECOND;
            return true;
        }
        if (!IsNonSecondField(first))
            return false;
        const IntervalType start = FieldCode(first);
        Consume();
        if (!ParseLeadingPrecision())
            return false;
        if (TO_T != Peek())
        {
            // A single field; whatever follows is checked by the caller.
            m_context.GetIntervalData().m_intervalType = start;
            return true;
        }
        Consume();

        // END_FIELD: a non-second field without precision, or SECOND with an optional fractional precision.
        const int last = Peek();
        IntervalType end;
        if (IsNonSecondField(last))
        {
            end = FieldCode(last);
            Consume();
        }
        else if (SECOND_T == last)
        {
            Consume();
            if (!ParseFractionalPrecision())
                return false;
            end = INTERVAL_TYPE_SECOND;
        }
        else
        {
            return false;
        }
        m_context.GetIntervalData().m_intervalType = PairCode(start, end);
        return true;
    }

    /// INTERVAL_LEADING_FIELD_PRECISION_OPT: "(" precision ")" or nothing.
    bool ParseLeadingPrecision()
    {
        int leading = 2;
        const bool written = '(' == Peek();
        if (written && !ParseParenthesised(leading))
            return false;
        IntervalData& data = m_context.GetIntervalData();
        data.m_leadingPrecision = static_cast<std::uint32_t>(leading);
        data.m_fractionalPrecision = 0;
        data.m_hasLeadingPrecision = written;
        data.m_hasFractionalPrecision = false;
        return true;
    }

    /// INTERVAL_FRACTIONAL_SECONDS_PRECISION_OPT: "(" precision ")" or nothing.
    bool ParseFractionalPrecision()
    {
        int fractional = 6;
        const bool written = '(' == Peek();
        if (written && !ParseParenthesised(fractional))
            return false;
        IntervalData& data = m_context.GetIntervalData();
        data.m_fractionalPrecision = static_cast<std::uint16_t>(fractional);
        data.m_hasFractionalPrecision = written;
        return true;
    }

    /// INTERVAL_SECONDS_LEADING_FIELD_AND_FRACTIONAL_PRECISION_OPT: "(" p ")", "(" p "," f ")" or nothing.
    bool ParseSecondsPrecisions()
    {
        IntervalData& data = m_context.GetIntervalData();
        if ('(' != Peek())
        {
            data.m_leadingPrecision = 2;
            data.m_fractionalPrecision = 6;
            data.m_hasLeadingPrecision = false;
            data.m_hasFractionalPrecision = false;
            return true;
        }
        Consume();
        if (PRECISION_T != Peek())
            return false;
        const int leading = m_number;
        Consume();
        int fractional = 6;
        const bool hasFractional = ',' == Peek();
        if (hasFractional)
        {
            Consume();
            if (PRECISION_T != Peek())
                return false;
            fractional = m_number;
            Consume();
        }
        if (')' != Peek())
            return false;
        Consume();
        data.m_leadingPrecision = static_cast<std::uint32_t>(leading);
        data.m_fractionalPrecision = static_cast<std::uint16_t>(fractional);
        data.m_hasLeadingPrecision = true;
        data.m_hasFractionalPrecision = hasFractional;
        return true;
    }

    /// "(" precision ")", the parenthesis being the current token.
    bool ParseParenthesised(int& out_number)
    {
        Consume();
        if (PRECISION_T != Peek())
            return false;
        out_number = m_number;
        Consume();
        if (')' != Peek())
            return false;
        Consume();
        return true;
    }

    int Peek()
    {
        if (!m_hasToken)
        {
            m_token = m_scanner.Next(m_text, m_number);
            m_hasToken = true;
        }
        return m_token;
    }

    void Consume() { m_hasToken = false; }

    IntervalScanner& m_scanner;
    IntervalParserContext& m_context;
    IntervalToken m_token;        // the look-ahead token, when m_hasToken
    std::span<const char> m_text; // the last quoted text read
    int m_number;                 // the last precision read
    bool m_hasToken;
};
} // namespace

IntervalParser::IntervalParser() = default;

IntervalParser::~IntervalParser() = default;

bool IntervalParser::Parse(std::span<const char> in_text, IntervalData& out_data)
{
    out_data.m_intervalValue.reset();
    m_context.m_intervalString.reset();

    // The scan buffer's size must be a signed 32-bit count; checked before the text is read.
    OVRIN_NUMBER_CAST_THROW(int, static_cast<unsigned long>(in_text.size()) + 2UL);
    m_scanBuff.assign(in_text.data(), in_text.size());
    m_scanBuff.append(2, '\0');

    m_context.m_intervalData = &out_data;
    bool accepted = false;
    try
    {
        IntervalScanner scanner(m_scanBuff.data(), in_text.size());
        IntervalGrammar grammar(scanner, m_context);
        accepted = grammar.ParseLiteral();
        if (accepted)
        {
            OVRIN_ASSERT(m_context.m_intervalString);
            OVRIN_ASSERT(m_context.m_intervalString->data() >= m_scanBuff.data());
            OVRIN_ASSERT((m_context.m_intervalString->data() + m_context.m_intervalString->size()) <=
                         (m_scanBuff.data() + m_scanBuff.size()));
            out_data.m_intervalValue = *m_context.m_intervalString;
        }
    }
    catch (...)
    {
        m_context.m_intervalData = nullptr;
        OVRIN_RETHROW();
    }
    m_context.m_intervalData = nullptr;
    return accepted;
}
} // namespace Support
} // namespace Ovrin
