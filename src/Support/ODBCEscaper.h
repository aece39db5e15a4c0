// ODBCEscaper: rewrites the ODBC escape clauses, parameter markers, LIKE ... ESCAPE clauses and bare CONVERT calls
// of an SQL text through a replacer that supplies the server's own SQL for each.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/SqlPlainString.h"
#include "Support/ovrin_wstring.h"

#include <utility>
#include <vector>

namespace Ovrin
{
namespace Support
{
class SafeRegex;

/// Quoted strings, quoted identifiers and comments are never looked into (block comments nest, as the service reads
/// them; a plain '...' literal ends where the session's rule says); clauses may nest, an inner clause being rewritten
/// before the clause around it. A comment anywhere inside a clause, its head included, reads as a blank: the clause
/// is rewritten as it would be with a blank in the comment's place (outside clauses comments are copied as written). A
/// rewriter serves one call at a time.
class ODBCEscaper
{
public:
    enum ESC_TYPE
    {
#define ODBC_ESCAPE_TYPE(NAME) NAME,
#include "Support/ODBCEscapeTypes.def"
        ESC_TYPE_COUNT
    };

    /// The upper-case name of each kind, for trace records.
    static const char* const type_name[ESC_TYPE_COUNT];

    /// Supplies the text that replaces one construct.
    class IReplacer
    {
    public:
        virtual ~IReplacer();

        /// The replacement of a construct of the kind with its parts (see the kinds); may read and change the
        /// parts. Called in text order for markers and, for each clause, when it closes.
        virtual ovrin_wstring operator()(ESC_TYPE in_type, std::vector<ovrin_wstring>& io_args) = 0;
    };

    /// Matches with its own clones of the three expressions of each rule (made at its first use of the rule), which
    /// the process compiles once, for the first rewriter; a failure is the regular-expression exception and no
    /// rewriter exists.
    ODBCEscaper();
    ~ODBCEscaper();

    ODBCEscaper(const ODBCEscaper&) = delete;
    ODBCEscaper& operator=(const ODBCEscaper&) = delete;

    /// The rewritten query, its plain '...' literals (in the text, in a clause's literal and in a LIKE's pattern and
    /// escape) read under in_rule, the rule of the session the text goes to. NULL and empty come back as they are
    /// without a call of the replacer. A clause that the text leaves open, or that holds a clause that is not
    /// recognised, comes back as written. Failures of the expressions, the replacer's exceptions and the assertion
    /// exceptions "round > 0" and "round == 0" (a CONVERT or LIKE met in an argument list whose parentheses were not
    /// balanced) pass to the caller.
    ovrin_wstring Apply(IReplacer& in_replacer, const ovrin_wstring& in_query, PlainStringRule in_rule);

    /// True only for a text that Apply gives back unchanged under either rule, without calling the replacer and
    /// without failing, so a caller may skip it: a non-NULL ASCII text without ' " ` \ $ / ? { } and without the
    /// words CONVERT and LIKE in any letter case, while the escape trace is off. False says nothing about the text.
    static bool LeavesUnchanged(const ovrin_wstring& in_query);

private:
    enum ScanState
    {
        SCAN_INIT = 0, // outside any clause
        SCAN_OJ = 1,   // inside the body of an outer-join clause
        SCAN_ARGS = 2, // inside a function's or procedure's argument list
        SCAN_JUNK = 3  // after a call's closing parenthesis, up to the clause's closing brace
    };

    /// One rewrite step: the clause being collected from one position, on behalf of the step that started it.
    struct Step;

    /// This rewriter's clones of the three expressions of one rule.
    struct Matchers;

    /// Runs the step that starts at in_start until it returns; the return value is where its caller resumes.
    /// Nested steps are kept on an explicit stack, so nesting depth costs no machine stack.
    int Apply(IReplacer& in_replacer, int in_start, int in_depth, ovrin_wstring& io_result);

    /// Runs the top step until it returns (true) or needs a nested step (false, with out_start and out_result).
    bool RunStep(IReplacer& in_replacer, Step& io_step, int& out_start, ovrin_wstring*& out_result);

    /// Recognises the clause whose brace is at in_brace; true when the step returns.
    bool EscapeClause(IReplacer& in_replacer, Step& io_step, int in_brace);

    /// A LIKE at in_start, with or without its pattern and escape.
    void LikeClause(IReplacer& in_replacer, Step& io_step, int in_start);

    /// The next position at which the rewrite must act: a character of the stop set, the start of CONVERT( or of
    /// the word LIKE, or the end of the text. The comments it passed over are in m_comments.
    int Scan(int in_start, const char16_t* in_stopSet);

    /// Appends the text from in_start to in_end that Scan passed over to the step's target: inside a clause each of
    /// its comments as one blank.
    void CopyScanned(Step& io_step, int in_start, int in_end);

    /// Matches the clause expression at in_position, the body of the clause after its brace. When the clause's head
    /// (up to its "(" or "}") holds a comment, the expression is matched on a copy of the head with blanks in place of
    /// its comments (m_head), and the groups' texts are read from that copy. Whether it matched.
    bool MatchClause(int in_position);
    /// The text the last MatchClause matched, and where it begins in the query.
    const ovrin_wstring& MatchedText() const;
    int MatchedOffset() const;

    /// Appends the replacer's text for a whole clause; the parts after the first lose their leading blanks; the
    /// parts are emptied.
    void DoReplace(IReplacer& in_replacer, ESC_TYPE in_type, std::vector<ovrin_wstring>& io_args,
                   ovrin_wstring& io_result);

    /// The string that receives copied text in the step's state.
    static ovrin_wstring& Target(Step& io_step);

    void TraceStep(const Step& in_step) const;

    AutoPtr<Matchers> m_matchers[PLAIN_STRING_RULE_COUNT]; // by rule, made at its first use
    // The rule's expressions and the text being rewritten, during Apply only.
    SafeRegex* m_skipRegex = nullptr;   // how far the scan may run before something of interest
    SafeRegex* m_escapeRegex = nullptr; // the body of a clause after its opening brace
    SafeRegex* m_headRegex = nullptr;   // the same, matched on m_head
    SafeRegex* m_likeRegex = nullptr;   // LIKE with its pattern and ESCAPE part
    const ovrin_wstring* m_query;
    PlainStringRule m_rule = PlainStringRule::STANDARD;
    std::vector<std::pair<int, int>> m_comments; // [start, end) of each comment the last Scan passed over
    ovrin_wstring m_head;                        // a clause's head with blanks for its comments
    int m_headStart = 0;                         // where m_head begins in the query
    bool m_matchedHead = false;                  // the last MatchClause matched m_head
};
} // namespace Support
} // namespace Ovrin
