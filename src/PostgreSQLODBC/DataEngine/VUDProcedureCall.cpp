// VUDProcedureCall: reading the called name and the arguments, the catalog's modes and types, and the rewritten call.
#include "PostgreSQLODBC/DataEngine/VUDProcedureCall.h"

#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/SqlBlockComment.h"
#include "Support/SqlQuotedText.h"
#include "Support/ovrin_throw.h"

#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
/// Why a call cannot be prepared; each reason's text is given to "VUDPrepareError".
enum class CallError
{
    OVERLOADED,
    DEFAULT_ARGUMENT,
    RETURN_VALUE_SEVERAL_OUTPUTS,
    RETURN_VALUE_OUTPUT_NOT_FIRST,
    ARGUMENT_COUNT,
    // Not a reason but the number of them; it stays last so that the assertion below the table can
    // compare it with the row count.
    COUNT
};

struct CallErrorRow
{
    CallError error;
    const char* text;
};

// Throw indexes this table by the enumerator's value, so the rows stand in the order of CallError.
// A new reason needs its enumerator before COUNT and its row at the same place here.
constexpr CallErrorRow CALL_ERRORS[] = {
    {CallError::OVERLOADED, "There is more than one procedures of different argument types but share the same name."},
    {CallError::DEFAULT_ARGUMENT, "Default parameter is not yet supported in procedure calls."},
    {CallError::RETURN_VALUE_SEVERAL_OUTPUTS,
     "Only one output parameter is allowed if the syntax {? = call procedure_name([parameter][,[parameter]]...)} is "
     "used."},
    {CallError::RETURN_VALUE_OUTPUT_NOT_FIRST,
     "The OUT parameter has to be declared first in the stored procedure signature if the syntax {? = call "
     "procedure_name([parameter][,[parameter]]...)} is used."},
    {CallError::ARGUMENT_COUNT,
     "The number of parameters does not match the number of arguments of the stored procedure. "},
};
static_assert(std::size(CALL_ERRORS) == static_cast<std::size_t>(CallError::COUNT));

constexpr bool RowsInOrder()
{
    for (std::size_t i = 0; i < std::size(CALL_ERRORS); ++i)
        if (static_cast<std::size_t>(CALL_ERRORS[i].error) != i)
            return false;
    return true;
}
// Catches two swapped rows, which the size check alone would let through and which would report
// one failure with another's text.
static_assert(RowsInOrder());

// Looks the text up by the reason's value, puts the SQLState in front of it and raises it as the
// one parameter of the prepare error. It does not return, so callers need no branch after it.
[[noreturn]] void Throw(CallError in_error)
{
    const std::string detailed =
        std::string("[SQLState HY000] ") + CALL_ERRORS[static_cast<std::size_t>(in_error)].text;
    OVRIN_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, VUD_ERROR, Msg::PostgreSQLODBC::VUDPrepareError,
                                        Support::MakeMessageParams(Msg::PostgreSQLODBC::VUDPrepareError,
                                                                   Support::ovrin_wstring::CreateFromUTF8(detailed))));
}

char AsciiLower(char in_c)
{
    // Works on the ASCII letters alone, whatever the locale; the bytes of a multi-byte UTF-8
    // character pass through unchanged.
    return ('A' <= in_c && in_c <= 'Z') ? static_cast<char>(in_c - 'A' + 'a') : in_c;
}

/// The first "call" in any letter case.
std::size_t FindCall(const std::string& in_text)
{
    static constexpr std::string_view CALL = "call";
    // The bound is written as a sum because in_text.size() - 4 would wrap around for a text
    // shorter than the word.
    for (std::size_t at = 0; at + CALL.size() <= in_text.size(); ++at)
    {
        std::size_t k = 0;
        while (k < CALL.size() && AsciiLower(in_text[at + k]) == CALL[k])
            ++k;
        if (k == CALL.size())
            return at;
    }
    return std::string::npos;
}

