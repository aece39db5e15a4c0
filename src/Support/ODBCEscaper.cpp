// ODBCEscaper: the scan loop over an SQL text, the recognition of escape clauses and LIKE clauses, and the calls of
// the replacer.
#include "Support/ODBCEscaper.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/SafeRegex.h"
#include "Support/SqlBlockComment.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
// The three expressions, compiled with ESCAPER_REGEX_FLAGS: blanks inside them are ignored. Each stands in "@PLAIN@"
// for a plain '...' literal, which each rule of the session reads its own way (PLAIN_LITERAL_PATTERNS).

/// Everything the scan may pass over: quoted identifiers, string literals (plain, E'...' with backslash escapes and
/// dollar-quoted $$...$$ or $tag$...$tag$, whose tag is matched with its case and which cannot open inside a word),
/// and any character but $ , { ? } ( ) that does not begin the word LIKE or CONVERT( at a word boundary or a comment
/// ("/*" or "--"). The scan stops at a comment and steps over it itself (Scan), so it knows where each one is: block
/// comments nest, which no expression of the library can match, and a comment inside a clause reads as a blank.
/// Square brackets are ordinary characters (array constructors and subscripts). It matches the empty string, so a
/// search finds a match where it starts.
const char* const ESCAPER_SKIP_PATTERN =
    R"re((?:           " [^"]* " |              ` [^`]*   ` |      \b E   ' (?: \\.  |  [^'] )* ' | (?<! \b E ) @PLAIN@ |  (?<! [$0-9a-z_\x{80}-\x{10FFFF}] ) \$ (?<tag> (?: [a-z_\x{80}-\x{10FFFF}] [0-9a-z_\x{80}-\x{10FFFF}]* )? ) \$ (?-i: [\s\S]*? \$ \k<tag> \$ ) | (?! \b ( CONVERT \( | LIKE \b) \s* | /[*] | -- ) [^$,{?}()] )*)re";

/// The body of a clause after its brace. Groups: 1 the body, 2 a literal with its qualifier, 3 a procedure or
/// function name, 4 the parenthesis or brace after the name.
const char* const ESCAPER_CLAUSE_PATTERN =
    R"re( \s* (  (?:    (?: d | escape | guid | interval | ts | t ) \s*     ( (?: - \s* )?      @PLAIN@      [-().,:/\s\w]*    )  ) \s* [}]| oj | (?: call | fn | [?] \s* = \s* call ) \s* ((?: [\w.]+ | " [^"]* " | ` [^`]* ` | \[ [^\]]* \]  ) (?:  \s* [.] \s* (?: [\w.]+ | " [^"]* " | ` [^`]* ` | \[ [^\]]* \]  ))* ) \s*   ( [(] |[}] )) \s* )re";

/// LIKE, its pattern (group 2) and its escape, written after ESCAPE (group 3) or in braces (group 4).
const char* const ESCAPER_LIKE_PATTERN =
    R"re((LIKE \s* ( (?: @PLAIN@ )+ | \? | (?: " [^"]* " )+ ) \s* (?: ESCAPE \b \s* ( (?: @PLAIN@ )+ | \? | (?: " [^"]* " )+ )| \{ \s* ESCAPE \b \s* ( (?: @PLAIN@ )+ | \? | (?: " [^"]* " )+ ) \s* \} )))re";

/// The stand-in for a plain literal in the expressions above.
constexpr const char* PLAIN_LITERAL_MARK = "@PLAIN@";

/// A plain literal under each rule, indexed by the rule: without a quote inside; or made of pairs of a backslash and
/// any character (a quote or a line end too) and of characters that are neither a quote nor a backslash.
const char* const PLAIN_LITERAL_PATTERNS[] = {
    R"re(' [^']* ')re",                     // STANDARD
    R"re(' (?: \\ [\s\S] | [^'\\] )* ')re", // BACKSLASH_ESCAPES
};
static_assert(std::size(PLAIN_LITERAL_PATTERNS) == PLAIN_STRING_RULE_COUNT, "a plain literal for each rule");

