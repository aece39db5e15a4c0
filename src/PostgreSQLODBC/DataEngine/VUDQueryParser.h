// VUDQueryParser: reads a statement's keywords past literals, quoted names and comments, counts its statements and
// finds the single VALUES row of an INSERT.
#pragma once

#include "Support/SqlPlainString.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Analyses one statement text at a time; each ProcessStatement starts afresh. Positions are UTF-16 code-unit
/// indexes into the analysed text.
class VUDQueryParser
{
public:
    /// Steps through a copy of a text token by token. Skipped, never returned: double-quoted names, E'...' strings
    /// (backslash escapes), '...' literals (read under the session's rule), $$...$$ and $tag$...$tag$ literals, -- and
    /// /* */ comments (block comments nest), and every character that is not an ASCII letter, "(", ")", "," or ";"
    /// (square brackets are such characters). An unclosed quote or comment is skipped as the one character that opens
    /// it.
    class KeywordScanner
    {
    public:
        static constexpr std::uint32_t NO_SEMICOLON = 0xFFFFFFFFu;

        KeywordScanner(const Support::ovrin_wstring& in_text, Support::PlainStringRule in_rule);

        /// The next token, false at the end of the text. Without in_returnCharacters only keywords (words of ASCII
        /// letters not glued to a digit, "$", "_" or a non-ASCII character before them) come back; with it also
        /// every other word and the characters "(", ")", "," and ";". A word comes back with its ASCII letters in upper
        /// case and keeps the low byte of each code unit.
        bool Next(std::string& out_token, bool in_returnCharacters);

        /// Where the last returned token starts.
        std::uint32_t GetTokenStart() const { return m_tokenStart; }
        std::uint32_t GetPosition() const { return m_position; }
        bool AtEnd() const { return m_position >= m_text.size(); }

        /// 1, plus one for every text after a ';' and every ';' directly after a ';'; a final ';' counts nothing.
        std::uint32_t GetStatementCount() const { return m_count; }

        /// The end of the skippable run that starts at in_from (in_from itself when nothing can be skipped).
        std::uint32_t SkipFrom(std::uint32_t in_from) const;

        /// The end of the blanks and comments that start at in_from (no other character).
        std::uint32_t SkipBlanksAndComments(std::uint32_t in_from) const;

        /// Where the quoted name, string or comment that starts at in_at ends (one past it), or in_at when none
        /// starts there.
        std::uint32_t SkipQuotedOrComment(std::uint32_t in_at) const;

        /// The ")" that closes the "(" at in_open, read past what the scanner skips; -1 when none does.
        std::int32_t FindMatchingClose(std::uint32_t in_open) const;

        /// True when only blanks, comments and ";" remain from in_from on.
        bool IsFillOnlyFrom(std::uint32_t in_from) const;

    private:
        std::u16string m_text;
        Support::PlainStringRule m_rule;
        std::uint32_t m_position = 0;
        std::uint32_t m_lastSemicolon = NO_SEMICOLON;
        std::uint32_t m_count = 1;
        std::uint32_t m_tokenStart = 0;
    };

    VUDQueryParser();
    ~VUDQueryParser();

    /// Whether the text holds FOR UPDATE, FOR NO KEY UPDATE, FOR SHARE or FOR KEY SHARE as words outside what the
    /// scanner skips (blanks and comments may stand between the words): a select that locks the rows it reads,
    /// wherever the clause stands (a subquery's too).
    static bool HasRowLockingClause(const Support::ovrin_wstring& in_text, Support::PlainStringRule in_rule);

    VUDQueryParser(const VUDQueryParser&) = delete;
    VUDQueryParser& operator=(const VUDQueryParser&) = delete;

    /// Counts the statements and, for an INSERT, finds its VALUES row; plain literals are read under the rule.
    void ProcessStatement(const Support::ovrin_wstring& in_statement, Support::PlainStringRule in_rule);

    /// 1 when nothing was analysed.
    std::uint32_t GetQueryCount() const;

    /// An INSERT whose VALUES analysis ended without a SELECT or DEFAULT.
    bool IsInsertWithValuesStatement() const { return m_insertWithValues; }

    /// A comma followed a ")" after VALUES (another row, or a nested parenthesis inside the row).
    bool IsInsertWithValuesWithMultipleRows() const { return m_multipleRows; }

    /// The first "(" after VALUES, -1 when none.
    std::int32_t GetIndexOfFirstOpenBracketAfterInsertValues() const { return m_openIndex; }

    /// The last ")" after VALUES before the end or before a comma that follows a ")", -1 when none.
    std::int32_t GetIndexOfFirstCloseBracketAfterInsertValues() const { return m_closeIndex; }

    /// True when the ")" at the closing index closes the "(" at the opening index (the row's parentheses balance)
    /// and nothing but blanks, comments and ";" follows it: the row stands alone and can be repeated.
    bool IsRowTheWholeTail() const { return m_rowIsWholeTail; }

private:
    void AnalyseInsert();
    void AnalyseValues();
    void CheckRowTail();

    std::unique_ptr<KeywordScanner> m_scanner;
    bool m_insertWithValues = false;
    bool m_multipleRows = false;
    std::int32_t m_openIndex = -1;
    std::int32_t m_closeIndex = -1;
    bool m_rowIsWholeTail = false;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
