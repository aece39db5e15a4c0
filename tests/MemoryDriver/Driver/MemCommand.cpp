// MemCommand: reading the command language.
#include "MemCommand.h"

#include "MemMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;

namespace
{
/// A cursor over one command's text.
class CommandReader
{
public:
    explicit CommandReader(const std::string& in_text) : m_text(in_text), m_position(0) {}

    // Every parse error of this reader ends here. The message carries the whole text the reader
    // was given, which within MULTI is the single command between two semicolons. It never
    // returns, so callers go on without a result of their own.
    [[noreturn]] void Fail(const char* in_reason) const
    {
        OVRIN_THROW(ErrorException(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
                                   MakeDiagnostic(Msg::MemoryDriver::MemBadCommand, m_text, in_reason)));
    }

    bool AtEnd()
    {
        // Blanks are skipped first, so a command followed by spaces alone still counts as
        // finished.
        SkipSpace();
        return m_position == m_text.size();
    }

    /// Letters, digits and underscores; empty when none follow.
    std::string Word()
    {
        // The cursor moves past leading blanks even when no word follows, so a caller that may
        // back out must save the position before the call. The word stops at the first other
        // character: "VARCHAR(20)*" gives "VARCHAR" and leaves the cursor on the parenthesis,
        // while "-5" gives an empty word.
        SkipSpace();
        const std::size_t start = m_position;
        while (m_position < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_position])) || '_' == m_text[m_position]))
            ++m_position;
        return m_text.substr(start, m_position - start);
    }

    /// Takes the keyword (any letter case) when it comes next.
    bool AcceptWord(const char* in_keyword)
    {
        // Whole words are compared, so "ATX" is not taken for AT. On a mismatch the cursor goes
        // back to before the blanks, and the same text can be tried against the next keyword.
        const std::size_t start = m_position;
        if (0 == ::strcasecmp(Word().c_str(), in_keyword))
            return true;
        m_position = start;
        return false;
    }

    /// Whether the keyword comes next; nothing is taken.
    bool PeekWord(const char* in_keyword)
    {
        const std::size_t start = m_position;
        const bool found = AcceptWord(in_keyword);
        m_position = start;
        return found;
    }

    bool Accept(char in_character)
    {
        SkipSpace();
        if (m_position < m_text.size() && in_character == m_text[m_position])
        {
            ++m_position;
            return true;
        }
        return false;
    }

    // Reads a whole word and insists that all of it is decimal: "12" gives 12, while "12ab", "x1"
    // and an empty word fail.
    std::uint64_t Number()
    {
        const std::string digits = Word();
        char* end = nullptr;
        // strtoull reports overflow through errno and leaves it alone on success, so a value left
        // by an earlier call would make a good number fail.
        errno = 0;
        const unsigned long long value = std::strtoull(digits.c_str(), &end, 10);
        if (digits.empty() || *end || errno || !std::isdigit(static_cast<unsigned char>(digits[0])))
            Fail("a number is expected");
        return value;
    }

    // Only the length is checked here; letters, digits and underscores are what Word lets through.
    SQLState State()
    {
        const std::string state = Word();
        if (5 != state.size())
            Fail("a SQLSTATE of five characters is expected");
        return SQLState(state);
    }

    /// The rest of the text without its surrounding blanks.
    std::string Rest()
    {
        SkipSpace();
        std::string rest = m_text.substr(m_position);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
            rest.pop_back();
        // The cursor ends behind the text, so nothing can be read after this call. Blanks inside
        // the returned text are kept.
        m_position = m_text.size();
        return rest;
    }

private:
    void SkipSpace()
    {
        while (m_position < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_position])))
            ++m_position;
    }

    // A reference, not a copy: the string must outlive the reader.
    const std::string& m_text;
    std::size_t m_position;
};

/// "?, ?, ..." (at least one when in_required).
std::uint16_t ReadMarkers(CommandReader& io_reader, bool in_required)
{
    std::uint16_t count = 0;
    while (io_reader.Accept('?'))
    {
        ++count;
        if (!io_reader.Accept(','))
            break;
    }
    if (in_required && 0 == count)
        io_reader.Fail("parameter markers are expected");
    return count;
}

/// The requested error or warning: <SQLSTATE> <text>.
void ReadEvent(CommandReader& io_reader, MemEventPlace in_place, std::uint64_t in_index, bool in_isError,
               MemEvent& out_event)
{
    out_event.place = in_place;
    out_event.index = in_index;
    out_event.isError = in_isError;
    // The state has to be read first, because the text takes everything that remains. An event is
    // therefore the last thing in a command, and its text may be empty.
    out_event.state = io_reader.State();
    out_event.text = io_reader.Rest();
}