/// The expression with every stand-in replaced by the rule's plain literal.
std::string ForRule(const char* in_pattern, PlainStringRule in_rule)
{
    const std::string mark(PLAIN_LITERAL_MARK);
    const std::string literal(PLAIN_LITERAL_PATTERNS[static_cast<std::size_t>(in_rule)]);
    std::string pattern(in_pattern);
    for (std::size_t at = pattern.find(mark); std::string::npos != at; at = pattern.find(mark, at + literal.size()))
        pattern.replace(at, mark.size(), literal);
    return pattern;
}

/// Case-insensitive (2), free-spacing (4) and multi-line, where $ also matches before a line end (8).
constexpr unsigned int ESCAPER_REGEX_FLAGS = 14;

/// The characters at which a scan pauses, and the state names of trace records, indexed by the scan state.
const char16_t* const ESCAPER_STOP_SETS[] = {u"?{", u"{}?", u",)(}?{", u"}"};
const char* const ESCAPER_STATE_NAMES[] = {"init", "oj", "args", "junk"};

/// The short texts the rewriter writes itself.
struct EscaperTexts
{
    const ovrin_wstring open{L"("};
    const ovrin_wstring close{L")"};
    const ovrin_wstring comma{L","};
    const ovrin_wstring blank{L" "};
    const ovrin_wstring like{L"LIKE"};
};

const EscaperTexts& GetEscaperTexts()
{
    static const EscaperTexts s_texts;
    return s_texts;
}

/// The three expressions of one rule.
struct EscaperPatternSet
{
    explicit EscaperPatternSet(PlainStringRule in_rule)
        : skip(ForRule(ESCAPER_SKIP_PATTERN, in_rule).c_str(), ESCAPER_REGEX_FLAGS),
          clause(ForRule(ESCAPER_CLAUSE_PATTERN, in_rule).c_str(), ESCAPER_REGEX_FLAGS),
          like(ForRule(ESCAPER_LIKE_PATTERN, in_rule).c_str(), ESCAPER_REGEX_FLAGS)
    {
    }

    const SafeRegex skip;
    const SafeRegex clause;
    const SafeRegex like;
};

/// The expressions of both rules compiled once per process. Only their compiled form is shared: every rewriter
/// matches through clones of its own. A failed compile is thrown to the rewriter being built and tried again by the
/// next.
struct EscaperPatterns
{
    const EscaperPatternSet standard{PlainStringRule::STANDARD};
    const EscaperPatternSet backslashEscapes{PlainStringRule::BACKSLASH_ESCAPES};

    const EscaperPatternSet& For(PlainStringRule in_rule) const
    {
        return PlainStringRule::BACKSLASH_ESCAPES == in_rule ? backslashEscapes : standard;
    }
};

const EscaperPatterns& GetEscaperPatterns()
{
    static const EscaperPatterns s_patterns;
    return s_patterns;
}

bool IsEscaperTraceOn(int in_level)
{
    return 0 != ovrin_trace_mode.load(std::memory_order_relaxed) && ovrin_trace_level() >= in_level;
}

bool IsInStopSet(char16_t in_unit, const char16_t* in_stopSet)
{
    for (; *in_stopSet; ++in_stopSet)
    {
        if (*in_stopSet == in_unit)
            return true;
    }
    return false;
}

char16_t UnitAt(const ovrin_wstring& in_text, int in_index)
{
    return in_text.GetConstBuffer()[in_index];
}

bool IsQuestionMark(const ovrin_wstring& in_text)
{
    return 1 == in_text.GetLength() && u'?' == UnitAt(in_text, 0);
}

void RemoveLeadingBlanks(ovrin_wstring& io_text)
{
    const int length = io_text.GetLength();
    int count = 0;
    while (count < length && io_text.IsWhitespace(count))
        ++count;
    if (count)
        io_text.Remove(0, count);
}

