// IntervalParser: reads one SQL interval literal, INTERVAL [+|-] 'text' qualifier, optionally in braces.
#pragma once

#include "Support/IntervalParser/IntervalParserContext.h"

#include <span>
#include <string>

namespace Ovrin
{
namespace Support
{
/// Keywords match in any letter case and need no word boundary after them ("YEARS" is YEAR and a stray S); blanks,
/// tabs and line feeds separate tokens. Serves one parse at a time and stays usable after any exception.
class IntervalParser
{
public:
    IntervalParser();
    ~IntervalParser();

    IntervalParser(const IntervalParser&) = delete;
    IntervalParser& operator=(const IntervalParser&) = delete;

    /// True when the whole text is one literal; out_data then holds its kind (INTERVAL_TYPE_NONE for a start and
    /// end field that name no kind), the quoted text, the sign and the precisions. False on a syntax error; the
    /// fields then hold what the grammar had set before the error and no quoted text. A precision above the
    /// signed 32-bit range throws NumberConversionOutOfRangeException "StrToNumConvFailedOverflow" when it is
    /// read; a text of 2^31 - 2 bytes or more throws the number-cast exception before it is read.
    bool Parse(std::span<const char> in_text, IntervalData& out_data);

private:
    IntervalParserContext m_context;
    std::string m_scanBuff; // the text of the last parse and two zero bytes
};
} // namespace Support
} // namespace Ovrin