/// The end of the command, or "AT ROW k" / "AT SET k" followed by ERROR or WARN, as the command allows.
void ReadTail(CommandReader& io_reader, MemEventPlace in_allowed, MemCommand& io_command)
{
    if (io_reader.AtEnd())
        return;
    // For a command that allows no event the first test already decides, and any remaining text is
    // an error, "AT" included.
    if (MemEventPlace::NONE == in_allowed || !io_reader.AcceptWord("AT"))
        io_reader.Fail("unexpected text at the end");
    // Neither keyword gives NONE, which cannot equal in_allowed at this point, so one comparison
    // below catches both a missing and a wrong place. After ROWS, "AT SET 2 ..." fails with "AT
    // ROW is expected".
    const MemEventPlace place = io_reader.AcceptWord("ROW")   ? MemEventPlace::ROW
                                : io_reader.AcceptWord("SET") ? MemEventPlace::SET
                                                              : MemEventPlace::NONE;
    if (place != in_allowed)
        io_reader.Fail(MemEventPlace::ROW == in_allowed ? "AT ROW is expected" : "AT SET is expected");
    const std::uint64_t index = io_reader.Number();
    if (0 == index)
        io_reader.Fail("rows and parameter sets count from 1");
    const bool isError = io_reader.AcceptWord("ERROR");
    if (!isError && !io_reader.AcceptWord("WARN"))
        io_reader.Fail("ERROR or WARN is expected");
    ReadEvent(io_reader, place, index, isError, io_command.event);
}

/// ROWS columns: <type>[(<n>[,<s>])][*], separated by blanks or commas, up to the end or AT.
void ReadColumns(CommandReader& io_reader, std::vector<MemColumnSpec>& out_columns)
{
    // AT is only peeked at, since ReadTail has to take it itself.
    while (!io_reader.AtEnd() && !io_reader.PeekWord("AT"))
    {
        MemColumnSpec spec;
        const std::string type = io_reader.Word();
        if (!FindColumnType(type, spec))
            io_reader.Fail("unknown column type");
        if (io_reader.Accept('('))
        {
            const std::uint64_t first = io_reader.Number();
            // What the first number means depends on the type: precision for exact numerics,
            // length for types whose default length is not 0, fraction digits otherwise.
            // NUMERIC(10,2) sets precision 10 and scale 2, and NUMERIC(10) sets the scale to 0.
            if (SQL_NUMERIC == spec.sqlType || SQL_DECIMAL == spec.sqlType)
            {
                spec.precision = static_cast<std::int16_t>(first);
                spec.scale = io_reader.Accept(',') ? static_cast<std::int16_t>(io_reader.Number()) : 0;
            }
            else if (0 != spec.length)
            {
                spec.length = first;
            }
            else
            {
                spec.precision = static_cast<std::int16_t>(first);
            }
            if (!io_reader.Accept(')'))
                io_reader.Fail("a closing parenthesis is expected");
        }
        spec.everyThirdNull = io_reader.Accept('*');
        // This replaces the type's default: only a column marked with * is nullable, so a column
        // that can yield NULL is also described that way.
        spec.nullable = spec.everyThirdNull;
        spec.name = "C" + std::to_string(out_columns.size() + 1);
        out_columns.push_back(spec);
        // The comma is optional and its absence is no error: "INTEGER VARCHAR" and "INTEGER,
        // VARCHAR" read the same.
        io_reader.Accept(',');
    }
}