void RemoveTrailingBlanks(ovrin_wstring& io_text)
{
    const int length = io_text.GetLength();
    int end = length;
    while (end > 0 && io_text.IsWhitespace(end - 1))
        --end;
    if (end < length)
        io_text.Remove(end, length - end);
}

/// One blank after a result that ends in a letter or a digit, so that the answer does not join the word before it.
void SeparateFromWord(ovrin_wstring& io_result)
{
    const int length = io_result.GetLength();
    if (length && io_result.IsAlphaNumeric(length - 1))
        io_result += GetEscaperTexts().blank;
}

std::string JoinArgsForTrace(const std::vector<ovrin_wstring>& in_args)
{
    std::string joined;
    for (size_t i = 0; i < in_args.size(); ++i)
    {
        if (i)
            joined += "] [";
        joined += in_args[i].GetAsUTF8();
    }
    return joined;
}

[[noreturn]] void FailRoundCheck(const char* in_condition, int in_line)
{
    Impl::throw_assertion_exception("Apply", __FILE__, in_line, "%s", in_condition);
}
} // namespace

const char* const ODBCEscaper::type_name[ESC_TYPE_COUNT] = {
#define ODBC_ESCAPE_TYPE(NAME) #NAME,
#include "Support/ODBCEscapeTypes.def"
};

ODBCEscaper::IReplacer::~IReplacer() = default;

struct ODBCEscaper::Step
{
    Step(int in_start, int in_depth, ovrin_wstring* in_result)
        : m_position(in_start), m_depth(in_depth), m_round(0), m_clauseStart(in_start), m_etype(UNKNOWN),
          m_state(SCAN_INIT), m_junk(ovrin_wstring::Empty()), m_result(in_result)
    {
    }

    int m_position;                    // next unread code unit
    int m_depth;                       // 0 for the outermost step
    int m_round;                       // parentheses open in an argument list (1 just after the opening one)
    int m_clauseStart;                 // where the clause being collected begins (its brace or CONVERT)
    ESC_TYPE m_etype;                  // the clause being collected
    ScanState m_state;                 // what the scan looks for
    std::vector<ovrin_wstring> m_args; // the clause's parts so far
    ovrin_wstring m_junk;              // text between a call's closing parenthesis and its brace
    ovrin_wstring* m_result;           // where the step's output goes
};

struct ODBCEscaper::Matchers
{
    explicit Matchers(const EscaperPatternSet& in_patterns)
        : skip(in_patterns.skip.ClonePattern()), clause(in_patterns.clause.ClonePattern()),
          head(in_patterns.clause.ClonePattern()), like(in_patterns.like.ClonePattern())
    {
    }

    AutoPtr<SafeRegex> skip;
    AutoPtr<SafeRegex> clause;
    AutoPtr<SafeRegex> head; // the clause expression on a head whose comments are blanks
    AutoPtr<SafeRegex> like;
};

ODBCEscaper::ODBCEscaper() : m_query(nullptr)
{
    (void)GetEscaperPatterns();
}

ODBCEscaper::~ODBCEscaper() = default;