bool IsBlank(char in_c)
{
    return in_c == ' ' || in_c == '\t' || in_c == '\n' || in_c == '\r';
}

/// The text after its leading blanks and comments (only skipped from a text of three characters or more).
std::string_view SkipLeadingComments(std::string_view in_text)
{
    while (in_text.size() >= 3)
    {
        std::size_t blanks = 0;
        while (blanks < in_text.size() && IsBlank(in_text[blanks]))
            ++blanks;
        in_text.remove_prefix(blanks);
        if (in_text.size() < 3)
            break;
        std::size_t end = std::string_view::npos;
        if (in_text.compare(0, 2, "/*") == 0)
        {
            // Block comments nest, as the service reads them.
            end = Support::SkipBlockComment(in_text.data(), in_text.size(), 0);
            // 0 is the position the skip started from, so it means that no closed comment was
            // found. The rest of the text then counts as comment and is removed, unlike in
            // ArgumentLength, which reads on character by character.
            if (0 == end)
                end = std::string_view::npos;
        }
        else if (in_text.compare(0, 2, "--") == 0)
        {
            end = in_text.find('\n', 2);
            if (end == std::string_view::npos)
                end = in_text.find('\r', 2);
            // The line break belongs to the comment and goes with it.
            if (end != std::string_view::npos)
                end += 1;
        }
        else
            break;
        in_text.remove_prefix(end == std::string_view::npos ? in_text.size() : end);
    }
    return in_text;
}