// Reads exactly one command. io_nextMarker is the number of the next free parameter and is
// advanced only when the command was read without an error.
MemCommand ParseCommand(const std::string& in_text, std::uint16_t& io_nextMarker)
{
    CommandReader reader(in_text);
    MemCommand command;
    const std::string keyword = reader.Word();
    const auto is = [&keyword](const char* in_keyword) { return 0 == ::strcasecmp(keyword.c_str(), in_keyword); };
    if (is("FIXTURE"))
    {
        command.kind = MemCommandKind::FIXTURE;
        command.name = reader.Word();
        if (command.name.empty())
            reader.Fail("a fixture name is expected");
        ReadTail(reader, MemEventPlace::ROW, command);
    }
    else if (is("ROWS"))
    {
        command.kind = MemCommandKind::ROWS;
        command.count = reader.Number();
        ReadColumns(reader, command.columns);
        // Without a column list, "ROWS 5" returns C1 INTEGER and C2 VARCHAR(32), neither nullable.
        // "ROWS 5 AT ROW 3 ..." gets the same columns, since reading columns stops at AT.
        if (command.columns.empty())
        {
            for (const char* type : {"INTEGER", "VARCHAR"})
            {
                MemColumnSpec spec;
                FindColumnType(type, spec);
                spec.nullable = false;
                spec.name = "C" + std::to_string(command.columns.size() + 1);
                command.columns.push_back(spec);
            }
            command.columns.back().length = 32;
        }
        ReadTail(reader, MemEventPlace::ROW, command);
    }
    else if (is("ROWCOUNT") || is("ECHO") || is("OUT"))
    {
        command.kind = is("ROWCOUNT") ? MemCommandKind::ROWCOUNT
                       : is("ECHO")   ? MemCommandKind::ECHO
                                      : MemCommandKind::OUT;
        if (MemCommandKind::ROWCOUNT == command.kind)
            command.count = reader.Number();
        command.markerCount = ReadMarkers(reader, MemCommandKind::ROWCOUNT != command.kind);
        // AT SET needs parameter sets, so it is accepted only when the command has markers.
        // "ROWCOUNT 3 AT SET 1 ..." is refused.
        ReadTail(reader, command.markerCount ? MemEventPlace::SET : MemEventPlace::NONE, command);
    }
    else if (is("DESCRIBE"))
    {
        command.kind = MemCommandKind::DESCRIBE;
        command.markerCount = ReadMarkers(reader, true);
        if (reader.AcceptWord("SKIP"))
        {
            const std::uint64_t skipped = reader.Number();
            // Checked at full width before the cast below, so a large number cannot be cut down to
            // a valid marker.
            if (0 == skipped || skipped > command.markerCount)
                reader.Fail("SKIP names one of the command's markers");
            command.skippedMarker = static_cast<std::uint16_t>(skipped);
        }
        ReadTail(reader, MemEventPlace::NONE, command);
    }
    else if (is("ERROR") || is("WARN"))
    {
        command.kind = is("ERROR") ? MemCommandKind::ERROR : MemCommandKind::WARN;
        // No ReadTail here: the event text already runs to the end of the command, so an "AT ROW"
        // in it is plain text.
        ReadEvent(reader, MemEventPlace::EXECUTE, 0, MemCommandKind::ERROR == command.kind, command.event);
    }
    else if (is("SLEEP"))
    {
        command.kind = MemCommandKind::SLEEP;
        command.count = reader.Number();
        ReadTail(reader, MemEventPlace::NONE, command);
    }
    else if (is("NOROWCOUNT") || is("TRANSACTION"))
    {
        command.kind = is("NOROWCOUNT") ? MemCommandKind::NOROWCOUNT : MemCommandKind::TRANSACTION;
        ReadTail(reader, MemEventPlace::NONE, command);
    }
    else
    {
        // An empty text also ends here, because its keyword is empty and matches none of the names
        // above.
        OVRIN_THROW(ErrorException(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
                                   MakeDiagnostic(Msg::MemoryDriver::MemUnknownCommand, in_text)));
    }
    // Markers are numbered through the whole script: in "MULTI ECHO ?, ?; OUT ?" the first command
    // starts at 1 and the second at 3. A command without markers gets the next free number too, so
    // markerCount must be looked at first.
    command.firstMarker = io_nextMarker;
    io_nextMarker = static_cast<std::uint16_t>(io_nextMarker + command.markerCount);
    return command;
}
} // namespace

MemScript MemScript::Parse(const std::string& in_text)
{
    MemScript script;
    std::uint16_t nextMarker = 1;
    CommandReader reader(in_text);
    if (!reader.AcceptWord("MULTI"))
    {
        // The whole text is parsed from its start again. Semicolons separate commands only after
        // MULTI, so a lone ERROR may have them in its message.
        script.commands.push_back(ParseCommand(in_text, nextMarker));
    }
    else
    {
        const std::string rest = reader.Rest();
        std::size_t start = 0;
        // The comparison includes the size so that an empty last piece is still parsed. "MULTI
        // ROWCOUNT 1;" therefore fails with an unknown command rather than ignoring the trailing
        // semicolon.
        while (start <= rest.size())
        {
            const std::size_t semicolon = rest.find(';', start);
            const std::size_t end = std::string::npos == semicolon ? rest.size() : semicolon;
            // The temporary piece lives until the call is over, which is as long as the reader
            // inside refers to it.
            script.commands.push_back(ParseCommand(rest.substr(start, end - start), nextMarker));
            if (std::string::npos == semicolon)
                break;
            start = semicolon + 1;
        }
    }
    // Numbering starts at 1, so the next free number less one is the count over all commands.
    script.markerCount = static_cast<std::uint16_t>(nextMarker - 1);
    return script;
}
} // namespace MemoryDriver
} // namespace Ovrin