ovrin_wstring ODBCEscaper::Apply(IReplacer& in_replacer, const ovrin_wstring& in_query, PlainStringRule in_rule)
{
    if (in_query.IsEmpty())
        return in_query;

    AutoPtr<Matchers>& matchers = m_matchers[static_cast<std::size_t>(in_rule)];
    if (matchers.IsNull())
        matchers = AutoPtr<Matchers>(new Matchers(GetEscaperPatterns().For(in_rule)));
    m_skipRegex = matchers->skip.Get();
    m_escapeRegex = matchers->clause.Get();
    m_headRegex = matchers->head.Get();
    m_likeRegex = matchers->like.Get();
    auto forgetQuery = [this]() noexcept
    {
        m_likeRegex->ClearText();
        m_headRegex->ClearText();
        m_escapeRegex->ClearText();
        m_skipRegex->ClearText();
        m_likeRegex = nullptr;
        m_headRegex = nullptr;
        m_escapeRegex = nullptr;
        m_skipRegex = nullptr;
        m_query = nullptr;
        m_comments.clear();
        m_head = ovrin_wstring();
        m_matchedHead = false;
    };
    m_query = &in_query;
    m_rule = in_rule;
    try
    {
        m_skipRegex->SetText(in_query);
        m_escapeRegex->SetText(in_query);
        m_likeRegex->SetText(in_query);
        if (IsEscaperTraceOn(3))
        {
            OVRIN_TRACE(3, "< [%s] bytes=%d", in_query.GetAsUTF8().c_str(), in_query.GetLengthInBytes());
            OVRIN_TDUMP(4, in_query.GetConstBuffer(), static_cast<size_t>(in_query.GetLengthInBytes()), "query");
        }

        ovrin_wstring result(ovrin_wstring::Empty());
        const int end = Apply(in_replacer, 0, 0, result);
        if (IsEscaperTraceOn(3))
            OVRIN_TRACE(3, "> %d/%d [%s]", end, in_query.GetLength(), result.GetAsUTF8().c_str());
        forgetQuery();
        return result;
    }
    catch (...)
    {
        forgetQuery();
        OVRIN_RETHROW();
    }
}