/// The pieces between the delimiters; none for an empty text.
std::vector<std::string> Split(const std::string& in_text, char in_delimiter)
{
    std::vector<std::string> pieces;
    // Without this an empty text would give one empty piece, and an empty type list would then
    // hand "" to the strict number conversion instead of giving no types.
    if (in_text.empty())
        return pieces;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = in_text.find(in_delimiter, start);
        pieces.push_back(in_text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

/// The text without the blanks at its end.
std::string_view TrimmedEnd(std::string_view in_text)
{
    while (!in_text.empty() && IsBlank(in_text.back()))
        in_text.remove_suffix(1);
    return in_text;
}

/// The length of the argument the text starts with: up to the first comma or closing parenthesis outside literals
/// (plain ones by the session's rule, E'...' strings, dollar quotes), quoted names, comments and nested parentheses
/// or brackets; the whole text when there is none. What is not closed is read as ordinary characters.
std::size_t ArgumentLength(std::string_view in_text, Support::PlainStringRule in_rule)
{
    const char* const text = in_text.data();
    const std::size_t size = in_text.size();
    std::size_t depth = 0;
    std::size_t i = 0;
    while (i < size)
    {
        const char c = text[i];
        std::size_t end = i;
        // Tested before the bare quote, since a backslash can escape a quote in such a string. The
        // character before must not be part of a word: the e that ends a name starts no literal.
        if ((c == 'E' || c == 'e') && (0 == i || !Support::IsEscapeStringBoundaryWordChar(text[i - 1])))
            end = Support::SkipEscapeString(text, size, i);
        else if (c == '\'')
            end = Support::SkipPlainString(text, size, i, in_rule);
        else if (c == '$')
            end = Support::SkipDollarQuote(text, size, i);
        else if (c == '"')
        {
            // A doubled quote inside a name needs no case of its own: "a""b" is read as two quoted
            // names side by side and ends at the same place.
            const std::size_t close = in_text.find('"', i + 1);
            end = close == std::string_view::npos ? i : close + 1;
        }
        else if (c == '/')
            end = Support::SkipBlockComment(text, size, i);
        else if (c == '-' && i + 1 < size && text[i + 1] == '-')
        {
            // The comment ends before its line break, which is then read as an ordinary character.
            // Without a line break it takes the rest of the text, closing parenthesis included.
            end = in_text.find_first_of("\r\n", i);
            end = end == std::string_view::npos ? size : end;
        }
        else if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else if ((c == ',' || c == ')') && 0 == depth)
            return i;
        // A skip that found nothing leaves end at i or before it; stepping one character on keeps
        // the loop moving.
        i = end > i ? end : i + 1;
    }
    return size;
}

/// The text without its first and last character (the braces of an array); empty when it has fewer than two.
std::string StripBraces(const std::string& in_text)
{
    // The characters are dropped unseen, so the caller must know that the text is an array:
    // "{i,o}" gives "i,o" and "{}" gives an empty text.
    return in_text.size() < 2 ? std::string() : in_text.substr(1, in_text.size() - 2);
}
} // namespace

std::string VUDProcedureCall::RemoveLeadingComments(std::string& io_text)
{
    // The skip removes from the front alone, so the difference of the two sizes is the length to
    // erase. Both are read before the erase, which would invalidate the view.
    io_text.erase(0, io_text.size() - SkipLeadingComments(io_text).size());
    return io_text;
}

bool VUDProcedureCall::ParseProcedureCall(const std::string& in_text, VUDCallName& out_name, std::string& out_arguments)
{
    // The scan erases as it goes, so it works on copies and the caller's text stays as it was.
    std::string text = in_text;
    RemoveLeadingComments(text);
    const std::size_t call = FindCall(text);
    if (call == std::string::npos)
        return false;
    std::string rest = text.substr(call + 4);
    std::vector<std::string> parts;
    std::string current;
    bool inQuotes = false;
    bool inPart = false;
    // Tells that the blanks and comments before an unquoted part were already skipped. It stops
    // the scan from starting again a second time: a blank left in a very short text would
    // otherwise be met at index 0 forever. It is cleared when the part begins, so the part after a
    // dot gets its own skip.
    bool started = false;
    bool ended = false;
    std::size_t i = 0;
    while (i < rest.size() && !ended)
    {
        const char c = rest[i];
        if (c == '"')
        {
            // The quotes stay in the part, since CatalogName later tells by them whether the name
            // is to be folded.
            current += c;
            if (inPart)
            {
                parts.push_back(current);
                current.clear();
            }
            inPart = !inPart;
            inQuotes = !inQuotes;
            ++i;
        }
        else if (!inPart)
        {
            // The dot after a quoted part is stepped over here, because the closing quote has
            // already ended that part; an unquoted part consumes its own dot below.
            if (c == '.')
                ++i;
            else if (c == '(')
            {
                out_arguments = rest.substr(i + 1);
                ended = true;
            }
            else if (!started)
            {
                // The name starts here: blanks and comments before it go, and the scan starts again.
                rest.erase(0, i);
                RemoveLeadingComments(rest);
                i = 0;
                started = true;
            }
            else
            {
                inPart = true; // examined again as the part's first character
                started = false;
            }
        }
        else if (!inQuotes && c == '.')
        {
            parts.push_back(current);
            current.clear();
            inPart = false;
            ++i;
        }
        else if (c == '(')
        {
            parts.push_back(current);
            current.clear();
            out_arguments = rest.substr(i + 1);
            ended = true;
        }
        else
        {
            current += c;
            ++i;
        }
    }
    if (!ended)
        out_arguments = rest; // an unfinished part is dropped
    // The parts are assigned from the right: "a.b" gives schema a and procedure b, and parts after
    // the third are ignored. Fields without a part keep what the caller had in them.
    if (parts.size() >= 3)
    {
        out_name.catalog = parts[0];
        out_name.schema = parts[1];
        out_name.procedure = parts[2];
    }
    else if (parts.size() == 2)
    {
        out_name.schema = parts[0];
        out_name.procedure = parts[1];
    }
    else if (parts.size() == 1)
        out_name.procedure = parts[0];
    return true;
}

std::string VUDProcedureCall::RemoveDoubleQuotes(const std::string& in_name)
{
    // The size test keeps out a lone quote, which is both first and last character and would make
    // the length below wrap around.
    if (in_name.size() >= 2 && in_name.front() == '"' && in_name.back() == '"')
        return in_name.substr(1, in_name.size() - 2);
    return in_name;
}

std::string VUDProcedureCall::CatalogName(const std::string& in_name)
{
    // "MyProc" in quotes is looked up as MyProc, without them as myproc. An empty name stays
    // empty, which the lookup takes as no schema given.
    if (in_name.size() >= 2 && in_name.front() == '"' && in_name.back() == '"')
        return RemoveDoubleQuotes(in_name);
    std::string folded = in_name;
    for (char& c : folded)
        c = AsciiLower(c);
    return folded;
}

void VUDProcedureCall::ParseParamValues(const std::string& in_argumentText)
{
    std::uint16_t argumentCounter = 0;
    std::uint32_t markerCounter = 0;
    // The return value takes slot 0 with an empty value, so that the values line up with the
    // catalog's directions, where the output comes first. The written arguments then start at slot
    // 1.
    if (m_returnValueForm)
    {
        m_values.emplace_back();
        m_positions.push_back(0);
    }
    std::string_view rest = in_argumentText;
    for (bool afterComma = false;; afterComma = true)
    {
        // Blanks and comments go, in any order, whatever is left of the text: the comment skip keeps the blanks of a
        // text of fewer than three characters (the blank in " )" after a comment).
        for (std::size_t before = std::string_view::npos; before != rest.size();)
        {
            before = rest.size();
            while (!rest.empty() && IsBlank(rest.front()))
                rest.remove_prefix(1);
            rest = SkipLeadingComments(rest);
        }
        if (rest.empty() || rest.front() == ')')
        {
            // Passes after the first are reached by way of a comma, so an end found there means
            // that an argument is missing; on the first pass it means an empty list.
            if (afterComma)
                Throw(CallError::DEFAULT_ARGUMENT); // a comma with no argument after it
            return;                                 // the end of the text, or of a call without arguments
        }
        if (rest.front() == ',')
            Throw(CallError::DEFAULT_ARGUMENT);
        // At least 1, since the first character is neither a comma nor a closing parenthesis here.
        // It counts the trailing blanks that the argument view leaves out, so removing it lands
        // exactly on the delimiter.
        const std::size_t length = ArgumentLength(rest, m_rule);
        const std::string_view argument = TrimmedEnd(rest.substr(0, length));
        // Markers are expected in rising order, and the counter moves on only when one is met. The
        // arguments "($1), 5, ($2))" give the values "", "5", "" and the positions 0 and 2. An
        // empty value thus stands for a marker; a written argument is never empty, as it starts
        // with a character that is no blank.
        const std::string marker = "($" + std::to_string(markerCounter + 1) + ")";
        if (rest.size() > marker.size() && argument.compare(0, marker.size(), marker) == 0)
        {
            // A marker, whatever is written after it (a cast).
            m_values.emplace_back();
            m_positions.push_back(m_returnValueForm ? argumentCounter + 1 : argumentCounter);
            ++markerCounter;
        }
        else
            m_values.emplace_back(argument);
        ++argumentCounter;
        rest.remove_prefix(length);
        if (rest.empty() || rest.front() == ')')
            return;
        rest.remove_prefix(1); // the comma
    }
}

void VUDProcedureCall::SplitParamTypes(const std::string& in_modes, char in_delimiter)
{
    for (const std::string& mode : Split(StripBraces(in_modes), in_delimiter))
    {
        if (mode == "b")
            m_directions.push_back(DSI::DSI_PARAM_INPUT_OUTPUT);
        else if (mode == "o")
            m_directions.push_back(DSI::DSI_PARAM_OUTPUT);
        else
        {
            m_directions.push_back(DSI::DSI_PARAM_INPUT);
            // Inputs skip the count below. "{i,o,b}" gives three directions and an output count of
            // 2; a mode other than b and o is taken as input.
            continue;
        }
        ++m_outputCount;
    }
}

void VUDProcedureCall::SplitParamDataTypes(const std::string& in_types, char in_delimiter, bool in_stripBraces)
{
    // Array texts come with braces and commas, the input type list bare with spaces: "23 25" gives
    // the two types 23 and 25.
    for (const std::string& type : Split(in_stripBraces ? StripBraces(in_types) : in_types, in_delimiter))
        m_argumentTypes.push_back(Support::NumberConverter::ConvertStringToUInt32(type, true));
}

void VUDProcedureCall::Check() const
{
    // These two come before the count check, so a call of this form gets the more specific reason
    // first.
    if (m_returnValueForm)
    {
        if (m_outputCount > 1)
            Throw(CallError::RETURN_VALUE_SEVERAL_OUTPUTS);
        if (!m_directions.empty() && m_directions.front() == DSI::DSI_PARAM_INPUT)
            Throw(CallError::RETURN_VALUE_OUTPUT_NOT_FIRST);
    }
    // Both sides include the return value's slot: modes "{o,i}" match a return value call with one
    // written argument, 2 against 2.
    if (m_directions.size() != m_values.size())
        Throw(CallError::ARGUMENT_COUNT);
}

void VUDProcedureCall::ThrowOverloaded()
{
    Throw(CallError::OVERLOADED);
}

void VUDProcedureCall::ApplyProcedureRow(const VUDProcedureRow& in_row, const std::string& in_arguments,
                                         const VUDCallName& in_name, std::string& io_text)
{
    // Comes first, because Check compares the number of values with the directions and the rewrite
    // reads them.
    ParseParamValues(in_arguments);
    if (!in_row.modes.empty() && !in_row.allTypes.empty())
    {
        SplitParamTypes(in_row.modes, ',');
        SplitParamDataTypes(in_row.allTypes, ',', true);
        // Runs before the text is replaced, so a refused call leaves io_text as it was. In the
        // other branch the directions stay empty, which tells SentMarkerTypes that only input
        // types are known.
        Check();
        io_text = BuildProcedureCallQuery(in_name);
    }
    else
        SplitParamDataTypes(in_row.inputTypes, ' ', false);
}

std::string VUDProcedureCall::BuildProcedureCallQuery(const VUDCallName& in_name) const
{
    std::string call = "CALL ";
    if (!in_name.catalog.empty())
        call += in_name.catalog + ".";
    if (!in_name.schema.empty())
        call += in_name.schema + ".";
    call += in_name.procedure + "(";
    std::uint32_t marker = 0;
    bool first = true;
    for (std::size_t i = 0; i < m_directions.size() && i < m_values.size(); ++i)
    {
        // An output argument is left out together with whatever was written for it, the return
        // value's slot included.
        if (m_directions[i] == DSI::DSI_PARAM_OUTPUT)
            continue;
        if (!first)
            call += ",";
        first = false;
        // Counting the markers anew closes the gaps the skipped outputs leave: with modes
        // "{i,o,b}", p(($1), ($2), ($3)) becomes CALL p(($1),($2));
        call += m_values[i].empty() ? "($" + std::to_string(++marker) + ")" : m_values[i];
    }
    return call + ");";
}

std::vector<std::uint32_t> VUDProcedureCall::SentMarkerTypes() const
{
    std::vector<std::uint32_t> types;
    types.reserve(m_positions.size());
    const bool withDirections = !m_directions.empty();
    for (std::uint16_t position : m_positions)
    {
        std::size_t argument = position;
        if (withDirections)
        {
            // With directions, the types cover the outputs too and share the positions' numbering.
            // Positions 0, 1, 2 with modes "{i,o,b}" send the types at 0 and 2, matching the
            // renumbered markers of the rewritten call.
            if (position < m_directions.size() && m_directions[position] == DSI::DSI_PARAM_OUTPUT)
                continue;
        }
        else if (m_returnValueForm)
        {
            // Only input types are known: the return value's slot is no argument and is not sent.
            if (position == 0)
                continue;
            // The input types do not count the return value's slot, so the argument at position 1
            // has the type at index 0.
            argument = position - 1u;
        }
        types.push_back(argument < m_argumentTypes.size() ? m_argumentTypes[argument] : 0u);
    }
    return types;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