bool ODBCEscaper::LeavesUnchanged(const ovrin_wstring& in_query)
{
    // Such a text holds no quote, block comment, marker, clause or dollar quote, so every unit is one the skip
    // expression passes over in one step (or a , ( ) or line comment at which the scan only resumes, outside any
    // clause): nothing is rewritten, and nothing can backtrack. Non-ASCII units could fold to a keyword's letters. With
    // the trace on only Apply writes its lines.
    if (in_query.IsNull() || IsEscaperTraceOn(3))
        return false;
    const char16_t* text = in_query.GetConstBuffer();
    const int length = in_query.GetLength();
    const auto wordAt = [&](int in_index, const char* in_word)
    {
        for (int k = 0; in_word[k]; ++k)
        {
            if (in_index + k >= length || (text[in_index + k] | 0x20) != in_word[k])
                return false;
        }
        return true;
    };
    for (int i = 0; i < length; ++i)
    {
        const char16_t unit = text[i];
        if (unit >= 0x80)
            return false;
        switch (unit)
        {
        case u'\'':
        case u'"':
        case u'`':
        case u'\\':
        case u'$':
        case u'/':
        case u'?':
        case u'{':
        case u'}':
            return false;
        case u'c':
        case u'C':
            if (wordAt(i, "convert"))
                return false;
            break;
        case u'l':
        case u'L':
            if (wordAt(i, "like"))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

int ODBCEscaper::Apply(IReplacer& in_replacer, int in_start, int in_depth, ovrin_wstring& io_result)
{
    std::deque<Step> steps;
    steps.emplace_back(in_start, in_depth, &io_result);
    for (;;)
    {
        int nestedStart = 0;
        ovrin_wstring* nestedResult = nullptr;
        if (RunStep(in_replacer, steps.back(), nestedStart, nestedResult))
        {
            const int position = steps.back().m_position;
            steps.pop_back();
            if (steps.empty())
                return position;
            steps.back().m_position = position;
        }
        else
        {
            const int depth = steps.back().m_depth + 1;
            steps.emplace_back(nestedStart, depth, nestedResult);
        }
    }
}

bool ODBCEscaper::RunStep(IReplacer& in_replacer, Step& io_step, int& out_start, ovrin_wstring*& out_result)
{
    const ovrin_wstring& query = *m_query;
    const int length = query.GetLength();
    const EscaperTexts& texts = GetEscaperTexts();
    for (;;)
    {
        TraceStep(io_step);
        const int stop = Scan(io_step.m_position, ESCAPER_STOP_SETS[io_step.m_state]);
        if (stop > io_step.m_position)
            CopyScanned(io_step, io_step.m_position, stop);
        if (stop >= length)
        {
            io_step.m_position = length;
            if (SCAN_INIT != io_step.m_state)
            {
                // The text ends inside the clause: it goes out as written, parts and answers of inner
                // constructs dropped.
                *io_step.m_result += query.Substr(io_step.m_clauseStart);
                io_step.m_state = SCAN_INIT;
                io_step.m_args.clear();
            }
            return true;
        }

        if (query.IsAlpha(stop))
        {
            // The start of CONVERT( or of the word LIKE.
            if (SCAN_INIT != io_step.m_state)
            {
                if (SCAN_ARGS == io_step.m_state && io_step.m_round < 1)
                    FailRoundCheck("round > 0", __LINE__);
                out_start = stop;
                out_result = &Target(io_step);
                return false;
            }
            const char16_t letter = UnitAt(query, stop);
            if (u'L' == letter || u'l' == letter)
            {
                LikeClause(in_replacer, io_step, stop);
                if (io_step.m_depth > 0)
                    return true;
                continue;
            }
            if (0 != io_step.m_round)
                FailRoundCheck("round == 0", __LINE__);
            const char16_t* units = query.GetConstBuffer();
            int paren = stop;
            while (paren < length && u'(' != units[paren])
                ++paren;
            OVRIN_ASSERT(paren < length);
            ovrin_wstring name = query.Substr(stop, paren - stop);
            RemoveTrailingBlanks(name);
            io_step.m_args.clear();
            io_step.m_args.push_back(std::move(name));
            io_step.m_args.push_back(ovrin_wstring::Empty());
            io_step.m_etype = FUNC;
            io_step.m_round = 1;
            io_step.m_state = SCAN_ARGS;
            io_step.m_position = paren + 1;
            io_step.m_clauseStart = stop;
            continue;
        }

        io_step.m_position = stop + 1;
        bool finished = false;
        switch (UnitAt(query, stop))
        {
        case u'(':
            ++io_step.m_round;
            Target(io_step) += texts.open;
            break;
        case u')':
            if (io_step.m_round >= 2)
            {
                Target(io_step) += texts.close;
                --io_step.m_round;
                break;
            }
            --io_step.m_round;
            if (io_step.m_etype < CALL)
            {
                DoReplace(in_replacer, io_step.m_etype, io_step.m_args, *io_step.m_result);
                finished = true;
            }
            else
            {
                io_step.m_state = SCAN_JUNK;
            }
            break;
        case u',':
            if (1 == io_step.m_round)
                io_step.m_args.push_back(ovrin_wstring::Empty());
            else
                Target(io_step) += texts.comma;
            break;
        case u'?':
        {
            const ovrin_wstring answer = in_replacer(PARAM, io_step.m_args);
            Target(io_step) += answer;
            break;
        }
        case u'}':
            DoReplace(in_replacer, io_step.m_etype, io_step.m_args, *io_step.m_result);
            *io_step.m_result += io_step.m_junk;
            io_step.m_junk = ovrin_wstring::Empty();
            finished = true;
            break;
        case u'{':
            if (SCAN_INIT == io_step.m_state)
            {
                if (EscapeClause(in_replacer, io_step, stop))
                    return true;
                break;
            }
            out_start = stop;
            out_result = &Target(io_step);
            return false;
        default:
            OVRIN_THROW_INVALID_ENUM(UnitAt(query, stop));
        }
        if (finished)
        {
            io_step.m_state = SCAN_INIT;
            if (io_step.m_depth > 0)
                return true;
        }
    }
}

bool ODBCEscaper::EscapeClause(IReplacer& in_replacer, Step& io_step, int in_brace)
{
    const ovrin_wstring& query = *m_query;
    const int position = in_brace + 1;
    ESC_TYPE kind = UNKNOWN;
    const bool matched = MatchClause(position);
    // The groups, read from the text matched (the head with blanks for its comments, or the query).
    SafeRegex& clause = m_matchedHead ? *m_headRegex : *m_escapeRegex;
    const ovrin_wstring& text = MatchedText();
    const int offset = MatchedOffset();
    if (matched)
    {
        const int body = clause.GetGroupStart(1);
        switch (u_tolower(UnitAt(text, body)))
        {
        case u'?':
            kind = RESULT;
            break;
        case u'c':
            kind = CALL;
            break;
        case u'd':
            kind = DATE;
            break;
        case u'e':
            kind = ESCAPE;
            break;
        case u'f':
            kind = FN;
            break;
        case u'g':
            kind = GUID;
            break;
        case u'i':
            kind = INTERVAL;
            break;
        case u'o':
            kind = OUTERJOIN;
            break;
        case u't':
            kind = (body + 1 < text.GetLength() && u's' == u_tolower(UnitAt(text, body + 1))) ? TIMESTAMP : TIME;
            break;
        default:
            break;
        }
    }
    if (UNKNOWN == kind)
    {
        // Not a clause: the rest of the text is copied as it is.
        if (IsEscaperTraceOn(3))
            OVRIN_TRACE(3, "find@pos=%d > unknown escape type: [%s]", position,
                        query.Substr(in_brace).GetAsUTF8().c_str());
        *io_step.m_result += query.Substr(in_brace);
        io_step.m_position = query.GetLength();
        return true;
    }

    const int matchEnd = offset + clause.GetGroupEnd(0);
    io_step.m_etype = kind;
    io_step.m_args.clear();
    switch (kind)
    {
    case DATE:
    case ESCAPE:
    case GUID:
    case INTERVAL:
    case TIME:
    case TIMESTAMP:
    {
        const int literal = clause.GetGroupStart(2);
        io_step.m_args.push_back(text.Substr(literal, clause.GetGroupEnd(2) - literal));
        SeparateFromWord(*io_step.m_result);
        const ovrin_wstring answer = in_replacer(kind, io_step.m_args);
        *io_step.m_result += answer;
        io_step.m_position = matchEnd;
        if (io_step.m_depth > 0)
            return true;
        io_step.m_args.clear();
        return false;
    }
    case OUTERJOIN:
        io_step.m_args.push_back(ovrin_wstring::Empty());
        io_step.m_state = SCAN_OJ;
        io_step.m_position = matchEnd;
        break;
    default: // CALL, RESULT, FN
    {
        const int name = clause.GetGroupStart(3);
        io_step.m_args.push_back(text.Substr(name, clause.GetGroupEnd(3) - name));
        const int after = offset + clause.GetGroupStart(4);
        io_step.m_state = SCAN_ARGS;
        if (u'}' == UnitAt(query, after))
        {
            io_step.m_position = after;
        }
        else
        {
            io_step.m_args.push_back(ovrin_wstring::Empty());
            io_step.m_round = 1;
            io_step.m_position = matchEnd;
        }
        break;
    }
    }
    io_step.m_clauseStart = in_brace;
    return false;
}

void ODBCEscaper::LikeClause(IReplacer& in_replacer, Step& io_step, int in_start)
{
    const ovrin_wstring& query = *m_query;
    if (!m_likeRegex->MatchAt(in_start))
    {
        // No pattern with an escape part: the keyword alone, and the scan goes on after it.
        *io_step.m_result += GetEscaperTexts().like;
        io_step.m_position = std::min(in_start + 4, query.GetLength());
        return;
    }

    const int patternStart = m_likeRegex->GetGroupStart(2);
    const int patternEnd = m_likeRegex->GetGroupEnd(2);
    const bool plainEscape = m_likeRegex->HasGroup(3);
    const int escapeStart = m_likeRegex->GetGroupStart(plainEscape ? 3 : 4);
    const int escapeEnd = m_likeRegex->GetGroupEnd(plainEscape ? 3 : 4);
    const int matchEnd = m_likeRegex->GetGroupEnd(0);

    *io_step.m_result += query.Substr(in_start, patternStart - in_start);
    io_step.m_args.clear();
    ovrin_wstring pattern = query.Substr(patternStart, patternEnd - patternStart);
    if (IsQuestionMark(pattern))
        pattern = in_replacer(PARAM, io_step.m_args);
    ovrin_wstring escape = query.Substr(escapeStart, escapeEnd - escapeStart);
    if (IsQuestionMark(escape))
        escape = in_replacer(PARAM, io_step.m_args);
    io_step.m_args.clear();
    io_step.m_args.push_back(std::move(pattern));
    io_step.m_args.push_back(std::move(escape));
    DoReplace(in_replacer, LIKEESCAPE, io_step.m_args, *io_step.m_result);
    io_step.m_position = matchEnd;
    io_step.m_etype = LIKEESCAPE;
    io_step.m_state = SCAN_INIT;
}

int ODBCEscaper::Scan(int in_start, const char16_t* in_stopSet)
{
    const ovrin_wstring& query = *m_query;
    const char16_t* units = query.GetConstBuffer();
    const int length = query.GetLength();
    m_comments.clear();
    if (!m_skipRegex->Find(in_start))
        return length;
    for (;;)
    {
        const int end = m_skipRegex->GetGroupEnd(0);
        if (end >= length)
            return length;
        if (query.IsAlpha(end) || IsInStopSet(units[end], in_stopSet))
            return end;
        int commentEnd = end;
        if (u'-' == units[end] && end + 1 < length && u'-' == units[end + 1])
        {
            // A line comment runs to the end of its line.
            while (commentEnd < length && u'\n' != units[commentEnd])
                ++commentEnd;
        }
        else
        {
            // A block comment is passed over whole, inner comments included; the "/" of an unclosed one, like any
            // other character that this state passes over, is ordinary text: search on after it.
            commentEnd = static_cast<int>(
                SkipBlockComment(units, static_cast<std::size_t>(length), static_cast<std::size_t>(end)));
        }
        if (commentEnd > end)
            m_comments.emplace_back(end, commentEnd);
        if (commentEnd >= length)
            return length;
        if (!m_skipRegex->Find(commentEnd > end ? commentEnd : end + 1))
            return length;
    }
}

void ODBCEscaper::CopyScanned(Step& io_step, int in_start, int in_end)
{
    const ovrin_wstring& query = *m_query;
    ovrin_wstring& target = Target(io_step);
    if (SCAN_INIT == io_step.m_state)
    {
        target += query.Substr(in_start, in_end - in_start);
        return;
    }
    int from = in_start;
    for (const std::pair<int, int>& comment : m_comments)
    {
        target += query.Substr(from, comment.first - from);
        target += GetEscaperTexts().blank;
        from = comment.second;
    }
    target += query.Substr(from, in_end - from);
}

bool ODBCEscaper::MatchClause(int in_position)
{
    m_matchedHead = false;
    const ovrin_wstring& query = *m_query;
    const char16_t* units = query.GetConstBuffer();
    const int length = query.GetLength();
    // The head's comments, found as the scan finds them: past quoted names and plain literals (read under the
    // session's rule), up to the "(" of a name (before any literal), or a brace.
    std::vector<std::pair<int, int>> comments;
    bool literal = false;
    int end = in_position;
    while (end < length)
    {
        const char16_t unit = units[end];
        if (u'{' == unit)
            break;
        if (u'}' == unit || (u'(' == unit && !literal))
        {
            ++end;
            break;
        }
        int next = end + 1;
        if (u'/' == unit)
        {
            const int comment = static_cast<int>(
                SkipBlockComment(units, static_cast<std::size_t>(length), static_cast<std::size_t>(end)));
            if (comment > end)
            {
                comments.emplace_back(end, comment);
                next = comment;
            }
        }
        else if (u'-' == unit && end + 1 < length && u'-' == units[end + 1])
        {
            while (next < length && u'\n' != units[next])
                ++next;
            comments.emplace_back(end, next);
        }
        else if (u'\'' == unit || u'"' == unit || u'`' == unit || u'[' == unit)
        {
            // A quote ends at its closing character; a backslash pairs with the character after it only in a plain
            // literal read with backslash escapes. An unclosed one ends the head.
            const char16_t close = u'[' == unit ? u']' : unit;
            const bool escapes = u'\'' == unit && PlainStringRule::BACKSLASH_ESCAPES == m_rule;
            while (next < length && close != units[next])
                next += escapes && u'\\' == units[next] ? 2 : 1;
            if (next >= length)
            {
                end = length;
                break;
            }
            ++next;
            literal = literal || u'\'' == unit;
        }
        end = next;
    }
    if (comments.empty())
        return m_escapeRegex->MatchAt(in_position);
    std::u16string head(units + in_position, units + end);
    for (const std::pair<int, int>& comment : comments)
        std::fill(head.begin() + (comment.first - in_position), head.begin() + (comment.second - in_position), u' ');
    m_head.Assign(head.data(), static_cast<int>(head.size() * sizeof(char16_t)), ENC_UTF_16LE);
    m_headRegex->SetText(m_head);
    m_headStart = in_position;
    m_matchedHead = true;
    return m_headRegex->MatchAt(0);
}

const ovrin_wstring& ODBCEscaper::MatchedText() const
{
    return m_matchedHead ? m_head : *m_query;
}

int ODBCEscaper::MatchedOffset() const
{
    return m_matchedHead ? m_headStart : 0;
}

void ODBCEscaper::DoReplace(IReplacer& in_replacer, ESC_TYPE in_type, std::vector<ovrin_wstring>& io_args,
                            ovrin_wstring& io_result)
{
    if (IsEscaperTraceOn(3))
        OVRIN_TRACE(3, "< %s result:[%s] args:[%s]", type_name[in_type], io_result.GetAsUTF8().c_str(),
                    JoinArgsForTrace(io_args).c_str());
    for (size_t i = 1; i < io_args.size(); ++i)
        RemoveLeadingBlanks(io_args[i]);
    SeparateFromWord(io_result);
    const ovrin_wstring answer = in_replacer(in_type, io_args);
    io_result += answer;
    if (IsEscaperTraceOn(3))
        OVRIN_TRACE(3, "> [%s]", answer.GetAsUTF8().c_str());
    io_args.clear();
}

ovrin_wstring& ODBCEscaper::Target(Step& io_step)
{
    switch (io_step.m_state)
    {
    case SCAN_INIT:
        return *io_step.m_result;
    case SCAN_JUNK:
        return io_step.m_junk;
    case SCAN_OJ:
    case SCAN_ARGS:
        // A replacer may have emptied the parts while answering a marker.
        if (io_step.m_args.empty())
            io_step.m_args.push_back(ovrin_wstring::Empty());
        return io_step.m_args.back();
    }
    OVRIN_THROW_INVALID_ENUM(io_step.m_state);
}

void ODBCEscaper::TraceStep(const Step& in_step) const
{
    if (!IsEscaperTraceOn(3))
        return;
    OVRIN_TRACE(3, "-- state=%s start=%d depth=%d round=%d etype:%s result:[%s], args[%zu]:[%s]",
                ESCAPER_STATE_NAMES[in_step.m_state], in_step.m_position, in_step.m_depth, in_step.m_round,
                type_name[in_step.m_etype], in_step.m_result->GetAsUTF8().c_str(), in_step.m_args.size(),
                JoinArgsForTrace(in_step.m_args).c_str());
}
} // namespace Support
} // namespace Ovrin
